// Settings store: every option is one string value under the program's key.
// Kept in an INI file (by default <config>/verdano/verdano.ini). Reads come
// from the loaded file; every write is flushed to disk at once. The settings
// themselves, their keys and texts, are in Settings.h.
#pragma once

#include <QString>
#include <QtGlobal>

// Writes Value under Name. When the file cannot be written the value is kept
// for this run and the reason is reported in Japanese (once for a run of
// failing writes).
void WriteRegString(const QString &Name, const QString &Value);

// The value Name; the empty text when it was never written.
QString ReadRegString(const QString &Name);

// Main database file: the data folder (settings::DataFolder) + "/QX71.FDB".
// The empty text while no data folder is stored.
QString GetDbFileName();

// The backup folder (settings::BackupFolder), unchanged.
QString GetBackupFolder();

// Mix-design database file from settings::HaigouFolder (a trailing "/" is not
// doubled). The empty text while no folder is stored.
QString GetDbFileNameHaigou();

// A number that changes whenever a value may have changed (a write, another
// file), for readers that keep a value between reads.
quint64 SettingsGeneration();

// The INI file in use. setSettingsFile points the store at another file
// (tests); an empty path goes back to the default file.
QString settingsFile();
QString defaultSettingsFile();
void setSettingsFile(const QString &path);

// The settings file at start: true when it does not exist or is a readable
// INI whose keys and values are text; otherwise false and *reason says why
// (Japanese): a folder, no permission, NULs or other control characters,
// bytes that are no UTF-8, lines that are no setting, a value that is no text.
bool SettingsFileReadable(QString *reason);

// Renames the settings file to "<file>.<yyyyMMdd-HHmmss>.unreadable" so a new
// one can be written. Returns the new path; empty when it could not be moved.
QString SetSettingsFileAside();

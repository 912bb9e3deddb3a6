// Backup copy of the main database file: the name check, the default name and
// the copy. Which folder is the backup folder is the caller's business; the
// copy itself only takes paths. No widgets here.
#pragma once

#include "Progress.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace backup {

// The characters a backup name may not hold: \ / : , ; * ? " < > | and the
// full stop (so no extension can be typed).
bool NameHasForbiddenChars(const QString &name);

// Default name: "yyyy-mm-dd-hh-nn-ss" of when.
QString DefaultName(const QDateTime &when);

// folder/name.FDB.
QString TargetPath(const QString &folder, const QString &name);

// True when a and b name the same existing file (after links and "..").
bool SameFile(const QString &a, const QString &b);

// Copies the database file source to target as one consistent state, even
// while another program saves (fb::copyDatabase), into a temporary file in
// target's folder (".verdano-backup-PID-XXXXXX"; those that interrupted
// backups left are removed first) that the engine's validation must pass
// before it is renamed to target: a failed or damaged copy leaves target as
// it was and no file behind. Returns false with the reason in Japanese in
// error (empty when the user declined the in-use question and was told
// already, or report stopped the copy or its check: then nothing is left
// behind and the file is thawed). report hears of the bytes copied, before
// each chunk, and then of the bytes of the copy the validation has read
// (each of the two ends with done == total).
bool CopyFile(const QString &source, const QString &target, QString *error = nullptr,
              const progress::Report &report = {});

// The folder offered as backup folder when none is set:
// documentsFolder/VERDANO_BACKUP, created. Empty when it cannot be made.
QString DefaultBackupFolder(const QString &documentsFolder);

// The save command of the backup dialog for the typed name, with its
// messages: the forbidden-character warning, the empty-name message, no
// backup folder, a backup folder that fails dbfiles::CheckFolder (named with
// the reason), a target that is the live database file, the overwrite
// question, then the consistent, validated copy of databaseFile and its
// result. Returns whether a copy was written. report hears of the copy's
// progress and then of its check's, in bytes (as CopyFile); when it answers
// stop, no copy is left and the stop is said.
bool SaveBackup(const QString &databaseFile, const QString &backupFolder, const QString &name,
                const progress::Report &report = {});

}  // namespace backup

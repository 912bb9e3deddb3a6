#include "Registry.h"

#include "FileErrors.h"
#include "MessageService.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <memory>

#include <cerrno>
#include <sys/stat.h>

namespace {

struct Store {
    QString overridePath;               // set by setSettingsFile
    std::unique_ptr<QSettings> settings;
    QString openPath;                   // the file settings was opened on
};

// Changes with every write and every (re)opened file, so readers may keep
// a value until it moves.
// File scope: read by every rounding, with or without an application object.
quint64 generation = 0;

Store &state()
{
    // File scope: read and set without an application object too (benches that round and simulate).
    static Store s;
    return s;
}

// One QSettings per file: it keeps the parsed file, so a read does not go to
// disk again; sync() after each write stores it at once.
QSettings &store()
{
    Store &s = state();
    const QString path = settingsFile();
    if (!s.settings || s.openPath != path) {
        s.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        s.openPath = path;
        ++generation;
    }
    return *s.settings;
}

QString asText(const QVariant &v)
{
    // Only strings are written; a list (a hand-edited line with commas) is
    // joined back rather than lost.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

QString readValue(const QString &key)
{
    return asText(store().value(key));
}

// True while the writes fail since the last report, so that a run of writes
// to a file that cannot take them is told once.
// File scope with the store whose writes it follows.
bool writeFailureReported = false;

// Makes folder and the folders above it one at a time, as sync() does: 0, or
// the system error of the first one that cannot be made (ENOTDIR where a
// part of the path is a file).
int makeFolders(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype end = path.indexOf('/', 1); ; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        struct stat st {};
        if (::stat(part.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        } else if (errno != ENOENT) {
            return errno;
        } else if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            return errno;
        }
        if (end < 0)
            return 0;
    }
}

void writeValue(const QString &key, const QString &value)
{
    QSettings &s = store();
    s.setValue(key, value);
    errno = 0;
    s.sync();
    int systemError = errno;  // of the last call inside sync(), not always the one that failed
    ++generation;
    if (s.status() == QSettings::NoError) {
        writeFailureReported = false;
        return;
    }
    if (writeFailureReported)
        return;
    writeFailureReported = true;
    if (const int folderError = makeFolders(QFileInfo(s.fileName()).absolutePath()))
        systemError = folderError;
    msg::error(QStringLiteral("設定ファイルに書き込めませんでした。\n%1\n%2")
                   .arg(QDir::toNativeSeparators(s.fileName()), fileerr::systemErrorMessage(systemError)));
}

// folder + "/" + file, without doubling a trailing "/"; empty when no folder.
QString inFolder(const QString &folder, const QString &file)
{
    if (folder.isEmpty())
        return QString();
    if (folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QLatin1Char('/') + file;
}

// Far above any settings file this program writes (a few kilobytes).
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

// Why the bytes of a settings file are no INI of text values; empty when
// they are. Checked line by line: UTF-8 without control characters other
// than TAB, CR and LF, and every line empty, a comment, a [section] or
// key=value (or the continuation of a value ending in a backslash).
QString contentProblem(const QByteArray &bytes)
{
    const QString broken = QStringLiteral("内容が壊れています");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return broken + QStringLiteral("（UTF-8 ではありません）");
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool continued = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (const QChar c : line)
            if ((c.unicode() < 0x20 && c != u'\t') || c == u'\r')
                return broken + QStringLiteral("（%1行目に制御文字があります）").arg(i + 1);
        const QString t = line.trimmed();
        const bool wasContinued = continued;
        continued = t.endsWith(QLatin1Char('\\'));
        if (wasContinued || t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0 || t.left(eq).trimmed().isEmpty())
            return broken + QStringLiteral("（%1行目が設定の形ではありません）").arg(i + 1);
    }
    return QString();
}

}  // namespace

void WriteRegString(const QString &Name, const QString &Value)
{
    if (Name.isEmpty())
        return;
    writeValue(Name, Value);
}

QString ReadRegString(const QString &Name)
{
    if (Name.isEmpty())
        return QString();
    return readValue(Name);
}

QString GetDbFileName()
{
    return inFolder(settings::DataFolder.read(), QStringLiteral("QX71.FDB"));
}

QString GetBackupFolder()
{
    return settings::BackupFolder.read();
}

QString GetDbFileNameHaigou()
{
    return inFolder(settings::HaigouFolder.read(), QStringLiteral("HAIGOUQX71.FDB"));
}

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/verdano/verdano.ini");
}

QString settingsFile()
{
    const QString &p = state().overridePath;
    return p.isEmpty() ? defaultSettingsFile() : p;
}

void setSettingsFile(const QString &path)
{
    Store &s = state();
    s.settings.reset();
    s.openPath.clear();
    s.overridePath = path;
    ++generation;
}

quint64 SettingsGeneration() { return generation; }

bool SettingsFileReadable(QString *reason)
{
    const QString path = settingsFile();
    const QFileInfo info(path);
    QString why;
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir()) {
        why = QStringLiteral("ファイルではなくフォルダです");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            why = info.exists() ? QStringLiteral("読む権限がありません") : QStringLiteral("リンク先がありません");
        } else if (file.size() > kMaxSettingsBytes) {
            why = QStringLiteral("内容が壊れています（設定ファイルとしては大きすぎます）");
        } else {
            const QByteArray bytes = file.readAll();
            file.close();
            why = file.error() != QFileDevice::NoError ? QStringLiteral("読み取れません") : contentProblem(bytes);
        }
        if (why.isEmpty()) {
            // Qt's own reading: every value must come back as text.
            QSettings probe(path, QSettings::IniFormat);
            const QStringList keys = probe.allKeys();
            if (probe.status() != QSettings::NoError)
                why = QStringLiteral("内容が壊れています");
            for (const QString &key : keys) {
                const int type = probe.value(key).typeId();
                if (why.isEmpty() && type != QMetaType::QString && type != QMetaType::QStringList)
                    why = QStringLiteral("内容が壊れています（%1 の値が文字列ではありません）").arg(key);
            }
        }
    }
    if (why.isEmpty())
        return true;
    if (reason)
        *reason = why;
    return false;
}

QString SetSettingsFileAside()
{
    Store &s = state();
    s.settings.reset();
    s.openPath.clear();
    ++generation;
    const QString path = settingsFile();
    const QString target = path + QLatin1Char('.')
                           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                           + QStringLiteral(".unreadable");
    if (QFileInfo::exists(target) || !QDir().rename(path, target))
        return QString();
    return target;
}

#include "DbFiles.h"

#include "AppOwned.h"
#include "FileErrors.h"
#include "Leftovers.h"
#include "fbdb.h"
#include "udekiDM.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbfiles {

namespace {

const char *const kMainFile = "QX71.FDB";
const char *const kCreating = ".creating-";

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString mainFileIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kMainFile));
}

// A file can be made in folder (also false on a read-only file system, which
// the permission bits do not show, and for root alike).
bool canCreateIn(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".verdano-probe-XXXXXX")));
    return probe.open();
}

void syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A database file is whole pages, and holds every page its inventory marks
// as used, the highest of them too; a file cut short (a copy broken off) is
// neither.
bool lostItsEnd(const fb::PageCounts &pages, qint64 size)
{
    if (pages.pageSize <= 0)
        return false;
    const qint64 filePages = size / pages.pageSize;
    return size % pages.pageSize != 0 || pages.allocated > filePages || pages.lastUsed >= filePages
           || (pages.allocated >= 0 && pages.used > pages.allocated);
}

Finding found(Problem p, const QString &path, const QString &detail = QString())
{
    return Finding{p, path, detail};
}

// The private copies the check reads: "verdano-check-PID-XXXXXX" in the
// temporary folder.
const QString kCheckCopyPrefix = QStringLiteral("verdano-check-");

// A file the engine opens only for reading: one this user may not write
// (or on a read-only medium), and for root one without any write bit.
bool engineReadsOnly(const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    if (::access(name.constData(), W_OK) != 0)
        return errno == EACCES || errno == EPERM || errno == EROFS;
    struct stat st {};
    return ::geteuid() == 0 && ::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// copy: the copy the engine read, which its message names (empty: none yet).
Finding findingOf(const fb::DbError &e, const QString &file, const QString &copy)
{
    // The user knows the file.
    QString message = e.message();
    if (!copy.isEmpty())
        message.replace(copy, file).replace(native(copy), native(file));
    switch (e.kind()) {
    case fb::ErrorKind::InUse: return found(Problem::FileInUse, file);
    case fb::ErrorKind::Damaged: return found(Problem::FileNotDatabase, file, message);
    case fb::ErrorKind::ReadOnly: return found(Problem::FileReadOnly, file);
    case fb::ErrorKind::NoPermission: return found(Problem::FileNoPermission, file);
    default: return found(Problem::FileOther, file, message);
    }
}

// ---- the file as the program left it

// A file's identity and state as stat and its first bytes tell them: the
// device, the inode, the size, the times of its last change, and a hash of
// its header (the engine rewrites it at every attachment). Empty when it
// cannot be read.
QByteArray stampOf(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    QByteArray head(16384, '\0');
    const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, head.data(), head.size(), 0) : -1;
    ::close(fd);
    if (got <= 0)
        return {};
    head.truncate(got);
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7 ")
               .arg(quint64(st.st_dev)).arg(quint64(st.st_ino)).arg(qint64(st.st_size))
               .arg(qint64(st.st_mtim.tv_sec)).arg(qint64(st.st_mtim.tv_nsec))
               .arg(qint64(st.st_ctim.tv_sec)).arg(qint64(st.st_ctim.tv_nsec))
               .toLatin1()
           + QCryptographicHash::hash(head, QCryptographicHash::Sha256).toHex();
}

// The note of the main file the program left as it ended, in the engine's
// lock folder (per user): its path, the program's version, then its stamp.
QString leftNotePath()
{
    return QDir(fb::engineLockFolder()).filePath(QStringLiteral("verdano-left-%1").arg(::geteuid()));
}

}  // namespace

// What the start's checks found in this run, kept by the application.
struct StartCheckState {
    QHash<QString, QByteArray> passed;  // files whose check passed, with their stamp then
    QString foundAsLeft;                // the file MainFileAsLeft found as the program left it
    QString wholeAtStart;               // the same, until the start's checks end
    QString indexesWhole;               // the file the start found or made every index in
};

namespace {

void notePassed(const QString &file, const QByteArray &stamp)
{
    if (StartCheckState *state = appowned::get<StartCheckState>())
        state->passed.insert(QDir::cleanPath(file), stamp);
}

// The device and inode of a stamp.
QByteArray fileOfStamp(const QByteArray &stamp) { return stamp.left(stamp.indexOf(' ', stamp.indexOf(' ') + 1)); }

// The file is as the note says the program left it, noted by this user.
bool leftAsNoted(const QString &file, const QByteArray &stamp)
{
    if (stamp.isEmpty())
        return false;
    QFile note(leftNotePath());
    if (!note.open(QIODevice::ReadOnly))
        return false;
    struct stat st {};
    if (::fstat(note.handle(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    const QList<QByteArray> lines = note.read(8192).split('\n');
    return lines.size() == 3 && QString::fromUtf8(lines[0]) == QDir::cleanPath(file)
           && lines[1] == QCoreApplication::applicationVersion().toUtf8() && lines[2] == stamp;
}

// Another process holds the file (the engine locks a file it attaches).
bool heldElsewhere(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int rc;
    while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    ::close(fd);
    return rc != 0;
}

// The file is as the program left it, and the engine may attach it now.
bool asLeft(const QString &file, const QByteArray &stamp)
{
    return leftAsNoted(file, stamp) && !engineReadsOnly(file) && !heldElsewhere(file);
}

}  // namespace

QString MainFileAsLeft(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString file = QDir::cleanPath(mainFileIn(folder));
    const QByteArray stamp = stampOf(file);
    if (!asLeft(file, stamp) || fb::frozenByItsFiles(file))
        return {};
    StartCheckState *state = appowned::get<StartCheckState>();
    if (!state)
        return {};
    notePassed(file, stamp);
    state->foundAsLeft = file;
    state->wholeAtStart = file;
    return file;
}

bool WholeAsLeftAtStart(const QString &file)
{
    const StartCheckState *state = appowned::get<StartCheckState>();
    return state && !file.isEmpty() && state->wholeAtStart == QDir::cleanPath(file);
}

void EndStartChecks()
{
    if (StartCheckState *state = appowned::get<StartCheckState>())
        state->wholeAtStart.clear();
}

void NoteIndexesWhole(const QString &file)
{
    if (StartCheckState *state = appowned::get<StartCheckState>())
        state->indexesWhole = QDir::cleanPath(file);
}

Finding CheckFolder(const QString &folder)
{
    for (const QChar c : folder)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return found(Problem::FolderBadName, folder);
    if (!QDir::isAbsolutePath(folder))
        return found(Problem::FolderRelative, folder);
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        const int error = errno;
        if (error == ENAMETOOLONG)
            return found(Problem::FolderNameTooLong, folder);
        if (error != ENOENT)
            return found(Problem::FolderUnreachable, folder, fileerr::systemErrorMessage(error));
    }
    const QFileInfo info(folder);
    if (!info.exists())
        return found(Problem::FolderMissing, folder);
    if (!info.isDir())
        return found(Problem::NotAFolder, folder);
    if (!info.isReadable() || !info.isExecutable())
        return found(Problem::FolderNoPermission, folder);
    return {};
}

Finding CheckMainFile(const QString &folder)
{
    const QString file = mainFileIn(folder);
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 && errno == ENAMETOOLONG)
        return found(Problem::FolderNameTooLong, folder);
    const QFileInfo info(file);
    if (!info.exists()) {
        if (!canCreateIn(folder))
            return found(Problem::FolderReadOnly, folder);
        return {};
    }
    if (info.isDir())
        return found(Problem::FileNotDatabase, file);
    if (!info.isReadable())
        return found(Problem::FileNoPermission, file);
    if (info.size() == 0)
        return found(Problem::FileEmpty, file);
    bool foundAsLeft = false;
    if (StartCheckState *state = appowned::get<StartCheckState>()) {
        foundAsLeft = !state->foundAsLeft.isEmpty() && state->foundAsLeft == QDir::cleanPath(file);
        if (foundAsLeft)
            state->foundAsLeft.clear();
    }
    // Every attachment writes to the file it attaches, a read-only
    // transaction too: the engine reads a private copy, and the file itself
    // is only read until the user agrees to change it.
    if (!foundAsLeft)
        fb::releaseIdleAttachments(file);
    leftovers::removeGone(QDir::tempPath(), kCheckCopyPrefix, leftovers::Kind::Folders);
    if (foundAsLeft)
        return {};
    // Unchanged since the program left it after its check: as it was then.
    const QByteArray stamp = stampOf(file);
    if (asLeft(file, stamp)) {
        notePassed(file, stamp);
        return {};
    }
    QTemporaryDir folderOfCopy(leftovers::nameTemplate(QDir::tempPath(), kCheckCopyPrefix));
    const QString copy = folderOfCopy.filePath(QString::fromLatin1(kMainFile));
    Finding result;
    bool copied = false;
    try {
        if (!folderOfCopy.isValid())
            throw fb::DbError(QStringLiteral("一時フォルダーを作成できません。\n%1").arg(native(QDir::tempPath())));
        fb::snapshotDatabase(file, copy);
        fb::markCopyOrdinary(copy);
        // The engine then judges the copy as it judges the file.
        if (engineReadsOnly(file))
            QFile::setPermissions(copy, QFileDevice::ReadOwner);
        copied = true;
        static const char *const kSheetTables[] = {"DEKIGATAHAED", "DEKIGATALINE", "DEKIGATAKIKAKU"};
        fb::DbOperation op(copy, fb::Access::ReadOnly);
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("select count(*) as N from rdb$relations where rdb$relation_name in ('%1', '%2', '%3')")
                     .arg(QLatin1String(kSheetTables[0]), QLatin1String(kSheetTables[1]), QLatin1String(kSheetTables[2])));
        q.open();
        const qint64 n = q.eof() ? 0 : q.integer(QStringLiteral("N"));
        q.closeCursor();
        const fb::PageCounts pages = op.pageCounts();
        op.close();
        if (lostItsEnd(pages, info.size()))
            result = found(Problem::FileNotDatabase, file);
        else if (n == 0)
            result = found(Problem::FileWithoutTables, file);
        else if (const QString why = TdekiDm::ForeignReason(copy); !why.isEmpty())
            result = found(Problem::FileNotOurs, file, why);
    } catch (const fb::DbError &e) {
        result = findingOf(e, file, copied ? copy : QString());
    }
    fb::releaseIdleAttachments(copy);
    if (result.problem == Problem::None)
        notePassed(file, stamp);
    return result;
}

void NoteMainFileLeft(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString file = QDir::cleanPath(mainFileIn(folder));
    const StartCheckState *state = appowned::get<StartCheckState>();
    const QByteArray checked = state && state->indexesWhole == file ? state->passed.value(file) : QByteArray();
    const QByteArray stamp = stampOf(file);
    // A file still attached could be written after its stamp was taken; a
    // freeze not ended must be merged at the next start.
    if (checked.isEmpty() || stamp.isEmpty() || fileOfStamp(checked) != fileOfStamp(stamp) || heldElsewhere(file)
        || fb::thawPending(file))
        return;
    QSaveFile note(leftNotePath());
    if (note.open(QIODevice::WriteOnly)) {
        note.write(file.toUtf8() + '\n' + QCoreApplication::applicationVersion().toUtf8() + '\n' + stamp);
        note.commit();
    }
}

Finding CheckDataFolder(const QString &folder)
{
    Finding f = CheckFolder(folder);
    if (f.problem == Problem::None)
        f = CheckMainFile(folder);
    return f;
}

bool IsReplaceable(Problem p)
{
    return p == Problem::FileEmpty || p == Problem::FileNotDatabase || p == Problem::FileWithoutTables;
}

QString DescribeFolder(const Finding &f, const QString &subject)
{
    const QString p = native(f.path);
    switch (f.problem) {
    case Problem::FolderRelative:
        return QStringLiteral("%2 %1 は / から始まるフォルダの指定ではありません（起動したフォルダによって場所が変わります）。").arg(p, subject);
    case Problem::FolderBadName:
        return QStringLiteral("%2 %1 には改行などの制御文字が含まれています。").arg(p, subject);
    case Problem::FolderNameTooLong:
        return QStringLiteral("%2フォルダ %1 はパスが長すぎるため使えません。").arg(p, subject);
    case Problem::FolderUnreachable:
        return QStringLiteral("%2フォルダ %1 を開けません。\n%3").arg(p, subject, f.detail);
    case Problem::FolderMissing:
        return QStringLiteral("%2フォルダ %1 がありません。").arg(p, subject);
    case Problem::NotAFolder:
        return QStringLiteral("%2 %1 はフォルダではありません（同じ名前のファイルがあります）。").arg(p, subject);
    case Problem::FolderNoPermission:
        return QStringLiteral("%2フォルダ %1 を開く権限がありません。").arg(p, subject);
    case Problem::FolderReadOnly:
        return QStringLiteral("%2フォルダ %1 に書き込めません（読み取り専用か、書き込む権限がありません）。").arg(p, subject);
    default:
        return Describe(f);
    }
}

QString Describe(const Finding &f)
{
    const QString p = native(f.path);
    switch (f.problem) {
    case Problem::None:
        return QString();
    case Problem::FolderRelative:
    case Problem::FolderBadName:
    case Problem::FolderNameTooLong:
    case Problem::FolderUnreachable:
    case Problem::FolderMissing:
    case Problem::NotAFolder:
    case Problem::FolderNoPermission:
    case Problem::FolderReadOnly:
        return DescribeFolder(f, QStringLiteral("データの保存先"));
    case Problem::FileNoPermission:
        return QStringLiteral("データベースのファイル %1 を開く権限がありません。").arg(p);
    case Problem::FileReadOnly:
        return QStringLiteral("データベースのファイル %1 は読み取り専用のため、書き込めません。").arg(p);
    case Problem::FileEmpty:
        return QStringLiteral("データベースのファイル %1 は空（0 バイト）です。").arg(p);
    case Problem::FileNotDatabase:
        return QStringLiteral("データベースのファイル %1 は壊れているか、データベースのファイルではありません。").arg(p);
    case Problem::FileWithoutTables:
        return QStringLiteral("データベースのファイル %1 には出来形データの表がありません。").arg(p);
    case Problem::FileNotOurs:
        return TdekiDm::NotOursMessage(f.path, f.detail);
    case Problem::FileInUse:
        return fb::inUseMessage(f.path);
    case Problem::FileOther:
        return QStringLiteral("データベースのファイル %1 を開けません。\n%2").arg(p, f.detail);
    }
    return QString();
}

QString SetAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QLatin1Char('.') + stamp + QStringLiteral(".broken");
    for (int i = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++i)
        target = path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(i) + QStringLiteral(".broken");
    fb::releaseIdleAttachments(path);
    if (!QDir().rename(path, target))
        return QString();
    return target;
}

QString CreationPath(const QString &path)
{
    // A name of its own for every attempt: an engine that still knows the
    // name of a failed one cannot stand in the way of the next.
    static int attempt = 0;
    return path + QLatin1String(kCreating) + QString::number(QCoreApplication::applicationPid())
           + QLatin1Char('-') + QString::number(++attempt);
}

void RemoveStaleCreations(const QString &path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1String(kCreating);
    const QDir dir = info.dir();
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        if (leftovers::processGone(pid))
            QFile::remove(dir.filePath(name));
    }
}

void PublishCreation(const QString &temp, const QString &path)
{
    syncPath(temp, O_RDONLY);
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        const int err = errno;
        QFile::remove(temp);
        if (err == EEXIST)
            return;  // another program made it meanwhile
        throw fb::DbError(QStringLiteral("データベースのファイル %1 を作成できません。").arg(native(path)));
    }
    syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace dbfiles

// Copies of whole database files: the consistent backup copy, its
// validation, and the private copy read by a second search.
#include "fbEngine.h"

#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <memory>
#include <utility>

namespace fb {

namespace {

ErrorKind kindOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ErrorKind::NotFound;
    case EACCES:
    case EPERM: return ErrorKind::NoPermission;
    case EROFS: return ErrorKind::ReadOnly;
    default: return ErrorKind::Other;
    }
}

DbError systemError(const QString &path, int error)
{
    return DbError(QDir::toNativeSeparators(path) + QLatin1Char('\n') + fileerr::systemErrorMessage(error), kindOfErrno(error));
}

// An open file descriptor, closed at the end of its scope.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Copies the whole of in to out from its start, in the kernel where it can
// (no bytes pass through this process), and cuts out after the copy; 0 or
// the errno of the failure and which side had it.
// With progress: told the bytes copied of in's size before each chunk; its
// "stop" ends the copy with ECANCELED.
int copyBytes(int in, int out, bool *readSide, const std::function<bool(qint64, qint64)> &progress = {})
{
    *readSide = false;
    qint64 total = 0;
    std::function<bool(qint64)> step;
    struct stat inStat {};
    if (progress && ::fstat(in, &inStat) == 0) {
        total = inStat.st_size;
        step = [&progress, total](qint64 done) { return progress(std::min(done, total), total); };
    }
    bool kernelCopy = true;
    // With progress, about 256 chunks in whole 64 KiB blocks: a chunk that
    // ends inside a page makes the kernel copy that page in two halves.
    constexpr qint64 block = qint64(64) << 10;
    const size_t chunk = step ? size_t(std::max<qint64>(block, (total / 256 + block - 1) / block * block)) : size_t(1) << 30;
    qint64 copied = 0;
    for (;;) {
        if (step && !step(copied))
            return ECANCELED;
        ssize_t n;
        if (kernelCopy) {
            n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernelCopy = false;  // not between these two files: sendfile does the rest
                continue;
            }
        } else {
            n = ::sendfile(out, in, nullptr, chunk);
        }
        if (n > 0)
            copied += n;
        if (n == 0) {
            // Nothing of what out held before stays beyond the copy.
            struct stat outStat {};
            if (::fstat(out, &outStat) == 0 && outStat.st_size > copied && ::ftruncate(out, copied) != 0)
                return errno;
            return 0;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            // Which side failed: a read of the source shows it.
            char probe;
            *readSide = ::pread(in, &probe, 1, ::lseek(in, 0, SEEK_CUR)) < 0;
            return error;
        }
    }
}

// Opens the file a copy goes to (made when missing) for copyBytes, which
// cuts what it held beyond the copy. Not truncated on opening: ext4 writes a
// file truncated to nothing out to the disk as it is closed, which on a
// large copy takes a second.
int openCopyTarget(const QByteArray &path, mode_t mode)
{
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
}

// The header page of an ODS 12 database: its type at 0, the ODS version at
// 18, the flags at 42; bits 0x0C00 of the flags are the backup state
// (0x0400 frozen by BEGIN BACKUP, 0x0800 merging).
constexpr int kHeaderFlagsOffset = 42;
constexpr quint16 kBackupStateMask = 0x0C00;

// The engine's refusal of BEGIN BACKUP: "Database is already in the
// physical backup mode" (a message of its metadata layer, not in iberror.h).
constexpr long kAlreadyInBackupMode = 336068825;

// The flags of the header page of the file at fd; false when it cannot be
// read or is not a header page this engine writes (errno 0 then).
bool readHeaderFlags(int fd, quint16 *flags)
{
    unsigned char header[64];
    errno = 0;
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        return false;
    quint16 ods;
    std::memcpy(&ods, header + 18, sizeof ods);
    std::memcpy(flags, header + kHeaderFlagsOffset, sizeof *flags);
    return header[0] == 1 && (ods & 0x7FFF) == 12;
}

// Marks a copy taken under BEGIN BACKUP as an ordinary database: without
// this the engine looks for the copy's delta file and refuses it.
bool clearBackupState(int fd)
{
    quint16 flags;
    if (!readHeaderFlags(fd, &flags))
        return false;
    if (!(flags & kBackupStateMask))
        return true;
    flags &= quint16(~kBackupStateMask);
    return ::pwrite(fd, &flags, sizeof flags, kHeaderFlagsOffset) == ssize_t(sizeof flags);
}

DbError notADatabase(const QString &path)
{
    return DbError(QDir::toNativeSeparators(path) + QLatin1Char('\n')
                       + QStringLiteral("データベースのファイルではありません。"),
                   ErrorKind::Damaged);
}

void runStatement(const QString &path, const QString &sql)
{
    DbOperation op(path);
    op.query().setSql(sql);
    op.query().exec();
    op.close();
}

std::function<void(CopyStep)> &copyFaultHook()
{
    // File scope: startWriteOut calls it on the backup's writing thread.
    static std::function<void(CopyStep)> hook;
    return hook;
}

void copyStep(CopyStep step)
{
    if (copyFaultHook())
        copyFaultHook()(step);
}

// Files whose freeze could not be ended in this run.
QStringList &pendingThaws()
{
    // File scope: the engine's files are the process's; the copies work without an application object.
    static QStringList paths;
    return paths;
}

QString deltaPath(const QString &path) { return path + QStringLiteral(".delta"); }

bool headerFrozen(const QString &path)
{
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    quint16 flags = 0;
    return fd.get() >= 0 && readHeaderFlags(fd.get(), &flags) && (flags & kBackupStateMask);
}

}  // namespace

void setCopyFaultHook(std::function<void(CopyStep)> hook) { copyFaultHook() = std::move(hook); }

bool frozenByItsFiles(const QString &path) { return headerFrozen(path) || QFileInfo::exists(deltaPath(path)); }

bool endFrozenBackup(const QString &path)
{
    // The header or a delta file beside it hints; the engine says. It can
    // keep the backup mode with the header normal (a program killed in END
    // BACKUP after the merge, before its commit): the delta file's row in
    // RDB$FILES keeps its backup flag (64), and BEGIN BACKUP is refused
    // until END BACKUP clears it.
    const bool headerSays = headerFrozen(path);
    const bool hinted = headerSays || QFileInfo::exists(deltaPath(path));
    bool frozen = false;
    try {
        // Asked in a read-only transaction: one that may write costs a write
        // of the file's header, and a file in order needs none. The engine's
        // backup state is the header's: a header that says nothing needs
        // only the delta file's row (the monitoring tables cost a snapshot).
        DbOperation look(path, Access::ReadOnly);
        Query &q = look.query();
        const QString deltaRows = QStringLiteral("(select count(*) from RDB$FILES f where bin_and(f.RDB$FILE_FLAGS, 64) <> 0)");
        q.setSql(headerSays ? QStringLiteral("select d.MON$BACKUP_STATE as S, %1 as F from MON$DATABASE d").arg(deltaRows)
                            : QStringLiteral("select 0 as S, %1 as F from RDB$DATABASE").arg(deltaRows));
        q.open();
        frozen = !q.eof() && (q.integer(QStringLiteral("S")) != 0 || q.integer(QStringLiteral("F")) != 0);
        q.closeCursor();
        look.close();
        if (frozen) {
            copyStep(CopyStep::Thaw);
            runStatement(path, QStringLiteral("ALTER DATABASE END BACKUP"));
        }
        pendingThaws().removeAll(path);
        return frozen;
    } catch (const DbError &e) {
        // Nothing hinted and the engine could not say: the file's own
        // check tells what is wrong with it.
        if (!hinted && !frozen) {
            pendingThaws().removeAll(path);
            return false;
        }
        if (!pendingThaws().contains(path))
            pendingThaws().append(path);
        throw DbError(QStringLiteral("データベースのファイル %1 をバックアップ中の状態から戻せませんでした。"
                                     "ファイルのデータは失われていません（その間の変更は %2 にあります）。"
                                     "プログラムの終了時と次の起動時に、この変更をファイルへ戻します。\n")
                              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(deltaPath(path)))
                          + e.message(),
                      e.kind());
    }
}

void endPendingBackups()
{
    // Nobody is asked now: a file another program holds waits for the next start.
    InUseHandler ask;
    std::swap(ask, inUseHandler());
    const QStringList paths = pendingThaws();
    for (const QString &path : paths) {
        try {
            endFrozenBackup(path);
        } catch (const DbError &) {
        }
    }
    std::swap(ask, inUseHandler());
}

bool thawPending(const QString &path)
{
    const QString file = QDir::cleanPath(path);
    for (const QString &p : pendingThaws())
        if (QDir::cleanPath(p) == file)
            return true;
    return false;
}

bool copyDatabase(const QString &source, const QString &target, const std::function<bool(qint64, qint64)> &progress)
{
    const QByteArray in8 = QFile::encodeName(source);
    const QByteArray out8 = QFile::encodeName(target);
    // Attached first: until the copy is done the kept attachment holds the
    // file, and the in-use question comes before anything is written. The
    // freeze goes in the same transaction unless the file must be merged
    // first.
    std::optional<DbOperation> attached;
    attached.emplace(source);
    Fd in(::open(in8.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw systemError(source, errno);
    // The engine writes the backup state to the header at once, and no other
    // program changes it while this one is attached.
    quint16 flags;
    if (!readHeaderFlags(in.get(), &flags))
        throw errno ? systemError(source, errno) : notADatabase(source);
    // A file an interrupted backup left frozen is merged first.
    if (flags & kBackupStateMask) {
        attached->close();
        attached.reset();
        endFrozenBackup(source);
    }

    // From BEGIN BACKUP on (it takes effect at once, whatever becomes of its
    // transaction) every way out ends the freeze; a half copy goes.
    Fd out(-1);
    bool stopped = false;  // progress answered stop: no copy, the file thawed
    auto discard = [&] {
        if (out.get() < 0)
            return;
        ::close(out.release());
        ::unlink(out8.constData());
    };
    try {
        try {
            if (attached) {
                attached->query().setSql(QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
                attached->query().exec();
                attached->close();
                attached.reset();
            } else {
                runStatement(source, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
            }
        } catch (const DbError &e) {
            if (!e.codes().contains(kAlreadyInBackupMode))
                throw;
            // The engine still keeps the file in backup mode: that freeze is
            // ended, then this one begun.
            attached.reset();
            endFrozenBackup(source);
            runStatement(source, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        }
        copyStep(CopyStep::Copy);
        out.reset(openCopyTarget(out8, 0644));
        if (out.get() < 0)
            throw systemError(target, errno);
        bool readSide = false;
        if (const int error = copyBytes(in.get(), out.get(), &readSide, progress)) {
            if (error != ECANCELED)
                throw systemError(readSide ? source : target, error);
            stopped = true;
        }
        if (!stopped && !clearBackupState(out.get())) {
            if (const int error = errno)
                throw systemError(target, error);
            throw notADatabase(source);
        }
    } catch (const DbError &e) {
        attached.reset();
        discard();
        try {
            endFrozenBackup(source);
        } catch (const DbError &thaw) {
            throw DbError(e.message() + QStringLiteral("\n\n") + thaw.message(), e.kind());
        }
        throw;
    } catch (...) {
        attached.reset();
        discard();
        try {
            endFrozenBackup(source);
        } catch (const DbError &) {
            // Listed for endPendingBackups; the first error is the one to say.
        }
        throw;
    }
    if (stopped)
        discard();
    try {
        endFrozenBackup(source);
    } catch (...) {
        discard();
        throw;
    }
    if (stopped)
        return false;
    if (::close(out.release()) != 0) {
        const int error = errno;
        ::unlink(out8.constData());
        throw systemError(target, error);
    }
    return true;
}

void startWriteOut(const QString &path)
{
    copyStep(CopyStep::WriteOut);
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void syncFile(const QString &path)
{
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw systemError(path, errno);
}

namespace {

// How often the validation's progress is reported, in milliseconds.
constexpr int kValidationReportMs = 20;

// Bytes this process has read through read() and pread() (rchar of
// /proc/self/io): the engine reads the file it validates in this process.
qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

}  // namespace

bool validateDatabase(const QString &path, const std::function<bool(qint64, qint64)> &progress)
{
    prepareEnvironment();
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    auto add = [&spb](char tag, const QByteArray &value) {
        spb.append(tag);
        spb.append(char(value.size()));
        spb.append(value);
    };
    add(isc_spb_user_name, kUser);
    add(isc_spb_password, kPassword);
    add(isc_spb_config, kConfig);
    spb.append(char(isc_spb_utf8_filename));
    spb.append(char(0));

    ISC_STATUS_ARRAY status;
    isc_svc_handle service = 0;
    {
        EngineStartGuard guard;
        char name[] = "service_mgr";
        isc_service_attach(status, 0, name, &service, short(spb.size()), spb.constData());
        engineStarted();
    }
    if (failed(status))
        throw engineError(status);
    struct Detach {
        isc_svc_handle *service;
        ~Detach()
        {
            ISC_STATUS_ARRAY ignored;
            isc_service_detach(ignored, service);
        }
    } detach{&service};

    const QByteArray file = enginePath(path);
    QByteArray request;
    request.append(char(isc_action_svc_repair));
    request.append(char(isc_spb_dbname));
    request.append(char(file.size() & 0xff));
    request.append(char((file.size() >> 8) & 0xff));
    request.append(file);
    request.append(char(isc_spb_options));
    const quint32 options = isc_spb_rpr_validate_db | isc_spb_rpr_full;
    for (int i = 0; i < 4; ++i)
        request.append(char((options >> (8 * i)) & 0xff));

    // The errors found come back as the failure of the start or of the
    // output queries, with the engine's summary.
    auto damaged = [&](const ISC_STATUS *st) {
        const DbError error = engineError(st);
        if (error.kind() != ErrorKind::Other)
            return error;
        return DbError(QDir::toNativeSeparators(path) + QLatin1Char('\n')
                           + QStringLiteral("データベースの検査で誤りが見つかりました。\n") + error.message(),
                       ErrorKind::Damaged);
    };
    // The start returns once the engine has walked the whole file; then
    // its output is read to the end.
    auto run = [&]() -> std::optional<DbError> {
        ISC_STATUS_ARRAY st;
        isc_service_start(st, &service, nullptr, static_cast<unsigned short>(request.size()), request.constData());
        if (failed(st))
            return damaged(st);
        const char item = isc_info_svc_line;
        char buffer[4096];
        for (;;) {
            isc_service_query(st, &service, nullptr, 0, nullptr, 1, &item, sizeof buffer, buffer);
            if (failed(st))
                return damaged(st);
            if (buffer[0] != isc_info_svc_line)
                break;
            const int length = int(isc_vax_integer(buffer + 1, 2));
            if (length == 0)
                break;
        }
        return std::nullopt;
    };
    if (!progress) {
        if (const std::optional<DbError> error = run())
            throw *error;
        return true;
    }

    // The walk reads each page of the file about once: the bytes read since
    // the start, of the file's size, are the progress. The engine's
    // validation cannot be interrupted; a stop cuts the file to nothing, so
    // that its next read fails and the walk ends there.
    struct stat fileStat {};
    const qint64 total = ::stat(QFile::encodeName(path).constData(), &fileStat) == 0 ? qint64(fileStat.st_size) : 0;
    const qint64 readBefore = bytesReadByProcess();
    std::packaged_task<std::optional<DbError>()> task(run);
    std::future<std::optional<DbError>> result = task.get_future();
    std::thread worker(std::move(task));
    auto cut = [&path] { [[maybe_unused]] const int ignored = ::truncate(QFile::encodeName(path).constData(), 0); };
    bool stopped = false;
    try {
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            const qint64 done =
                std::clamp<qint64>(bytesReadByProcess() - readBefore, 0, std::max<qint64>(total - 1, 0));
            if (!progress(done, total)) {
                stopped = true;
                cut();
                break;
            }
            result.wait_for(std::chrono::milliseconds(kValidationReportMs));
        }
    } catch (...) {
        cut();
        worker.join();
        throw;
    }
    worker.join();
    const std::optional<DbError> error = result.get();
    if (stopped)
        return false;
    if (error)
        throw *error;
    progress(total, total);
    return true;
}

bool snapshotDatabase(const QString &source, const QString &target, const std::function<bool(qint64, qint64)> &progress)
{
    prepareEnvironment();
    const QByteArray in8 = QFile::encodeName(source);
    const QByteArray out8 = QFile::encodeName(target);
    Fd in(::open(in8.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw systemError(source, errno);
    // The engine locks the file it attaches exclusively (flock): a shared
    // lock here keeps every engine out while the bytes are read, and is
    // refused while one holds the file.
    while (::flock(in.get(), LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            throw systemError(source, errno);
        const InUseHandler &ask = inUseHandler();
        const bool asked = bool(ask);
        if (!asked || !ask(source))
            throw DbError(inUseMessage(source), ErrorKind::InUse, asked);
    }
    Fd out(openCopyTarget(out8, 0600));
    if (out.get() < 0)
        throw systemError(target, errno);
    bool readSide = false;
    int error = copyBytes(in.get(), out.get(), &readSide, progress);
    if (!error && ::close(out.release()) != 0)
        error = errno;
    if (error) {
        ::close(out.release());
        ::unlink(out8.constData());
        if (error == ECANCELED)
            return false;
        throw systemError(readSide ? source : target, error);
    }
    return true;
}

void markCopyOrdinary(const QString &copy)
{
    Fd fd(::open(QFile::encodeName(copy).constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        throw systemError(copy, errno);
    if (!clearBackupState(fd.get()) && errno)
        throw systemError(copy, errno);
}

}  // namespace fb

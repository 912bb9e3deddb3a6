// The engine's side of the database layer (fbEngine.h): its lock folder,
// its start, its status vectors, its timestamps, and where it finds ICU.
#include "fbEngine.h"

#include "QuitSignals.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fb {

namespace {

// ------------------------------------------------------------------ ICU

// At its first attachment the engine looks for ICU by loading library names
// one after the other ("libicuuc.so.5", "libicuuc.so.52", "libicuuc.so.4",
// "libicuuc.so.419", ... up to "libicuuc.so.72" on Debian 12): some 470
// failed searches of the library path, most of a start-up's system time.
// Firebird 3 reads no setting for it (fbintl.conf's icu_versions serves the
// collations only). So the engine's loads of bare ICU names go straight to
// the folder of the client library, where the system keeps its ICU: the name
// that is there loads from there, any other fails at one open, with the
// loader's own error text. Without an ICU in that folder nothing changes.

// The folder with a trailing slash; empty when it holds no libicuuc.
const std::string &icuFolder()
{
    static const std::string folder = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void *>(&isc_attach_database), &info) || !info.dli_fname)
            return std::string();
        std::string dir(info.dli_fname);
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos)
            return std::string();
        dir.resize(slash + 1);
        bool found = false;
        if (DIR *d = opendir(dir.c_str())) {
            while (const dirent *e = readdir(d)) {
                if (std::strncmp(e->d_name, "libicuuc.so.", 12) == 0) {
                    found = true;
                    break;
                }
            }
            closedir(d);
        }
        return found ? dir : std::string();
    }();
    return folder;
}

bool isBareIcuName(const char *file)
{
    return file && !std::strchr(file, '/') &&
           (std::strncmp(file, "libicuuc.so.", 12) == 0 || std::strncmp(file, "libicui18n.so.", 14) == 0);
}

// --------------------------------------------------------------- status

QString decodeMessage(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp932(bytes) : text;
}

QString statusMessage(const ISC_STATUS *status)
{
    QStringList parts;
    const ISC_STATUS *p = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        parts << decodeMessage(QByteArray(buffer));
    return parts.join(u'\n');
}


// The error codes and the system's error number of a status vector.
QList<long> codesOf(const ISC_STATUS *status, int *sysErrno)
{
    QList<long> codes;
    *sysErrno = 0;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p++;
        const ISC_STATUS value = *p++;
        if (arg == isc_arg_gds)
            codes << long(value);
        else if (arg == isc_arg_unix)
            *sysErrno = int(value);
        else if (arg == isc_arg_cstring)
            ++p;  // a counted string takes two slots
    }
    return codes;
}


std::function<void()> &engineStartedHook()
{
    // File scope: called on the engine's start thread or the worker that attaches first.
    static std::function<void()> hook;
    return hook;
}

// File scope: the engine is one a process, started on a thread of its own and attached from any.
std::atomic<bool> gEngineStarted{false};

// ---------------------------------------------------------- lock folder

// The engine's own files in its lock folder: fb_init, fb_lock_…, fb12_trace,
// fb_trace_…, fb12_monitor_…, fb_event_…, fb_user_mapping.
bool isEngineFile(const char *name)
{
    if (std::strncmp(name, "fb", 2) != 0)
        return false;
    const char *p = name + 2;
    while (*p >= '0' && *p <= '9')
        ++p;
    return *p == '_';
}

// A live engine keeps fb_init (its lock while it sets up a storage) and
// fb_trace_… (the sessions of fb12_trace) open without a lock of its own.
// Every other file of its is a storage it maps, holding a shared flock on it
// for as long as it maps it.
bool isUnlockedEngineFile(const char *name)
{
    return std::strcmp(name, "fb_init") == 0 || std::strncmp(name, "fb_trace_", 9) == 0;
}

// Whether the process pid maps the file of st: 1 yes, 0 no (also when it is
// gone), -1 not known (its maps cannot be read).
int processMapsFile(long pid, const struct stat &st)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/maps";
    FILE *f = std::fopen(path.c_str(), "re");
    if (!f)
        return errno == ENOENT || errno == ESRCH ? 0 : -1;
    int found = 0;
    char line[4096];
    while (found == 0 && std::fgets(line, sizeof line, f)) {
        unsigned devMajor = 0, devMinor = 0;
        unsigned long ino = 0;
        if (std::sscanf(line, "%*s %*s %*s %x:%x %lu", &devMajor, &devMinor, &ino) == 3 && ino == st.st_ino
            && devMajor == major(st.st_dev) && devMinor == minor(st.st_dev))
            found = 1;
        while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, f)) {
        }
    }
    std::fclose(f);
    return found;
}

// Whether a live engine holds the lock on the storage of st that this
// process could not take: some process that took a lock on it still lives
// and maps it. A lock whose taker is gone (a child it started inherited the
// descriptor) or does not map the file serves no engine. Without /proc, or
// with a taker that cannot be looked at, it is taken as the engine's.
bool engineHoldsStorage(const struct stat &st)
{
    FILE *f = std::fopen("/proc/locks", "re");
    if (!f)
        return true;
    bool seen = false, engine = false;
    char line[512];
    while (!engine && std::fgets(line, sizeof line, f)) {
        // "1: FLOCK  ADVISORY  READ 4711 fe:00:1234 0 EOF"; a waiter's line
        // ("1: -> FLOCK …") does not match.
        char kind[16] = {};
        long pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long ino = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &devMajor, &devMinor, &ino) != 5
            || std::strcmp(kind, "FLOCK") != 0 || ino != st.st_ino || devMajor != major(st.st_dev)
            || devMinor != minor(st.st_dev))
            continue;
        seen = true;
        engine = pid <= 0 || processMapsFile(pid, st) != 0;
    }
    std::fclose(f);
    return engine || !seen;
}

// Clears the engine's files in folder that no live engine uses: a storage
// whose lock is free or held only without an engine (engineHoldsStorage);
// fb_init and fb_trace_… once every storage is gone. Meanwhile it holds the
// engine's setup lock (fb_init), which an engine starting on the folder
// waits for; a setup lock still held after a second is taken as left.
void clearEngineFiles(const QByteArray &folder)
{
    DIR *d = opendir(folder.constData());
    if (!d)
        return;
    const int dirFd = dirfd(d);
    const int init = ::openat(dirFd, "fb_init", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    for (int i = 0; init >= 0 && i < 50 && ::flock(init, LOCK_EX | LOCK_NB) != 0; ++i)
        ::usleep(20000);
    std::vector<std::string> unlocked;
    bool kept = false;
    while (const dirent *e = readdir(d)) {
        if (!isEngineFile(e->d_name))
            continue;
        if (isUnlockedEngineFile(e->d_name)) {
            unlocked.emplace_back(e->d_name);
            continue;
        }
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            kept = kept || errno != ENOENT;  // one that cannot be looked at stays
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || !engineHoldsStorage(st)))
            ::unlinkat(dirFd, e->d_name, 0);
        else
            kept = true;
        ::close(fd);
    }
    if (!kept) {
        for (const std::string &name : unlocked)
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    if (init >= 0)
        ::close(init);
    closedir(d);
}

// Every process of this program holds a shared lock on verdano.lock in the
// engine's lock folder for its lifetime (the descriptor is never closed). The
// first to come while none is alive gets it exclusively and clears the
// engine's files there that no live engine uses (clearEngineFiles): a program
// killed inside the engine's shared storage can leave it locked for every
// later start. One that finds another alive leaves them.
void holdLockFolder(const QByteArray &folder)
{
    if (folder.isEmpty())
        return;
    const int fd = ::open((folder + "/verdano.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        clearEngineFiles(folder);
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

}  // namespace

// ----------------------------------------------- engine (fbEngine.h)

// The engine's lock files go to FIREBIRD_LOCK (default /tmp/firebird, made
// with mode 0770 by the first user to run any Firebird program; everyone else
// then gets "operating system directive access failed"). Unless the caller
// chose a folder, a per-user one is set before the first attachment; child
// processes (isql-fb in tests) inherit it. The program then holds the folder
// for its lifetime (holdLockFolder). Since the engine runs in Super
// mode it holds a file exclusively while attached: another process can open
// the file only after the kept attachments are released.
void prepareEnvironment()
{
    // Once a process, by whichever thread attaches first.
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
            QStringList candidates;
            const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
            if (!runtime.isEmpty())
                candidates << runtime + QStringLiteral("/firebird");
            const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            if (!cache.isEmpty())
                candidates << cache + QStringLiteral("/firebird");
            candidates << QDir::tempPath() + QStringLiteral("/firebird-") + qEnvironmentVariable("USER", QStringLiteral("user"));
            for (const QString &dir : candidates) {
                if (QDir().mkpath(dir) && QFileInfo(dir).isWritable()) {
                    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
                    break;
                }
            }
        }
        holdLockFolder(qgetenv("FIREBIRD_LOCK"));
    });
}

bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] != 0; }

DbError engineError(const ISC_STATUS *status, const QString &file)
{
    int sysErrno = 0;
    const QList<long> codes = codesOf(status, &sysErrno);
    return DbError::fromEngine(errorKindOf(codes, sysErrno), statusMessage(status), codes, file);
}

void engineStarted()
{
    // Once a process, by whichever thread finds the engine started first.
    static std::once_flag once;
    std::call_once(once, [] {
        gEngineStarted = true;
        if (engineStartedHook())
            engineStartedHook()();
    });
}

EngineStartGuard::EngineStartGuard()
{
    if (gEngineStarted)
        return;
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&held, s);
    m_active = pthread_sigmask(SIG_BLOCK, &held, &m_old) == 0;
}

EngineStartGuard::~EngineStartGuard()
{
    if (m_active)
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}

QString engineLockFolder()
{
    prepareEnvironment();
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    return folder.isEmpty() ? QStringLiteral("/tmp/firebird") : folder;
}

namespace {

// The start begun by beginEngineStart, and the quit signals the thread that
// began it holds back until startEngine takes them.
struct PendingStart {
    std::mutex mutex;
    std::condition_variable back;
    bool done = false;
    sigset_t oldMask;
};
// File scope: the engine's start thread reports here, the engine being one a process.
std::shared_ptr<PendingStart> gPendingStart;

sigset_t quitSignalSet()
{
    sigset_t quit;
    sigemptyset(&quit);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&quit, sig);
    return quit;
}

}  // namespace

void beginEngineStart(const QString &file)
{
    if (gEngineStarted || gPendingStart)
        return;
    prepareEnvironment();
    // The engine starts on a thread of its own, for an attachment to a file
    // that is not there (it fails at once when the engine is up): a start
    // that never comes back stays there, and startEngine can still say so.
    // That thread, and the threads the engine makes, hold the quit signals
    // back (EngineStartGuard); so does this thread until startEngine.
    const auto start = std::make_shared<PendingStart>();
    const sigset_t quit = quitSignalSet();
    pthread_sigmask(SIG_BLOCK, &quit, &start->oldMask);
    gPendingStart = start;
    const QString probe = QDir(engineLockFolder()).filePath(QStringLiteral("verdano-start.fdb"));
    std::thread([start, probe, file] {
        try {
            if (file.isEmpty()) {
                DbOperation attached(probe);
            } else {
                DbOperation attached(file, Access::ReadOnly);
                attached.close();
            }
        } catch (const DbError &) {
        }
        const std::lock_guard<std::mutex> lock(start->mutex);
        start->done = true;
        start->back.notify_all();
    }).detach();
}

EngineStart startEngine(std::chrono::milliseconds limit)
{
    beginEngineStart();
    const std::shared_ptr<PendingStart> start = std::exchange(gPendingStart, nullptr);
    if (!start)
        return EngineStart::Answered;
    // Meanwhile the quit signals wait here too, looked at every 20 ms, and
    // the program's handlers go back over those the engine sets as it starts
    // (a signal another thread takes reaches the program's pipe). A signal
    // still waiting when the engine is back goes to the program's handler
    // once this thread takes signals again.
    const sigset_t quit = quitSignalSet();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    EngineStart result = EngineStart::NoAnswer;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(start->mutex);
            if (start->back.wait_for(lock, std::chrono::milliseconds(20), [&start] { return start->done; })) {
                result = EngineStart::Answered;
                break;
            }
        }
        const timespec now{0, 0};
        if (sigtimedwait(&quit, nullptr, &now) > 0 || quitsignals::pending()) {
            result = EngineStart::Quit;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        quitsignals::reinstall();
    }
    pthread_sigmask(SIG_SETMASK, &start->oldMask, nullptr);
    return result;
}

InUseHandler &inUseHandler()
{
    // File scope: asked by an attachment on any thread (one beside progress beats too).
    static InUseHandler handler;
    return handler;
}

QByteArray enginePath(const QString &path) { return QDir::toNativeSeparators(path).toUtf8(); }

ISC_TIMESTAMP encodeTimestamp(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = t.hour();
    tm.tm_min = t.minute();
    tm.tm_sec = t.second();
    ISC_TIMESTAMP ts;
    isc_encode_timestamp(&tm, &ts);
    ts.timestamp_time += ISC_TIME(t.msec()) * 10;
    return ts;
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    std::tm tm{};
    isc_decode_timestamp(&ts, &tm);
    const int msec = int(ts.timestamp_time % 10000) / 10;
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec, msec));
}

void setInUseHandler(InUseHandler handler) { inUseHandler() = std::move(handler); }

void setEngineStartedHook(std::function<void()> hook) { engineStartedHook() = std::move(hook); }

}  // namespace fb

// Loads of bare ICU names from the client library's folder (see icuFolder);
// every other load as the system does it.
extern "C" void *dlopen(const char *file, int mode) noexcept
{
    using Open = void *(*)(const char *, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (fb::isBareIcuName(file) && !fb::icuFolder().empty())
        return next((fb::icuFolder() + file).c_str(), mode);
    return next(file, mode);
}

// The baseline program of bench_startup: the fixed work of the program's
// start done with Qt, the C library and the client library alone (none of
// the program's code): the quit-signal pipe and handlers, Qt's system locale
// made Japanese, Qt's Japanese translations, an application-wide key filter,
// one attachment to the database file named as its argument (none without
// one) with the engine's ICU loads sent to the client library's folder, and
// a bare window of the main window's size, shown while the attachment is
// held. Then it prints "shown" and the CPU time of the process so far (ms,
// every thread).
#include "BenchRawFb.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int quitPipe[2] = {-1, -1};

void onQuitSignal(int sig)
{
    const unsigned char byte = static_cast<unsigned char>(sig);
    (void)!::write(quitPipe[1], &byte, 1);
}

// The folder of the client library when it holds libicuuc, else empty.
const std::string &icuFolder()
{
    static const std::string folder = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void *>(&isc_attach_database), &info) || !info.dli_fname)
            return std::string();
        std::string dir(info.dli_fname);
        dir.resize(dir.rfind('/') + 1);
        bool found = false;
        if (DIR *d = opendir(dir.c_str())) {
            while (const dirent *e = readdir(d))
                found = found || std::strncmp(e->d_name, "libicuuc.so.", 12) == 0;
            closedir(d);
        }
        return found ? dir : std::string();
    }();
    return folder;
}

double cpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

class KeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            ++keys;
        return QObject::eventFilter(obj, e);
    }
    int keys = 0;
};

}  // namespace

extern "C" void *dlopen(const char *file, int mode) noexcept
{
    using Open = void *(*)(const char *, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    const bool icu = file && !std::strchr(file, '/')
                     && (std::strncmp(file, "libicuuc.so.", 12) == 0 || std::strncmp(file, "libicui18n.so.", 14) == 0);
    if (icu && !icuFolder().empty())
        return next((icuFolder() + file).c_str(), mode);
    return next(file, mode);
}

int main(int argc, char **argv)
{
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction sa {};
        sa.sa_handler = onQuitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(s, &sa, nullptr);
    }
    const bool lcAllSet = qEnvironmentVariableIsSet("LC_ALL"), languageSet = qEnvironmentVariableIsSet("LANGUAGE");
    const QByteArray lcAll = qgetenv("LC_ALL"), language = qgetenv("LANGUAGE");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANGUAGE", "ja_JP");
    (void)QLocale::system();
    lcAllSet ? qputenv("LC_ALL", lcAll) : qunsetenv("LC_ALL");
    languageSet ? qputenv("LANGUAGE", language) : qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    QSocketNotifier quit(quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&quit, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    QTranslator translations;
    if (translations.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translations);
    KeyFilter keys;
    app.installEventFilter(&keys);

    std::optional<benchraw::Raw> raw;
    if (argc > 1)
        raw.emplace(QString::fromLocal8Bit(argv[1]));
    QMainWindow w;
    w.resize(869, 720);
    w.show();
    QApplication::processEvents();
    std::printf("%s %.1f\n", w.isVisible() ? "shown" : "hidden", cpuMs());
    std::fflush(stdout);
    return w.isVisible() ? 0 : 1;
}

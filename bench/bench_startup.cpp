// Start-up time: a new process that runs the program's start as its main()
// does (RunProgram: the quit signals, Qt's Japanese system locale and
// translations, the key filter, the engine's start, the check of the data
// folder and its database, the main window) on a data folder with its
// database and the current version stored (so no database check), until the
// main window is shown; against startup_bare, a program of Qt and the client
// library alone that does the same fixed work (quit-signal pipe, locale,
// translations, key filter, the engine's ICU loads sent to the same folder)
// and attaches once to a copy of the same file (the same bytes: the program's
// own file stays as the program left it, as between two starts of a user's),
// showing a bare window of the same size. The program builds its whole main
// window, reads its settings and checks its file besides: the ratio is what
// that costs over the floor of Qt plus the engine (goal: at most 1.3). A
// second measure has the bare program attach nothing (the engine's start in
// the program's time); a third has the program's file changed before each
// of its starts (its times set anew), so that its check reads a private copy.
// Every run is a child on the offscreen platform with the same home and the
// same engine lock folder; the time runs from starting the child until it
// says its window is shown (its teardown is not counted); the CPU time is
// the child's own, every thread, until then. The pairs alternate their order
// (BenchPairs.h); `--pairs=N` sets their number (default 5; 15 here).
#include "BenchPairs.h"
#include "MessageService.h"
#include "ProgramMain.h"
#include "Registry.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const char *kVersion = "1.0.0.0";

// ---- child side ----------------------------------------------------------

double cpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The program's start; once the main window is shown it says so with its
// CPU time and ends.
int probeMain(int argc, char **argv)
{
    return RunProgram(argc, argv, QString::fromLatin1(kVersion), [](Tfdekigata &window) {
        QApplication::processEvents();
        std::printf("%s %.1f\n", window.isVisible() ? "shown" : "hidden", cpuMs());
        std::fflush(stdout);
        return window.isVisible() ? 0 : 1;
    });
}

// First start on the prepared folder: creates the database with every table
// and stores the version (not timed).
int probePrepare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
        return msg::Answer::Ok;
    });
    Tfdekigata window;
    window.FormCreate();
    fb::releaseIdleAttachments();
    return ReadRegString(QStringLiteral("Dekigata5Ver")) == QLatin1String(kVersion) ? 0 : 1;
}

// ---- parent side ---------------------------------------------------------

QString g_self;  // this executable
QString g_bare;  // startup_bare beside it

struct Environment {
    QTemporaryDir home;
    QProcessEnvironment env;
    QString file;
    QString bareFile;  // the bare program's copy of file
    bool ok = false;
};

Environment &environment()
{
    static std::unique_ptr<Environment> e;
    if (!e) {
        e = std::make_unique<Environment>();
        const QString h = e->home.path();
        QDir().mkpath(h + QStringLiteral("/.config/verdano"));
        QDir().mkpath(h + QStringLiteral("/data"));
        QDir().mkpath(h + QStringLiteral("/Documents"));
        QDir().mkpath(h + QStringLiteral("/lock"));
        e->file = h + QStringLiteral("/data/QX71.FDB");
        QFile ini(h + QStringLiteral("/.config/verdano/verdano.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QStringLiteral("[General]\nqx71passdata=%1/data\nqx71backpassdata=%1/data\n")
                          .arg(h).toUtf8());
            ini.close();
        }
        e->env = QProcessEnvironment::systemEnvironment();
        e->env.insert(QStringLiteral("HOME"), h);
        e->env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        e->env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        e->env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e->env.insert(QStringLiteral("FIREBIRD_LOCK"), h + QStringLiteral("/lock"));
        QProcess p;
        p.setProcessEnvironment(e->env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(g_self, {QStringLiteral("--probe=prepare")});
        e->ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        e->bareFile = h + QStringLiteral("/bare.FDB");
        e->ok = e->ok && QFile::copy(e->file, e->bareFile);
    }
    return *e;
}

double g_childCpu = 0;  // ms, of the last child

// One child run until it says its window is shown; its CPU time goes to
// g_childCpu. Throws when it failed.
void runChild(const QString &program, const QStringList &args)
{
    Environment &e = environment();
    QProcess p;
    p.setProcessEnvironment(e.env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(120000);
    const QByteArray line = p.readLine().trimmed();
    const bool up = line.startsWith("shown ");
    g_childCpu = up ? line.mid(6).toDouble() : 0;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !up)
        throw std::runtime_error("the child failed: " + line.toStdString());
}

double childCpu() { return g_childCpu; }

benchpairs::Side programSide()
{
    return {"program: RunProgram until the main window is shown",
            [] { runChild(g_self, {QStringLiteral("--probe=main")}); }, {}, childCpu};
}

void registerMeasures()
{
    benchpairs::add({"StartupAttach",
                     "start to main window / bare window + attach",
                     programSide(),
                     {"startup_bare FILE: same fixed work, one attachment, bare window",
                      [] { runChild(g_bare, {environment().bareFile}); }, {}, childCpu},
                     benchpairs::Goal::AtMost,
                     1.3});
    benchpairs::add({"StartupWindow",
                     "start to main window / bare window",
                     programSide(),
                     {"startup_bare: same fixed work, no attachment, bare window",
                      [] { runChild(g_bare, {}); }, {}, childCpu}});
    benchpairs::add({"StartupChangedFile",
                     "start, file changed since / bare window + attach",
                     {"program: RunProgram until the main window is shown, its file changed before",
                      [] { runChild(g_self, {QStringLiteral("--probe=main")}); },
                      [] { ::utimensat(AT_FDCWD, QFile::encodeName(environment().file).constData(), nullptr, 0); },
                      childCpu},
                     {"startup_bare FILE: same fixed work, one attachment, bare window",
                      [] { runChild(g_bare, {environment().bareFile}); }, {}, childCpu}});
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--probe=", 8) == 0) {
        const char *mode = argv[1] + 8;
        if (std::strcmp(mode, "main") == 0)
            return probeMain(argc, argv);
        if (std::strcmp(mode, "prepare") == 0)
            return probePrepare(argc, argv);
        return 2;
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    g_bare = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare");
    benchpairs::pairCount() = 15;
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!environment().ok) {
        std::fputs("preparing the data folder failed\n", stderr);
        return 1;
    }
    registerMeasures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchpairs::printTable();
    return 0;
}

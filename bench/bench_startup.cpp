// Start-up time: a new process that starts as the program does (data folder
// with its database, current version stored, so no database check) until the
// main window is shown, next to bare programs that are not ours and do less
// work: a Qt program that shows an empty QMainWindow (the cost of Qt's own
// start and of showing a window), and startup_bare, the same bare window in
// a program that also attaches once to the same database through the client
// library alone (the embedded engine's own start). The program builds its
// whole main window, reads its settings and checks its data folder besides;
// the ratios say what that costs over the floor of Qt plus the engine, not
// how it compares with another program doing the same start. All run this
// executable (or startup_bare) again as a child on the offscreen platform;
// the time runs from starting the child until it says its window is shown
// (its teardown is not counted); the ratio counters are main / bare over the
// same pairs of runs.
#include "MessageBoxes.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "Registry.h"
#include "Tfmeta.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char *kVersion = "1.0.0.0";

// ---- child side ----------------------------------------------------------

// Tells the parent that the window is up; the exit code of the child.
int shown(bool visible)
{
    std::fputs(visible ? "shown\n" : "hidden\n", stdout);
    std::fflush(stdout);
    return visible ? 0 : 1;
}

int probeBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(869, 720);
    w.show();
    QApplication::processEvents();
    return shown(w.isVisible());
}

// The program's start: main window with its creation handler, the dialogs
// that live for the run, then the window shown.
int probeMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    msg::installMessageBoxes();
    Tfmeta::install();
    Tfdekigata window;
    if (!StartProgram(window))
        return 1;
    QApplication::processEvents();
    return shown(window.isVisible());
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
        QProcess p;
        p.setProcessEnvironment(e->env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(g_self, {QStringLiteral("--probe=prepare")});
        e->ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    return *e;
}

// One child run in nanoseconds until its window is shown; -1 when it failed.
// Modes: "--probe=main", "--probe=bare", "attach" (startup_bare).
double runChild(const char *mode)
{
    Environment &e = environment();
    QProcess p;
    p.setProcessEnvironment(e.env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    if (std::strcmp(mode, "attach") == 0)
        p.start(g_bare, {e.home.path() + QStringLiteral("/data/QX71.FDB")});
    else
        p.start(g_self, {QString::fromLatin1(mode)});
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(120000);
    const double ns = double(t.nsecsElapsed());
    const bool up = p.readLine() == "shown\n";
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !up)
        return -1;
    return ns;
}

void runMode(benchmark::State &state, const char *mode)
{
    if (!environment().ok) {
        state.SkipWithError("preparing the data folder failed");
        return;
    }
    for (auto _ : state) {
        const double ns = runChild(mode);
        if (ns < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(ns / 1e9);
    }
}

void BM_StartupMainWindow(benchmark::State &state) { runMode(state, "--probe=main"); }
void BM_StartupBareQt(benchmark::State &state) { runMode(state, "--probe=bare"); }

void BM_StartupBareQtAttach(benchmark::State &state) { runMode(state, "attach"); }

// Both in turn, so load on the machine hits them alike; ratio = main / bare.
void ratioAgainst(benchmark::State &state, const char *bareMode)
{
    if (!environment().ok) {
        state.SkipWithError("preparing the data folder failed");
        return;
    }
    double mainNs = 0, bareNs = 0;
    for (auto _ : state) {
        const double b = runChild(bareMode);
        const double m = runChild("--probe=main");
        if (b < 0 || m < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        bareNs += b;
        mainNs += m;
        state.SetIterationTime((b + m) / 1e9);
    }
    state.counters["bare_ms"] = bareNs / 1e6 / double(state.iterations());
    state.counters["main_ms"] = mainNs / 1e6 / double(state.iterations());
    state.counters["ratio"] = mainNs / bareNs;
}

void BM_StartupRatio(benchmark::State &state) { ratioAgainst(state, "--probe=bare"); }
void BM_StartupRatioAttach(benchmark::State &state) { ratioAgainst(state, "attach"); }

BENCHMARK(BM_StartupMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupBareQtAttach)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatioAttach)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--probe=", 8) == 0) {
        const char *mode = argv[1] + 8;
        if (std::strcmp(mode, "bare") == 0)
            return probeBare(argc, argv);
        if (std::strcmp(mode, "main") == 0)
            return probeMain(argc, argv);
        if (std::strcmp(mode, "prepare") == 0)
            return probePrepare(argc, argv);
        return 2;
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    g_bare = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

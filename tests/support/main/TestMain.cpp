#include "TestMain.h"

// Built twice: test_main with VERDANO_TEST_WIDGETS for the window tests,
// test_main_core without it for the logic tests.
#ifdef VERDANO_TEST_WIDGETS
#include <QApplication>
#endif
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

std::optional<TestStart> &registered()
{
    static std::optional<TestStart> start;
    return start;
}

// The application object of kind app.
std::unique_ptr<QCoreApplication> makeApplication(AppKind app, int &argc, char **argv)
{
#ifdef VERDANO_TEST_WIDGETS
    if (app == AppKind::Standard || app == AppKind::Widgets)
        return std::make_unique<QApplication>(argc, argv);
#else
    if (app == AppKind::Widgets) {
        std::fputs("AppKind::Widgets in a logic test, which links no Qt Widgets\n", stderr);
        std::abort();
    }
    if (app == AppKind::Standard)
        return std::make_unique<QGuiApplication>(argc, argv);
#endif
    if (app == AppKind::Gui)
        return std::make_unique<QGuiApplication>(argc, argv);
    if (app == AppKind::Core)
        return std::make_unique<QCoreApplication>(argc, argv);
    return nullptr;
}

}  // namespace

TestProgram::TestProgram(TestStart start)
{
    if (registered()) {
        std::fputs("two TestProgram objects in one test program\n", stderr);
        std::abort();
    }
    registered() = std::move(start);
}

TestProgram::TestProgram(AppKind app, std::function<void()> beforeApp)
    : TestProgram([&] {
          TestStart start;
          start.app = app;
          start.beforeApp = std::move(beforeApp);
          return start;
      }())
{
}

const TestStart &testStart()
{
    static const TestStart standard;
    return registered() ? *registered() : standard;
}

}  // namespace testsupport

int main(int argc, char **argv)
{
    // No session bus: Qt's D-Bus thread would otherwise fork to launch one
    // (in this process and every program it starts), and a fork from a
    // threaded sanitizer build can hang in the child. The address fails at
    // once; it also keeps the tests off a desktop's own bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/verdano-tests-no-session-bus", 1);
    using testsupport::AppKind;
    const testsupport::TestStart &start = testsupport::testStart();
    if (start.child) {
        if (const std::optional<int> code = start.child(argc, argv))
            return *code;
    }
    if (start.beforeApp)
        start.beforeApp();
    std::unique_ptr<QCoreApplication> app;
    if (start.makeApp)
        app = start.makeApp(argc, argv);
    else
        app = testsupport::makeApplication(start.app, argc, argv);
    if (start.afterApp)
        start.afterApp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

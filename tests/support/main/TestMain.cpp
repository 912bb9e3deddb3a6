#include "TestMain.h"

#include <QApplication>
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
    else if (start.app == AppKind::Widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else if (start.app == AppKind::Gui)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (start.app == AppKind::Core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (start.afterApp)
        start.afterApp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The one main() of every test program (TestMain.cpp): the application
// object, GoogleTest, then the tests. A program that starts otherwise says
// how with one TestProgram object at namespace scope in one of its files:
//   static const testsupport::TestProgram program(testsupport::AppKind::Core);
// The window tests link it as test_main, the logic tests as test_main_core,
// which has no Qt Widgets.
#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

// The application object main() makes. Standard: a QApplication in a
// window test, a QGuiApplication in a logic test; Widgets only in a window
// test.
enum class AppKind { None, Core, Gui, Widgets, Standard };

struct TestStart {
    AppKind app = AppKind::Standard;
    // First of all: a value ends the program with it (a child process the
    // tests start, which makes its own application object).
    std::function<std::optional<int>(int argc, char **argv)> child;
    // Before the application object: the environment it reads.
    std::function<void()> beforeApp;
    // Makes the application object in place of `app` (a class of the program's own).
    std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)> makeApp;
    // With the application object there, before the tests.
    std::function<void()> afterApp;
};

// Registers how this program starts; at most one per program.
class TestProgram {
public:
    explicit TestProgram(TestStart start);
    explicit TestProgram(AppKind app, std::function<void()> beforeApp = {});
};

// The start registered, or the default one (AppKind::Standard).
const TestStart &testStart();

}  // namespace testsupport

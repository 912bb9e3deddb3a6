// What the message service keeps belongs to the application object: a
// second application starts without the first one's handler, name, pace
// and time shown.
#include "MessageService.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

std::unique_ptr<QCoreApplication> makeApp()
{
    static int argc = 1;
    static char name[] = "test_appowned";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

TEST(AppOwned, MessageServiceEndsWithItsApplication)
{
    int handled = 0;
    {
        const auto app = makeApp();
        msg::setHandler([&](const msg::Message &) {
            ++handled;
            QThread::msleep(20);
            return msg::Answer::No;
        });
        msg::setProgramName("一つ目");
        msg::setPaceFactor(0);
        EXPECT_EQ(msg::question("はい？"), msg::Answer::No);
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(msg::programName(), "一つ目");
        EXPECT_EQ(msg::paceFactor(), 0.0);
        EXPECT_GE(msg::shownMilliseconds(), 20);
    }
    const auto app = makeApp();
    QCoreApplication::setApplicationName("二つ目");
    // No handler: the first button, written to stderr.
    EXPECT_EQ(msg::question("はい？"), msg::Answer::Yes);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(msg::programName(), "二つ目");
    EXPECT_EQ(msg::paceFactor(), 1.0);
    EXPECT_LT(msg::shownMilliseconds(), 20);
}

// Another thread neither reads nor writes the application's handler.
TEST(AppOwned, MessageServiceIsTheApplicationThreads)
{
    const auto app = makeApp();
    int handled = 0;
    msg::setHandler([&](const msg::Message &) {
        ++handled;
        return msg::Answer::No;
    });
    msg::Answer fromThread = msg::Answer::Cancel;
    std::thread([&] {
        fromThread = msg::question("はい？");
        msg::setHandler({});
    }).join();
    EXPECT_EQ(fromThread, msg::Answer::Yes);
    EXPECT_EQ(msg::question("はい？"), msg::Answer::No);
    EXPECT_EQ(handled, 1);
    msg::setHandler({});
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::None);

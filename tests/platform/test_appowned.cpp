// What the message service keeps belongs to the application object: a
// second application starts without the first one's handler, name, pace
// and time shown.
#include "AppOwned.h"
#include "MessageService.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <typeinfo>

// appowned_twin.cpp: its own Twin's name and value.
const char *otherFileTwinName();
int *otherFileTwin();

namespace {

struct Twin {
    int value = 1;
};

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
    EXPECT_EQ(fromThread, msg::Answer::No);  // as if its box were closed
    EXPECT_EQ(msg::question("はい？"), msg::Answer::No);
    EXPECT_EQ(handled, 1);
    msg::setHandler({});
}

// A message asked on another thread reaches nobody: it answers as a box
// closed without a button, never the button that goes on.
TEST(AppOwned, AMessageOffTheApplicationThreadAnswersAsIfClosed)
{
    const auto app = makeApp();
    const struct {
        msg::Buttons buttons;
        msg::Answer answer;
    } cases[] = {{msg::Buttons::Ok, msg::Answer::Ok},
                 {msg::Buttons::OkCancel, msg::Answer::Cancel},
                 {msg::Buttons::YesNo, msg::Answer::No},
                 {msg::Buttons::YesNoCancel, msg::Answer::Cancel}};
    EXPECT_TRUE(msg::canAsk());
    for (const auto &c : cases) {
        msg::Answer fromThread = msg::Answer::Yes;
        bool asks = true;
        std::thread([&] {
            asks = msg::canAsk();
            fromThread = msg::show(msg::Kind::Question, "続けますか？", c.buttons);
        }).join();
        EXPECT_FALSE(asks);
        EXPECT_EQ(fromThread, c.answer) << int(c.buttons);
    }
}

// Types of one name in anonymous namespaces of two files are two values;
// each is made anew for a second application, and none is given off its
// thread or without one.
TEST(AppOwned, SameNamedTypesOfTwoFilesKeepTwoValues)
{
    ASSERT_STREQ(typeid(Twin).name(), otherFileTwinName());
    EXPECT_EQ(appowned::get<Twin>(), nullptr);
    {
        const auto app = makeApp();
        Twin *mine = appowned::get<Twin>();
        int *theirs = otherFileTwin();
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(static_cast<void *>(&mine->value), static_cast<void *>(theirs));
        EXPECT_EQ(mine->value, 1);
        EXPECT_EQ(*theirs, 2);
        mine->value = 10;
        *theirs = 20;
        EXPECT_EQ(appowned::get<Twin>()->value, 10);
        EXPECT_EQ(*otherFileTwin(), 20);
        Twin *fromThread = mine;
        std::thread([&] { fromThread = appowned::get<Twin>(); }).join();
        EXPECT_EQ(fromThread, nullptr);
    }
    EXPECT_EQ(appowned::get<Twin>(), nullptr);
    const auto app = makeApp();
    ASSERT_NE(appowned::get<Twin>(), nullptr);
    EXPECT_EQ(appowned::get<Twin>()->value, 1);
    EXPECT_EQ(*otherFileTwin(), 2);
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::None);

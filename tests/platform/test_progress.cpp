// The progress window of long actions: nothing before the delay, then "N / M"
// over a modal window while events go on; 中止 or Esc stop before the next
// unit, never after the last; the window goes when the action is through.
#include "MessageService.h"
#include "ProgressWatch.h"
#include "QuitSignals.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

TEST(ProgressWindow, ShowsOnlyAfterTheDelay)
{
    testsupport::ProgressWatch watch;
    progress::setDelay(60 * 60 * 1000);
    ProgressWindow p(nullptr, "作業", "作業しています。");
    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(p.step(i, 5));
    EXPECT_TRUE(watch.counts.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The delay counts from the action's start (the window's making): work
// before the first report, such as reading what is to be counted, counts; a
// question the action asked, waiting for the user, does not.
TEST(ProgressWindow, DelayCountsFromTheActionsStart)
{
    const struct {
        const char *name;
        std::function<void()> before;  // before the first report, 250 ms
        QStringList counts;
    } cases[] = {
        {"work", [] { QThread::msleep(250); }, {"0 / 5"}},
        {"a question", [] { msg::question("続けますか？"); }, {}},
    };
    for (const auto &c : cases) {
        testsupport::ProgressWatch watch;
        progress::setDelay(200);
        msg::setHandler([](const msg::Message &) {
            QThread::msleep(250);
            return msg::Answer::Yes;
        });
        ProgressWindow p(nullptr, "作業", "作業しています。");
        c.before();
        EXPECT_TRUE(p.step(0, 5)) << c.name;
        EXPECT_EQ(watch.counts, c.counts) << c.name;
        msg::setHandler({});
    }
}

// A quit signal stops an action at its next report as 中止 does, whether
// the window shows or not, but never at its last; once the event loop has
// taken the signal, the next action goes on.
TEST(ProgressWindow, QuitSignalStopsAtTheNextReport)
{
    quitsignals::install();
    int heard = 0;
    quitsignals::listen([&heard](int) { ++heard; });
    const struct {
        const char *name;
        int delay;
    } cases[] = {{"before the window shows", 60 * 60 * 1000}, {"with the window up", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ProgressWatch watch;
        progress::setDelay(c.delay);
        heard = 0;
        ProgressWindow p(nullptr, "作業", "作業しています。");
        int steps = 0;
        for (qint64 i = 0; i <= 10 && p.step(i, 10); ++i) {
            ++steps;
            if (i == 2)
                ::raise(SIGTERM);
        }
        EXPECT_EQ(steps, 3);
        EXPECT_TRUE(p.stopped());
        EXPECT_EQ(p.done(), 3);
        EXPECT_EQ(watch.counts.size(), c.delay == 0 ? 3 : 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ProgressWindow last(nullptr, "作業", "作業しています。");
        EXPECT_TRUE(last.step(10, 10));
        EXPECT_EQ(heard, 0);  // its event waits for the event loop

        QTRY_COMPARE(heard, 1);
        ProgressWindow next(nullptr, "作業", "作業しています。");
        for (qint64 i = 0; i <= 10; ++i)
            EXPECT_TRUE(next.step(i, 10)) << i;
    }
    quitsignals::listen({});
}

TEST(ProgressWindow, CountsStopsAndGoes)
{
    const struct {
        const char *name;
        std::function<void(ProgressDialog &)> stop;
    } cases[] = {
        {"中止", [](ProgressDialog &d) { d.StopButton->click(); }},
        {"Esc", [](ProgressDialog &d) { d.reject(); }},
    };
    for (const auto &c : cases) {
        testsupport::ProgressWatch watch;
        bool modal = false, timerRan = false;
        int bar = -1;
        qint64 stopAt = 3;
        QTimer::singleShot(0, [&] { timerRan = true; });
        ProgressWindow::setWatcher([&](ProgressDialog &d, qint64 done, qint64) {
            watch.counts << d.CountLabel->text();
            modal = modal || QApplication::activeModalWidget() == &d;
            bar = d.Bar->value();
            if (done == stopAt)
                c.stop(d);
        });
        ProgressWindow p(nullptr, "作業", "作業しています。", "MB");
        int steps = 0;
        for (qint64 i = 0; i <= 10 && p.step(i, 10); ++i)
            ++steps;
        EXPECT_EQ(steps, 3) << c.name;
        EXPECT_TRUE(p.stopped()) << c.name;
        EXPECT_EQ(p.done(), 3) << c.name;
        EXPECT_EQ(watch.counts, QStringList({"0 / 10 MB", "1 / 10 MB", "2 / 10 MB", "3 / 10 MB"})) << c.name;
        EXPECT_EQ(bar, 300) << c.name;
        EXPECT_TRUE(modal) << c.name;
        EXPECT_TRUE(timerRan) << c.name;  // the event loop went on
        // Stopped, the window is gone and the answer stays.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
        EXPECT_FALSE(p.step(4, 10)) << c.name;

        // 中止 on the last report changes nothing: the work is through.
        watch.counts.clear();
        stopAt = 10;
        ProgressWindow last(nullptr, "作業", "作業しています。");
        for (qint64 i = 0; i <= 10; ++i)
            EXPECT_TRUE(last.step(i, 10)) << c.name << i;
        EXPECT_FALSE(last.stopped()) << c.name;
        EXPECT_EQ(watch.counts.size(), 11) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}

}  // namespace

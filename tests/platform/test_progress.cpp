// The progress window of long actions: nothing before the delay, then "N / M"
// over a modal window while events go on; 中止 or Esc stop before the next
// unit, never after the last; the window goes when the action is through.
#include "MessageService.h"
#include "ProgressWatch.h"
#include "QuitSignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <stdexcept>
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

// Work beside beats: the window shows after the delay with no count and a
// busy bar, beats come while work runs, and 中止 or a quit signal at a beat
// calls stop at once; work is waited for, and what it raised comes out.
TEST(ProgressWindow, WorkBesideShowsBeatsAndStops)
{
    quitsignals::install();
    int heard = 0;
    quitsignals::listen([&heard](int) { ++heard; });
    const struct {
        const char *name;
        std::function<void(ProgressDialog &)> stopAtThirdBeat;
        bool raises;
    } cases[] = {
        {"through", {}, false},
        {"中止", [](ProgressDialog &d) { d.StopButton->click(); }, false},
        {"a quit signal", [](ProgressDialog &) { ::raise(SIGTERM); }, false},
        {"work raises", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ProgressWatch watch;
        progress::setDelay(100);
        heard = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 shownAt = -1;
        int beats = 0, barMaximum = -1;
        QString count = "?";
        ProgressWindow::setWatcher([&](ProgressDialog &d, qint64, qint64 total) {
            if (shownAt < 0)
                shownAt = clock.elapsed();
            ASSERT_EQ(total, progress::kBeat);
            count = d.CountLabel->text();
            barMaximum = d.Bar->maximum();
            if (++beats == 3 && c.stopAtThirdBeat)
                c.stopAtThirdBeat(d);
        });
        ProgressWindow p(nullptr, "作業", "作業しています。");
        std::atomic<bool> stopCalled{false};
        bool through = false, raised = false;
        try {
            through = progress::runBeside(
                p.report(),
                [&] {
                    for (int i = 0; i < 100 && !stopCalled; ++i)
                        QThread::msleep(10);
                    if (c.raises)
                        throw std::runtime_error("work failed");
                },
                [&] { stopCalled = true; });
        } catch (const std::runtime_error &) {
            raised = true;
        }
        const qint64 end = clock.elapsed();
        const bool stops = bool(c.stopAtThirdBeat);
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(through, !stops && !c.raises);
        EXPECT_EQ(stopCalled, stops);
        EXPECT_EQ(p.stopped(), stops);
        EXPECT_GE(shownAt, 100);
        EXPECT_LT(shownAt, 400);
        EXPECT_EQ(count, "");
        EXPECT_EQ(barMaximum, 0);
        if (stops) {
            EXPECT_EQ(beats, 3);
            EXPECT_LT(end, 700);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        } else {
            EXPECT_GE(beats, 10);
            EXPECT_GE(end, 1000);
        }
        QTRY_COMPARE(heard, c.name == QLatin1String("a quit signal") ? 1 : 0);
    }
    quitsignals::listen({});
}

}  // namespace

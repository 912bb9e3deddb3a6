// The progress window of long actions: nothing before the delay, then "N / M"
// over a modal window while events go on; 中止 or Esc stop before the next
// unit, never after the last; the window goes when the action is through.
#include "ProgressWatch.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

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

// The progress window of a long action: a text, "N / M", a bar and 中止.
// It shows once the action has run for progress::delay() (counted from the
// making of this object, the action's start, without the time its messages
// waited for the user), modal over the program; while the action runs the
// windows repaint. 中止, Esc or the close box ask the action to stop before
// its next whole unit, and so does a quit signal; the caller then says what
// was done.
#pragma once

#include "Progress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget *parent, const QString &caption, const QString &text);
    QLabel *TextLabel;
    QLabel *CountLabel;  // "N / M"
    QProgressBar *Bar;
    QPushButton *StopButton;  // 中止
    bool stopAsked() const { return m_stopAsked; }
    void reject() override;  // Esc and the close box: as 中止

private:
    bool m_stopAsked = false;
};

// One stage of an action: its text, and the unit after its count when not
// empty ("10 / 300 MB"); per report units make one shown (bytes shown in
// megabytes: done rounded down, total up).
struct ProgressStage {
    QString text;
    QString unit;
    qint64 per = 1;
};

class ProgressWindow {
public:
    ProgressWindow(QWidget *parent, const QString &caption, const QString &text, const QString &unit = QString());
    // An action in stages, reported one after the other: a report of
    // done >= total ends a stage, and only the last one's end closes the
    // window (the constructor's text and unit are the only stage without).
    void setStages(QList<ProgressStage> stages);
    // Shows after milliseconds instead, when progress::delay() is longer.
    void setDelay(int milliseconds) { m_delay = milliseconds; }
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // The report to hand to the logic; valid while this object lives.
    progress::Report report();
    // One report: shows or updates the window, lets the windows repaint and
    // answers whether to go on. done >= total always goes on. The window
    // goes when it answers stop or done reaches total. A beat
    // (progress::kBeat) does the same and leaves the count; in a stage with
    // no count yet the window shows none and a busy bar.
    bool step(qint64 done, qint64 total);
    // True once a report answered "stop".
    bool stopped() const { return m_stopped; }
    // The last counted report's counts as given (0 before any; beats leave them).
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }

    // Tests: runs after every report while the window is shown (a beat
    // gives done and total progress::kBeat).
    using Watcher = std::function<void(ProgressDialog &window, qint64 done, qint64 total)>;
    static void setWatcher(Watcher watcher);

private:
    void close();

    QPointer<QWidget> m_parent;
    QString m_caption;
    QList<ProgressStage> m_stages;
    int m_stage = 0;
    QPointer<ProgressDialog> m_dialog;
    QElapsedTimer m_clock, m_sincePaint;
    qint64 m_shownAtStart = 0;  // msg::shownMilliseconds() when made
    qint64 m_done = 0, m_total = 0;
    bool m_stopped = false;
    bool m_cursorSet = false;
    bool m_counted = false;  // a count was shown in this stage
    int m_delay = -1;
};

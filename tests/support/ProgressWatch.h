// The progress windows of a test: shown at once (a zero delay), every "N / M"
// they show recorded, and 中止 clicked once the count reaches stopAt (in the
// stage whose text is stopIn, when that is given). Beats (reports while work
// runs beside) are counted apart and change no count. Installed for the life
// of the object.
#pragma once

#include "Progress.h"
#include "ProgressWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace testsupport {

struct ProgressWatch {
    QStringList counts;   // the counts shown, in order
    QStringList captions; // the caption of each window shown
    QStringList texts;    // the texts shown, each once per stage
    qint64 stopAt = -1;   // 中止 when done reaches it (-1: never)
    QString stopIn;       // only while the window shows this text (empty: any)
    int beats = 0;        // beats while the window showed

    ProgressWatch() : m_delay(progress::delay())
    {
        progress::setDelay(0);
        ProgressWindow::setWatcher([this](ProgressDialog &d, qint64 done, qint64 total) {
            if (total == progress::kBeat) {
                ++beats;
                return;
            }
            counts << d.CountLabel->text();
            if (captions.isEmpty() || captions.last() != d.windowTitle())
                captions << d.windowTitle();
            if (texts.isEmpty() || texts.last() != d.TextLabel->text())
                texts << d.TextLabel->text();
            if (done == stopAt && (stopIn.isEmpty() || stopIn == d.TextLabel->text()))
                d.StopButton->click();
        });
    }
    ~ProgressWatch()
    {
        ProgressWindow::setWatcher({});
        progress::setDelay(m_delay);
    }
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

private:
    int m_delay;
};

}  // namespace testsupport

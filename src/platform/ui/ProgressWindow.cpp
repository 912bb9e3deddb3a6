#include "ProgressWindow.h"

#include "AppOwned.h"

#include "MessageService.h"
#include "QuitSignals.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The watcher of the progress windows (tests), kept by the application object.
struct ProgressWatcherState {
    ProgressWindow::Watcher watcher;
};

namespace {
// Windows repaint at most this often while the action runs.
constexpr qint64 kPaintEveryMs = 40;
}

ProgressDialog::ProgressDialog(QWidget *parent, const QString &caption, const QString &text) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    TextLabel = new QLabel(text, this);
    CountLabel = new QLabel(this);
    CountLabel->setAlignment(Qt::AlignCenter);
    Bar = new QProgressBar(this);
    Bar->setTextVisible(false);
    StopButton = new QPushButton(QStringLiteral("中止"), this);
    StopButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StopButton);
    buttons->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(TextLabel);
    lay->addWidget(CountLabel);
    lay->addWidget(Bar);
    lay->addLayout(buttons);
    setMinimumWidth(360);
    connect(StopButton, &QPushButton::clicked, this, &ProgressDialog::reject);
}

void ProgressDialog::reject()
{
    // The window stays until the action has stopped.
    m_stopAsked = true;
    StopButton->setEnabled(false);
}

ProgressWindow::ProgressWindow(QWidget *parent, const QString &caption, const QString &text, const QString &unit)
    : m_parent(parent), m_caption(caption), m_stages{{text, unit, 1}}
{
    m_clock.start();
    m_sincePaint.start();
    m_shownAtStart = msg::shownMilliseconds();
}

void ProgressWindow::setStages(QList<ProgressStage> stages)
{
    if (stages.isEmpty())
        return;
    m_stages = std::move(stages);
    m_stage = 0;
}

ProgressWindow::~ProgressWindow() { close(); }

progress::Report ProgressWindow::report()
{
    return [this](qint64 done, qint64 total) { return step(done, total); };
}

void ProgressWindow::setWatcher(Watcher watcher)
{
    if (ProgressWatcherState *s = appowned::get<ProgressWatcherState>())
        s->watcher = std::move(watcher);
}

bool ProgressWindow::step(qint64 done, qint64 total)
{
    const bool beat = total == progress::kBeat;
    if (!beat) {
        m_done = done;
        m_total = total;
    }
    // A quit signal stops the action as 中止 does, whether the window shows
    // or not; the program quits once the action is over.
    if ((beat || done < total) && quitsignals::pending()) {
        m_stopped = true;
        close();
        return false;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    const ProgressStage &stage = m_stages[m_stage];
    const bool lastStage = m_stage + 1 >= m_stages.size();
    const qint64 per = std::max<qint64>(stage.per, 1);
    const qint64 shownTotal = beat ? 0 : (std::max<qint64>(total, 0) + per - 1) / per;
    const qint64 shownDone = beat ? 0 : done >= total ? shownTotal : std::clamp<qint64>(done, 0, total) / per;
    bool painted = false;
    // The action's own time: a question it asked waited for the user.
    if (!m_dialog && m_clock.elapsed() - (msg::shownMilliseconds() - m_shownAtStart)
                          >= (m_delay >= 0 ? std::min(m_delay, progress::delay()) : progress::delay())) {
        m_dialog = new ProgressDialog(m_parent, m_caption, stage.text);
        m_dialog->show();
        m_dialog->raise();
        // The arrow with the busy sign over 中止 while a wait cursor is on.
        if (QGuiApplication::overrideCursor()) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            m_cursorSet = true;
        }
        painted = true;
    }
    if (m_dialog) {
        if (m_dialog->TextLabel->text() != stage.text)
            m_dialog->TextLabel->setText(stage.text);
        if (!beat) {
            QString count = QStringLiteral("%1 / %2").arg(shownDone).arg(shownTotal);
            if (!stage.unit.isEmpty())
                count += QLatin1Char(' ') + stage.unit;
            m_dialog->CountLabel->setText(count);
            // The bar counts in thousandths so that byte counts fit its int range.
            m_dialog->Bar->setRange(0, 1000);
            m_dialog->Bar->setValue(shownTotal > 0 ? int(shownDone * 1000 / shownTotal) : 0);
            m_counted = true;
        } else if (!m_counted) {
            // Nothing counted yet in this stage: no count, a busy bar.
            m_dialog->CountLabel->clear();
            m_dialog->Bar->setRange(0, 0);
        }
    }
    if (painted || m_sincePaint.elapsed() >= kPaintEveryMs || (!beat && done >= total)) {
        // With the modal window up, input reaches 中止 and nothing else; before
        // it, input waits until the action is over. A quit signal waits too
        // (not every event dispatcher leaves socket notifiers out): the next
        // report stops the action.
        const quitsignals::Hold hold;
        QCoreApplication::processEvents(m_dialog ? QEventLoop::ExcludeSocketNotifiers
                                                 : QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        m_sincePaint.restart();
    }
    const ProgressWatcherState *watching = appowned::get<ProgressWatcherState>();
    if (m_dialog && watching && watching->watcher)
        Watcher(watching->watcher)(*m_dialog, beat ? progress::kBeat : shownDone, beat ? progress::kBeat : shownTotal);
    if (m_dialog && m_dialog->stopAsked() && (beat || done < total))
        m_stopped = true;
    // No more to show: the action has stopped or is through; what it says
    // next is not hidden behind the window.
    if (m_stopped || (!beat && done >= total && lastStage)) {
        close();
    } else if (!beat && done >= total) {
        ++m_stage;
        m_counted = false;
    }
    return !m_stopped;
}

void ProgressWindow::close()
{
    delete m_dialog.data();
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
    m_cursorSet = false;
}

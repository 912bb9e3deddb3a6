/*
 * Shows a modal notice with a progress bar that closes itself. install() registers a callback that
 * creates the window on first use and runs it; each showing resets the counter and starts the
 * timer, whose ticks move the bar and finally accept the dialog.
 */
#include "Tfmeta.h"

#include "MessageService.h"
#include "RunLong.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QGuiApplication>
#include <cmath>

Tfmeta::Tfmeta(QWidget *parent) : QDialog(parent)
{
    // CustomizeWindowHint turns off the default title bar hints, so no close button is requested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint);
    setWindowTitle(msg::programName());
    setFixedSize(396, 62);
    setModal(true);

    m_label = new QLabel(QStringLiteral("データ保存中"), this);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    f.setBold(true);
    m_label->setFont(f);
    m_label->setGeometry(8, 6, 377, 26);

    m_bar = new QProgressBar(this);
    m_bar->setGeometry(8, 37, 377, 17);
    m_bar->setRange(0, 2);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    m_timer = new QTimer(this);
    // Precise: a coarse timer may fire up to 5 % early, and the notice would
    // close before its five ticks of 200 ms have passed.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(200);
    useraction::connect(m_timer, &QTimer::timeout, this, &Tfmeta::Timer1Timer);
}

void Tfmeta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    // The same window is reused, so the count of the last showing must go.
    m_counter = 0;
    m_bar->setValue(0);
    // Read at each showing: a factor of 0.5 gives 100 ms ticks and about half a second in all.
    m_timer->setInterval(int(std::lround(200 * msg::paceFactor())));
    m_timer->start();
}

void Tfmeta::Timer1Timer()
{
    ++m_counter;
    // The bar ends at 2, so the five ticks show 1, 2, 2, 2, 2.
    m_bar->setValue(std::min(m_counter, m_bar->maximum()));
    emit ticked(m_counter, m_bar->value());
    if (m_counter >= 5) {
        m_timer->stop();
        accept();
    }
}

Tfmeta *Tfmeta::instance() { return RunLong<Tfmeta>::existing(); }

void Tfmeta::install()
{
    msg::setSavingNotice([] { RunLong<Tfmeta>::get([] { return new Tfmeta; })->exec(); });
}

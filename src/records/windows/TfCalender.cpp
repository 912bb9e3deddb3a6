/*
 * Lets the user pick a date through year and month boxes, a day box and a calendar grid, and turns
 * it into slash-separated text. A change in the year or month box goes through moveCalendar to the
 * grid, and the grid's selectionChanged handler writes the date back to all three boxes. The
 * grid's selected date is thus the shared state between them. Only the 設定 button builds the
 * result, from the texts of the boxes, and keeps it in a hidden label that resultText reads after
 * the dialog closes.
 */
#include "TfCalender.h"

#include "AceUtil.h"
#include "UserAction.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

QString CalenderDayText(const QString &text)
{
    const double v = SafeStrToFloat(text);
    // half away from zero, after absorbing the binary representation error
    const long double a = std::fabs(static_cast<long double>(v));
    // Adding 0.5 and taking the floor rounds the magnitude; the step to four decimals first lifts
    // a value just under a half. So 2.49999999 gives 2.99999999, then 3.0, then 3.
    const long double n = std::floor(std::nearbyint((a + 0.5L) * 10000.0L) / 10000.0L);
    const qint64 whole = static_cast<qint64>(std::min(n, 1.0e15L));
    QString digits = QString::number(whole).rightJustified(2, u'0');
    // The sign is added after the padding, so -2.5 becomes "-03", and a value that rounds to zero,
    // such as -0.4, stays "00".
    return (v < 0 && whole != 0) ? QStringLiteral("-") + digits : digits;
}

TfCalender::TfCalender(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("カレンダー"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_year = new QSpinBox(this);
    m_year->setRange(2000, 2999);
    m_month = new QSpinBox(this);
    m_month->setRange(1, 12);
    m_day = new QLineEdit(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setNavigationBarVisible(false);  // year and month come from the boxes
    m_set = new QPushButton(QStringLiteral("設定"), this);
    m_clear = new QPushButton(QStringLiteral("クリアー"), this);
    m_result = new QLabel(this);
    m_result->setVisible(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_year);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(m_month);
    top->addWidget(new QLabel(QStringLiteral("月"), this));
    top->addWidget(m_day);
    top->addWidget(new QLabel(QStringLiteral("日"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addWidget(m_set);
    auto *layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(m_calendar, 1, 0);
    layout->addLayout(buttons, 2, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs before the connections below exist, so Button2Click has to fill every box itself.
    setToday(QDate::currentDate());

    useraction::connect(m_year, &QSpinBox::valueChanged, this, &TfCalender::SpinEdit1Change);
    useraction::connect(m_month, &QSpinBox::valueChanged, this, &TfCalender::SpinEdit2Change);
    // The day box follows the calendar, also when a year or month change
    // shortens the month (31 March → February gives 28 or 29, not 31).
    // A day of a neighbouring month clicked in the grid moves the boxes too.
    useraction::connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        const QDate d = m_calendar->selectedDate();
        // Without the blockers a changed year or month would call moveCalendar again from inside
        // the calendar's own signal.
        const QSignalBlocker b1(m_year);
        const QSignalBlocker b2(m_month);
        m_year->setValue(d.year());
        m_month->setValue(d.month());
        m_day->setText(QString::number(d.day()));
    });
    useraction::connect(m_set, &QPushButton::clicked, this, &TfCalender::Button1Click);
    useraction::connect(m_clear, &QPushButton::clicked, this, &TfCalender::Button2Click);
}

void TfCalender::setToday(const QDate &today)
{
    m_today = today;
    Button2Click();
}

void TfCalender::moveCalendar(int year, int month)
{
    const QDate cur = m_calendar->selectedDate();
    const int days = QDate(year, month, 1).daysInMonth();
    // The day is cut to the length of the new month before the date is built, since QDate would be
    // invalid for 31 April. From 31 March 2024 to February, min(31, 29) gives 29.
    const int day = std::min(cur.day(), days);
    const QDate d(year, month, day);
    m_calendar->setSelectedDate(d);
    m_calendar->setCurrentPage(year, month);
}

void TfCalender::SpinEdit1Change(int year)
{
    moveCalendar(year, m_calendar->selectedDate().month());
}

void TfCalender::SpinEdit2Change(int month)
{
    moveCalendar(m_calendar->selectedDate().year(), month);
}

void TfCalender::Button1Click()
{
    const QString month = CalenderDayText(m_month->text());
    const QString day = CalenderDayText(m_day->text());
    // Month and day are both padded: 2024, 3 and 7 give "2024/03/07".
    m_result->setText(m_year->text() + QLatin1Char('/') + month + QLatin1Char('/') + day);
    accept();
}

void TfCalender::Button2Click()
{
    {
        const QSignalBlocker b1(m_year);
        const QSignalBlocker b2(m_month);
        m_year->setValue(m_today.year());
        m_month->setValue(m_today.month());
    }
    m_calendar->setSelectedDate(m_today);
    m_calendar->setCurrentPage(m_today.year(), m_today.month());
    // Set directly because the calendar sends no selectionChanged when today is already the
    // selected date, for example after the user typed another day.
    m_day->setText(QString::number(m_today.day()));
}

QString TfCalender::resultText() const { return m_result->text(); }

// "カレンダー": date picker. After OK, resultText() holds the chosen date as
// "yyyy/mm/dd".
#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfCalender : public QDialog {
    Q_OBJECT
public:
    explicit TfCalender(QWidget *parent = nullptr);

    QSpinBox *SpinEdit1() const { return m_year; }
    QSpinBox *SpinEdit2() const { return m_month; }
    QLineEdit *Edit1() const { return m_day; }
    QCalendarWidget *Calendar1() const { return m_calendar; }
    QPushButton *Button1() const { return m_set; }    // "設定"
    QPushButton *Button2() const { return m_clear; }  // "クリアー"

    QString resultText() const;

    // Year/month/day of the calendar after a change; today by default.
    void setToday(const QDate &today);

private:
    void SpinEdit1Change(int year);
    void SpinEdit2Change(int month);
    void Button1Click();
    void Button2Click();
    void moveCalendar(int year, int month);

    QSpinBox *m_year;
    QSpinBox *m_month;
    QLineEdit *m_day;
    QCalendarWidget *m_calendar;
    QPushButton *m_set;
    QPushButton *m_clear;
    QLabel *m_result;
    QDate m_today;
};

// Day text for the result: the number (0 for text that is no number)
// rounded half away from zero, at least two digits ("7" → "07", "7.6" → "08").
QString CalenderDayText(const QString &text);

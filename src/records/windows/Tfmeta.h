// The "データ保存中" notice shown modally after every save; it closes itself
// after five ticks of 200 ms (scaled by msg::paceFactor()).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class Tfmeta : public QDialog {
    Q_OBJECT
public:
    explicit Tfmeta(QWidget *parent = nullptr);

    // Installs the one notice of the run as msg::showSavingNotice(); the
    // window is created on first use and lives until the application ends.
    static void install();
    static Tfmeta *instance();  // nullptr before the first notice

    int counter() const { return m_counter; }
    QProgressBar *ProgressBar1() const { return m_bar; }
    QTimer *Timer1() const { return m_timer; }

signals:
    // After each tick: the counter and the bar position.
    void ticked(int counter, int barPosition);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Timer1Timer();

    QLabel *m_label;
    QProgressBar *m_bar;
    QTimer *m_timer;
    int m_counter = 0;
};

// "バックアップ保存": the backup dialog. Its save runs backup::SaveBackup
// with the data and backup folders read from the settings at that moment.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfBackupSaveForm : public QDialog {
    Q_OBJECT
public:
    explicit TfBackupSaveForm(QWidget *parent = nullptr);

    QLabel *Label3() const { return m_label3; }
    QLineEdit *Edit1() const { return m_edit1; }  // backup folder (shown only)
    QLineEdit *Edit2() const { return m_edit2; }  // backup name
    QPushButton *Button2() const { return m_save; }
    // 保存: returns whether a copy was written.
    bool Button2Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLabel *m_label3;
    QLineEdit *m_edit1, *m_edit2;
    QPushButton *m_save, *m_close;
};

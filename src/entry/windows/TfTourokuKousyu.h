// 登録工種: choose a sheet key among the tolerance rules (work type, then
// measured item, then detail); 読み込み opens that sheet in the main window,
// 規格値の登録 opens the tolerance dialog. Lives for the run.
#pragma once

#include "uTourokuKousyu.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;
class Tfdekigata;

class TfTourokuKousyu : public QDialog {
    Q_OBJECT
public:
    explicit TfTourokuKousyu(QWidget *parent = nullptr);

    void FormShow();      // the reset
    void ToForm();
    void ToForm2();
    void ToForm3();
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    void Button1Click();  // 読み込み
    void Button2Click();  // 規格値の登録

    TTouroku &holder() { return m_touroku; }
    // The main window 読み込み fills.
    void setMainWindow(Tfdekigata *main);

    QListWidget *ListBox1, *ListBox2, *ListBox3;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QPushButton *Button1, *Button2, *Button3;

protected:
    void showEvent(QShowEvent *e) override;

private:
    TTouroku m_touroku;
    QPointer<Tfdekigata> m_main;
};

TfTourokuKousyu *fTourokuKousyu(Tfdekigata &main);

// 読み込み into the main window: nothing when the work type or the item is
// empty; otherwise the question before the sheet is replaced, then the key
// into the window's boxes, the data form of the item (switched only when it
// changes) and the stored sheet of the key. True when the sheet was opened.
bool LoadRegisteredKey(Tfdekigata &w, const QString &kousyu, const QString &koumoku, const QString &saimoku);

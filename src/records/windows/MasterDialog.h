// Frame shared by the small master-data dialogs: a menu ファイル(&F) with
// 新規作成(&N), 削除(&D), 閉じる(&C), labelled fields, and the buttons
// 登録 and 閉じる. The order dialogs of sections and work types share
// TOrderListDialog: a one-column list whose rows the arrows move.
#pragma once

#include "ListSort.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

class TMasterDialog : public QDialog {
    Q_OBJECT
public:
    TMasterDialog(const QString &caption, QWidget *parent = nullptr);

    QMenuBar *MainMenu1;
    QMenu *F1;                // ファイル(&F)
    QAction *N1, *D1, *C1;    // 新規作成(&N), 削除(&D), 閉じる(&C)
    QPushButton *Button1;     // 登録
    QPushButton *Button2;     // 閉じる

protected:
    void addField(const QString &label, QWidget *field);
    void addButton(QPushButton *button);  // beside 登録 and 閉じる

private:
    QFormLayout *m_fields;
    QHBoxLayout *m_buttons;
};

// "…名リスト": the shown rows in their stored order; the arrows move the
// selected row, 保存 stores the order, 閉じる leaves it as stored.
class TOrderListDialog : public QDialog {
    Q_OBJECT
public:
    TOrderListDialog(const QString &caption, const QString &column, QWidget *parent = nullptr);

    TListView *ListView1;
    QPushButton *BitBtn1;  // up
    QPushButton *BitBtn2;  // down
    QPushButton *BitBtn3;  // 閉じる
    QPushButton *BitBtn4;  // 保存
    QLabel *Label1;        // the explanation

    QStringList rows() const { return m_rows; }
    void setRows(const QStringList &rows);
    int selectedIndex() const;

    void BitBtn1Click();
    void BitBtn2Click();
    // Stores the shown (non-empty) order; false when refused.
    virtual bool saveOrder() = 0;
    void BitBtn4Click();

protected:
    QVBoxLayout *m_top;  // above the list (job boxes)

private:
    void move(int delta);
    QStringList m_rows;
    int m_sortState = 0;
};

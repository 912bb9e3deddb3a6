// "一括変更": the dialog that picks a stored sheet and the amount, and the
// main window's command that loads that sheet shifted by the amount.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDropCombo;
class Tfdekigata;

class Tfikatuhenkou : public QDialog {
    Q_OBJECT
public:
    explicit Tfikatuhenkou(QWidget *parent = nullptr);
    void FormCreate();  // empties the boxes

    // Drop-down handlers: each list is refilled from the stored headers.
    void ComboBox1DropDown();  // job picker
    void HenkouKousyuList();
    void HenkouSaimokuList();
    void HenkouKoukuList();
    void HenkouKoumokuList();

    QLineEdit *Edit1, *Edit2;
    TDropCombo *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
    QPushButton *Button1;

private:
    // The choices the lists were narrowed by.
    struct {
        QString kouji, kousyu, koumoku, kouku, Saimoku;
    } m_henkou;
};
Tfikatuhenkou *fikatuhenkou();

// データ > 一括変更: the dialog, the checks, the replace question, then the
// chosen sheet is loaded into the main window with every design and measured
// value shifted, and recalculated. The sheet is left unsaved.
void I1Click(Tfdekigata &w);

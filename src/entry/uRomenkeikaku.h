// "路面計画の入力": the road-surface plan dialog over the plan grid (see
// Romen.h for the computations, storage, transfer and print).
#pragma once

#include <QDialog>

class AdvStringGrid;
class QLineEdit;
class QPushButton;
class TDropCombo;
class Tfdekigata;

class TfRomenkeikaku : public QDialog {
    Q_OBJECT
public:
    explicit TfRomenkeikaku(Tfdekigata &main, QWidget *parent = nullptr);

    void Ad1Make();
    void Clear();
    void Saikeisan();
    void LoadPlan();        // the plan of the job combo's text
    void Button2Click();    // 保存
    void Button3Click();    // プレビュー
    void Button6Click();    // 転送
    void DeleteClick();     // データ削除
    void ReadClick();       // データ読み込み
    void ComboBox1DropDown();

    TDropCombo *ComboBox1;
    AdvStringGrid *Ad1;
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void onEditDone(int col, int row);
    Tfdekigata &m_main;
    QString m_koujimei;  // job of the plan last loaded, saved or deleted
    bool m_down = false;
};

// データ > 路面計画の入力.
void R1Click(Tfdekigata &w);

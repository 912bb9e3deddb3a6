// "路面計画の入力": the road-surface plan dialog over the plan grid (see
// Romen.h for the computations, storage, transfer and print).
#pragma once

#include <QDialog>

class AdvStringGrid;
class QLineEdit;
class QMenu;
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
    // Pop-up menu of the grid: コピー, 切り取り, 貼り付け, 削除.
    void C2Click();
    void X2Click();
    void P2Click();
    void D2Click();

    TDropCombo *ComboBox1;
    AdvStringGrid *Ad1;
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;
    QMenu *PopupMenu1;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void onEditDone(int col, int row);
    void Ad1KeyDown(int key, int col, int row);
    void Ad1KeyUp(int key, int col, int row);
    Tfdekigata &m_main;
    QString m_koujimei;  // job of the plan last loaded, saved or deleted
    bool m_down = false;
    bool m_edited = false;  // a cell edit ended since the last key
    int m_downRow = -1;     // row where the Down arrow was last pressed
};

// データ > 路面計画の入力.
void R1Click(Tfdekigata &w);

// 工事登録: jobs with their person in charge, ordering party, contractor and
// up to 15 mixtures; lives for the run. 合材選択フォーム offers the mixture
// names of GOUZAITOUROKU as a check list (one use each).
#pragma once

#include "FormControls.h"

#include <QDialog>
#include <memory>

class AdvStringGrid;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TKoji;

class TfEditKoji : public QDialog {
    Q_OBJECT
public:
    explicit TfEditKoji(QWidget *parent = nullptr);
    ~TfEditKoji() override;

    void CopyToForm();
    // False (after a message) when a mixture name cannot be stored.
    bool CopyFromForm();
    void FormShow();          // lays out and fills the mixture grid
    void MakeAd1();
    void Ad1Cell();           // the layout without emptying
    void Button1Click();      // 検索
    void Button2Click();      // 保存
    void N2Click();           // ファイル > 新規作成
    void N3Click();           // ファイル > 削除
    void U1Click();           // データ > 請負者(&U)
    void C1Click();           // データ > 発注者(&C)
    void N5Click();           // データ > 氏名登録(&N)
    void ComboBox1DropDown();
    void ComboBox2DropDown();
    void ComboBox3DropDown();
    void Button4Click();      // 合材選択
    void Ad1DblClick();       // a drop-down of the mixture names in the cell
    void Ad1DeleteKey();      // Delete released in the grid
    void sakujyo1Click();     // pop-up 削除(&D)

    // The mixture rows 1..15 (column 1) of the grid.
    QStringList gouzaiRows() const;
    void setGouzaiRows(const QStringList &rows);

    QLineEdit *Edit1;          // 工事コード
    QLineEdit *Edit2;          // 工事名
    TDropCombo *ComboBox1;     // 担当者
    TDropCombo *ComboBox2;     // 発注者名
    TDropCombo *ComboBox3;     // 請負者名
    TRadioGroup *RadioGroup1;  // 印刷様式 (hidden)
    AdvStringGrid *Ad1;
    QPushButton *Button1, *Button2, *BitBtn1, *Button3, *Button4, *Button5;
    QAction *N2, *N3, *N4, *U1, *C1, *N5, *sakujyo1;
    TKoji &record() { return *m_rec; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TKoji> m_rec;
};

TfEditKoji *fEditKoji();

class TfKojiGozaiSentakuForm : public QDialog {
    Q_OBJECT
public:
    explicit TfKojiGozaiSentakuForm(QWidget *parent = nullptr);

    void MakeAd1();  // empty rows with unticked boxes, then the names
    // The names of the ticked rows, from the top.
    QStringList chosen() const;

    AdvStringGrid *Ad1;
    QPushButton *Button1;  // 選択
    QPushButton *Button2;  // 閉じる

protected:
    void showEvent(QShowEvent *e) override;
};

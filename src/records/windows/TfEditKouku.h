// Sections of a job: 工区登録 (lives for the run) and its order dialog
// 工区名リスト (one use each).
#pragma once

#include "FormControls.h"
#include "MasterDialog.h"

#include <memory>

class QLineEdit;
class TKouku;

class TfEditKouku : public TMasterDialog {
    Q_OBJECT
public:
    explicit TfEditKouku(QWidget *parent = nullptr);
    ~TfEditKouku() override;

    void FormShow();
    void ComboBox2DropDown();  // the job picker
    void ComboBox1DropDown();  // the job's sections
    void Button1Click();       // 登録
    void D1Click();            // 削除(&D)
    void N1Click();            // 新規作成(&N)
    void Button3Click();       // 工区リスト

    TDropCombo *ComboBox1;  // 工区名
    TDropCombo *ComboBox2;  // 工事名
    QLineEdit *Edit1;       // job code
    QPushButton *Button3;
    TKouku &record() { return *m_rec; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TKouku> m_rec;
};

TfEditKouku *fEditKouku();

class TfKoukumeiList : public TOrderListDialog {
    Q_OBJECT
public:
    explicit TfKoukumeiList(QWidget *parent = nullptr);

    void ComboBox1DropDown();  // the job picker, then MakeList
    void MakeList();
    bool saveOrder() override;

    TDropCombo *ComboBox1;  // 工事名
    QLineEdit *Edit1;       // job code

protected:
    void showEvent(QShowEvent *e) override;
};

// The job picker's choice into a name box and a code box; false when
// nothing was chosen.
bool PickJobInto(QComboBox *name, QLineEdit *code);

// The people and companies: 氏名登録 (measurers, lives for the run), 発注者
// (ordering parties) and 請負者 (contractors), each on its own record.
#pragma once

#include "FormControls.h"
#include "MasterDialog.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class THacyu;
class TSimei;
class TUkeoi;

class Tfsimei : public TMasterDialog {
    Q_OBJECT
public:
    explicit Tfsimei(QWidget *parent = nullptr);
    ~Tfsimei() override;

    void CopyFromForm();
    void CopyToForm();
    void ComboBox1DropDown();
    void Button1Click();  // 登録
    void D1Click();       // 削除(&D)
    void N1Click();       // 新規作成(&N)

    TDropCombo *ComboBox1;  // 氏名
    TSimei &record() { return *m_rec; }

private:
    std::unique_ptr<TSimei> m_rec;
};

// The measurer dialog of the run (created on first use).
Tfsimei *fsimei();

class TfHacyusya : public TMasterDialog {
    Q_OBJECT
public:
    explicit TfHacyusya(QWidget *parent = nullptr);
    ~TfHacyusya() override;

    void ToDB();
    void ToForm();
    void FormClear();
    void FormShow();
    void ComboBox1DropDown();
    void ComboBox1Click();  // a name chosen in the list
    void Button1Click();
    void D1Click();
    void N1Click();

    TDropCombo *ComboBox1;  // 発注者名
    QLineEdit *Edit1;       // 職氏名
    THacyu &record() { return *m_rec; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<THacyu> m_rec;
};

class TfUkeoisyaForm : public TMasterDialog {
    Q_OBJECT
public:
    explicit TfUkeoisyaForm(QWidget *parent = nullptr);
    ~TfUkeoisyaForm() override;

    void TODB();
    void TOForm();
    void FormClear();
    void FormShow();
    void ComboBox1DropDown();
    void ComboBox1Click();
    void Button1Click();
    void D1Click();
    void N1Click();

    TDropCombo *ComboBox1;  // 請負者名
    QLineEdit *Edit1;       // 住所
    QLineEdit *Edit2;       // 会社名
    QLineEdit *Edit3;       // 代表者
    QCheckBox *CheckBox1;   // JVの代表会社である
    TUkeoi &record() { return *m_rec; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TUkeoi> m_rec;
};

// 規格値の登録: edits the tolerance rule of a work type, measured item and
// detail, deletes it, and prints the list of every stored rule. Lives for
// the run and owns the rule record the data sheets ask (KikakutiRecord).
#pragma once

#include "FormControls.h"
#include "KikakuForm.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKikaku;
class Tfdekigata;

class TfKikakuti : public QDialog {
    Q_OBJECT
public:
    explicit TfKikakuti(QWidget *parent = nullptr);
    ~TfKikakuti() override;

    // The main window whose boxes give FormShow the key by default.
    void setMainWindow(Tfdekigata *main);
    // Where FormShow takes the key from (work type, item, detail); the main
    // window's boxes by default.
    using KeySource = std::function<void(QString &, QString &, QString &)>;
    static void setKeySource(KeySource source);

    // The dialog's rule record: its key and values, the printed list's rows.
    TKikaku &record() const { return *m_rec; }

    KikakuFields fields() const;
    void setFields(const KikakuFields &f);  // every control, the key included

    void FormShow();
    void FormToDb();
    void ToForm();          // all but the key boxes
    void Clear();
    void KeyChange();       // a key box typed in: shows the rule of the key
    void ComboBox1DropDown();
    void ComboBox2DropDown();
    void ComboBox3DropDown();
    void CheckBox1Click();
    void Button1Click();    // 一覧印刷
    void Button2Click();    // 登録
    void D1Click();         // データ削除(&D)
    void N1Click();         // 新規作成(&N)
    void Button4Click();    // 工種名
    void Button5Click();    // 細目名

    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    TDropCombo *ComboBox1, *ComboBox2, *ComboBox3;
    TRadioGroup *RadioGroup1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QCheckBox *CheckBox1;
    QLabel *Label4;  // 条件
    QAction *N1, *D1, *C1;

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TKikaku> m_rec;
    QPointer<Tfdekigata> m_main;
    bool m_quiet = false;  // texts set from code do not reload the rule
};

TfKikakuti *fKikakuti(Tfdekigata *main);
// The rule record of the run's tolerance dialog, nullptr until fKikakuti has
// made the dialog: it keeps the pass/fail switch the data sheets read.
TKikaku *KikakutiRecord();

// 一覧印刷: the rows of every stored rule, read into rec, through the print
// cycle (preview, printer or PDF). title is the work type shown followed by
// " 規格値登録一覧". Returns the jobs run.
int PrintKikakuList(QWidget *parent, TKikaku &rec, const QString &kousyu);

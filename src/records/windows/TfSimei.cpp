/*
 * Edits three kinds of master record, each dialog copying between its widgets and a record it
 * owns. Storing and deleting first copy the form into the record, because the record's PutData()
 * and DeleteData() take no arguments. Choosing a name in the ordering party or contractor dialog
 * loads the matching record and copies it back to the form. Those two also start empty at each
 * showing, while the measurer dialog has no such reset of its own.
 */
#include "TfSimei.h"

#include "MessageService.h"
#include "RunLong.h"
#include "uHacyusya.h"
#include "uUkeoisya.h"
#include "usimei.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>


// ---- 氏名登録 --------------------------------------------------------------

Tfsimei::Tfsimei(QWidget *parent)
    : TMasterDialog(QStringLiteral("氏名登録"), parent), m_rec(std::make_unique<TSimei>())
{
    ComboBox1 = new TDropCombo(this);
    ComboBox1->setMinimumWidth(200);
    addField(QStringLiteral("氏名"), ComboBox1);
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    useraction::connect(Button1, &QPushButton::clicked, this, &Tfsimei::Button1Click);
    useraction::connect(D1, &QAction::triggered, this, &Tfsimei::D1Click);
    useraction::connect(N1, &QAction::triggered, this, &Tfsimei::N1Click);
    // Shows the name the new record starts with. This class does not override showEvent(), so this
    // initial copy is not repeated when the dialog is shown again.
    CopyToForm();
}

// TSimei is complete here, as the unique_ptr member needs for deleting it; the header only
// declares its name.
Tfsimei::~Tfsimei() = default;

void Tfsimei::CopyFromForm() { m_rec->sokuteisya = ComboBox1->currentText(); }
void Tfsimei::CopyToForm() { ComboBox1->setEditText(m_rec->sokuteisya); }

void Tfsimei::ComboBox1DropDown()
{
    RefillCombo(ComboBox1, m_rec->MakeSokuteisyaList());
}

void Tfsimei::Button1Click()
{
    CopyFromForm();
    // Tested after the copy, so an empty box also empties the record's name, but nothing is stored
    // and no message appears.
    if (m_rec->sokuteisya.isEmpty())
        return;
    if (m_rec->PutData())
        msg::showSavingNotice();
}

void Tfsimei::D1Click()
{
    m_rec->sokuteisya = ComboBox1->currentText();
    m_rec->DeleteData();
    // The record still holds the deleted name until another handler overwrites it.
    ComboBox1->setEditText(QString());
}

void Tfsimei::N1Click()
{
    // The record must be cleared before the copy; the other way round the old name would return to
    // the box.
    m_rec->sokuteisya.clear();
    CopyToForm();
}

Tfsimei *fsimei()
{
    return RunLong<Tfsimei>::get([] { return new Tfsimei; });
}

// ---- 発注者 ----------------------------------------------------------------

TfHacyusya::TfHacyusya(QWidget *parent)
    : TMasterDialog(QStringLiteral("発注者"), parent), m_rec(std::make_unique<THacyu>())
{
    ComboBox1 = new TDropCombo(this);
    ComboBox1->setMinimumWidth(260);
    Edit1 = new QLineEdit(this);
    addField(QStringLiteral("発注者名"), ComboBox1);
    addField(QStringLiteral("職氏名"), Edit1);
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    // activated fires when the user picks an entry, not on setEditText(), so ToForm() can write
    // the name back without starting another lookup.
    useraction::connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) { ComboBox1Click(); });
    useraction::connect(Button1, &QPushButton::clicked, this, &TfHacyusya::Button1Click);
    useraction::connect(D1, &QAction::triggered, this, &TfHacyusya::D1Click);
    useraction::connect(N1, &QAction::triggered, this, &TfHacyusya::N1Click);
}

TfHacyusya::~TfHacyusya() = default;

void TfHacyusya::ToDB()
{
    m_rec->HacyuName = ComboBox1->currentText();
    m_rec->SyokuSi = Edit1->text();
}

void TfHacyusya::ToForm()
{
    ComboBox1->setEditText(m_rec->HacyuName);
    Edit1->setText(m_rec->SyokuSi);
}

// Touches the widgets alone; callers pair it with DBClear() so that form and record are empty
// together.
void TfHacyusya::FormClear()
{
    ComboBox1->setEditText(QString());
    Edit1->clear();
}

void TfHacyusya::FormShow()
{
    FormClear();
    m_rec->DBClear();
}

void TfHacyusya::showEvent(QShowEvent *e)
{
    TMasterDialog::showEvent(e);
    FormShow();
}

void TfHacyusya::ComboBox1DropDown()
{
    RefillCombo(ComboBox1, m_rec->GetHacyuList());
}

void TfHacyusya::ComboBox1Click()
{
    // The picked name has to reach the record first, since it is the lookup key on the next line.
    // The other fields go along, so whatever GetData() leaves unchanged reappears as it was typed.
    ToDB();
    m_rec->GetData(m_rec->HacyuName);
    ToForm();
}

void TfHacyusya::Button1Click()
{
    ToDB();
    // Here an empty name is reported to the user, whereas the measurer dialog returns silently.
    if (m_rec->HacyuName.isEmpty()) {
        msg::information(QStringLiteral("発注者名を入力してください。"));
        return;
    }
    m_rec->PutData();
}

void TfHacyusya::D1Click()
{
    ToDB();
    m_rec->DeleteData();
}

void TfHacyusya::N1Click()
{
    FormClear();
    m_rec->DBClear();
}

// ---- 請負者 ----------------------------------------------------------------

TfUkeoisyaForm::TfUkeoisyaForm(QWidget *parent)
    : TMasterDialog(QStringLiteral("請負者"), parent), m_rec(std::make_unique<TUkeoi>())
{
    ComboBox1 = new TDropCombo(this);
    ComboBox1->setMinimumWidth(260);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    CheckBox1 = new QCheckBox(QStringLiteral("JVの代表会社である"), this);
    addField(QStringLiteral("請負者名"), ComboBox1);
    addField(QStringLiteral("住所"), Edit1);
    addField(QStringLiteral("会社名"), Edit2);
    addField(QStringLiteral("代表者"), Edit3);
    // The check box carries its own caption, so the label column stays empty.
    addField(QString(), CheckBox1);
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    useraction::connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) { ComboBox1Click(); });
    useraction::connect(Button1, &QPushButton::clicked, this, &TfUkeoisyaForm::Button1Click);
    useraction::connect(D1, &QAction::triggered, this, &TfUkeoisyaForm::D1Click);
    useraction::connect(N1, &QAction::triggered, this, &TfUkeoisyaForm::N1Click);
}

TfUkeoisyaForm::~TfUkeoisyaForm() = default;

void TfUkeoisyaForm::TODB()
{
    m_rec->UkeoiName = ComboBox1->currentText();
    m_rec->Jyusyo = Edit1->text();
    m_rec->KaisyaName = Edit2->text();
    m_rec->Daihyou = Edit3->text();
    // The record keeps the flag as text, and TOForm() compares with exactly this spelling.
    m_rec->JVCheck = CheckBox1->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

void TfUkeoisyaForm::TOForm()
{
    ComboBox1->setEditText(m_rec->UkeoiName);
    Edit1->setText(m_rec->Jyusyo);
    Edit2->setText(m_rec->KaisyaName);
    Edit3->setText(m_rec->Daihyou);
    // Anything but "True" leaves the box unchecked, including an empty value or "true" in lower
    // case.
    CheckBox1->setChecked(m_rec->JVCheck == QLatin1String("True"));
}

void TfUkeoisyaForm::FormClear()
{
    ComboBox1->setEditText(QString());
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CheckBox1->setChecked(false);
}

void TfUkeoisyaForm::FormShow()
{
    // Drops what the previous showing left in the widgets; the record is cleared right after, so
    // both start out equal.
    FormClear();
    m_rec->DBClear();
}

void TfUkeoisyaForm::showEvent(QShowEvent *e)
{
    TMasterDialog::showEvent(e);
    FormShow();
}

void TfUkeoisyaForm::ComboBox1DropDown()
{
    RefillCombo(ComboBox1, m_rec->GetUkeoiList());
}

void TfUkeoisyaForm::ComboBox1Click()
{
    TODB();
    // Looks up by the name TODB() has just taken from the box, then TOForm() spreads the result
    // over all five widgets.
    m_rec->GetData(m_rec->UkeoiName);
    TOForm();
}

void TfUkeoisyaForm::Button1Click()
{
    TODB();
    if (m_rec->UkeoiName.isEmpty()) {
        msg::information(QStringLiteral("請負社名を入力してください。"));
        return;
    }
    m_rec->PutData();
}

void TfUkeoisyaForm::D1Click()
{
    TODB();
    m_rec->DeleteData();
}

void TfUkeoisyaForm::N1Click()
{
    // FormClear() does not read the record, so these two calls do not depend on each other's
    // order.
    m_rec->DBClear();
    FormClear();
}

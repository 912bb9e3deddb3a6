/*
 * Registers and deletes the sections of a job, and in a second dialog changes their order. Both
 * dialogs get the job from PickJobInto, which puts its name in a combo box and its code in the
 * field below. TfEditKouku copies its fields into a TKouku record before each call that lists,
 * stores or deletes. TfKoukumeiList loads the sections for the picked code and saves the order the
 * base dialog's arrows have made.
 */
#include "TfEditKouku.h"

#include "MasterLists.h"
#include "MessageService.h"
#include "RunLong.h"
#include "TfComboKoujiList.h"
#include "uKouku.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Runs the job picker modally. When it is cancelled both fields stay as they were and the result
// is false, which lets TfKoukumeiList skip reloading.
bool PickJobInto(QComboBox *name, QLineEdit *code)
{
    const std::optional<KojiListItem> job = fComboKoujiList()->choose();
    if (!job)
        return false;
    code->setText(job->code);
    name->setEditText(job->name);
    return true;
}

// ---- 工区登録 --------------------------------------------------------------

TfEditKouku::TfEditKouku(QWidget *parent)
    : TMasterDialog(QStringLiteral("工区登録"), parent), m_rec(std::make_unique<TKouku>())
{
    ComboBox1 = new TDropCombo(this);
    ComboBox2 = new TDropCombo(this);
    // This box opens the job picker in place of a list of its own, unlike ComboBox1, whose list is
    // refilled.
    ComboBox2->replacesList = true;
    ComboBox2->setMinimumWidth(260);
    Edit1 = new QLineEdit(this);
    Edit1->setMaximumWidth(120);
    addField(QStringLiteral("工事名"), ComboBox2);
    addField(QString(), Edit1);
    addField(QStringLiteral("工区名"), ComboBox1);
    Button3 = new QPushButton(QStringLiteral("工区リスト"), this);
    addButton(Button3);

    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    ComboBox2->onDropDown = [this] { ComboBox2DropDown(); };
    // Button1, D1 and N1 belong to TMasterDialog, whose constructor has already run.
    useraction::connect(Button1, &QPushButton::clicked, this, &TfEditKouku::Button1Click);
    useraction::connect(Button3, &QPushButton::clicked, this, &TfEditKouku::Button3Click);
    useraction::connect(D1, &QAction::triggered, this, &TfEditKouku::D1Click);
    useraction::connect(N1, &QAction::triggered, this, &TfEditKouku::N1Click);
}

// Defined where TKouku is a full type, as the unique_ptr member needs.
TfEditKouku::~TfEditKouku() = default;

void TfEditKouku::FormShow()
{
    ComboBox1->setEditText(QString());
    ComboBox2->setEditText(QString());
    Edit1->clear();
}

void TfEditKouku::showEvent(QShowEvent *e)
{
    TMasterDialog::showEvent(e);
    // The same dialog object is shown again during the run, so earlier entries are emptied here.
    FormShow();
}

void TfEditKouku::ComboBox2DropDown() { PickJobInto(ComboBox2, Edit1); }

void TfEditKouku::ComboBox1DropDown()
{
    // The record must hold the job now in the fields before GetDate is called, or it would still
    // have the one from an earlier action.
    m_rec->koujimei = ComboBox2->currentText();
    m_rec->KOUJIID = Edit1->text();
    RefillCombo(ComboBox1, m_rec->GetDate());
}

void TfEditKouku::Button1Click()
{
    // Without a section name nothing is stored and no notice appears.
    if (ComboBox1->currentText().isEmpty())
        return;
    m_rec->Koukumei = ComboBox1->currentText();
    m_rec->koujimei = ComboBox2->currentText();
    m_rec->KOUJIID = Edit1->text();
    if (m_rec->PutDate())
        msg::showSavingNotice();
}

void TfEditKouku::D1Click()
{
    if (ComboBox1->currentText().isEmpty())
        return;
    // Deletes what the fields show now, not what was last saved; N1Click then empties form and
    // record names.
    m_rec->Koukumei = ComboBox1->currentText();
    m_rec->koujimei = ComboBox2->currentText();
    m_rec->KOUJIID = Edit1->text();
    m_rec->DeleteDate();
    N1Click();
}

void TfEditKouku::N1Click()
{
    FormShow();
    // KOUJIID stays, but each handler that lists, stores or deletes sets it from Edit1 first.
    m_rec->Koukumei.clear();
    m_rec->koujimei.clear();
}

void TfEditKouku::Button3Click()
{
    // A new list on each click, so it starts without a job, whatever this dialog shows.
    TfKoukumeiList list;
    list.exec();
}

TfEditKouku *fEditKouku()
{
    return RunLong<TfEditKouku>::get([] { return new TfEditKouku; });
}

// ---- 工区名リスト ----------------------------------------------------------

TfKoukumeiList::TfKoukumeiList(QWidget *parent)
    : TOrderListDialog(QStringLiteral("工区名リスト"), QStringLiteral("工区名"), parent)
{
    ComboBox1 = new TDropCombo(this);
    ComboBox1->replacesList = true;
    Edit1 = new QLineEdit(this);
    Edit1->setMaximumWidth(120);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工事名"), ComboBox1);
    form->addRow(QString(), Edit1);
    m_top->addLayout(form);
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
}

void TfKoukumeiList::showEvent(QShowEvent *e)
{
    TOrderListDialog::showEvent(e);
    setRows({});
}

void TfKoukumeiList::ComboBox1DropDown()
{
    // The sections are read only after a job was picked; cancelling keeps the current rows.
    if (PickJobInto(ComboBox1, Edit1))
        MakeList();
}

// The code selects the sections, not the job name.
void TfKoukumeiList::MakeList() { setRows(KoukuOrderList(Edit1->text())); }

// rows() is the order on screen, including moves not yet stored.
bool TfKoukumeiList::saveOrder() { return SaveKoukuOrder(Edit1->text(), ComboBox1->currentText(), rows()); }

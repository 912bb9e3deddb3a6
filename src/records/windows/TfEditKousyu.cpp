/*
 * Runs the dialogs that register or delete one name each. The base class handles the combo box and
 * buttons and reaches the record through four virtual hooks: the text goes in with setName(), then
 * putName() or deleteName() acts on it. The derived classes forward these hooks to their own
 * record. The order dialog loads its rows when shown and hands them back in saveOrder().
 */
#include "TfEditKousyu.h"

#include "MasterLists.h"
#include "MessageService.h"
#include "RunLong.h"
#include "uEditkousyu.h"
#include "uSaimoku.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QPushButton>

// ---- the shared name dialog -------------------------------------------------

TNameDialog::TNameDialog(const QString &caption, const QString &label, QWidget *parent)
    : TMasterDialog(caption, parent)
{
    ComboBox1 = new TDropCombo(this);
    ComboBox1->setMinimumWidth(220);
    addField(label, ComboBox1);
    // listNames() is still pure virtual while this constructor runs, so it can't be called here.
    // The lambda defers it until the list is dropped, which also picks up names stored since the
    // last time.
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    useraction::connect(Button1, &QPushButton::clicked, this, &TNameDialog::Button1Click);
    useraction::connect(D1, &QAction::triggered, this, &TNameDialog::D1Click);
    useraction::connect(N1, &QAction::triggered, this, &TNameDialog::N1Click);
}

void TNameDialog::FormShow() { ComboBox1->setEditText(QString()); }

void TNameDialog::showEvent(QShowEvent *e)
{
    TMasterDialog::showEvent(e);
    // This empties the box alone; the record keeps its last name until setName() is called.
    FormShow();
}

void TNameDialog::ComboBox1DropDown()
{
    RefillCombo(ComboBox1, listNames());
}

void TNameDialog::Button1Click()
{
    const QString name = ComboBox1->currentText();
    if (name.isEmpty())
        return;
    // putName() takes no argument, so the name must already be in the record.
    setName(name);
    if (putName())
        msg::showSavingNotice();
}

void TNameDialog::D1Click()
{
    const QString name = ComboBox1->currentText();
    if (name.isEmpty())
        return;
    setName(name);
    deleteName();
    // Clears the box and the record together, so the deleted name does not linger in either.
    N1Click();
}

void TNameDialog::N1Click()
{
    ComboBox1->setEditText(QString());
    setName(QString());
}

// ---- 工種登録 --------------------------------------------------------------

TfEditKousyu::TfEditKousyu(QWidget *parent)
    : TNameDialog(QStringLiteral("工種登録"), QStringLiteral("工種名"), parent),
      m_rec(std::make_unique<TKousyu>())
{
    Button3 = new QPushButton(QStringLiteral("工種リスト"), this);
    addButton(Button3);
    useraction::connect(Button3, &QPushButton::clicked, this, &TfEditKousyu::Button3Click);
}

// Defined here because unique_ptr needs the complete TKousyu to delete it, and the header only
// forward-declares it.
TfEditKousyu::~TfEditKousyu() = default;

QStringList TfEditKousyu::listNames() { return m_rec->GetData(); }
void TfEditKousyu::setName(const QString &name) { m_rec->Kousyumei = name; }
bool TfEditKousyu::putName() { return m_rec->PutData(); }
void TfEditKousyu::deleteName() { m_rec->DeleteData(); }

void TfEditKousyu::Button3Click()
{
    // Built anew for each click and destroyed when the modal loop returns.
    TfKousyuList list;
    list.exec();
}

TfEditKousyu *fEditKousyu()
{
    return RunLong<TfEditKousyu>::get([] { return new TfEditKousyu; });
}

// ---- 工種名リスト ----------------------------------------------------------

TfKousyuList::TfKousyuList(QWidget *parent)
    : TOrderListDialog(QStringLiteral("工種名リスト"), QStringLiteral("工種名"), parent)
{
}

void TfKousyuList::MakeList() { setRows(KousyuOrderList()); }

void TfKousyuList::showEvent(QShowEvent *e)
{
    TOrderListDialog::showEvent(e);
    MakeList();
}

bool TfKousyuList::saveOrder() { return SaveKousyuOrder(rows()); }

// ---- 細目名登録 ------------------------------------------------------------

TfSaimokumei::TfSaimokumei(QWidget *parent)
    : TNameDialog(QStringLiteral("細目名登録"), QStringLiteral("細目名"), parent),
      m_rec(std::make_unique<TSaimoku>())
{
}

TfSaimokumei::~TfSaimokumei() = default;

QStringList TfSaimokumei::listNames() { return m_rec->GetData(); }
void TfSaimokumei::setName(const QString &name) { m_rec->Saimokumei = name; }
bool TfSaimokumei::putName() { return m_rec->PutData(); }
void TfSaimokumei::deleteName() { m_rec->DeleteData(); }

/*
 * Picks a stored sheet through a dialog and loads it into the main window with a fixed amount
 * added to its values. The dialog only gathers choices: each drop-down handler stores what is
 * chosen so far in m_henkou and asks ikatu for a list narrowed by it. I1Click reads the boxes
 * again after OK, has them checked, writes them as keys into the window's record, then loads the
 * headers, prepares the grid, loads the rows and fills them in shifted. Those steps build on one
 * another and must keep their order.
 */
#include "uikatuhenkou.h"

#include "Ikatuhenkou.h"

#include "AdvStringGrid.h"
#include "DekiKikaku.h"
#include "EntryGridView.h"
#include "MessageService.h"
#include "RunLong.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TfComboKoujiList.h"
#include "uEditkoji.h"
#include "UnitFactor.h"
#include "fbdb.h"
#include "uKouku.h"
#include "uEditkousyu.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Refills a list box, keeping what it shows; a database failure is shown
// and leaves the list empty.
void Refill(TDropCombo *box, const std::function<QStringList()> &list)
{
    // Fetched before the box is touched. When list() throws, the assignment never happens, so
    // items is still empty and the box ends up without entries.
    QStringList items;
    useraction::run(QString(), [&] { items = list(); });
    box->clear();
    box->addItems(items);
}

}  // namespace

Tfikatuhenkou::Tfikatuhenkou(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("一括変更"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QFrame(this);
    top->setFrameShape(QFrame::StyledPanel);
    auto *topLay = new QVBoxLayout(top);
    topLay->addWidget(new QLabel(QStringLiteral("設計値、測定値を一括で変更します。"), top));
    topLay->addWidget(new QLabel(QStringLiteral("工事名、工種名、項目名を選択して変化量を入力してください。"), top));
    lay->addWidget(top);

    auto *form = new QFormLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    Edit2->setFixedWidth(80);
    ComboBox1 = new TDropCombo(this);
    ComboBox2 = new TDropCombo(this);
    ComboBox3 = new TDropCombo(this);
    ComboBox4 = new TDropCombo(this);
    ComboBox5 = new TDropCombo(this);
    for (TDropCombo *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5})
        c->setMinimumWidth(300);
    auto *jobRow = new QHBoxLayout;
    jobRow->addWidget(Edit2);
    jobRow->addWidget(ComboBox1, 1);
    form->addRow(QStringLiteral("工事名"), jobRow);
    form->addRow(QStringLiteral("工種名"), ComboBox2);
    form->addRow(QStringLiteral("細目名"), ComboBox5);
    form->addRow(QStringLiteral("工区名"), ComboBox4);
    form->addRow(QStringLiteral("測定項目"), ComboBox3);
    Edit1 = new QLineEdit(this);
    Edit1->setFixedWidth(80);
    form->addRow(QStringLiteral("変化量(㎜)"), Edit1);
    lay->addLayout(form);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("※選択したデータに変化量を足します。"), this));
    bottom->addStretch();
    Button1 = new QPushButton(QStringLiteral("ＯＫ"), this);
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in the
    // amount field would then press it and accept the dialog.
    Button1->setAutoDefault(false);
    bottom->addWidget(Button1);
    lay->addLayout(bottom);
    // The size hint comes from the layout, so this has to follow the last added widget.
    setFixedSize(sizeHint());

    // ComboBox1DropDown opens a picker and adds no entries, unlike the handlers of the other four
    // boxes.
    ComboBox1->replacesList = true;
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    ComboBox2->onDropDown = [this] { HenkouKousyuList(); };
    ComboBox5->onDropDown = [this] { HenkouSaimokuList(); };
    ComboBox4->onDropDown = [this] { HenkouKoukuList(); };
    ComboBox3->onDropDown = [this] { HenkouKoumokuList(); };
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Needs all boxes to exist, since it clears them through the member pointers.
    FormCreate();
}

void Tfikatuhenkou::FormCreate()
{
    for (TDropCombo *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5}) {
        c->clear();
        c->setEditText(QString());
    }
    Edit1->clear();
    Edit2->clear();
    m_henkou = {};
}

void Tfikatuhenkou::ComboBox1DropDown()
{
    // A cancelled picker gives no value, and the code and name shown before both stay.
    if (const std::optional<KojiListItem> job = fComboKoujiList()->choose()) {
        Edit2->setText(job->code);
        ComboBox1->setEditText(job->name);
    }
}

void Tfikatuhenkou::HenkouKousyuList()
{
    // The picker puts the job name in with setEditText and adds no list entry, so the text, not an
    // index, holds the choice.
    m_henkou.kouji = ComboBox1->currentText();
    m_henkou.kousyu = ComboBox2->currentText();
    Refill(ComboBox2, [this] { return ikatu::KousyuList(m_henkou.kouji); });
}

void Tfikatuhenkou::HenkouSaimokuList()
{
    m_henkou.kouji = ComboBox1->currentText();
    m_henkou.kousyu = ComboBox2->currentText();
    Refill(ComboBox5, [this] { return ikatu::SaimokuList(m_henkou.kouji, m_henkou.kousyu); });
}

void Tfikatuhenkou::HenkouKoukuList()
{
    m_henkou.kouji = ComboBox1->currentText();
    m_henkou.kousyu = ComboBox2->currentText();
    // The same KeyPart call as in I1Click, so that the list and the later load turn one shown text
    // into the same key.
    m_henkou.Saimoku = ikatu::KeyPart(ComboBox5->currentText(), ikatu::kNoSaimoku);
    Refill(ComboBox4, [this] { return ikatu::KoukuList(m_henkou.kouji, m_henkou.kousyu, m_henkou.Saimoku); });
}

void Tfikatuhenkou::HenkouKoumokuList()
{
    m_henkou.kouku = ikatu::KeyPart(ComboBox4->currentText(), ikatu::kNoKouku);
    Refill(ComboBox3, [this] {
        return ikatu::KoumokuList(m_henkou.kouji, m_henkou.kousyu, m_henkou.kouku, m_henkou.Saimoku);
    });
}

Tfikatuhenkou *fikatuhenkou()
{
    return RunLong<Tfikatuhenkou>::get([] { return new Tfikatuhenkou; });
}

// Until the dialog is accepted, CheckChoice reports no problem and ConfirmSheetReplace agrees,
// nothing is written to the record here; each early return comes before the first change.
void I1Click(Tfdekigata &w)
{
    Tfikatuhenkou *dlg = fikatuhenkou();
    if (dlg->exec() != QDialog::Accepted)
        return;
    ikatu::Choice c;
    c.amount = dlg->Edit1->text();
    c.job = dlg->ComboBox1->currentText();
    c.kousyu = dlg->ComboBox2->currentText();
    c.koumoku = dlg->ComboBox3->currentText();
    c.kouku = dlg->ComboBox4->currentText();
    c.saimoku = dlg->ComboBox5->currentText();
    const ikatu::ChoiceCheck check = ikatu::CheckChoice(c);
    if (!check.problem.isEmpty()) {
        msg::warning(check.problem);
        return;
    }
    if (!w.ConfirmSheetReplace())
        return;

    // The chosen sheet becomes the main window's sheet, so that 登録 saves
    // what the user sees under its own key.
    Tdeki &r = w.record();
    // The former sheet's rows go before the new keys come in, so that they never stand under the
    // chosen sheet's name.
    r.LineDate.clear();
    r.Kouji->kojimei = c.job;
    r.Kousyu->Kousyumei = c.kousyu;
    r.Koumoku = c.koumoku;
    r.Kouku->Koukumei = ikatu::KeyPart(c.kouku, ikatu::kNoKouku);
    r.SaimokuMei = ikatu::KeyPart(c.saimoku, ikatu::kNoSaimoku);
    LoadKojiByName(r);  // the job's code, or none for an unregistered name
    // Set again because the lookup works on the same record: whatever it left for an unregistered
    // name, the loads below and the form get the chosen one.
    r.Kouji->kojimei = c.job;
    GetKikakuti(r);
    LoadHeadData(r);
    w.ToForm();
    w.Edit1->setText(r.Kouji->Code());
    w.Ad1->grid()->clearNormalCells();
    w.entryGrid()->Ad1make();
    LoadLineData(r);

    // Read only after ToForm and Ad1make, when the window already shows the chosen sheet and not
    // the former one.
    const entry::EntrySettings s = w.entrySettings();
    // The amount is typed in millimetres, the rows are in the sheet's input unit. With a factor of
    // 1000, an amount of 5 becomes a shift of 0.005.
    const double shift = check.amount / UnitFactor(r.nyuryoku1);
    ikatu::FillShiftedRows(*w.Ad1->grid(), r.LineDate, entry::LayoutOf(s), shift, r.syuturyoku1);
    // Has to follow the fill, as it recalculates from the shifted rows.
    w.entryGrid()->Saikeisan();
    // Comes last, so that the sheet ends up unsaved whatever the steps above do to the mark.
    w.setSheetSaved(false);
}

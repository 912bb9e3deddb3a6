/*
 * Narrows a sheet key down in three steps, each list being filled from the choice in the one
 * before. A selection is stored in m_touroku, a query refills its SLdate, and a ToForm method
 * copies SLdate into the next list; SLdate is shared by all three steps, so it must be emptied,
 * filled and copied without anything in between. The line edits hold the final choice, and they,
 * not the lists, are what Button1Click hands to LoadRegisteredKey.
 */
#include "TfTourokuKousyu.h"

#include "RunLong.h"
#include "TfKikakuti.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfTourokuKousyu::TfTourokuKousyu(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("登録工種"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Button2 = new QPushButton(QStringLiteral("規格値の登録"), this);
    ListBox1 = new QListWidget(this);
    ListBox2 = new QListWidget(this);
    ListBox3 = new QListWidget(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("読み込み"), this);
    Button3 = new QPushButton(QStringLiteral("閉じる"), this);

    auto *notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("※「工種名」→「測定項目」の順に選択してください。"), this));
    notes->addWidget(new QLabel(QStringLiteral("※規格値の登録で登録したデータが表示します。"), this));
    auto *top = new QHBoxLayout;
    top->addLayout(notes);
    top->addStretch();
    top->addWidget(Button2);

    auto *lists = new QGridLayout;
    const QString heads[] = {QStringLiteral("工種名"), QStringLiteral("測定項目"), QStringLiteral("細目名")};
    // The three arrays run in parallel: index i is the same key part in heading, list and edit.
    QListWidget *boxes[] = {ListBox1, ListBox2, ListBox3};
    QLineEdit *edits[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i) {
        lists->addWidget(new QLabel(heads[i], this), 0, i);
        boxes[i]->setFixedSize(200, 240);
        lists->addWidget(boxes[i], 1, i);
    }
    auto *choice = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        choice->addWidget(new QLabel(heads[i], this), 0, i);
        choice->addWidget(edits[i], 1, i);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addLayout(choice);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // itemSelectionChanged covers the keyboard as well as the mouse, but clear() on a list with a
    // selection fires it too, hence the signal blockers in the handlers.
    useraction::connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TfTourokuKousyu::ListBox1Click);
    useraction::connect(ListBox2, &QListWidget::itemSelectionChanged, this, &TfTourokuKousyu::ListBox2Click);
    useraction::connect(ListBox3, &QListWidget::itemSelectionChanged, this, &TfTourokuKousyu::ListBox3Click);
    useraction::connect(Button1, &QPushButton::clicked, this, &TfTourokuKousyu::Button1Click);
    useraction::connect(Button2, &QPushButton::clicked, this, &TfTourokuKousyu::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
}

void TfTourokuKousyu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfTourokuKousyu::FormShow()
{
    // Held to the end of the method: clearing a selected list would otherwise run its click
    // handler and start a query in the middle of the reset.
    const QSignalBlocker b1(ListBox1), b2(ListBox2), b3(ListBox3);
    ListBox1->clear();
    ListBox2->clear();
    ListBox3->clear();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // The old choice goes before the query, so no name from an earlier opening stays in the
    // holder.
    m_touroku.SLdate.clear();
    m_touroku.Kousyumei.clear();
    m_touroku.koumokumei.clear();
    m_touroku.TourokuKousyuList();
    ToForm();
}

// These three append to their list, so the caller has to clear it first.
void TfTourokuKousyu::ToForm() { ListBox1->addItems(m_touroku.SLdate); }
void TfTourokuKousyu::ToForm2() { ListBox2->addItems(m_touroku.SLdate); }
void TfTourokuKousyu::ToForm3() { ListBox3->addItems(m_touroku.SLdate); }

namespace {
// The flag tells an item with empty text from no selection at all; both give an empty string.
QString selectedText(const QListWidget *box, bool *any)
{
    const QList<QListWidgetItem *> sel = box->selectedItems();
    *any = !sel.isEmpty();
    return sel.isEmpty() ? QString() : sel.first()->text();
}
}  // namespace

// A new work type makes the item and detail lists stale, so both are emptied even when nothing is
// selected. In that case Edit1 keeps its text, but Edit2 is empty and Button1Click loads nothing
// until it is filled again.
void TfTourokuKousyu::ListBox1Click()
{
    const QSignalBlocker b2(ListBox2), b3(ListBox3);
    ListBox2->clear();
    ListBox3->clear();
    bool any = false;
    const QString text = selectedText(ListBox1, &any);
    if (any) {
        // Set before the query, which takes no argument and can learn the work type only from the
        // holder.
        m_touroku.Kousyumei = text;
        m_touroku.SLdate.clear();
        m_touroku.TourokuKoumokuList();
        ToForm2();
        Edit1->setText(m_touroku.Kousyumei);
    }
    Edit2->clear();
    Edit3->clear();
}

void TfTourokuKousyu::ListBox2Click()
{
    const QSignalBlocker b3(ListBox3);
    ListBox3->clear();
    bool any = false;
    const QString text = selectedText(ListBox2, &any);
    if (any) {
        m_touroku.koumokumei = text;
        m_touroku.SLdate.clear();
        m_touroku.TourokuSaimokuList();
        ToForm3();
        // Written again from the holder, so a work type changed by hand in Edit1 returns to the
        // one this item list belongs to.
        Edit1->setText(m_touroku.Kousyumei);
        Edit2->setText(m_touroku.koumokumei);
    }
    Edit3->clear();
}

// Without a selection the detail becomes empty, which is a valid key: only work type and item are
// required.
void TfTourokuKousyu::ListBox3Click()
{
    bool any = false;
    Edit3->setText(selectedText(ListBox3, &any));
}

// The dialog closes only after a sheet was opened. A missing name or a refused question leaves it
// open with the choice intact.
void TfTourokuKousyu::Button1Click()
{
    if (!m_main)
        return;
    if (LoadRegisteredKey(*m_main, Edit1->text(), Edit2->text(), Edit3->text()))
        close();
}

// The rules may have changed in the tolerance dialog, so the lists are read anew; the current
// choice is lost by this.
void TfTourokuKousyu::Button2Click()
{
    fKikakuti(m_main)->exec();
    FormShow();
}

bool LoadRegisteredKey(Tfdekigata &w, const QString &kousyu, const QString &koumoku, const QString &saimoku)
{
    if (kousyu.isEmpty() || koumoku.isEmpty())
        return false;
    // Asked before anything is written, so a refusal leaves the main window's key and sheet as
    // they were.
    if (!w.ConfirmSheetReplace())
        return false;
    w.ComboBox2->setEditText(kousyu);
    w.ComboBox4->setEditText(koumoku);
    w.ComboBox11->setEditText(saimoku);
    // A negative form means no switch. With form 1 and the radio group at 0 the form changes; with
    // both at 1, or with -1, it stays.
    const int form = DataFormOfItem(koumoku);
    if (form >= 0 && form != w.RadioGroup2->itemIndex())
        w.SetDataForm(form);
    // Comes last, when the key boxes and the data form both match the sheet to be opened.
    w.AllOpenDate();
    return true;
}

void TfTourokuKousyu::setMainWindow(Tfdekigata *main) { m_main = main; }

// Made at the first call and reused; the dialog does not own the window and tracks it through a
// QPointer, so Button1Click can tell when it is gone.
TfTourokuKousyu *fTourokuKousyu(Tfdekigata &main)
{
    TfTourokuKousyu *dlg = RunLong<TfTourokuKousyu>::get([] { return new TfTourokuKousyu; });
    dlg->setMainWindow(&main);
    return dlg;
}

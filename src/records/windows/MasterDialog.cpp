/*
 * Builds the frames of two kinds of dialog: a form with a menu, field rows and a button row that
 * addField and addButton extend, and a list whose rows the user moves up and down. In the second,
 * m_rows holds the order and ListView1 mirrors it index by index, so setRows and move change both.
 * The save button calls saveOrder and closes the dialog when that succeeds.
 */
#include "MasterDialog.h"

#include "MasterLists.h"
#include "MessageService.h"
#include "UserAction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TMasterDialog::TMasterDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    MainMenu1 = new QMenuBar(this);
    F1 = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    N1 = F1->addAction(QStringLiteral("新規作成(&N)"));
    D1 = F1->addAction(QStringLiteral("削除(&D)"));
    C1 = F1->addAction(QStringLiteral("閉じる(&C)"));
    Button1 = new QPushButton(QStringLiteral("登録"), this);
    Button2 = new QPushButton(QStringLiteral("閉じる"), this);

    m_fields = new QFormLayout;
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(Button1);
    m_buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addLayout(m_fields);
    layout->addStretch();
    layout->addLayout(m_buttons);

    // Only closing is wired here; N1, D1 and Button1 do nothing until a handler is connected to
    // them.
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(C1, &QAction::triggered, this, &QDialog::close);
}

void TMasterDialog::addField(const QString &label, QWidget *field)
{
    m_fields->addRow(label, field);
}

void TMasterDialog::addButton(QPushButton *button)
{
    // Index 0 is the stretch, so the button goes left of 登録; of several added, the last one stands
    // leftmost.
    m_buttons->insertWidget(1, button);
}

TOrderListDialog::TOrderListDialog(const QString &caption, const QString &column, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    Label1 = new QLabel(QStringLiteral("%1の表示順を変更することができます　(印刷時にも反映)")
                            .arg(column),
                        this);
    ListView1 = new TListView(&m_sortState, this);
    ListView1->setColumns({{column, 300}});
    // A heading click would sort the view alone, and its indexes would no longer match those of
    // m_rows.
    ListView1->header()->setSectionsClickable(false);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    BitBtn3 = new QPushButton(QStringLiteral("閉じる"), this);
    BitBtn4 = new QPushButton(QStringLiteral("保存"), this);

    // Empty at this point; whatever is added to it shows between the label and the list.
    m_top = new QVBoxLayout;
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(BitBtn1);
    arrows->addWidget(BitBtn2);
    arrows->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListView1);
    middle->addLayout(arrows);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(m_top);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resize(400, 380);

    useraction::connect(BitBtn1, &QPushButton::clicked, this, &TOrderListDialog::BitBtn1Click);
    useraction::connect(BitBtn2, &QPushButton::clicked, this, &TOrderListDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    useraction::connect(BitBtn4, &QPushButton::clicked, this, &TOrderListDialog::BitBtn4Click);
}

void TOrderListDialog::setRows(const QStringList &rows)
{
    m_rows = rows;
    ListView1->clearItems();
    for (const QString &r : m_rows)
        ListView1->addItem(r);
}

int TOrderListDialog::selectedIndex() const
{
    const QList<QTreeWidgetItem *> sel = ListView1->selectedItems();
    return sel.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(sel.first());
}

void TOrderListDialog::move(int delta)
{
    int selected = selectedIndex();
    // MoveListRow updates selected to the new position, so the old one is kept for rewriting both
    // rows.
    const int from = selected;
    if (!MoveListRow(m_rows, selected, delta))
        return;
    // A step of one swaps two neighbours, so two captions are rewritten instead of refilling the
    // list. With A, B, C and B moved up, m_rows becomes B, A, C: row 1 now shows A and row 0 shows
    // B.
    ListView1->topLevelItem(from)->setText(0, m_rows.at(from));
    ListView1->topLevelItem(selected)->setText(0, m_rows.at(selected));
    // The selection follows the moved entry, so repeated arrow clicks carry the same one further.
    ListView1->selectRow(selected);
}

void TOrderListDialog::BitBtn1Click() { move(-1); }
void TOrderListDialog::BitBtn2Click() { move(+1); }

void TOrderListDialog::BitBtn4Click()
{
    // An empty list stores nothing; a refused save keeps the dialog open.
    if (m_rows.isEmpty()) {
        close();
        return;
    }
    if (!saveOrder())
        return;
    msg::showSavingNotice();
    close();
}

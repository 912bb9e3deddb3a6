/*
 * Connects the keys, clicks, buttons and menu of the entry grids with the free functions that
 * compute on their models. The settings are fetched anew through the provider for each action, so
 * a change in the window takes effect at the next one. Commands that alter Ad1's values
 * recalculate into Ad3 before they emit sheetChanged, while typed edits reach that signal through
 * the grids' own cellEdited. Ad1 switches between two modes: a click turns on range selection, and
 * a key press turns cell editing back on.
 */
#include "EntryGridView.h"
#include "ExchangeFile.h"
#include "MessageService.h"
#include "UserAction.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace entry {

EntryGrid::EntryGrid(AdvStringGrid *ad1, AdvStringGrid *ad2, AdvStringGrid *ad3,
                     SettingsProvider settings, QObject *parent)
    : QObject(parent), m_ad1(ad1), m_ad2(ad2), m_ad3(ad3), m_settings(std::move(settings))
{
    GridModel &g1 = *ad1->grid();
    g1.setRowCount(kAd1Rows);
    g1.setColCount(19);
    g1.setFixedRows(1);
    g1.setFixedCols(1);
    ad1->setClipboardShortcuts(true);
    useraction::connect(ad1, &AdvStringGrid::keyDown, this, &EntryGrid::onAd1KeyDown);
    useraction::connect(ad1, &AdvStringGrid::keyUp, this, &EntryGrid::onAd1KeyUp);
    useraction::connect(ad1, &AdvStringGrid::cellClicked, this, [this](int, int) {
        m_ad1->setEditing(false);   // a click marks ranges with the mouse
        m_ad1->setRangeSelect(true);
    });
    connect(ad1, &AdvStringGrid::cellEdited, this, &EntryGrid::sheetChanged);
    connect(ad1, &AdvStringGrid::clipboardEdited, this, &EntryGrid::sheetChanged);
    // Covers pastes made by the grid itself; V1Click pastes by another way and reports its
    // left-out rows on its own.
    connect(ad1, &AdvStringGrid::pastedBeyondGrid, this,
            [](int kept, int leftOut) { msg::information(dtx::RowsLeftOutMessage(kept, leftOut)); });

    if (ad2) {
        GridModel &g2 = *ad2->grid();
        g2.setRowCount(3);
        g2.setColCount(3);
        g2.setFixedRows(1);
        g2.setFixedCols(1);
        ad2->setRangeSelect(false);
        useraction::connect(ad2, &AdvStringGrid::keyDown, this, &EntryGrid::onAd2KeyDown);
        connect(ad2, &AdvStringGrid::cellEdited, this, &EntryGrid::sheetChanged);
    }

    // Ad3 only shows results, so editing, selection and focus are all switched off.
    GridModel &g3 = *ad3->grid();
    g3.setRowCount(3);
    g3.setColCount(2);
    g3.setFixedRows(0);
    g3.setFixedCols(0);
    g3.setEditable(false);
    ad3->setEditing(false);
    ad3->setRangeSelect(false);
    ad3->setSelectionMode(QAbstractItemView::NoSelection);
    ad3->setFocusPolicy(Qt::NoFocus);
    ad3->clearSelection();
}

// The entry:: prefix is needed here and below: inside the class the plain name would find the
// member and not the free function.
void EntryGrid::Ad1make() { entry::Ad1make(*m_ad1->grid(), m_settings()); }

void EntryGrid::Nyuryoku() { entry::TakeTypedCell(*m_ad1->grid(), m_settings(), m_ad1->col(), m_ad1->row()); }

bool EntryGrid::Saikeisan() { return entry::RecalcAll(*m_ad1->grid(), *m_ad3->grid(), m_settings()); }

bool EntryGrid::Ad3Make() { return entry::Ad3Make(*m_ad1->grid(), *m_ad3->grid(), m_settings()); }

void EntryGrid::SortSokuten() { entry::SortSokuten(*m_ad1->grid()); }

// Does not emit sheetChanged, so the caller decides whether the cleared sheet counts as changed.
void EntryGrid::FormClear()
{
    ClearAd1(*m_ad1->grid(), m_settings());
    if (m_ad2)
        ClearAd2(*m_ad2->grid());
    ClearAd3(*m_ad3->grid());
    m_ad1->setCurrentCell(1, 1);  // scrolls back to the first row and column
}

QString EntryGrid::directionCaption() const
{
    return m_down ? QStringLiteral("↓") : QStringLiteral("→");
}

// Affects only the next moves after Enter. The focus goes back to Ad1 so that typing can go on
// without a click.
void EntryGrid::Button7Click()
{
    m_down = !m_down;
    m_ad1->setFocus();
}

void EntryGrid::Button8Click()
{
    Saikeisan();
    emit sheetChanged();
}

void EntryGrid::Button9Click()
{
    // Recalculation comes last so that it works on the sorted rows and the cell just taken.
    SortSokuten();
    Nyuryoku();
    Saikeisan();
    emit sheetChanged();
}

void EntryGrid::Button18Click()
{
    m_ad1->grid()->clearNormalCells();
    Ad1make();
}

// Unlike RadioGroup2Click, this does not empty the cells before the layout is made again.
void EntryGrid::RadioGroup1Click() { Ad1make(); }

void EntryGrid::RadioGroup2Click()
{
    m_ad1->grid()->clearNormalCells();
    Ad1make();
}

// Adds to the menu that Ad1 provides. The object names let the menu and its actions be found with
// findChild.
QMenu *EntryGrid::installPopupMenu()
{
    QMenu *menu = m_ad1->popupMenu();
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(QStringLiteral("コピー(&C)"), this, useraction::slot(QStringLiteral("コピー"), [this] { C2Click(); }))->setObjectName("C2");
    menu->addAction(QStringLiteral("切り取り(&X)"), this, useraction::slot(QStringLiteral("切り取り"), [this] { X1Click(); }))->setObjectName("X1");
    menu->addAction(QStringLiteral("貼り付け(&V)"), this, useraction::slot(QStringLiteral("貼り付け"), [this] { V1Click(); }))->setObjectName("V1");
    menu->addAction(QStringLiteral("削除(&D)"), this, useraction::slot(QStringLiteral("削除"), [this] { D2Click(); }))->setObjectName("D2");
    return menu;
}

void EntryGrid::C2Click() { m_ad1->copySelection(); }

void EntryGrid::X1Click()
{
    m_ad1->cutSelection();
    Saikeisan();
    emit sheetChanged();
}

void EntryGrid::V1Click()
{
    // The paste starts from the marked range. The message about left-out rows waits until the grid
    // is recalculated and the change signalled, since it may hold up the program until it is
    // answered.
    const GridModel::PasteLines lines = PasteIntoRange(*m_ad1->grid(), m_ad1->selectionRect(),
                                                       QApplication::clipboard()->text());
    Saikeisan();
    emit sheetChanged();
    if (lines.leftOut > 0)
        msg::information(dtx::RowsLeftOutMessage(lines.kept, lines.leftOut));
}

void EntryGrid::D2Click()
{
    m_ad1->grid()->clearRect(m_ad1->selectionRect());
    // The layout is made again after the range is emptied, and only then are the results
    // recalculated.
    Ad1make();
    Saikeisan();
    emit sheetChanged();
}

void EntryGrid::onAd1KeyDown(int key, Qt::KeyboardModifiers, int col, int row)
{
    // Taken once, so that taking the cell and recalculating use the same settings.
    const EntrySettings s = m_settings();
    GridModel &g = *m_ad1->grid();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        entry::TakeTypedCell(g, s, col, row);
        entry::RecalcAll(g, *m_ad3->grid(), s);
        const QPoint next = NextCellAfterEnter(col, row, g.colCount(), g.rowCount(), m_down);
        // The cell is taken before the move. For the Up and Down keys no move is made here; it is
        // left to the grid.
        m_ad1->setCurrentCell(next.x(), next.y());
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        entry::TakeTypedCell(g, s, col, row);
        entry::RecalcAll(g, *m_ad3->grid(), s);
    }
    // Runs for any key, which ends the range mode a click has started.
    m_ad1->setEditing(true);
    m_ad1->setRangeSelect(false);
}

// Acts on the release, after the key press has already taken the typed cell and recalculated.
void EntryGrid::onAd1KeyUp(int key, Qt::KeyboardModifiers, int col, int row)
{
    if (key == Qt::Key_Down)
        FillDownCell(*m_ad1->grid(), m_settings(), col, row);
}

void EntryGrid::onAd2KeyDown(int key, Qt::KeyboardModifiers, int col, int row)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QPoint next = Ad2NextCell(col, row);
    m_ad2->setCurrentCell(next.x(), next.y());
}

}  // namespace entry

// The grid model without a view: cells, sizes, rows, clipboard text, check
// boxes, fixed cells and the user-edit signal.
#include "GridModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Checks the grid model directly by writing cells and reading back text, sizes, flags and signals.
// Coordinates come in two orders: setCell and cell take the column first, while index takes the
// row first, as Qt models do. A write through setCell counts as the program's own and emits no
// cellEdited; a changing write through setData counts as the user's. Row 0 and column 0 are fixed
// cells, which setCell can fill but pasting and clearNormalCells leave alone.
TEST(GridModel, CodeWritesAreNoUserEdits)
{
    GridModel g(4, 4);
    QSignalSpy edited(&g, &GridModel::cellEdited);
    g.setCell(1, 1, "a");
    EXPECT_EQ(g.cell(1, 1), "a");
    EXPECT_EQ(edited.count(), 0);

    EXPECT_TRUE(g.setData(g.index(2, 3), "typed", Qt::EditRole));  // the editor's way
    ASSERT_EQ(edited.count(), 1);
    // The signal carries column, row and text, so index(2, 3) arrives as 3, 2.
    EXPECT_EQ(edited[0][0].toInt(), 3);
    EXPECT_EQ(edited[0][1].toInt(), 2);
    EXPECT_EQ(edited[0][2].toString(), "typed");
    g.setData(g.index(2, 3), "typed", Qt::EditRole);  // unchanged text: no edit
    EXPECT_EQ(edited.count(), 1);
}

TEST(GridModel, TextWrittenFromAViewChangesOnlyThatCell)
{
    GridModel g(3, 3);
    QSignalSpy changed(&g, &QAbstractItemModel::dataChanged);
    g.setCell(1, 1, QString("12.50"));
    const QString held = g.cell(1, 1);  // a copy shares the cell's text
    g.setCell(2, 1, held);
    changed.clear();

    // The new text is shorter than the old, 3 characters against 5. Writing it into storage that
    // is still shared would also change held and cell (2, 1).
    const char16_t shorter[] = u"7.5";
    g.setCell(1, 1, QStringView(shorter));
    EXPECT_EQ(g.cell(1, 1), "7.5");
    EXPECT_EQ(held, "12.50") << "a copy taken before keeps its text";
    EXPECT_EQ(g.cell(2, 1), "12.50") << "a cell sharing the text keeps it";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), g.index(1, 1));

    g.setCell(1, 1, QStringView(u"7.5"));  // the same text: no notice
    EXPECT_EQ(changed.count(), 1);
    g.setCell(1, 1, QStringView(u"-1234.125"));  // longer than before
    EXPECT_EQ(g.cell(1, 1), "-1234.125");
    // A null view empties the cell and counts as a change, the third after "7.5" and "-1234.125".
    g.setCell(1, 1, QStringView());
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_EQ(changed.count(), 3);

    // Inside a batch: one notice for the whole grid at the end.
    g.beginUpdate();
    g.setCell(0, 2, QStringView(u"a"));
    g.setCell(1, 2, QStringView(u"b"));
    EXPECT_EQ(changed.count(), 3);
    g.endUpdate();
    ASSERT_EQ(changed.count(), 4);
    // The notice runs from the first to the last cell of the 3 by 3 grid, although only two cells
    // were written.
    EXPECT_EQ(changed[3][0].toModelIndex(), g.index(0, 0));
    EXPECT_EQ(changed[3][1].toModelIndex(), g.index(2, 2));
    g.setCell(5, 5, QStringView(u"x"));  // outside: ignored
    EXPECT_EQ(changed.count(), 4);
}

TEST(GridModel, OutOfRangeIsHarmless)
{
    GridModel g(3, 3);
    g.setCell(5, 1, "x");
    g.setCell(-1, 0, "x");
    EXPECT_EQ(g.cell(5, 1), "");
    EXPECT_EQ(g.cell(1, -2), "");
    // Five rows from row 2 reach past the end, so the call is refused as a whole and row 2 stays
    // too.
    EXPECT_FALSE(g.removeRows(2, 5));
    EXPECT_EQ(g.rowCount(), 3);
}

TEST(GridModel, ResizingKeepsTheRemainingCells)
{
    GridModel g(5, 5);
    g.setCell(2, 3, "keep");
    g.setCell(4, 4, "gone");
    // Shrinking drops column 4 and row 4 for good: growing back to 5 by 5 brings empty cells, not
    // the old text.
    g.setColCount(3);
    g.setRowCount(4);
    EXPECT_EQ(g.cell(2, 3), "keep");
    g.setColCount(5);
    g.setRowCount(5);
    EXPECT_EQ(g.cell(4, 4), "");
    EXPECT_EQ(g.colWidth(4), 64);
}

TEST(GridModel, InsertRemoveAndClearRows)
{
    GridModel g(2, 5);
    for (int r = 0; r < 5; ++r)
        g.setCell(1, r, QString::number(r));
    // Two blank rows go in before row 2, so the text "2" moves down to row 4.
    g.insertRows(2, 2);
    ASSERT_EQ(g.rowCount(), 7);
    EXPECT_EQ(g.cell(1, 1), "1");
    EXPECT_EQ(g.cell(1, 2), "");
    EXPECT_EQ(g.cell(1, 4), "2");
    // Rows 1 to 3 hold "1" and the two blanks. Without them the rows read "0", "2", "3", "4".
    g.removeRows(1, 3);
    EXPECT_EQ(g.cell(1, 1), "2");
    EXPECT_EQ(g.rowCount(), 4);
    // Clearing empties rows 1 and 2 but keeps them in place, so "4" stays in row 3.
    g.clearRows(1, 2);
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_EQ(g.cell(1, 2), "");
    EXPECT_EQ(g.cell(1, 3), "4");
}

TEST(GridModel, ClearNormalCellsKeepsFixedOnes)
{
    GridModel g(3, 3);
    g.setCell(0, 1, "1");
    g.setCell(1, 0, "head");
    g.setCell(1, 1, "x");
    g.setCell(2, 2, "y");
    g.clearNormalCells();
    EXPECT_EQ(g.cell(0, 1), "1");
    EXPECT_EQ(g.cell(1, 0), "head");
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_EQ(g.cell(2, 2), "");
}

TEST(GridModel, ClipboardTextRoundTripAndEdges)
{
    GridModel g(4, 4);
    g.setCell(1, 1, "a");
    g.setCell(2, 1, "b");
    g.setCell(1, 2, "");
    g.setCell(2, 2, "d");
    const QString text = g.rangeText(QRect(QPoint(1, 1), QPoint(2, 2)));
    // The empty cell still gets its tab, which keeps "d" in the second column when the text is
    // pasted.
    EXPECT_EQ(text, "a\tb\r\n\td\r\n");

    GridModel h(4, 4);
    const QRect written = h.pasteText(2, 2, text);
    EXPECT_EQ(h.cell(2, 2), "a");
    EXPECT_EQ(h.cell(3, 2), "b");
    EXPECT_EQ(h.cell(3, 3), "d");
    // A QRect built from two points includes both, so this is columns 2 to 3 and rows 2 to 3.
    EXPECT_EQ(written, QRect(QPoint(2, 2), QPoint(3, 3)));

    // Parts beyond the grid and over fixed cells are dropped.
    h.pasteText(3, 3, "x\ty\nz\tw\n");
    EXPECT_EQ(h.cell(3, 3), "x");
    // "p", "q" and "r" aim at the fixed cells (0, 0), (1, 0) and (0, 1); only "s" has a normal
    // cell to go to.
    h.pasteText(0, 0, "p\tq\r\nr\ts");
    EXPECT_EQ(h.cell(0, 0), "");
    EXPECT_EQ(h.cell(1, 0), "");
    EXPECT_EQ(h.cell(0, 1), "");
    EXPECT_EQ(h.cell(1, 1), "s");
}

TEST(GridModel, CheckBoxes)
{
    GridModel g(3, 3);
    QSignalSpy clicked(&g, &GridModel::checkBoxClicked);
    EXPECT_FALSE(g.checkBoxState(1, 1));
    g.setCheckBoxState(1, 1, true);  // no box: nothing
    EXPECT_FALSE(g.hasCheckBox(1, 1));
    g.addCheckBox(1, 1, false);
    EXPECT_TRUE(g.flags(g.index(1, 1)) & Qt::ItemIsUserCheckable);
    // Setting the check role is the way of a user's click and emits checkBoxClicked.
    // setCheckBoxState below changes the box without the signal, so the count stays at 1.
    g.setData(g.index(1, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(g.checkBoxState(1, 1));
    EXPECT_EQ(clicked.count(), 1);
    g.setCheckBoxState(1, 1, false);
    EXPECT_FALSE(g.checkBoxState(1, 1));
    EXPECT_EQ(clicked.count(), 1);
    g.addCheckBox(0, 2, false);  // pickers tick rows in the fixed column
    EXPECT_TRUE(g.flags(g.index(2, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(g.flags(g.index(2, 0)) & Qt::ItemIsEditable);
}

TEST(GridModel, FixedCellsAreHeadersAndNotEditable)
{
    GridModel g(3, 3);
    g.setCell(1, 0, "head");
    g.setCell(0, 2, "2");
    // A column's header is its cell in row 0, and a row's header is its cell in column 0.
    EXPECT_EQ(g.headerData(1, Qt::Horizontal).toString(), "head");
    EXPECT_EQ(g.headerData(2, Qt::Vertical).toString(), "2");
    EXPECT_FALSE(g.flags(g.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.flags(g.index(1, 1)) & Qt::ItemIsEditable);
    g.setEditable(false);
    EXPECT_FALSE(g.flags(g.index(1, 1)) & Qt::ItemIsEditable);
}

}  // namespace

// The string grid view: its key and editor handling (the model alone in
// test_gridmodel.cpp).
#include "AdvStringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a shown grid of 5 columns and 6 rows with synthetic keys and checks what reaches the
// cells, the clipboard and the key handlers. SetUp shows and focuses the grid first, because the
// key helpers look for the focused widget. They ask for their target again at each event, so a key
// that opens or closes an editor decides where the next one lands. The key signals carry the
// column before the row, the order that cell and setCurrentCell use too.
struct GridView : ::testing::Test {
    AdvStringGrid grid{5, 6};
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        QApplication::processEvents();
    }
    // Keys go where a user's keys go: the open editor, else the grid.
    QWidget *focused()
    {
        QWidget *target = QApplication::focusWidget();
        // Focus on no widget, or on one outside the grid, would lose the keys, so both cases fall
        // back to the grid itself.
        if (!target || (target != &grid && !grid.isAncestorOf(target)))
            target = &grid;
        return target;
    }
    // Press and release each go to the widget focused at that moment.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyPress(focused(), Qt::Key(k), m);
        QTest::keyRelease(focused(), Qt::Key(k), m);
    }
    void type(const QString &text)
    {
        // The target is looked up for each character, since the first one may open an editor that
        // has to receive the rest.
        for (QChar ch : text)
            QTest::keyClicks(focused(), QString(ch));
    }
};

TEST_F(GridView, TypedTextIsCommittedBeforeEnterReachesTheHandler)
{
    grid.setCurrentCell(2, 3);
    QString seen;
    QPoint at;
    QObject::connect(&grid, &AdvStringGrid::keyDown, [&](int k, Qt::KeyboardModifiers, int c, int r) {
        if (k == Qt::Key_Return) {
            // Reading the cell inside the handler proves the order: seen is "12.5" only if the
            // editor's text was stored before the signal went out.
            seen = grid.cell(c, r);
            at = {c, r};
        }
    });
    QSignalSpy edited(&grid, &AdvStringGrid::cellEdited);
    type("12.5");
    key(Qt::Key_Return);
    EXPECT_EQ(seen, "12.5");
    EXPECT_EQ(at, QPoint(2, 3));
    EXPECT_EQ(grid.cell(2, 3), "12.5");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(grid.col(), 2);  // Enter itself does not move
    EXPECT_EQ(grid.row(), 3);
}

TEST_F(GridView, DownInEditorCommitsMovesAndReportsKeyUpBelow)
{
    grid.setCurrentCell(1, 2);
    QList<QPoint> downs, ups;
    QObject::connect(&grid, &AdvStringGrid::keyDown, [&](int k, Qt::KeyboardModifiers, int c, int r) {
        if (k == Qt::Key_Down)
            downs << QPoint(c, r);
    });
    QObject::connect(&grid, &AdvStringGrid::keyUp, [&](int k, Qt::KeyboardModifiers, int c, int r) {
        if (k == Qt::Key_Down)
            ups << QPoint(c, r);
    });
    type("7");
    key(Qt::Key_Down);
    EXPECT_EQ(grid.cell(1, 2), "7");
    EXPECT_EQ(downs, QList<QPoint>({QPoint(1, 2)}));
    // The press is reported at row 2 and the release at row 3, because the move happens between
    // the two.
    EXPECT_EQ(ups, QList<QPoint>({QPoint(1, 3)}));
}

TEST_F(GridView, EditingOffKeepsTypingOut)
{
    grid.setCurrentCell(1, 1);
    grid.setEditing(false);
    type("9");
    key(Qt::Key_Return);
    EXPECT_EQ(grid.cell(1, 1), "");
    // The same keys are sent again with editing on, which shows that the switch kept the text out
    // before and not the way the keys travel.
    grid.setEditing(true);
    type("9");
    key(Qt::Key_Return);
    EXPECT_EQ(grid.cell(1, 1), "9");
}

TEST_F(GridView, ClipboardShortcutsCopyCutAndPaste)
{
    grid.setCell(1, 1, "a");
    grid.setCell(2, 1, "b");
    grid.selectRange(QRect(QPoint(1, 1), QPoint(2, 1)));
    EXPECT_EQ(grid.selectionRect(), QRect(QPoint(1, 1), QPoint(2, 1)));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tb\r\n");
    grid.setCurrentCell(3, 4);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.cell(3, 4), "a");
    EXPECT_EQ(grid.cell(4, 4), "b");
    grid.selectRange(QRect(QPoint(1, 1), QPoint(1, 1)));
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid.cell(1, 1), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "a\r\n");
}

TEST_F(GridView, DropDownListEditorForAColumn)
{
    grid.setColumnComboItems(2, {"mm", "cm", "m"});
    grid.setCurrentCell(2, 1);
    // A model index takes the row first, so index(1, 2) is the cell that the grid calls (2, 1).
    grid.edit(grid.grid()->index(1, 2));
    QApplication::processEvents();
    auto *box = grid.findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(1);
    key(Qt::Key_Return);
    EXPECT_EQ(grid.cell(2, 1), "cm");
}

}  // namespace

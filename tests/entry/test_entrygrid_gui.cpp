// Keys on the real entry grid reach the entry logic: typing + Enter formats
// and moves, Down continues survey points and design values, the direction button,
// the tolerance grid's Enter cycle and the unsaved mark.
#include "EntryGridView.h"

#include "MessageService.h"
#include "TestMessages.h"
#include "TestSettings.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace entry;

namespace {

// Real widgets in a shown window, because these tests depend on focus, cell editors and key
// events. The window is the parent of the grids and of the EntryGrid object and deletes them.
struct EntryWindow : ::testing::Test {
    TempSettings settings;
    QWidget window;
    AdvStringGrid *ad1 = new AdvStringGrid(&window);
    AdvStringGrid *ad2 = new AdvStringGrid(&window);
    AdvStringGrid *ad3 = new AdvStringGrid(&window);
    EntrySettings s;
    EntryGrid *grid = nullptr;
    testsupport::Messages messages;

    void SetUp() override
    {
        messages.otherwise = msg::Answer::Ok;
        messages.install();
        auto *lay = new QVBoxLayout(&window);
        lay->addWidget(ad1);
        lay->addWidget(ad2);
        lay->addWidget(ad3);
        // The lambda hands out the current settings at each call, so a test can change s after the
        // setup. A new data form still needs RadioGroup2Click to rebuild the columns.
        grid = new EntryGrid(ad1, ad2, ad3, [this] { return s; }, &window);
        grid->FormClear();
        window.resize(900, 700);
        window.show();
        window.activateWindow();
        ad1->setFocus();
        // Lets the pending show and focus events arrive before a test sends its first key.
        QApplication::processEvents();
    }
    void TearDown() override { msg::setHandler({}); }

    // While a cell is being edited, the focus is on an editor inside the grid and keys must go
    // there. Otherwise the grid itself gets them.
    QWidget *focused(AdvStringGrid *g)
    {
        QWidget *w = QApplication::focusWidget();
        return w && (w == g || g->isAncestorOf(w)) ? w : g;
    }
    // The receiver is looked up again for the release, since the press may have opened or closed
    // an editor.
    void key(int k, AdvStringGrid *g = nullptr)
    {
        g = g ? g : ad1;
        QTest::keyPress(focused(g), Qt::Key(k));
        QTest::keyRelease(focused(g), Qt::Key(k));
    }
    // Characters are sent one by one because the first can open the editor that has to receive the
    // rest.
    void type(const QString &text, AdvStringGrid *g = nullptr)
    {
        for (QChar ch : text)
            QTest::keyClicks(focused(g ? g : ad1), QString(ch));
    }
    QPoint current() const { return {ad1->col(), ad1->row()}; }
};

TEST_F(EntryWindow, TypedTextIsFormattedAndEnterMovesRight)
{
    s.valueDecimals = "2";
    ad1->setCurrentCell(3, 1);
    type("abc");
    key(Qt::Key_Return);
    EXPECT_EQ(ad1->cell(3, 1), "0.00");
    EXPECT_EQ(current(), QPoint(4, 1));
}

TEST_F(EntryWindow, DifferenceTypedDerivesMeasuredAndTotals)
{
    s.dataForm = 1;
    s.valueUnit = "cm";
    s.valueDecimals = "1";
    s.averageDecimals = "1";
    // Applies the data form set above. The assertion after it guards the column numbers used from
    // here on.
    grid->RadioGroup2Click();
    ASSERT_EQ(ad1->colCount(), 7);
    ad1->setCurrentCell(3, 1);
    type("100");
    key(Qt::Key_Return);
    EXPECT_EQ(current(), QPoint(4, 1));
    // The arrow key passes over the empty measured cell, so the difference is typed in column 5.
    // Its 5 mm are 0.5 cm, which derives 100.0 + 0.5 = 100.5 in column 4.
    key(Qt::Key_Right);
    type("5");
    key(Qt::Key_Return);
    EXPECT_EQ(ad1->cell(3, 1), "100.0");
    EXPECT_EQ(ad1->cell(4, 1), "100.5");
    EXPECT_EQ(ad1->cell(5, 1), "5");
    EXPECT_EQ(ad3->cell(1, 0), "5");
    EXPECT_EQ(ad3->cell(1, 1), "1");
    EXPECT_EQ(ad3->cell(1, 2), "5.0");
    EXPECT_EQ(current(), QPoint(6, 1));
    key(Qt::Key_Return);  // last column: next row, column 1
    EXPECT_EQ(current(), QPoint(1, 2));
}

TEST_F(EntryWindow, DownArrowContinuesSurveyPointAndDesign)
{
    s.surveyPointInterval = "20";
    s.valueDecimals = "3";
    ad1->setCurrentCell(1, 1);
    type("100m");
    // One key press does three things: it ends the edit, moves down and fills the new cell from
    // the one above, here 100 + 20 with the unit "m" kept.
    key(Qt::Key_Down);
    EXPECT_EQ(ad1->cell(1, 1), "100m");
    EXPECT_EQ(ad1->cell(1, 2), "120m");
    EXPECT_EQ(current(), QPoint(1, 2));

    ad1->setCurrentCell(3, 1);
    type("1.25");
    key(Qt::Key_Down);
    EXPECT_EQ(ad1->cell(3, 1), "1.250");  // formatted when left
    EXPECT_EQ(ad1->cell(3, 2), "1.250");  // and copied below
}

TEST_F(EntryWindow, DirectionButtonMakesEnterGoDown)
{
    EXPECT_EQ(grid->directionCaption(), "→");
    grid->Button7Click();
    EXPECT_EQ(grid->directionCaption(), "↓");
    // In the last row, going down continues at the top of the next column.
    ad1->setCurrentCell(5, 500);
    key(Qt::Key_Return);
    EXPECT_EQ(current(), QPoint(6, 1));
    ad1->setCurrentCell(4, 7);
    key(Qt::Key_Return);
    EXPECT_EQ(current(), QPoint(4, 8));
}

TEST_F(EntryWindow, OnlyUserEditsMarkTheSheetUnsaved)
{
    // The spy is created after the setup, so signals sent while the form was cleared are not
    // counted.
    QSignalSpy changed(grid, &EntryGrid::sheetChanged);
    ad1->setCell(3, 1, "10");
    ad1->setCurrentCell(4, 1);
    key(Qt::Key_Return);  // entry and recalculation alone
    EXPECT_EQ(changed.count(), 0);
    // The Enter above moved the cursor on, so it is set back to the measured cell before typing.
    ad1->setCurrentCell(4, 1);
    type("12");
    key(Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ad1->cell(5, 1), "2");
    grid->Button8Click();
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(EntryWindow, DataFormSwitchEmptiesTheGrid)
{
    ad1->setCell(1, 1, "100");
    // Column 9 does not exist in the seven-column form, while column 1 exists in both. The check
    // on column 1 shows that the texts really are emptied and not just cut off.
    ad1->setCell(9, 1, "5");
    s.dataForm = 1;
    grid->RadioGroup2Click();
    EXPECT_EQ(ad1->colCount(), 7);
    EXPECT_EQ(ad1->cell(1, 1), "");
    EXPECT_EQ(ad1->cell(0, 1), "1");
    EXPECT_EQ(ad1->cell(1, 0), "測点");
}

TEST_F(EntryWindow, SortButtonOrdersSurveyPoints)
{
    const QStringList st = {"40", "", "20", "abc", "20"};
    for (int i = 0; i < st.size(); ++i)
        ad1->setCell(1, i + 1, st[i]);
    grid->Button9Click();
    EXPECT_EQ(ad1->cell(1, 1), "abc");
    EXPECT_EQ(ad1->cell(1, 4), "40");
    EXPECT_EQ(ad1->cell(1, 5), "");
}

TEST_F(EntryWindow, ToleranceGridEnterCycle)
{
    // Keys go to whatever has the focus inside the given grid, so the tolerance grid needs it
    // first.
    ad2->setFocus();
    ad2->setCurrentCell(1, 1);
    type("10", ad2);
    key(Qt::Key_Return, ad2);
    EXPECT_EQ(ad2->cell(1, 1), "10");
    EXPECT_EQ(QPoint(ad2->col(), ad2->row()), QPoint(1, 2));
    // These two presses type nothing: they lead from (1, 2) through (2, 1) to (2, 2).
    key(Qt::Key_Return, ad2);
    key(Qt::Key_Return, ad2);
    EXPECT_EQ(QPoint(ad2->col(), ad2->row()), QPoint(2, 2));
    key(Qt::Key_Return, ad2);
    EXPECT_EQ(QPoint(ad2->col(), ad2->row()), QPoint(1, 1));
    EXPECT_EQ(ad2->cell(0, 1), "上限");
    EXPECT_EQ(ad2->cell(2, 0), "自社規格");
}

TEST_F(EntryWindow, DeleteCommandEmptiesAndRecalculates)
{
    s.valueDecimals = "0";
    ad1->setCell(3, 1, "10");
    ad1->setCell(4, 1, "12");
    ad1->setCell(3, 2, "10");
    ad1->setCell(4, 2, "13");
    grid->Saikeisan();
    EXPECT_EQ(ad3->cell(1, 0), "5");
    // The selection takes in the difference as well, since one left behind by its measured value
    // would still be summed. The sum then drops from 2 + 3 = 5 to 2.
    ad1->selectRange(QRect(QPoint(4, 2), QPoint(5, 2)));
    grid->D2Click();
    EXPECT_EQ(ad1->cell(5, 2), "");
    EXPECT_EQ(ad3->cell(1, 0), "2");
    EXPECT_EQ(ad1->grid()->cellColor(4, 2), kColor3DLight);
}

TEST_F(EntryWindow, ClickMarksRangesAndAKeyStartsEditingAgain)
{
    // The model index takes row before column, the reverse of the grid's own calls: this is column
    // 3, row 2.
    const QRect cellRect = ad1->visualRect(ad1->grid()->index(2, 3));
    // The click goes to the viewport, because visualRect gives viewport coordinates.
    QTest::mouseClick(ad1->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_FALSE(ad1->editing());
    EXPECT_TRUE(ad1->rangeSelect());
    EXPECT_EQ(current(), QPoint(3, 2));
    type("4");
    EXPECT_TRUE(ad1->editing());
    EXPECT_FALSE(ad1->rangeSelect());
    key(Qt::Key_Return);
    EXPECT_EQ(ad1->cell(3, 2), "4");
    EXPECT_EQ(current(), QPoint(4, 2));
}

TEST_F(EntryWindow, PopupPasteFillsTheSelectionAndRecalculates)
{
    QMenu *menu = grid->installPopupMenu();
    // The actions are found by object name, which does not depend on the menu's visible text.
    auto action = [menu](const char *name) { return menu->findChild<QAction *>(name); };
    ASSERT_NE(action("V1"), nullptr);
    EXPECT_EQ(action("V1")->text(), "貼り付け(&V)");

    ad1->setCell(3, 10, "12.5");
    ad1->selectRange(QRect(QPoint(3, 10), QPoint(3, 10)));
    action("C2")->trigger();
    ad1->selectRange(QRect(QPoint(3, 1), QPoint(5, 4)));
    action("V1")->trigger();
    // The pasted 12.5 is rounded to 13 in both value columns, so each difference becomes 0.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(ad1->cell(3, r), "13") << r;  // 0 decimals after the recalculation
        EXPECT_EQ(ad1->cell(4, r), "13") << r;
        EXPECT_EQ(ad1->cell(5, r), "0") << r;   // the pasted difference is computed again
    }
    // Four differences of 0 are counted. Row 10 has only a design value and adds none.
    EXPECT_EQ(ad3->cell(1, 1), "4");

    // Cutting a measured value keeps the triplet's old difference.
    ad1->setCell(4, 1, "15");
    // Gives row 1 the difference 15 - 13 = 2 before the measured value is cut.
    grid->Saikeisan();
    ad1->selectRange(QRect(QPoint(4, 1), QPoint(4, 1)));
    action("X1")->trigger();
    EXPECT_EQ(ad1->cell(4, 1), "");
    EXPECT_EQ(ad1->cell(5, 1), "2");
}

}  // namespace

// Road-surface plan: the recalculation against hand-computed elevations,
// storage in a real database file, the transfer into the entry grid and the
// printed list.
#include "Romen.h"

#include "DataFolderFixture.h"
#include "EntryGrid.h"
#include "GridModel.h"
#include "MessageService.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "plPrev.h"

#include <memory>
#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::tuple<int, int, const char *>>;  // column, row, text

// Row 0 holds the headings, so the check boxes of column 1 start at row 1, all unticked. Each cell
// is given as column, row, text, and a later entry for the same cell replaces an earlier one. The
// caller owns the grid: a test that keeps a reference to it must keep the pointer as well, while
// *planGrid(...) inside a call lasts until that full statement ends.
std::unique_ptr<GridModel> planGrid(const Cells &cells)
{
    auto g = std::make_unique<GridModel>(romen::kCols, romen::kRows);
    for (int r = 1; r < romen::kRows; ++r)
        g->addCheckBox(1, r, false);
    for (const auto &[c, r, t] : cells)
        g->setCell(c, r, QString::fromUtf8(t));
    return g;
}

// Only the cells listed in expected are compared, so a case that cares about a cell staying empty
// or unchanged has to list it.
struct CalcCase {
    const char *name;
    Cells typed, expected;
};

TEST(RomenCalc, ElevationsSlopesAndDistances)
{
    TempSettings settings;
    // Each トンボ takes the slope of its own side and the width of the other side, which is why
    // LeftOnly cannot give one. A result that cannot be worked out leaves the old text: "kept"
    // survives in column 13 when the centre above is 0 or the distance is 0, though the distance
    // itself is still written as 0.00. A negative width raises the edge: 5 - 2 x -2 / 100 = 5.040.
    const CalcCase cases[] = {
        // 10 - 3.00 x 1.60 / 100 = 9.952; 10 - 3.50 x 2.00 / 100 = 9.930;
        // トンボ(L) 10 + 3.00 x 2.00 / 100, トンボ(R) 10 + 3.50 x 1.60 / 100.
        {"Crossfall",
         {{8, 1, "10"}, {6, 1, "3"}, {7, 1, "1.6"}, {9, 1, "2"}, {10, 1, "3.5"}},
         {{8, 1, "10.000"}, {6, 1, "3.00"}, {7, 1, "1.60"}, {9, 1, "2.00"}, {10, 1, "3.50"},
          {5, 1, "9.952"}, {11, 1, "9.930"}, {4, 1, "10.060"}, {12, 1, "10.056"}}},
        // (10.1 - 10) / 20 x 100 = 0.50.
        {"Straight",
         {{2, 1, "20"}, {2, 2, "40"}, {8, 1, "10"}, {8, 2, "10.1"}},
         {{2, 1, "20.00"}, {2, 2, "40.00"}, {3, 1, ""}, {3, 2, "20.00"}, {13, 1, ""}, {13, 2, "0.50"},
          {5, 2, ""}, {4, 2, ""}}},
        {"CentreZeroAbove",
         {{2, 1, "20"}, {2, 2, "40"}, {8, 1, "0"}, {8, 2, "10.1"}, {13, 2, "kept"}},
         {{13, 2, "kept"}}},
        {"ZeroDistance",
         {{2, 1, "20"}, {2, 2, "20"}, {8, 1, "10"}, {8, 2, "10.1"}, {13, 2, "kept"}},
         {{3, 2, "0.00"}, {13, 2, "kept"}}},
        // Only one side given: that edge only; the トンボ need both sides.
        {"LeftOnly",
         {{8, 1, "5"}, {6, 1, "2"}, {7, 1, "-2"}, {4, 1, "old"}},
         {{5, 1, "5.040"}, {11, 1, ""}, {4, 1, "old"}, {12, 1, ""}}},
        {"TextsCountAsZero",
         {{8, 1, "abc"}, {6, 1, "2"}, {7, 1, "2"}},
         {{8, 1, "0.000"}, {5, 1, "-0.040"}}},
    };
    for (const CalcCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto g_ = planGrid(c.typed);
    GridModel &g = *g_;
        // The recalculation works in place and also rewrites the typed inputs: centre elevations
        // get three decimals ("10" becomes "10.000"), slopes, widths and distances two. The
        // expected lists therefore name input cells too.
        romen::RecalcPlan(g);
        for (const auto &[col, row, text] : c.expected)
            EXPECT_EQ(g.cell(col, row), QString::fromUtf8(text)) << "column " << col << " row " << row;
    }
}

TEST(RomenSurveyPoint, AboveNextPlusTheInterval)
{
    struct Case {
        const char *name, *above, *interval;
        int from;
        const char *expected;   // the text of row `from + 1` afterwards
    };
    // The sum is written without padding: 40.00 + 12.5 gives "52.5" and 40.00 + 20 gives "60". An
    // interval that is text counts as 0 and still writes the row, whereas an empty one writes
    // nothing.
    const Case cases[] = {
        {"Plain", "40.00", "20", 2, "60"},
        {"Fraction", "40.00", "12.5", 2, "52.5"},
        {"ReplacesTheRow", "100", "20", 5, "120"},
        {"TextIntervalCountsAsZero", "40.00", "m", 2, "40"},
        {"EmptyInterval", "40.00", "", 2, "old"},
        {"EmptyAbove", "", "20", 2, "old"},
        {"HeaderIsNoPlanRow", "", "20", 0, "old"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The target row starts as "old", so a refused step can be told from one that wrote
        // something. An expected "old" stands for both an untouched row and a false return.
        auto g = planGrid({{2, c.from + 1, "old"}});
        // Row 0 gets its heading instead of the above text of the case. As the heading isn't
        // empty, the refusal there has to come from the row number and not from the rule for an
        // empty cell above.
        if (c.from > 0)
            g->setCell(2, c.from, QString::fromUtf8(c.above));
        else
            g->setCell(2, 0, QStringLiteral("測点"));
        EXPECT_EQ(romen::StepSurveyPoint(*g, c.from, c.from + 1, QString::fromUtf8(c.interval)),
                  QString::fromUtf8(c.expected) != QLatin1String("old"));
        EXPECT_EQ(g->cell(2, c.from + 1), QString::fromUtf8(c.expected));
    }
    // The last row has none below it.
    auto g = planGrid({{2, romen::kRows - 1, "40"}});
    EXPECT_FALSE(romen::StepSurveyPoint(*g, romen::kRows - 1, romen::kRows, QStringLiteral("20")));
}

TEST(RomenPaste, TheCheckBoxColumnTakesNoText)
{
    auto g = planGrid({});
    // Ticked beforehand, in the row where the "y" of the pasted block lands, to show that dropped
    // text doesn't reset the box.
    g->setCheckBoxState(1, 3, true);
    romen::PasteText(*g, 1, 2, QStringLiteral("x\t20\t5\r\ny\t40\t6\r\n"));
    EXPECT_EQ(g->cell(1, 2), QString());
    EXPECT_EQ(g->cell(1, 3), QString());
    EXPECT_TRUE(g->checkBoxState(1, 3));
    // The dropped first column still uses up its place: 20 and 5 land in columns 2 and 3, not one
    // column to the left. Both corners of the rectangle are included, and the copied text ends in
    // a line break.
    EXPECT_EQ(g->rangeText(QRect(QPoint(2, 2), QPoint(3, 3))), QStringLiteral("20\t5\r\n40\t6\r\n"));
    // Pasted from column 2 on, nothing is dropped.
    romen::PasteText(*g, 2, 5, QStringLiteral("60\t7"));
    EXPECT_EQ(g->cell(2, 5), QStringLiteral("60"));
    EXPECT_EQ(g->cell(3, 5), QStringLiteral("7"));
}

struct RomenDb : testsupport::DataFolderTest {
    void SetUp() override
    {
        DataFolderTest::SetUp();
        messages.otherwise = msg::Answer::Ok;
        testsupport::makeEmptyDatabase(dataDir.filePath(QStringLiteral("QX71.FDB")));
    }
};

TEST_F(RomenDb, SavedRowsKeepTheirNumbersAndLoadIntoConsecutiveRows)
{
    // Row 3 has a centre elevation but no survey point, so it is not stored: rows 1, 2 and 4 give
    // three lines.
    auto g_ = planGrid({{2, 1, "20.00"}, {2, 2, "40.00"}, {2, 4, "80.00"}, {8, 4, "10.000"}, {8, 3, "9"}});
    GridModel &g = *g_;
    g.setCheckBoxState(1, 2, true);
    ASSERT_TRUE(romen::Save(QStringLiteral("道路工事"), romen::MakeLines(g, QStringLiteral("道路工事"))));
    const QStringList lines = romen::Load(QStringLiteral("道路工事"));
    ASSERT_EQ(lines.size(), 3);
    // Fifteen fields joined by tabs: the job name, the check box as True, columns 2 to 13, and the
    // grid row in four digits. The eleven empty cells after 40.00 keep their tabs.
    EXPECT_EQ(lines[1], QStringLiteral("道路工事\tTrue\t40.00\t\t\t\t\t\t\t\t\t\t\t\t0002"));
    // The number is the grid row the line came from, not its place in the list: the third line
    // still says 0004.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t0004")));
    EXPECT_TRUE(romen::Load(QStringLiteral("別工事")).isEmpty());

    auto back_ = planGrid({});
    GridModel &back = *back_;
    romen::ToGrid(back, lines);
    // Loading ignores the stored number and fills rows from 1 on, so the line saved from row 4
    // comes back in row 3.
    EXPECT_EQ(back.cell(2, 3), QStringLiteral("80.00"));
    EXPECT_EQ(back.cell(8, 3), QStringLiteral("10.000"));
    EXPECT_TRUE(back.checkBoxState(1, 2));
    EXPECT_FALSE(back.checkBoxState(1, 1));

    // A text too long for its column: refused before anything is deleted.
    auto bad_ = planGrid({{2, 1, "20.00"}, {8, 1, "123456789012345678901234567890123"}});
    GridModel &bad = *bad_;
    EXPECT_FALSE(romen::Save(QStringLiteral("道路工事"), romen::MakeLines(bad, QStringLiteral("道路工事"))));
    // Exactly one message in the whole test so far: the refusal reports once, and the good save
    // before it reported nothing.
    EXPECT_EQ(messages.all.size(), 1);
    EXPECT_EQ(romen::Load(QStringLiteral("道路工事")), lines);

    // A plan without survey points removes the stored plan.
    ASSERT_TRUE(romen::Save(QStringLiteral("道路工事"), romen::MakeLines(*planGrid({{8, 1, "1"}}), QStringLiteral("道路工事"))));
    // Saving no lines counts as success and works as a delete, so an emptied plan doesn't leave
    // its old rows behind.
    EXPECT_TRUE(romen::Load(QStringLiteral("道路工事")).isEmpty());
}

TEST_F(RomenDb, TabsAndLineBreaksStayInTheirColumns)
{
    // A pasted TAB in a cell or the job name must not move later values.
    const QString job = QStringLiteral("道路\t工事");
    auto g_ = planGrid({{2, 1, "1\t2"}, {3, 1, "d"}, {8, 1, "10.000"}, {13, 1, "x\ty"}, {2, 2, "3\n4\r"},
                        {8, 2, "\t"}});
    GridModel &g = *g_;
    g.setCheckBoxState(1, 1, true);
    ASSERT_TRUE(romen::Save(job, romen::MakeLines(g, job))) << messages.texts().join('/').toStdString();
    {
        // The table is read directly because a save and a load that shifted columns in the same
        // way would still agree in the round trip below. The block ends this operation before the
        // next Load.
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql("select * from ROMENKEIKAKU order by LINENO");
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.text("KOUJIMEI"), job);
        EXPECT_EQ(q.text("TENSOU"), "True");
        EXPECT_EQ(q.text("SOKUTEN"), "1\t2");
        EXPECT_EQ(q.text("KYORI"), "d");
        EXPECT_EQ(q.text("KEIKAKU"), "10.000");
        EXPECT_EQ(q.text("JYUDANKOUBAI"), "x\ty");
        EXPECT_EQ(q.text("LINENO"), "0001");
        q.next();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.text("SOKUTEN"), "3\n4\r");
        EXPECT_EQ(q.text("KEIKAKU"), "\t");
        EXPECT_EQ(q.text("LINENO"), "0002");
        q.closeCursor();
        op.close();
    }
    // A job name cut at its TAB would have been stored under 道路.
    EXPECT_TRUE(romen::Load(QStringLiteral("道路")).isEmpty());
    auto back_ = planGrid({});
    GridModel &back = *back_;
    romen::ToGrid(back, romen::Load(job));
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 13; ++c)
            EXPECT_EQ(back.cell(c, r), g.cell(c, r)) << c << "," << r;
    EXPECT_TRUE(back.checkBoxState(1, 1));
    romen::Delete(job);
    EXPECT_TRUE(romen::Load(job).isEmpty());
}

TEST_F(RomenDb, TransferIntoThreeAndFivePointSheets)
{
    // Columns 5, 8 and 11 are the ones transferred, to columns 3, 6 and 9 of a three-point sheet
    // or 6, 9 and 12 of a five-point one.
    auto plan_ = planGrid({{2, 1, "20.00"}, {5, 1, "9.952"}, {8, 1, "10.000"}, {11, 1, "9.930"},
                               {2, 2, "40.00"}, {5, 2, "1.1"}, {8, 2, "1.2"}, {11, 2, "1.3"},
                               {2, 3, "60.00"}, {8, 3, "7"}});
    GridModel &plan = *plan_;
    plan.setCheckBoxState(1, 1, true);
    plan.setCheckBoxState(1, 2, true);  // row 3 is not marked
    struct Case {
        const char *name;
        int points, first;
    } cases[] = {{"ThreePoints", 0, 3}, {"FivePoints", 1, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        entry::EntrySettings s;
        s.points = c.points;
        GridModel ad1(19, entry::kAd1Rows);
        entry::ClearAd1(ad1, s);
        // Survey points are matched as text, not as numbers, so this row must stay as it is.
        ad1.setCell(1, 1, QStringLiteral("20"));      // does not match 20.00
        ad1.setCell(1, 2, QStringLiteral("20.00"));   // matches: overwritten
        ad1.setCell(c.first, 2, QStringLiteral("old"));
        ad1.setCell(3, 3, QStringLiteral("outer"));   // the next free row is 4
        ad1.setCell(1, 3, QStringLiteral("x"));
        if (c.points == 1)
            ad1.setCell(15, 2, QStringLiteral("outer right"));
        // The result counts the rows transferred. 20.00 overwrites row 2, 40.00 matches nothing
        // and goes to row 4, and the unmarked 60.00 is left out, so row 5 stays empty.
        EXPECT_EQ(romen::Transfer(plan, ad1, 0, c.points), 2);
        EXPECT_EQ(ad1.cell(c.first, 2), QStringLiteral("9.952"));
        EXPECT_EQ(ad1.cell(c.first + 3, 2), QStringLiteral("10.000"));
        EXPECT_EQ(ad1.cell(c.first + 6, 2), QStringLiteral("9.930"));
        EXPECT_EQ(ad1.cell(c.first, 1), QString());
        EXPECT_EQ(ad1.cell(1, 4), QStringLiteral("40.00"));
        EXPECT_EQ(ad1.cell(c.first + 3, 4), QStringLiteral("1.2"));
        EXPECT_EQ(ad1.cell(1, 5), QString());
        // A five-point sheet has outer points in columns 3 and 15 that the plan has no values for;
        // the transfer leaves them alone.
        if (c.points == 1) {
            EXPECT_EQ(ad1.cell(15, 2), QStringLiteral("outer right"));
            EXPECT_EQ(ad1.cell(3, 2), QString());
        }
    }
    GridModel thin(19, entry::kAd1Rows);
    // Refused as a whole: -1 instead of a count, one message, and nothing written to the sheet.
    EXPECT_EQ(romen::Transfer(plan, thin, 1, 0), -1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("路面計画は高さのデータにだけ転送できます。")});
    EXPECT_EQ(thin.cell(1, 1), QString());
}

TEST(RomenPrint, PagesFollowTheLinesUsed)
{
    TempSettings settings;
    // A page has 30 lines, counted from the first row used to the last: 40 to 69 is 30 lines and
    // fits, 40 to 70 is 31 and needs a second page. Rows 1 and 35 alone take 35 lines. An empty
    // plan still prints one page.
    struct Case {
        const char *name;
        std::vector<int> rows;  // grid rows with a survey point
        int pages;
    } cases[] = {
        {"Empty", {}, 1},
        {"Thirty", [] { std::vector<int> v; for (int r = 1; r <= 30; ++r) v.push_back(r); return v; }(), 1},
        {"ThirtyOne", [] { std::vector<int> v; for (int r = 1; r <= 31; ++r) v.push_back(r); return v; }(), 2},
        // Empty rows before the first line take none; a gap after it takes lines.
        {"LeadingGap", {40, 41, 69}, 1},
        {"GapAfterTheFirstLine", {40, 41, 70}, 2},
        {"GapPushesOver", {1, 35}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cells cells;
        std::vector<QByteArray> texts;
        auto g_ = planGrid({});
    GridModel &g = *g_;
        for (int r : c.rows)
            g.setCell(2, r, QStringLiteral("%1.00").arg(r * 20));
        TplPrev pl;
        EXPECT_EQ(romen::RecordPlan(pl, g, QStringLiteral("道路工事 路面計画一覧")), c.pages);
        EXPECT_EQ(pl.Title(), QStringLiteral("道路工事 路面計画一覧"));
        EXPECT_TRUE(pl.PageLandscape(1));
        if (c.rows.empty())
            continue;
        // The first row of page 1 in the first line: (3.0, 4.0) to (5.0, 4.5166).
        const QString first = QStringLiteral("TextRectCC 300 500 400 451 \"%1.00\"").arg(c.rows.front() * 20);
        bool found = false;
        // The log holds hundredths with the rest cut off, so 4.5166 appears as 451. That line
        // height comes from the frame: (19.5 - 4.0) / 30 = 0.5166.
        for (const QString &op : pl.PageLog(1))
            found = found || op.startsWith(first);
        EXPECT_TRUE(found) << first.toStdString();
    }
    // The frame: the outer box (3, 3) to (27, 19.5), the title and two headers.
    TplPrev pl;
    romen::RecordPlan(pl, *planGrid({}), QString());
    const QStringList ops = pl.PageLog(1);
    // Only the start of an entry is compared, so whatever follows the given text in the log is not
    // checked.
    auto has = [&](const QString &prefix) {
        for (const QString &op : ops)
            if (op.startsWith(prefix))
                return true;
        return false;
    };
    EXPECT_TRUE(has(QStringLiteral("LineTo 2700 1950 pen=0,3")));
    EXPECT_TRUE(has(QStringLiteral("TextRectJust 1050 2000 250 170 \"路　面　計　画　一　覧\"")));
    EXPECT_TRUE(has(QStringLiteral("TextRectCC 300 500 300 400 \"測点\"")));
    EXPECT_TRUE(has(QStringLiteral("TextRectCC 2500 2700 300 400 \"縦断勾配\"")));
}

}  // namespace

// Entry grid logic on the grid models: layouts, cell entry, Enter moves,
// Down-key fill, recalculation, totals and the survey point sort.
#include "EntryGrid.h"

#include "AceUtil.h"
#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"

#include <gtest/gtest.h>
#include <map>

using namespace entry;

namespace {

using Row = std::map<int, QString>;  // column -> text of row 1

// The tests share this setup: plain grid models without a window, addressed as (column, row),
// where row 0 of the entry grid holds the headers and column 0 the row numbers.
struct EntryFixture : ::testing::Test {
    TempSettings settings;
    GridModel ad1{19, kAd1Rows};
    GridModel ad3{2, 3};
    EntrySettings s;
    testsupport::Messages messages;

    // The totals grid has neither header row nor row-number column, so its fixed rows and columns
    // go to 0 before ClearAd3 and totals() can read from row 0.
    void SetUp() override
    {
        messages.install();
        ad3.setFixedRows(0);
        ad3.setFixedCols(0);
        ClearAd1(ad1, s);
        ClearAd3(ad3);
    }
    // The handler is installed outside the fixture, so it is emptied here, before the message
    // recorder is destroyed along with the other members.
    void TearDown() override { msg::setHandler({}); }

    // Puts the choice into the settings first, because Ad1make takes the layout from them. Cell
    // texts survive this call, so a test that needs an empty grid calls ClearAd1 itself.
    void layout(int form, int points)
    {
        s.dataForm = form;
        s.points = points;
        Ad1make(ad1, s);
    }
    void fill(int row, const Row &cells)
    {
        for (const auto &[c, t] : cells)
            ad1.setCell(c, row, t);
    }
    // What an Enter on (col, row) does to the cells.
    void enter(int col, int row)
    {
        // The order matters: TakeTypedCell formats the typed cell and, after a difference, derives
        // the missing value. RecalcAll then computes the differences from complete rows and sums
        // them up.
        TakeTypedCell(ad1, s, col, row);
        RecalcAll(ad1, ad3, s);
    }
    // The values stand in column 1 of the totals grid, in the order sum, count, average. Column 0
    // holds their captions.
    QStringList totals() const { return {ad3.cell(1, 0), ad3.cell(1, 1), ad3.cell(1, 2)}; }
};

// ------------------------------------------------------------------ layouts

struct LayoutCase {
    int form, points;
    int cols;
    // The three maps list samples, not the whole layout. A column left out of them is not
    // compared.
    std::map<int, QString> headers;
    std::map<int, int> widths;
    std::map<int, QColor> colours;  // of row 1
};

TEST_F(EntryFixture, LayoutPerDataFormAndPointCount)
{
    // The column count is three leading columns, three per point and one remark: 3 + 5*3 + 1 = 19
    // for five points, 3 + 3*3 + 1 = 13 for three, 3 + 3 + 1 = 7 for one. The last case shows that
    // form 2 stays at 7 columns with the point choice at 1.
    const LayoutCase cases[] = {
        {0, 1, 19,
         {{3, "L設計値2"}, {5, "L差2"}, {9, "C設計値"}, {13, "R実測値1"}, {17, "R差2"}, {18, "摘要"}},
         {{3, 65}, {5, 50}, {18, 110}},
         {{3, kColorInactiveBorder}, {7, kColor3DLight}, {10, kColorCream}, {14, kColor3DLight},
          {17, kColorInactiveBorder}, {18, Qt::white}}},
        {0, 0, 13,
         {{3, "L設計値"}, {7, "C実測値"}, {11, "R差"}, {12, "摘要"}},
         {{4, 65}, {11, 50}, {12, 110}},
         {{3, kColor3DLight}, {8, kColorCream}, {9, kColor3DLight}, {12, Qt::white}}},
        {1, 0, 7,
         {{3, "設計値"}, {4, "実測値"}, {5, "差"}, {6, "摘要"}},
         {{3, 65}, {5, 50}, {6, 110}},
         {{3, kColor3DLight}, {5, kColor3DLight}, {6, Qt::white}}},
        {2, 1, 7, {{5, "差"}, {6, "摘要"}}, {}, {{4, kColor3DLight}, {6, Qt::white}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " points " << c.points);
        layout(c.form, c.points);
        // An assertion that stops the test, since the header, width and colour checks below
        // address columns that exist only when the count is right.
        ASSERT_EQ(ad1.colCount(), c.cols);
        for (const auto &[col, text] : c.headers)
            EXPECT_EQ(ad1.cell(col, 0), text) << "header " << col;
        for (const auto &[col, w] : c.widths)
            EXPECT_EQ(ad1.colWidth(col), w) << "width " << col;
        // Rows 1 and 500 are the first and last data rows, so a layout that colours only part of a
        // column fails here.
        for (const auto &[col, colour] : c.colours) {
            EXPECT_EQ(ad1.cellColor(col, 1), colour) << "colour " << col;
            EXPECT_EQ(ad1.cellColor(col, 500), colour) << "colour " << col;
        }
        const int last = c.cols - 1;
        // The mask drops the vertical alignment bits, so just the horizontal part is compared.
        EXPECT_EQ(ad1.alignment(3, 250) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(ad1.alignment(last, 250) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(ad1.alignment(last, 0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(ad1.alignment(2, 7) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(ad1.cell(1, 0), "測点");
        EXPECT_EQ(ad1.cell(0, 500), "500");
    }
}

// A layout change relabels the columns without moving their texts. A text stays at its column
// number and so can come to belong to another point, or stop being a remark.
TEST_F(EntryFixture, ThreeToFivePointsKeepsEveryText)
{
    layout(0, 0);
    fill(1, {{1, "100"}, {3, "1.0"}, {6, "2.0"}, {9, "3.0"}, {12, "remark"}});
    layout(0, 1);
    EXPECT_EQ(ad1.cell(3, 1), "1.0");   // now under L設計値2
    EXPECT_EQ(ad1.cell(9, 1), "3.0");   // now under C設計値
    EXPECT_EQ(ad1.cell(12, 1), "remark");  // now under R設計値1
    EXPECT_EQ(ad1.cell(12, 0), "R設計値1");
}

// --------------------------------------------------------------- cell entry

struct EntryCase {
    const char *name;
    int form, points;
    const char *valueUnit, *diffUnit, *valueDec, *diffDec;
    bool sagari;
    Row before;
    int col;  // the cell Enter is pressed on, row 1
    // Columns not listed here are not checked. The form 2 case, for instance, says nothing about
    // column 3.
    Row after;
};

// A difference is converted to the value unit before it is used. With values in cm, 5 mm is 0.5,
// so design 100.0 gives measured 100.0 + 0.5 = 100.5. Sagari turns the sign round and gives 99.5.
TEST_F(EntryFixture, EnterFormatsAndDerivesTheRow)
{
    // Three more traces: 1.262 m - 1.250 m = 0.012 m, shown as 12 mm. With values in mm, a
    // difference of -1.5 cm is -15, so 100 becomes 85. And 152.5 - 150.0 = 2.5 is shown as 3 with
    // 0 decimals, as halves go away from zero here.
    const EntryCase cases[] = {
        {"difference typed, measured derived", 1, 0, "cm", "mm", "1", "0", false,
         {{3, "100.0"}, {5, "5"}}, 5, {{3, "100.0"}, {4, "100.5"}, {5, "5"}}},
        {"difference typed, measured derived, sagari", 1, 0, "cm", "mm", "1", "0", true,
         {{3, "100.0"}, {5, "5"}}, 5, {{3, "100.0"}, {4, "99.5"}, {5, "5"}}},
        {"difference typed, design derived", 1, 0, "cm", "mm", "1", "0", false,
         {{4, "100.5"}, {5, "5"}}, 5, {{3, "100.0"}, {4, "100.5"}, {5, "5"}}},
        {"difference typed, design derived, sagari", 1, 0, "cm", "mm", "1", "0", true,
         {{4, "100.5"}, {5, "5"}}, 5, {{3, "101.0"}, {4, "100.5"}, {5, "5"}}},
        {"difference replaces a measured value", 2, 0, "cm", "mm", "1", "0", false,
         {{3, "100.0"}, {4, "7.0"}, {5, "5"}}, 5, {{4, "100.5"}, {5, "5"}}},
        {"design typed beside a difference", 1, 0, "cm", "mm", "1", "0", false,
         {{3, "100"}, {5, "5"}}, 3, {{3, "100.0"}, {4, "100.5"}, {5, "5"}}},
        {"measured typed beside a difference", 1, 0, "cm", "mm", "1", "0", false,
         {{4, "100.5"}, {5, "5"}}, 4, {{3, "100.0"}, {4, "100.5"}, {5, "5"}}},
        {"full-width digits typed by an input method", 1, 0, "mm", "mm", "1", "0", false,
         {{3, "１５０"}, {4, "１５２．５"}}, 4, {{3, "150.0"}, {4, "152.5"}, {5, "3"}}},
        {"full-width minus sign and spaces in a difference", 1, 0, "mm", "mm", "1", "1", false,
         {{3, "100.0"}, {5, "　－２．５　"}}, 5, {{3, "100.0"}, {4, "97.5"}, {5, "-2.5"}}},
        {"minus sign U+2212 and full-width plus", 1, 0, "mm", "mm", "1", "1", false,
         {{3, "100.0"}, {5, "−１"}}, 5, {{4, "99.0"}, {5, "-1.0"}}},
        {"full-width text that is still no number", 1, 0, "mm", "mm", "1", "0", false,
         {{3, "１ａ"}}, 3, {{3, "0.0"}}},
        {"text in a design cell", 1, 0, "mm", "mm", "2", "0", false,
         {{3, "abc"}}, 3, {{3, "0.00"}, {4, ""}, {5, ""}}},
        {"text in a difference cell", 1, 0, "mm", "mm", "2", "1", false,
         {{5, "x1"}}, 5, {{3, ""}, {4, ""}, {5, "0.0"}}},
        {"sagari: design minus measured", 0, 0, "mm", "mm", "1", "1", true,
         {{6, "10"}, {7, "9.8"}}, 7, {{6, "10.0"}, {7, "9.8"}, {8, "0.2"}}},
        {"measured minus design", 0, 0, "mm", "mm", "1", "1", false,
         {{6, "10"}, {7, "9.8"}}, 7, {{6, "10.0"}, {7, "9.8"}, {8, "-0.2"}}},
        {"metres to millimetres", 1, 0, "m", "mm", "3", "0", false,
         {{3, "1.25"}, {4, "1.262"}}, 4, {{3, "1.250"}, {4, "1.262"}, {5, "12"}}},
        {"five points, right-most triplet", 0, 1, "mm", "cm", "0", "2", false,
         {{15, "100"}, {17, "-1.5"}}, 17, {{15, "100"}, {16, "85"}, {17, "-1.50"}}},
        {"unknown unit counts as factor 1", 1, 0, "inch", "mm", "0", "0", false,
         {{3, "10"}, {5, "3"}}, 5, {{4, "13"}, {5, "3"}}},
        {"remark column is left alone", 1, 0, "mm", "mm", "2", "0", false,
         {{6, "12.345"}}, 6, {{6, "12.345"}}},
        {"remark column 12 of three points keeps a number", 0, 0, "mm", "mm", "1", "0", false,
         {{12, "7"}, {3, "1"}}, 3, {{12, "7"}, {3, "1.0"}}},
        {"survey point and position are not formatted", 1, 0, "mm", "mm", "2", "0", false,
         {{1, "12.5"}, {2, "L"}}, 1, {{1, "12.5"}, {2, "L"}}},
        {"decimals box outside 0-3: derived value whole, general form", 1, 0, "mm", "mm", "x", "0",
         false, {{3, "10.4"}, {5, "2"}}, 5, {{3, "10"}, {4, "12"}, {5, "2"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same grid and row 1, so the texts of the case before must go first. A
        // leftover measured value would change which cell gets derived.
        ClearAd1(ad1, s);
        s.valueUnit = c.valueUnit;
        s.diffUnit = c.diffUnit;
        s.valueDecimals = c.valueDec;
        s.diffDecimals = c.diffDec;
        s.sagari = c.sagari;
        layout(c.form, c.points);
        fill(1, c.before);
        enter(c.col, 1);
        for (const auto &[col, text] : c.after)
            EXPECT_EQ(ad1.cell(col, 1), text) << "column " << col;
    }
}

// TakeTypedCell by itself leaves the row half done: 12 is formatted to 12.0, but the difference of
// 2 appears only once RecalcAll has run. A caller that needs current differences must do both
// steps.
TEST_F(EntryFixture, TakeTypedCellAloneLeavesDifferenceToTheRecalculation)
{
    layout(1, 0);
    s.valueDecimals = "1";
    fill(1, {{3, "10"}, {4, "12"}});
    TakeTypedCell(ad1, s, 4, 1);
    EXPECT_EQ(ad1.cell(4, 1), "12.0");
    EXPECT_EQ(ad1.cell(3, 1), "10");  // only the current cell is formatted
    EXPECT_EQ(ad1.cell(5, 1), "");
}

// ------------------------------------------------------------------ moves

TEST(EnterMove, RightAndDownWrapAround)
{
    // cols is the column count, so the last column is cols - 1. The target is a QPoint holding
    // (column, row).
    struct Case { int col, row, cols; bool down; QPoint to; };
    // Column 0 and row 0 are never a target. Going right, the last column continues in column 1 of
    // the next row, and from row 500 in row 1. Going down, row 500 continues in row 1 of the next
    // column, and the last cell of the grid leads back to (1, 1) both ways.
    const Case cases[] = {
        {3, 10, 7, false, {4, 10}},
        {6, 10, 7, false, {1, 11}},
        {6, 500, 7, false, {1, 1}},
        {18, 500, 19, false, {1, 1}},
        {5, 10, 7, true, {5, 11}},
        {5, 500, 7, true, {6, 1}},
        {6, 500, 7, true, {1, 1}},
        {12, 500, 13, true, {1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextCellAfterEnter(c.col, c.row, c.cols, kAd1Rows, c.down), c.to)
            << c.col << "," << c.row << " down=" << c.down;
}

// The four cells are visited column by column, top to bottom, and the last one leads back to the
// first.
TEST(EnterMove, ToleranceGridCycle)
{
    EXPECT_EQ(Ad2NextCell(1, 1), QPoint(1, 2));
    EXPECT_EQ(Ad2NextCell(1, 2), QPoint(2, 1));
    EXPECT_EQ(Ad2NextCell(2, 1), QPoint(2, 2));
    EXPECT_EQ(Ad2NextCell(2, 2), QPoint(1, 1));
}

// ------------------------------------------------------------- Down fill

TEST_F(EntryFixture, DownKeyFillsDesignAndSurveyPoint)
{
    struct Case {
        const char *name;
        int form, points;
        const char *interval;
        int col, row;  // the cell moved to
        Row above, current;
        QString expected;
    };
    // A survey point that is not a plain number is split: the digits before the point are read as
    // one number, the interval is added and the non-digit characters follow. "12+3.5" gives 123 +
    // 20 = 143 and then "+". "No.5" has no digit before its point, so it counts as 0 and gives
    // "20No".
    const Case cases[] = {
        {"design copied", 0, 0, "", 3, 2, {{3, "1.250"}}, {}, "1.250"},
        {"remark 12 of three points copied", 0, 0, "", 12, 2, {{12, "左"}}, {}, "左"},
        {"remark 6 of one point copied", 1, 0, "", 6, 2, {{6, "x"}}, {}, "x"},
        {"measured not copied", 0, 1, "", 4, 2, {{4, "1.0"}}, {}, ""},
        {"filled cell kept", 0, 0, "", 3, 2, {{3, "1.0"}}, {{3, "2.0"}}, "2.0"},
        {"not into row 1", 0, 0, "20", 1, 1, {}, {}, ""},
        {"survey point number", 0, 0, "20", 1, 2, {{1, "100"}}, {}, "120"},
        {"survey point with unit", 0, 0, "20", 1, 2, {{1, "100m"}}, {}, "120m"},
        {"survey point No.5", 0, 0, "20", 1, 2, {{1, "No.5"}}, {}, "20No"},
        {"survey point 12+3.5", 0, 0, "20", 1, 2, {{1, "12+3.5"}}, {}, "143+"},
        {"fractional interval", 0, 0, "0.1", 1, 2, {{1, "0.2"}}, {}, "0.3"},
        {"interval not a number", 0, 0, "2x", 1, 2, {{1, "100"}}, {}, ""},
        {"empty survey point above", 0, 0, "20", 1, 2, {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearAd1(ad1, s);
        layout(c.form, c.points);
        s.surveyPointInterval = c.interval;
        // For a target in row 1 the row above would be the header row. The texts go to row 1
        // instead, so the headers stay intact.
        fill(c.row - 1 > 0 ? c.row - 1 : 1, c.above);
        fill(c.row, c.current);
        // The cell passed is the one moved to. It is filled from the row above, and only while it
        // is still empty.
        FillDownCell(ad1, s, c.col, c.row);
        EXPECT_EQ(ad1.cell(c.col, c.row), c.expected);
    }
    // The two helpers behind the "No.5" and "12+3.5" cases, checked directly. The point itself
    // counts as neither a leading digit nor a character to keep.
    EXPECT_EQ(DigitsBeforePoint("No.5"), "");
    EXPECT_EQ(NonDigitChars("12+3.5"), "+");
}

// --------------------------------------------------- recalculation, totals

TEST_F(EntryFixture, TotalsOfHeightDifferences)
{
    // Columns 5 and 11 are the L and R differences of the three-point layout. The empty C
    // difference in column 8 is not counted, so the average is 1 / 2 = 0.5 and not 1 / 3.
    layout(0, 0);
    s.averageDecimals = "1";
    fill(1, {{5, "2"}, {11, "-1"}});
    ASSERT_TRUE(Ad3Make(ad1, ad3, s));
    EXPECT_EQ(totals(), QStringList({"1", "2", "0.5"}));
}

// Both results are exact halves, where the two rules part: the average -5 / 2 = -2.5 becomes -2 or
// -3, and the difference 12.5 - 10.0 = 2.5 becomes 2 or 3. The setting is compared by case, so
// "True" does not select rounding to even.
TEST_F(EntryFixture, AverageAndDifferenceUnderBothRoundingRules)
{
    struct Case { const char *roundOn; QStringList totals; QString diff; };
    const Case cases[] = {
        {"TRUE", {"-5", "2", "-2"}, "2"},   // halves to even
        {"True", {"-5", "2", "-3"}, "3"},   // anything else: away from zero
        {"", {"-5", "2", "-3"}, "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.roundOn);
        WriteRegString("RoundON", c.roundOn);
        layout(1, 0);
        // Without this, the difference left in row 3 by the previous case would enter the sum and
        // raise the count to 3.
        ClearAd1(ad1, s);
        s.averageDecimals = "0";
        fill(1, {{5, "-2"}});
        fill(2, {{5, "-3"}});
        ASSERT_TRUE(Ad3Make(ad1, ad3, s));
        EXPECT_EQ(totals(), c.totals);

        s.valueDecimals = "1";
        s.diffDecimals = "0";
        fill(3, {{3, "10.0"}, {4, "12.5"}});
        ASSERT_TRUE(RecalcAll(ad1, ad3, s));
        EXPECT_EQ(ad1.cell(5, 3), c.diff);
        // The settings object lives through all the cases, so the value decimals are put back
        // before the next one starts.
        s.valueDecimals = "0";
    }
}

TEST_F(EntryFixture, NoDifferenceLeftEmptiesTheTotals)
{
    layout(1, 0);
    fill(1, {{3, "10"}, {4, "12"}});
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    EXPECT_EQ(totals(), QStringList({"2", "1", "2"}));
    // The difference has to be emptied as well. With the measured value alone removed, the
    // recalculation would keep the old difference and still count it.
    ad1.setCell(5, 1, "");
    ad1.setCell(4, 1, "");
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    EXPECT_EQ(totals(), QStringList({"", "", ""}));
    // Only the value column is emptied. The captions stay.
    EXPECT_EQ(ad3.cell(0, 0), "差の合計");
}

// A difference is recomputed only where design and measured value are both present. Here the
// design changes to 11 with no measured value beside it, so the 2 from 12 - 10 remains.
TEST_F(EntryFixture, RemovedMeasuredValueKeepsTheOldDifference)
{
    layout(1, 0);
    fill(1, {{3, "10"}, {4, "12"}, {6, "99"}});
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    ad1.setCell(4, 1, "");
    ad1.setCell(3, 1, "11");
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    EXPECT_EQ(ad1.cell(5, 1), "2");
    EXPECT_EQ(ad1.cell(6, 1), "99");  // remark untouched although a number
}

// Rows 1 and 500 and all five triplets are filled, so a loop that ends one row or one triplet
// early shows up.
TEST_F(EntryFixture, RecalculationCoversEveryTripletAndRow)
{
    layout(0, 1);
    s.valueDecimals = "2";
    s.diffDecimals = "1";
    s.averageDecimals = "2";
    // c is the design column of a triplet, c + 1 its measured value and c + 2 its difference.
    for (int c = 3; c <= 15; c += 3) {
        fill(1, {{c, "1"}, {c + 1, "1.26"}});
        fill(500, {{c, "2"}, {c + 1, "1.9"}});
    }
    // A number in the remark column must not be summed. If it were, the count below would be 11.
    fill(250, {{18, "3"}});
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    for (int c = 5; c <= 17; c += 3) {
        EXPECT_EQ(ad1.cell(c, 1), "0.3") << c;
        EXPECT_EQ(ad1.cell(c, 500), "-0.1") << c;
        EXPECT_EQ(ad1.cell(c - 2, 1), "1.00") << c;
    }
    EXPECT_EQ(ad1.cell(18, 250), "3");
    // The sum is built from the rounded differences in the cells: 5 * (0.3 - 0.1) = 1.0, average
    // 0.10. The unrounded 0.26 and -0.1 would give 0.8 and 0.08.
    EXPECT_EQ(totals(), QStringList({"1.0", "10", "0.10"}));
}

// A bad decimals box makes RecalcAll return false after one message. What was finished before that
// point stays, and nothing is rolled back.
TEST_F(EntryFixture, DecimalsBoxThatIsNoIntegerStopsWithAMessage)
{
    layout(1, 0);
    fill(1, {{3, "10"}, {4, "12"}});
    ASSERT_TRUE(RecalcAll(ad1, ad3, s));
    const QStringList before = totals();

    s.diffDecimals = "abc";
    fill(2, {{3, "1"}, {4, "2"}});
    EXPECT_FALSE(RecalcAll(ad1, ad3, s));
    // Stops the test when no message arrived, because the next two lines index the first entry.
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_EQ(messages.all[0].kind, msg::Kind::Error);
    EXPECT_EQ(messages.all[0].text, "'abc' is not a valid integer value");
    EXPECT_EQ(ad1.cell(5, 2), "");
    EXPECT_EQ(totals(), before);

    s.diffDecimals = "0";
    // The difference decimals are valid again, so row 2 gets its 2 - 1 = 1. The failure now comes
    // in the totals, and not even the sum or the count is rewritten.
    s.averageDecimals = "";
    EXPECT_FALSE(RecalcAll(ad1, ad3, s));
    EXPECT_EQ(ad1.cell(5, 2), "1");  // cells done before the totals stay done
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(messages.all.size(), 2);
}

// ------------------------------------------------------------------- sort

TEST_F(EntryFixture, SortBySurveyPointIsTheExchangeSort)
{
    layout(1, 0);
    // Text that is no number sorts as 0, so "abc" comes first. An empty survey point goes behind
    // all the numbers.
    const QStringList surveyPoints = {"40", "", "20", "abc", "20"};
    for (int i = 0; i < surveyPoints.size(); ++i)
        fill(i + 1, {{1, surveyPoints[i]}, {2, QString("p%1").arg(i + 1)}, {6, QString("r%1").arg(i + 1)}});
    ad1.setCellColor(1, 1, Qt::red);
    SortSokuten(ad1);
    const QStringList want = {"abc", "20", "20", "40", ""};
    const QStringList wantPos = {"p4", "p5", "p3", "p1", "p2"};  // the two 20s reversed
    // Position and remark must arrive in the same row as their survey point, which shows that
    // whole rows move. The row numbers in column 0 stay where they are.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ad1.cell(1, i + 1), want[i]) << "row " << i + 1;
        EXPECT_EQ(ad1.cell(2, i + 1), wantPos[i]) << "row " << i + 1;
        EXPECT_EQ(ad1.cell(6, i + 1), QString("r") + wantPos[i].mid(1)) << "row " << i + 1;
        EXPECT_EQ(ad1.cell(0, i + 1), QString::number(i + 1));
    }
    EXPECT_EQ(ad1.cellColor(1, 1), QColor(Qt::red));  // colours do not travel
}

// An exchange also happens on equal keys, which turns three equal rows round: 1 2 3 becomes 2 1 3,
// then 3 1 2, then 3 2 1. A stable sort would fail here.
TEST_F(EntryFixture, SortReversesThreeEqualSurveyPoints)
{
    layout(1, 0);
    for (int i = 1; i <= 3; ++i)
        fill(i, {{1, "5"}, {2, QString::number(i)}});
    SortSokuten(ad1);
    EXPECT_EQ(ad1.cell(2, 1), "3");
    EXPECT_EQ(ad1.cell(2, 2), "2");
    EXPECT_EQ(ad1.cell(2, 3), "1");
}

// The exchange sort written out on the texts themselves, row swaps included.
void ExchangeSortBySurveyPoint(GridModel &g)
{
    const int last = g.rowCount() - 1;
    for (int i = 1; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j) {
            // The key is read again for each j, since an exchange puts a new text into row i. An
            // empty text gets a key larger than the numbers used here, so filled rows move up past
            // it.
            const double key = g.cell(1, i).isEmpty() ? 9999999999999.0 : SafeStrToFloat(g.cell(1, i));
            // An empty row j never moves up, and "<=" rather than "<" is what reverses equal keys.
            if (!g.cell(1, j).isEmpty() && SafeStrToFloat(g.cell(1, j)) <= key)
                for (int c = 1; c < g.colCount(); ++c) {
                    // Swaps the texts of both rows from column 1 on, leaving the row numbers in
                    // column 0.
                    const QString t = g.cell(c, i);
                    g.setCell(c, i, g.cell(c, j));
                    g.setCell(c, j, t);
                }
        }
}

TEST_F(EntryFixture, SortMatchesTheRowByRowExchangeSortOnAFullSheet)
{
    layout(1, 0);
    // Twelve texts spread over 500 rows give many equal keys, so the order among ties is tested
    // thoroughly, along with empties, negatives, an exponent and a leading space.
    const QStringList pool = {"", "", "10", "10", "2.5", "-3", "No.4", "abc", "1E2", "99", " 7", "0"};
    // A fixed seed gives the same sheet on each run. The unsigned arithmetic wraps round by
    // definition.
    quint32 seed = 12345;
    for (int r = 1; r < kAd1Rows; ++r) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat quickly. The row
        // number in column 2 tells rows with equal survey points apart.
        fill(r, {{1, pool[int((seed >> 16) % pool.size())]}, {2, QString::number(r)}});
    }
    // The reference gets its own copy before either sort runs, so both start from the same order.
    GridModel reference(ad1.colCount(), kAd1Rows);
    for (int r = 0; r < kAd1Rows; ++r)
        for (int c = 0; c < ad1.colCount(); ++c)
            reference.setCell(c, r, ad1.cell(c, r));
    ExchangeSortBySurveyPoint(reference);
    SortSokuten(ad1);
    for (int r = 1; r < kAd1Rows; ++r) {
        ASSERT_EQ(ad1.cell(1, r), reference.cell(1, r)) << "row " << r;
        ASSERT_EQ(ad1.cell(2, r), reference.cell(2, r)) << "row " << r;
    }
}

// ------------------------------------------------------------------ paste

TEST_F(EntryFixture, PasteFillsEverySelectedCellWithTheFirstValue)
{
    layout(0, 0);
    // QRect built from two points includes both corners, so this selection is 3 columns by 4 rows.
    // The closing line break adds no further row or text.
    PasteIntoRange(ad1, QRect(QPoint(3, 1), QPoint(5, 4)), "12.5\r\n");
    for (int c = 3; c <= 5; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(ad1.cell(c, r), "12.5") << c << "," << r;
    EXPECT_EQ(ad1.cell(6, 1), "");
    EXPECT_EQ(ad1.cell(3, 5), "");

    // The expected cells match a block written from each selected cell in turn: the one at (3, 10)
    // puts 2 into (4, 10), then the one at (4, 10) overwrites it with 1 and reaches (5, 10) and
    // (5, 11).
    PasteIntoRange(ad1, QRect(QPoint(3, 10), QPoint(4, 10)), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(ad1.cell(3, 10), "1");
    EXPECT_EQ(ad1.cell(4, 10), "1");
    EXPECT_EQ(ad1.cell(5, 10), "2");  // the block spills to the right and below
    EXPECT_EQ(ad1.cell(5, 11), "4");
}

}  // namespace

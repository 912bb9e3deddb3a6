// Data-sheet rules shared by the layouts: tolerance texts, survey-point
// labels, the "+" rule, number formats, paging, page numbers and the
// tolerance remark, checked on the operation log of the 開発局 thickness sheet.
#include "SheetFixture.h"

#include "DataSheet.h"
#include "DataSheetJob.h"
#include "KaihatuAtusa.h"
#include "Print.h"

using namespace sheettest;

namespace {

// The lower limit prints first, then the separator, then the upper limit. A numeric side of zero
// or more gains a "+", so upper 5 and lower 0 give "+0 ～ +5". An empty side stays blank and keeps
// the separator, while "なし" beside an empty side prints alone, without it.
TEST(SheetRules, ToleranceRangeText)
{
    struct Case { QString upper, lower, text; };
    const Case cases[] = {
        {"30", "-20", "-20 ～ +30"},
        {"0", "", " ～ +0"},
        {"", "-5", "-5 ～ "},
        {"なし", "", "なし"},
        {"", "なし", "なし"},
        {"+5", "-5", "-5 ～ +5"},        // a "+" already there stays single
        {"5", "0", "+0 ～ +5"},
        {"20", "\n", " ～ +20"},         // the filler is no limit
        {"1.5", "-1.5", "-1.5 ～ +1.5"},
        {"以下", "-3", "-3 ～ 以下"},     // text sides print as typed
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetKikakuText(c.upper, c.lower), c.text) << c.upper.toStdString() << "|" << c.lower.toStdString();
}

// The naming code picks the prefix: "0" gives SP, "1" KP, "2" No, and the other codes tried here
// give none. The prefix is left out when the field already contains it, even in the middle as in
// "A-KP3". The match is case-sensitive, so "no12" becomes "Nono12". An empty field stays empty,
// with no bare prefix.
TEST(SheetRules, SurveyPointLabel)
{
    struct Case { QString naming, field, label; };
    const Case cases[] = {
        {"2", "12", "No12"},  {"2", "No.12", "No.12"}, {"2", "no12", "Nono12"},
        {"0", "5", "SP5"},    {"1", "0+20", "KP0+20"}, {"1", "KP3", "KP3"},
        {"3", "12", "12"},    {"9", "12", "12"},       {"", "12", "12"},
        {"1", "100", "KP100"}, {"1", "KP120", "KP120"}, {"1", "A-KP3", "A-KP3"},
        {"1", "", ""},        {"0", "", ""},           {"2", "no3", "Nono3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SurveyPointLabel(SurveyPointPrefix(c.naming), c.field), c.label)
            << c.naming.toStdString() << " " << c.field.toStdString();
}

// The sign goes on the stored text, without reformatting it, and only where that text is a number
// above zero. Here "0.0" stays bare, unlike with SheetSigned, which turns "0.0" into "+0.0".
TEST(SheetRules, PlusBeforePositiveDifferences)
{
    struct Case { QString stored; bool on; QString printed; };
    const Case cases[] = {
        {"1.5", true, "+1.5"}, {"0.0", true, "0.0"},  {"-1.5", true, "-1.5"},
        {"abc", true, "abc"},  {"1.5", false, "1.5"}, {"+1.5", true, "+1.5"},  // never "++"
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetDifferenceText(c.stored, c.on), c.printed) << c.stored.toStdString();
}

TEST(SheetRules, LeadingPlusIsANumber)
{
    EXPECT_TRUE(SheetIsNumber("+30"));
    EXPECT_DOUBLE_EQ(SheetNumber("+30"), 30);
    EXPECT_DOUBLE_EQ(SheetNumber(" +5 "), 5);
    EXPECT_DOUBLE_EQ(SheetNumber("-20"), -20);
    EXPECT_FALSE(SheetIsNumber("なし"));
    EXPECT_FALSE(SheetIsNumber("++5"));
    // Text that is no number also reads as 0, so a caller that must tell it from a real zero has
    // to ask SheetIsNumber first.
    EXPECT_DOUBLE_EQ(SheetNumber("なし"), 0);
}

// Filled does not mean numeric: "-" and "12a" count as filled, so this check cannot stand in for
// SheetIsNumber.
TEST(SheetRules, FilledCells)
{
    // The filler of an unused field is not filled; any other text is.
    const struct { const char *cell; bool filled; } cases[] = {
        {"1.5", true}, {" 2 ", true}, {"12a", true}, {"-", true}, {"", false}, {"\n", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SheetPresent(c.cell), c.filled) << c.cell;
}

// The sign is settled after rounding: -0.04 at one decimal rounds to zero and loses its minus, and
// SheetSigned then sees "0.0" and gives "+0.0".
TEST(SheetRules, FormatsNeverPrintMinusZero)
{
    TempSettings settings;
    const SheetNumberFormat one{"0.0", 1}, none{};
    EXPECT_EQ(SheetFormat(-0.04, one), "0.0");
    EXPECT_EQ(SheetSigned(SheetFormat(-0.04, one)), "+0.0");
    EXPECT_EQ(SheetFormat(-0.4, none), "0");
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; rounding halves to even would
    // give 2 and -2.
    EXPECT_EQ(SheetFormat(2.5, none), "3");
    EXPECT_EQ(SheetFormat(-2.5, none), "-3");
    EXPECT_EQ(SheetFormat(1.25, {"0.00", 2}), "1.25");
    EXPECT_EQ(SheetSigned("-1.0"), "-1.0");
    EXPECT_EQ(SheetSigned("+1.0"), "+1.0");
}

// The count rounds up: 34 rows fill two pages of 17 and row 35 opens a third. No rows give 0
// pages, although the recorded sheet still has one page, numbered "1/0" in the paging test.
TEST(SheetRules, PageCount)
{
    const int cases[][3] = {{0, 17, 0}, {1, 17, 1}, {17, 17, 1}, {18, 17, 2}, {34, 17, 2}, {35, 17, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(SheetPageCount(c[0], c[1]), c[2]) << c[0];
}

class SheetPaging : public SheetFixture {
protected:
    // Records the sheet in memory (no reload) on pl.
    void record(TplPrev &pl)
    {
        // The settings are read anew at each call, so a test must store its values before it calls
        // record().
        RecordDataSheet(pl, *rec, SheetLayout::KaihatuAtusa, ReadSheetSettings(hyoujyunStore()), false);
    }
};

TEST_F(SheetPaging, PagesPageNumbersAndWhereRowsLand)
{
    WriteRegString("DekigataPagePrint", "True");
    // The numbers list holds one entry per page, since the page loop reads it at p - 1.
    struct Case { int rows; int pages; QStringList numbers; };
    const Case cases[] = {
        {0, 1, {"1/0"}},
        {17, 1, {"1/1"}},
        {18, 2, {"1/2", "2/2"}},
        {35, 3, {"1/3", "2/3", "3/3"}},
    };
    for (const Case &c : cases) {
        fillKaihatuThickness(*rec, c.rows);
        // These ranges are set before the statistics are computed, so that the expected texts and
        // the drawn sheet come from the same record.
        if (c.rows) {
            rec->SekkeiMin = 150;
            rec->sekkeiMax = 150;
            rec->SaMin = -2;
            rec->SaMax = 2;
        }
        const KaihatuAtusaStats stats = kaihatuAtusaStats(*rec, false);
        TplPrev pl;
        record(pl);
        // A wrong page count has to end the test here, because the loop below reads pages and
        // expected numbers up to that count.
        ASSERT_EQ(pl.PageCount(), c.pages) << c.rows;
        for (int p = 1; p <= c.pages; ++p) {
            const QStringList texts = pageTexts(pl, p);
            EXPECT_TRUE(texts.contains(c.numbers[p - 1])) << c.rows << " page " << p;
            // Every page has its frame: title and statistics labels.
            EXPECT_TRUE(texts.contains("下層路盤工測定結果表")) << c.rows << " page " << p;
            EXPECT_TRUE(texts.contains("[測定結果]")) << c.rows << " page " << p;
            // The same header and statistics values, drawn the same way as on page 1.
            for (const QString &t : {QStringLiteral("厚さ"), QStringLiteral("山田"), stats.design, QStringLiteral("-20 ～ +30(mm)"),
                                     stats.count, stats.difference, stats.average}) {
                // A statistic can be empty, and then there is no text to look for.
                if (t.isEmpty())
                    continue;
                // Whole log lines are compared, so position, size and colour must match page 1 as
                // well as the text. The text must occur exactly once there, otherwise the lists
                // could match through some other cell.
                const QStringList first = linesWithText(pl, 1, t);
                EXPECT_EQ(first.size(), 1) << c.rows << " " << t.toStdString();
                EXPECT_EQ(linesWithText(pl, p, t), first) << c.rows << " page " << p;
            }
            // The page number box: centred in x 14.5-15.5, y 0-0.5 from the origin.
            const QStringList num = linesWithText(pl, p, c.numbers[p - 1]);
            ASSERT_EQ(num.size(), 1);
            EXPECT_TRUE(num[0].startsWith("TextRectCC ")) << num[0].toStdString();
            // boxOf gives left, right, top, bottom. The sheet's origin is at x 2.3, y 2.8, and is
            // added to each offset before the conversion to units.
            EXPECT_EQ(boxOf(num[0]), (QList<int>{PLUnitX(2.3f + 14.5f), PLUnitX(2.3f + 15.5f), PLUnitY(2.8f),
                                                 PLUnitY(2.8f + 0.5f)}));
        }
        // No row texts on an empty sheet; rows 1-17 on page 1, row 18 on page 2.
        if (c.rows == 0) {
            EXPECT_FALSE(pageTexts(pl, 1).contains("No.1"));
        }
        if (c.rows >= 17) {
            EXPECT_TRUE(pageTexts(pl, 1).contains("No.17"));
        }
        if (c.rows >= 18) {
            EXPECT_FALSE(pageTexts(pl, 1).contains("No.18"));
            // Row 18 lies on line 0 of page 2, where row 1 lies on page 1.
            EXPECT_EQ(boxOf(linesWithText(pl, 2, "No.18").value(0)), boxOf(linesWithText(pl, 1, "No.1").value(0)));
        }
        // Two full pages hold 34 rows, so row 35 is the first line of page 3.
        if (c.rows == 35) {
            EXPECT_EQ(boxOf(linesWithText(pl, 3, "No.35").value(0)), boxOf(linesWithText(pl, 1, "No.1").value(0)));
        }
    }
}

// The stored value is compared as it stands, without trimming or ignoring case, so "True " with a
// trailing space leaves the numbers off too.
TEST_F(SheetPaging, PageNumbersOnlyForExactlyTrue)
{
    fillKaihatuThickness(*rec, 18);
    for (const QString v : {"true", "TRUE", "1", "", "True "}) {
        WriteRegString("DekigataPagePrint", v);
        TplPrev pl;
        record(pl);
        EXPECT_FALSE(pageTexts(pl, 1).contains("1/2")) << v.toStdString();
        EXPECT_FALSE(pageTexts(pl, 2).contains("2/2")) << v.toStdString();
    }
}

// Of the three differences only the 1 changes with the switch. The counts rely on linesWithText
// matching the whole text: with the plus on, a search for "1" must not find "+1".
TEST_F(SheetPaging, PlusOnlyForExactlyTrue)
{
    fillKaihatuThickness(*rec, 3);  // differences -1, 0, 1
    struct Case { QString value; bool plus; };
    for (const Case &c : {Case{"True", true}, Case{"true", false}, Case{"TRUE", false}, Case{"False", false},
                          Case{"", false}}) {
        WriteRegString("Sheetpurasu", c.value);
        TplPrev pl;
        record(pl);
        EXPECT_EQ(linesWithText(pl, 1, "+1").size(), c.plus ? 1 : 0) << c.value.toStdString();
        EXPECT_EQ(linesWithText(pl, 1, "1").size(), c.plus ? 0 : 1) << c.value.toStdString();
        EXPECT_EQ(linesWithText(pl, 1, "0").size(), 1) << c.value.toStdString();
        EXPECT_EQ(linesWithText(pl, 1, "-1").size(), 1) << c.value.toStdString();
    }
}

TEST_F(SheetPaging, RowCellsColoursAndThePlusRule)
{
    // The three colours serve, in order, the design value, the measured value and the difference,
    // as the checks on "150", "149" and "-1" show.
    hyoujyunStore().sheetColours = {255, 32768, 16711680};
    WriteRegString("Sheetpurasu", "True");
    fillKaihatuThickness(*rec, 3);  // differences -1, 0, 1
    TplPrev pl;
    record(pl);
    const QString design = linesWithText(pl, 1, "150").value(0);
    EXPECT_TRUE(design.startsWith("TextRectRC")) << design.toStdString();
    EXPECT_TRUE(design.contains(",11,255")) << design.toStdString();     // size 11, design colour
    EXPECT_TRUE(linesWithText(pl, 1, "149").value(0).contains(",11,32768"));
    EXPECT_EQ(linesWithText(pl, 1, "+1").size(), 1);
    EXPECT_EQ(linesWithText(pl, 1, "0").size(), 1);
    EXPECT_EQ(linesWithText(pl, 1, "-1").size(), 1);
    EXPECT_TRUE(linesWithText(pl, 1, "-1").value(0).contains(",16711680"));
    // With SheetSamainasuColor "True" a value of 0 or more is black.
    WriteRegString("SheetSamainasuColor", "True");
    // The changed setting needs a fresh recording; the log in the first one keeps the colours it
    // was drawn with.
    TplPrev pl2;
    record(pl2);
    EXPECT_TRUE(linesWithText(pl2, 1, "+1").value(0).endsWith(",0")) << linesWithText(pl2, 1, "+1").value(0).toStdString();
    EXPECT_TRUE(linesWithText(pl2, 1, "-1").value(0).contains(",16711680"));
}

TEST_F(SheetPaging, SurveyPointPrefixAndPosition)
{
    fillKaihatuThickness(*rec, 2);
    rec->sokutenmei = "2";
    // The cells are label, position, design, measured value, difference and remark. An empty
    // position leaves the label the whole line height.
    rec->LineDate[0] = linedate::MakeRow(0, {"12", "", "150", "150", "0", ""}, 1);
    rec->LineDate[1] = linedate::MakeRow(0, {"no12", "左端", "150", "150", "0", ""}, 2);
    TplPrev pl;
    record(pl);
    const QString whole = linesWithText(pl, 1, "No12").value(0);
    const QString upper = linesWithText(pl, 1, "Nono12").value(0);
    const QString pos = linesWithText(pl, 1, "左端").value(0);
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(upper.isEmpty());
    ASSERT_FALSE(pos.isEmpty());
    EXPECT_TRUE(whole.startsWith("TextRectLC"));
    EXPECT_TRUE(pos.startsWith("TextRectRC"));
    const auto w = boxOf(whole), u = boxOf(upper), p = boxOf(pos);
    // Line 0 whole height; line 1 split: label above, position below.
    EXPECT_NEAR(w[2], 840, 1);
    EXPECT_NEAR(w[3] - w[2], 70, 1);
    EXPECT_NEAR(u[3] - u[2], 35, 1);
    EXPECT_NEAR(u[2] - w[2], 70, 1);
    EXPECT_NEAR(p[2] - u[3], 0, 1);
    EXPECT_NEAR(p[3] - p[2], 35, 1);
    EXPECT_EQ(p[1], PLUnitX(2.3f + 2.55f));  // right edge of the 測点 cell
}

TEST_F(SheetPaging, ToleranceRemarkOncePerPage)
{
    // Here 0 turns the tolerance remark on and 1 turns it off.
    hyoujyunStore().limitTextSwitch = 0;
    fillKaihatuThickness(*rec, 35);
    rec->LineDate[0] = linedate::MakeRow(0, {"No.1", "", "150", "150", "0", "立会"}, 1);
    // The full-width space at the end belongs to the drawn text: it separates this pair from the
    // in-house pair, and stays when no second pair follows.
    const QString remark = QStringLiteral("規格値 -20 ～ +30　");
    TplPrev pl;
    record(pl);
    ASSERT_EQ(pl.PageCount(), 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(linesWithText(pl, p, remark).size(), 1) << p;
    // Page 1: row 1 carries a remark, so the tolerance goes on line 1, centred in 9.15-15.0.
    const QString r1 = linesWithText(pl, 1, remark).value(0);
    EXPECT_TRUE(r1.startsWith("TextRectCC"));
    // Size 10 and colour 0, where the row values use size 11.
    EXPECT_TRUE(r1.contains("\",10,0"));
    EXPECT_EQ(boxOf(r1)[0], PLUnitX(2.3f + 9.15f));
    EXPECT_EQ(boxOf(r1)[2], boxOf(linesWithText(pl, 1, "No.2").value(0))[2]);
    EXPECT_EQ(linesWithText(pl, 1, "立会").size(), 1);

    // Both pairs; only the in-house pair.
    rec->jyougen2 = "15";
    rec->kagen2 = "-15";
    EXPECT_EQ(SheetRemarkText(*rec), "規格値 -20 ～ +30　自社規格 -15 ～ +15");
    // With the first pair cleared, its caption and its trailing space go too, so the in-house text
    // starts the remark.
    rec->jyougen1.clear();
    rec->kagen1.clear();
    EXPECT_EQ(SheetRemarkText(*rec), "自社規格 -15 ～ +15");
    TplPrev pl2;
    record(pl2);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(linesWithText(pl2, p, "自社規格 -15 ～ +15").size(), 1) << p;
}

TEST_F(SheetPaging, NoToleranceRemarkWhenSwitchedOffOrEveryRemarkFilled)
{
    fillKaihatuThickness(*rec, 5);
    hyoujyunStore().limitTextSwitch = 1;
    TplPrev pl;
    record(pl);
    for (const QString &t : pageTexts(pl, 1))
        EXPECT_FALSE(t.startsWith("規格値 ")) << t.toStdString();

    hyoujyunStore().limitTextSwitch = 0;
    // With a remark in each row no line is left to take the tolerance, so it is dropped rather
    // than drawn over a remark.
    for (int i = 0; i < rec->LineDate.size(); ++i)
        rec->LineDate[i] = linedate::MakeRow(0, {QString("No.%1").arg(i + 1), "", "150", "150", "0", "済"}, i + 1);
    TplPrev pl2;
    record(pl2);
    for (const QString &t : pageTexts(pl2, 1))
        EXPECT_FALSE(t.startsWith("規格値 ")) << t.toStdString();

    // No limit at all: nothing is drawn for the remark.
    rec->jyougen1.clear();
    rec->kagen1.clear();
    // Refilling replaces the rows marked "済". With those still in place the remark would be
    // missing for lack of a free line, and the check would say nothing about missing limits.
    fillKaihatuThickness(*rec, 2);
    // Clearing after the fill makes sure that both limits are empty when the sheet is recorded.
    rec->jyougen1.clear();
    rec->kagen1.clear();
    TplPrev pl3;
    record(pl3);
    // An empty text counts as a failure too: with no limits the draw call itself must be left out.
    for (const QString &t : pageTexts(pl3, 1))
        EXPECT_FALSE(t.startsWith("規格値") || t.startsWith("自社規格") || t.isEmpty()) << t.toStdString();
}

TEST_F(SheetPaging, FillerFieldsCountAsEmpty)
{
    // Rows with fewer cells than the layout reads: position and remark hold
    // the one-line-feed filler.
    hyoujyunStore().limitTextSwitch = 0;
    fillKaihatuThickness(*rec, 2);
    rec->LineDate[0] = linedate::MakeRow(0, {"No.1"}, 1);
    QStringList f2 = linedate::SplitRow(linedate::MakeRow(0, {"No.2", "", "150", "151", "1"}, 2));
    // After the split the cells sit one place further on: the position, second in the list given
    // to MakeRow, is at index 2. IsFiller counts from 1, so the same field is 3 there and the
    // remark is 7.
    f2[2] = "\n";  // position stored as the filler
    rec->LineDate[1] = linedate::JoinFields(f2);
    ASSERT_TRUE(linedate::IsFiller(rec->LineDate[1], 3));
    ASSERT_TRUE(linedate::IsFiller(rec->LineDate[0], 7));
    TplPrev pl;
    record(pl);
    // The log writes a line feed as a backslash and an n, hence the doubled backslash in the
    // search.
    for (const QString &l : pl.PageLog(1))
        EXPECT_FALSE(l.contains("\\n")) << l.toStdString();
    // The label takes the whole line, and the tolerance remark is drawn.
    const QString label = linesWithText(pl, 1, "No.1").value(0);
    // A filler taken for a real position would split the line and leave the label 35 units instead
    // of 70.
    EXPECT_NEAR(boxOf(label)[3] - boxOf(label)[2], 70, 1);
    EXPECT_EQ(linesWithText(pl, 1, "規格値 -20 ～ +30　").size(), 1);
}

}  // namespace

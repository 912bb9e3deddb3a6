// Chart inputs shared by every chart: difference cells, unit factor,
// limits and their 80 % / 50 % lines, colours, survey point labels, page numbers,
// the remainder and the step check.
#include "ChartCommon.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "Print.h"
#include "Registry.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// One LineDate row: survey point, interval, then design, measured and difference
// per position; positions past diffs hold the filler.
QString row(const QString &surveyPoint, const QStringList &diffs)
{
    // MakeRow puts one field ahead of these cells, so the survey point is field 2, the interval 3,
    // and the first position's design, measured and difference 4, 5 and 6. Each further position
    // adds three: the second difference is field 9, the third 12.
    QStringList cells{surveyPoint, QString()};
    for (const QString &d : diffs)
        cells << QStringLiteral("10") << QStringLiteral("10") << d;
    return linedate::MakeRow(1, cells, 1);
}
}  // namespace

TEST(ChartCommon, DifferenceFieldsByDataForm)
{
    // A yousiki of "1" or "2" gives the single field 6 whatever koumokusu says. An empty yousiki
    // behaves as "0", where koumokusu "0" means three points and other texts five.
    const struct { const char *yousiki, *koumokusu; QList<int> fields; } cases[] = {
        {"1", "0", {6}}, {"2", "1", {6}},
        {"0", "0", {6, 9, 12}}, {"0", "1", {6, 9, 12, 15, 18}},
        {"0", "", {6, 9, 12, 15, 18}},   // five points: koumokusu is not "0"
        {"", "0", {6, 9, 12}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DifferenceFields(c.yousiki, c.koumokusu), c.fields) << c.yousiki << "/" << c.koumokusu;
    EXPECT_FALSE(IsFivePoints("0"));
    EXPECT_TRUE(IsFivePoints("1"));
}

TEST(ChartCommon, NumericCells)
{
    // Spaces around the number and an exponent are accepted, but the whole text has to be a
    // number: "12a" fails although it starts with one, and so does a sign alone.
    const struct { const char *cell; bool numeric; } cases[] = {
        {"1.5", true}, {"-3", true}, {" 2 ", true}, {"1e1", true},
        {"12a", false}, {"", false}, {"\n", false}, {"-", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNumericCell(c.cell), c.numeric) << c.cell;
    // the filler of an unused field reads as the empty text
    EXPECT_EQ(CellText(row("No1", {"1"}), 9), QString());
    EXPECT_EQ(CellText(row("No1", {"1"}), 6), QStringLiteral("1"));
    EXPECT_EQ(CellText(row("No1", {"1"}), 2), QStringLiteral("No1"));
}

TEST(ChartCommon, DifferencesInRowAndFieldOrderTimesTheFactor)
{
    // 3-point sheet: 15 and 18 hold the filler; "12a" and "" are skipped;
    // "1e1" converts as 10 whole, as 11 digits-only ("1", "1").
    const QStringList rows{row("No1", {"1.5", "12a", "-2"}), row("No2", {"", "1e1", "0"})};
    // The texts come back unconverted, all fields of one row before the next row.
    EXPECT_EQ(NumericCells(rows, AllDifferenceFields()),
              (QStringList{"1.5", "-2", "1e1", "0"}));
    EXPECT_EQ(DifferencesMm(rows, AllDifferenceFields(), 10, CellConversion::Numeric),
              (QList<double>{15, -20, 110, 0}));
    // Safe reads "1e1" as the number 10, where Numeric above gave 11 × 10 = 110. Leaving out
    // fields 15 and 18 changes nothing, as they hold only filler.
    EXPECT_EQ(DifferencesMm(rows, {6, 9, 12}, 1, CellConversion::Safe),
              (QList<double>{1.5, -2, 10, 0}));
}

TEST(ChartCommon, Limits)
{
    // The three results are separate: "15mm" is present and yields 15 but is not numeric, and a
    // text without digits is present with 0. So an mm of 0 alone does not mean that the limit is
    // missing.
    const struct { const char *text; bool present, numeric; double mm; } cases[] = {
        {"", false, false, 0}, {"20", true, true, 20}, {"-12.5", true, true, -12.5},
        {"規格値以上", true, false, 0}, {"15mm", true, false, 15},
    };
    for (const auto &c : cases) {
        const ChartLimit l = ReadLimit(QString::fromUtf8(c.text));
        EXPECT_EQ(l.present, c.present) << c.text;
        EXPECT_EQ(l.numeric, c.numeric) << c.text;
        EXPECT_DOUBLE_EQ(l.mm, c.mm) << c.text;
    }
}

TEST(ChartCommon, PercentLinesFollowTheRoundingChoice)
{
    TempSettings settings;
    // The limit is multiplied first and rounded afterwards: -12 × 0.8 is -9.6, which becomes -10
    // or -9 by the choice. 丸めない still rounds to one decimal, and 40 × 0.8 is already whole, so 切上
    // leaves 32. A limit that is no number gives 0.
    const struct { const char *how, *limit; double factor; const char *text; double mm; } cases[] = {
        {"丸めない", "-12", 0.8, "-9.6", -9.6},
        {"切上", "-12", 0.8, "-10", -10},       // away from zero
        {"切下", "-12", 0.8, "-9", -9},          // toward zero
        {"四捨五入", "-12", 0.8, "-10", -10},
        {"丸めない", "25", 0.5, "12.5", 12.5},
        {"四捨五入", "25", 0.5, "13", 13},
        {"丸めない", "0.3", 0.5, "0.2", 0.2},    // 0.15 to one decimal, half away
        {"切上", "40", 0.8, "32", 32},
        {"丸めない", "規格値以上", 0.8, "0.0", 0},
    };
    for (const auto &c : cases) {
        // The choice goes through the settings file and back, so the stored Japanese names are
        // tested together with the arithmetic.
        WriteRegString("DekiKikakuMarumehouhou", QString::fromUtf8(c.how));
        const PercentLine l = PercentLineValue(QString::fromUtf8(c.limit), c.factor, ReadChartSettings(hyoujyunStore()).rounding);
        EXPECT_EQ(l.text, QString::fromUtf8(c.text)) << c.how << " " << c.limit;
        EXPECT_DOUBLE_EQ(l.mm, c.mm) << c.how << " " << c.limit;
    }
}

TEST(ChartCommon, ColoursAndSeriesSlots)
{
    TempSettings settings;
    THyoujyunStore store;
    // The colour index is the class plus 20: class -20 takes index 0 and class 0 index 20. Class
    // 25 lies past the end and takes the last colour, index 40.
    store.histColours[0] = 1;
    store.histColours[20] = 2;
    store.histColours[40] = 3;
    EXPECT_EQ(ClassFillColor(store, -20), 1);
    EXPECT_EQ(ClassFillColor(store, 0), 2);
    EXPECT_EQ(ClassFillColor(store, 25), 3);

    // A single point uses the middle slot 2, three points use slots 1 to 3 and five use 0 to 4.
    // With three points field 12 is the third position, (12 - 6) / 3 + 1 = 3; with five the same
    // field is slot 2. A field that the form does not use gives -1.
    const struct { int field; const char *yousiki, *koumokusu; int slot; } slotCases[] = {
        {6, "1", "0", 2}, {9, "1", "0", -1},
        {6, "0", "0", 1}, {9, "0", "0", 2}, {12, "0", "0", 3}, {15, "0", "0", -1},
        {6, "0", "1", 0}, {12, "0", "1", 2}, {18, "0", "1", 4},
    };
    for (const auto &c : slotCases)
        EXPECT_EQ(SeriesSlot(c.field, c.yousiki, c.koumokusu), c.slot) << c.field << c.yousiki << c.koumokusu;
    EXPECT_EQ(SeriesColor(store, 2), 0x008080);   // C線 default
    store.seriesLineKinds[4] = QStringLiteral("破線");
    EXPECT_EQ(SeriesPenStyle(store, 4), psDot);

    // company colours: missing or not a number → the standard defaults
    const struct { const char *c80, *c50; TColor e80, e50; } colours[] = {
        {nullptr, nullptr, 255, 16711680},
        {"", "abc", 255, 16711680},
        {"32768", "0", 32768, 0},
        {"12.5", " 77 ", 255, 77},
    };
    // The row with null pointers writes nothing and must stay first, because values written by one
    // row remain stored for the next. "12.5" is refused as it is not a whole number, while the
    // spaces around 77 are ignored.
    for (const auto &c : colours) {
        if (c.c80)
            WriteRegString("DEKISyanaiKikaku80Color", c.c80);
        if (c.c50)
            WriteRegString("DEKISyanaiKikaku50Color", c.c50);
        const ChartSettings set = ReadChartSettings(hyoujyunStore());
        EXPECT_EQ(set.company80Color, c.e80) << (c.c80 ? c.c80 : "missing");
        EXPECT_EQ(set.company50Color, c.e50) << (c.c50 ? c.c50 : "missing");
    }
    // No style has been stored for the 80 % line in this test, so this is the default.
    EXPECT_EQ(ReadChartSettings(hyoujyunStore()).company80Style, psSolid);
    WriteRegString("DEKISyanaiKikaku50PenStyle", QStringLiteral("鎖線"));
    EXPECT_EQ(ReadChartSettings(hyoujyunStore()).company50Style, psDashDot);
}

TEST(ChartCommon, PageNumberOnlyForExactlyTrue)
{
    TempSettings settings;
    EXPECT_EQ(PageNumberText(2, 3), QStringLiteral("2/3"));
    EXPECT_EQ(PageNumberText(1, 0), QStringLiteral("1/0"));
    const struct { const char *value; bool drawn; } cases[] = {
        {"True", true}, {"true", false}, {"False", false}, {"", false},
    };
    // Each value is checked twice: as the switch read from the file, and by what DrawPageNumber
    // leaves in the log.
    for (const auto &c : cases) {
        WriteRegString("DekigataPagePrint", c.value);
        const ChartSettings set = ReadChartSettings(hyoujyunStore());
        EXPECT_EQ(set.pageNumbers, c.drawn) << c.value;
        TplPrev PL;
        PL.BeginDoc();
        // A size that DrawPageNumber does not use itself: it sets 10 when it draws, so a size
        // still at 20 afterwards shows that it returned without touching the document.
        PL.SetFontSize(20);
        DrawPageNumber(PL, set, 2, 3, 1, 1, 3, 2);
        PL.EndDoc();
        const bool found = PL.OperationLog().join('\n').contains(QStringLiteral("2/3"));
        EXPECT_EQ(found, c.drawn) << c.value;
        EXPECT_EQ(PL.FontSize(), c.drawn ? 10.0 : 20.0) << c.value;
    }
}

TEST(ChartCommon, AmariIsTheTruncatedRemainder)
{
    // The remainder takes the sign of the dividend, not of the divisor: -7 is -2 × 3 - 1, so the
    // result is -1, and 7 with -3 gives 1. A divisor as small as 1e-7 already counts as zero.
    const struct { float a, b, r; } cases[] = {
        {7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {7.5f, 2.5f, 0}, {2.75f, 0.5f, 0.25f},
        {5, 0, 5}, {5, 1e-7f, 5},      // zero divisor: the dividend
        {-4, 0.0f, -4}, {0, 2, 0},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(Amari(c.a, c.b), c.r) << c.a << " % " << c.b;
}

TEST(ChartCommon, PositiveStep)
{
    const struct { const char *text; bool ok; double v; } cases[] = {
        {"1", true, 1}, {"0.5", true, 0.5}, {"5mm", true, 5}, {"", false, 0},
        {"0", false, 0}, {"-2", false, 0}, {"abc", false, 0},
    };
    for (const auto &c : cases) {
        // Starts at a value that no case expects, so a refused text is seen to set v to 0 and not
        // merely to leave it alone. "5mm" passes with its leading number; zero and negative steps
        // are refused.
        double v = -1;
        EXPECT_EQ(PositiveStep(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
}

static const testsupport::TestProgram program(testsupport::AppKind::Gui);

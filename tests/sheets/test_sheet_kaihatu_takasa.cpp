// 開発局 height sheets (3 and 5 points): statistics texts and the block on
// every page, the stacked survey-point prefix of the five-point sheet,
// column heads with units, header fitting, on the operation log.
#include "SheetFixture.h"

#include "SheetStatistics.h"
#include "KaihatuTakasa.h"
#include "Print.h"


using namespace sheettest;

namespace {

// Checks the 開発局 height sheets for three and five points, first the statistics texts on their own
// and then the drawn pages. The fixture begins with a record that has no rows and no extremes, and
// each test refills it for the number of points it needs. Whole pages go through recordLayout to
// check rows and the statistics block, single frames through recordFrame to check heads and the
// item. The constant is the row height of the five-point sheet: 17 rows in 9.4 cm, about 0.553 cm
// each.
constexpr double kH5 = 9.4 / 17;

class KaihatuTakasa : public SheetFixture {
protected:
    // Fills for authority 0 with three points and no rows, then puts the extremes at their start
    // values, which stand for no difference seen.
    void SetUp() override
    {
        SheetFixture::SetUp();
        fillSheet(*rec, "0", 3, 0);
        rec->tMax = kSekkeiMaxStart;
        rec->tMin = kSekkeiMinStart;
    }
};

TEST_F(KaihatuTakasa, StatisticsTexts)
{
    // The expected texts are given as a whole KaihatuTakasaStats, so the inner braces have to
    // follow the order of its members: range, count, average, difference.
    struct Case {
        QString upper, lower, count, average, averageDecimals;
        double tMin, tMax;
        QString diffDecimals;
        KaihatuTakasaStats text;
    };
    // The start values serve as the case without any difference, which prints as empty text.
    const double none[2] = {kSekkeiMinStart, kSekkeiMaxStart};
    // A single numeric limit keeps the range mark, as in  ～ +10(mm), but a text limit alone prints
    // bare as なし(mm). An average that is not a number counts as 0. Unknown decimals mean whole
    // numbers, so -1.6 gives -2 and -2.6 gives -3. Extremes in the wrong order are swapped: 8 and
    // -12 give -12 ～ +8.
    const Case cases[] = {
        {"15", "-15", "63", "1.26", "1", -12, 8, "0", {"-15 ～ +15(mm)", "63", "+1.3(mm)", "-12 ～ +8(mm)"}},
        {"+15", "-15", "", "", "1", none[0], none[1], "2", {"-15 ～ +15(mm)", "", "", ""}},
        {"", "", "9", "-0.02", "1", -0.04, -0.01, "1", {"", "9", "+0.0(mm)", "+0.0 ～ +0.0(mm)"}},
        {"なし", "", "9", "+2", "0", 3, 3, "0", {"なし(mm)", "9", "+2(mm)", "+3 ～ +3(mm)"}},
        {"10", "", "9", "abc", "0", 8, -12, "0", {" ～ +10(mm)", "9", "+0(mm)", "-12 ～ +8(mm)"}},
        {"", "-5", "9", "-1.6", "x", -2.6, 1.6, "x", {"-5 ～ (mm)", "9", "-2(mm)", "-3 ～ +2(mm)"}},
    };
    for (const Case &c : cases) {
        rec->jyougen1 = c.upper;
        rec->kagen1 = c.lower;
        rec->sokutensu = c.count;
        rec->heikinti = c.average;
        rec->syuturyoku2 = c.averageDecimals;
        rec->tMin = c.tMin;
        rec->tMax = c.tMax;
        rec->SanoKetasu = c.diffDecimals;
        const KaihatuTakasaStats s = kaihatuTakasaStats(*rec);
        const std::string name = (c.upper + "|" + c.lower + "|" + c.average).toStdString();
        EXPECT_EQ(s.spec, c.text.spec) << name;
        EXPECT_EQ(s.count, c.text.count) << name;
        EXPECT_EQ(s.average, c.text.average) << name;
        EXPECT_EQ(s.difference, c.text.difference) << name;
    }
}

TEST_F(KaihatuTakasa, StatisticsBlockOnEveryPage)
{
    // rangeX, rangeY: top left of the 仕様書の範囲 value.
    struct Case { const SheetLayoutDef &(*def)(); int points, R; float ox, oy, rangeX, rangeY; };
    const Case cases[] = {{KaihatuTakasaLayout, 3, 21, 2.3f, 2.8f, 7.0f, 18.2f},
                          {KaihatuTakasa5Layout, 5, 17, 2.5f, 2.2f, 6.8f, 14.0f}};
    for (const Case &c : cases) {
        // One row more than a page holds forces a second page, 22 rows on the three-point sheet
        // and 18 on the five-point sheet.
        fillSheet(*rec, "0", c.points, c.R + 1);
        // Limits and extremes are set after the fill, so they hold whatever the fill writes.
        rec->jyougen1 = "15";
        rec->kagen1 = "-15";
        rec->tMin = -12;
        rec->tMax = 8;
        rec->SanoKetasu = "0";
        TplPrev pl;
        ASSERT_EQ(recordLayout(pl, *rec, c.def()), 2) << c.points;
        for (const QString t : {"-15 ～ +15(mm)", "-12 ～ +8(mm)", "+0.0(mm)", "[測定結果]"}) {
            const QStringList p1 = linesWithText(pl, 1, t), p2 = linesWithText(pl, 2, t);
            ASSERT_EQ(p1.size(), 1) << c.points << " " << t.toStdString();
            // Whole log lines are compared, so operation, box and font have to agree on both pages
            // along with the text.
            EXPECT_EQ(p2, p1) << c.points << " " << t.toStdString();
        }
        // Measuring page 2 is enough, since the lines were just found equal to those of page 1.
        const QList<int> range = boxOf(linesWithText(pl, 2, "-15 ～ +15(mm)").value(0));
        EXPECT_EQ(range.value(0), PLUnitX(c.ox + c.rangeX));
        EXPECT_EQ(range.value(2), PLUnitY(c.oy + c.rangeY));
    }
}

TEST_F(KaihatuTakasa, FivePointSheetStacksTheSurveyPointPrefix)
{
    for (const int points : {3, 5}) {
        fillSheet(*rec, "0", points, 3);
        // With this setting the prefix is No.
        rec->sokutenmei = "2";
        setField(0, 2, "12");
        setField(0, 3, QStringLiteral("左端"));  // the position is not printed on these sheets
        setField(1, 2, "No12");
        // The match on the prefix is case-sensitive: No12 is taken as already prefixed, while no12
        // gets another No in front.
        setField(2, 2, "no12");
        TplPrev pl;
        recordLayout(pl, *rec, points == 3 ? KaihatuTakasaLayout() : KaihatuTakasa5Layout());
        EXPECT_TRUE(linesWithText(pl, 1, QStringLiteral("左端")).isEmpty()) << points;
        if (points == 3) {
            // Joined: the field 12 and the field No12 both print No12; no12 prints Nono12.
            const QStringList joined = linesWithText(pl, 1, "No12");
            ASSERT_EQ(joined.size(), 2);
            EXPECT_EQ(boxOf(joined[0]).value(0), PLUnitX(2.3f + 0.32f));
            EXPECT_EQ(fontSizeOf(joined[0]), 10);
            EXPECT_EQ(linesWithText(pl, 1, "Nono12").size(), 1);
            EXPECT_TRUE(linesWithText(pl, 1, "No").isEmpty());
            continue;
        }
        // Line 0: a small No above 12; line 1: No12 over the whole line.
        const double t0 = 2.2 + 4.1;
        const QString prefix = linesWithText(pl, 1, "No").value(0);
        const QString field = linesWithText(pl, 1, "12").value(0);
        const QString whole = linesWithText(pl, 1, "No12").value(0);
        ASSERT_FALSE(prefix.isEmpty());
        ASSERT_FALSE(field.isEmpty());
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_EQ(linesWithText(pl, 1, "No").size(), 2);  // rows 1 and 3
        // The third field stands unchanged below its own prefix, which makes the second No counted
        // above.
        EXPECT_EQ(linesWithText(pl, 1, "no12").size(), 1);
        EXPECT_TRUE(prefix.startsWith("TextRectLC"));
        // The prefix is set smaller than the field, 8 against 10.
        EXPECT_EQ(fontSizeOf(prefix), 8);
        EXPECT_EQ(fontSizeOf(field), 10);
        EXPECT_EQ(fontSizeOf(whole), 10);
        const QList<int> p = boxOf(prefix), v = boxOf(field), w = boxOf(whole);
        EXPECT_EQ(p[0], PLUnitX(2.5f + 0.25f));
        EXPECT_EQ(v[0], p[0]);
        // Row 0 runs from 6.300 to 6.853 cm. The prefix ends at the middle, 6.576, but the field
        // starts 0.05 cm above it at 6.526, so the two boxes overlap slightly. Row 1 takes the
        // full height, 6.853 to 7.406.
        EXPECT_NEAR(p[2], PLUnitY(float(t0)), 1);
        EXPECT_NEAR(p[3], PLUnitY(float(t0 + kH5 / 2)), 1);
        EXPECT_NEAR(v[2], PLUnitY(float(t0 + kH5 / 2 - 0.05)), 1);
        EXPECT_NEAR(v[3], PLUnitY(float(t0 + kH5)), 1);
        EXPECT_NEAR(w[2], PLUnitY(float(t0 + kH5)), 1);
        EXPECT_NEAR(w[3], PLUnitY(float(t0 + 2 * kH5)), 1);
    }
}

TEST_F(KaihatuTakasa, ColumnHeadsShowUnitsOnlyWithSheetTani)
{
    struct Case {
        SheetFrameFn frame;
        const char *tani;
        double headSize;     // 設計値 head
        int cm, mm;          // unit lines
        double labelSize;    // [基準]
    };
    // Each point has two cm columns and one mm column, so three points give 6 and 3, five points
    // 10 and 5. The last case shows that the setting is compared exactly: a lower-case true leaves
    // the units off.
    const Case cases[] = {
        {KaihatuTakasaForm, "True", 9, 6, 3, 11},
        {KaihatuTakasaForm, "False", 11, 0, 0, 11},
        {KaihatuTakasa5Form, "True", 8, 10, 5, 8},
        {KaihatuTakasa5Form, "true", 10, 0, 0, 10},
    };
    fillSheet(*rec, "0", 3, 1);
    rec->nyuryoku1 = "cm";
    rec->nyuryoku2 = "mm";
    rec->jyougen1.clear();
    rec->kagen1.clear();
    for (const Case &c : cases) {
        WriteRegString("SheetTani", c.tani);
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        const QStringList t = pageTexts(pl, 1);
        const std::string name = std::string(c.frame == KaihatuTakasaForm ? "3 points " : "5 points ") + c.tani;
        EXPECT_EQ(t.count("(cm)"), c.cm) << name;
        // count compares whole texts, so a statistics text that merely ends in (mm) is not
        // included.
        EXPECT_EQ(t.count("(mm)"), c.mm) << name;
        EXPECT_EQ(fontSizeOf(linesWithText(pl, 1, "設計値").value(0)), c.headSize) << name;
        EXPECT_EQ(fontSizeOf(linesWithText(pl, 1, "[基準]").value(0)), c.labelSize) << name;
    }
}

TEST_F(KaihatuTakasa, ItemFittedOnThreePointsCondensedOnFivePoints)
{
    fillSheet(*rec, "0", 3, 1);
    rec->Koumoku = QStringLiteral("基層の仕上がり高さの測定項目");
    WriteRegString("SheetKoukuNamePrint", "True");
    // With SheetKoukuNamePrint on, the section name follows the item in brackets and counts
    // towards the width to be fitted.
    const QString item = rec->Koumoku + QStringLiteral(" (第1工区)");
    for (const SheetFrameFn frame : {KaihatuTakasaForm, KaihatuTakasa5Form}) {
        TplPrev pl;
        recordFrame(pl, frame, *rec);
        const QString line = linesWithText(pl, 1, item).value(0);
        ASSERT_FALSE(line.isEmpty());
        if (frame == KaihatuTakasaForm) {
            // Shrunk until it fits 3.7 cm.
            EXPECT_LT(fontSizeOf(line), 11);
            TplPrev probe;
            // Measuring at the logged size shows that the shrunk text really fits, not just that
            // it became smaller.
            probe.SetFontSize(fontSizeOf(line));
            EXPECT_LE(probe.TextWidth(item), 370);
        } else {
            // Size 11, squeezed into x 3.2-8.2.
            EXPECT_EQ(fontSizeOf(line), 11);
            EXPECT_TRUE(line.startsWith("TextRectJust")) << line.toStdString();
            // Left and right edge alone are compared; they bound the 5.0 cm into which the text is
            // condensed.
            EXPECT_EQ(boxOf(line).mid(0, 2), (QList<int>{PLUnitX(2.5f + 3.2f), PLUnitX(2.5f + 8.2f)}));
        }
    }
}

}  // namespace

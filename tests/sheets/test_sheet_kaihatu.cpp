// 開発局 thickness/width sheet: statistics and comparison texts, header
// variants, column heads, notes, on the operation log.
#include "SheetFixture.h"

#include "DataSheetJob.h"
#include "SheetStatistics.h"
#include "KaihatuAtusa.h"
#include "Print.h"

using namespace sheettest;

namespace {

// Checks the 開発局 thickness sheet in two stages: the statistics texts that kaihatuAtusaStats builds
// from the record, then the frame that prints them with heads, item and notes. This fixture starts
// from a filled record whose extremes are at their start values, so a test sets just the figures
// it is about. The frame tests use a second fixture that draws into a printer it keeps, so that
// boxes and sizes can be looked up after the texts. Settings and switches are read at each drawing
// and must be set before it.
class KaihatuStats : public SheetFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the record is filled straight after it.
        SheetFixture::SetUp();
        fillKaihatuThickness(*rec, 0);
        // Extremes still at their start values mean that no value has been seen, and the range
        // then prints as empty text.
        rec->sekkeiMax = kSekkeiMaxStart;
        rec->SekkeiMin = kSekkeiMinStart;
        rec->SaMax = kSaMaxStart;
        rec->SaMin = kSaMinStart;
    }
};

TEST_F(KaihatuStats, DesignRange)
{
    struct Case { double min, max; QString decimals; QString text; };
    // The two ends are ordered before printing, so 160 and 140 give 140 ～ 160. Whether one or two
    // numbers appear is decided on the rounded text: 1.5 and 2.25 both round to 2 and print once,
    // while 1.4 and 12.6 print as 1 ～ 13.
    const Case cases[] = {
        {150, 150, "0", "150(mm)"},
        {140, 160, "0", "140 ～ 160(mm)"},
        {160, 140, "0", "140 ～ 160(mm)"},
        {150.04, 150.0, "1", "150.0(mm)"},   // same text once
        {kSekkeiMinStart, kSekkeiMaxStart, "0", ""},
        {kSekkeiMinStart, kSekkeiMaxStart, "2", ""},
        {1.5, 2.25, "7", "2(mm)"},          // unknown setting: whole numbers, general format
        {1.4, 12.6, "x", "1 ～ 13(mm)"},
    };
    for (const Case &c : cases) {
        rec->SekkeiMin = c.min;
        rec->sekkeiMax = c.max;
        rec->syuturyoku1 = c.decimals;
        EXPECT_EQ(kaihatuAtusaStats(*rec, false).design, c.text) << c.min << " " << c.max;
    }
}

TEST_F(KaihatuStats, DifferenceRange)
{
    struct Case { double min, max; QString decimals; QString text; };
    // Unlike the design range, equal ends are both printed, as in -2 ～ -2. The sign is chosen
    // after rounding: -0.04 with one decimal is zero and takes a plus.
    const Case cases[] = {
        {-3, 5, "1", "-3.0 ～ +5.0(mm)"},
        {0, 0, "1", "+0.0 ～ +0.0(mm)"},
        {-0.04, 0.04, "1", "+0.0 ～ +0.0(mm)"},   // never "+-0.0"
        {-2, -2, "0", "-2 ～ -2(mm)"},
        {kSaMinStart, kSaMaxStart, "1", ""},
    };
    for (const Case &c : cases) {
        rec->SaMin = c.min;
        rec->SaMax = c.max;
        // Each statistic has its own decimals setting: this one for the difference, syuturyoku1
        // for the design value and syuturyoku2 for the average.
        rec->SanoKetasu = c.decimals;
        EXPECT_EQ(kaihatuAtusaStats(*rec, false).difference, c.text) << c.min << " " << c.max;
    }
}

TEST_F(KaihatuStats, ToleranceRangeAverageAndComparison)
{
    struct Case {
        QString upper, lower, average;
        // False empties the comparison alone; range and average are printed as before.
        bool gouhi;
        QString spec, averageText, comparison;
    };
    // The signs follow the figures: -25 against a lower limit of -20 gives -20 ≧ -25. An average
    // equal to the upper limit takes ≧, so 30 against 30 gives +30 ≧ +30. With the upper limit
    // alone the limit comes first, as in +30 ≧ +5. Limits keep their stored decimals, so -0.0
    // prints as +0.0.
    const Case cases[] = {
        {"30", "-20", "5", true, "-20 ～ +30(mm)", "+5(mm)", "-20 ≦ +5 ≦ +30"},
        {"30", "-20", "30", true, "-20 ～ +30(mm)", "+30(mm)", "-20 ≦ +30 ≧ +30"},
        {"30", "-20", "-25", true, "-20 ～ +30(mm)", "-25(mm)", "-20 ≧ -25 ≦ +30"},
        {"+30", "-20", "+5", true, "-20 ～ +30(mm)", "+5(mm)", "-20 ≦ +5 ≦ +30"},  // stored "+" parses
        {"30", "", "5", true, " ～ +30(mm)", "+5(mm)", "+30 ≧ +5"},
        {"", "-20", "5", true, "-20 ～ (mm)", "+5(mm)", "-20 ≦ +5"},
        {"30", "-20", "5", false, "-20 ～ +30(mm)", "+5(mm)", ""},
        {"", "", "5", true, "", "+5(mm)", ""},
        {"30", "-20", "", true, "-20 ～ +30(mm)", "", "-20 ≦ +0 ≦ +30"},   // no average counts as 0
        {"30", "-20", "-0.2", true, "-20 ～ +30(mm)", "+0(mm)", "-20 ≦ +0 ≦ +30"},
        {"なし", "-20", "5", true, "-20 ～ なし(mm)", "+5(mm)", "-20 ≦ +5 ≧ なし"},  // text limit counts as 0
        {"30", "-0", "5", true, "+0 ～ +30(mm)", "+5(mm)", "+0 ≦ +5 ≦ +30"},  // the limits as the range prints them
        {"-0.0", "", "-1", true, " ～ +0.0(mm)", "-1(mm)", "+0.0 ≧ -1"},
    };
    // Fixed for all cases, so an average of -0.2 rounds to zero and prints as +0 in both texts.
    rec->syuturyoku2 = "0";
    for (const Case &c : cases) {
        rec->jyougen1 = c.upper;
        rec->kagen1 = c.lower;
        rec->heikinti = c.average;
        const KaihatuAtusaStats s = kaihatuAtusaStats(*rec, c.gouhi);
        const std::string name = (c.upper + "|" + c.lower + "|" + c.average).toStdString();
        EXPECT_EQ(s.spec, c.spec) << name;
        EXPECT_EQ(s.average, c.averageText) << name;
        EXPECT_EQ(s.comparison, c.comparison) << name;
    }
}

class KaihatuFrame : public SheetFixture {
protected:
    // Draws one frame on a fresh printer and returns the texts of page 1. The settings are read
    // from the store inside the call, so a setting written afterwards has no effect until the next
    // call.
    QStringList frameTexts(bool gouhi = false)
    {
        pl = std::make_unique<TplPrev>();
        pl->BeginDoc();
        KaihatuAtusaForm(*pl, SheetJobContext{*rec, gouhi, ReadSheetSettings(hyoujyunStore())});
        pl->EndDoc();
        return pageTexts(*pl, 1);
    }
    // Kept after frameTexts returns so that tests can look up boxes and sizes; the next call
    // replaces it.
    std::unique_ptr<TplPrev> pl;
};

TEST_F(KaihatuFrame, HeaderVariantsAndItemText)
{
    fillKaihatuThickness(*rec, 1);
    rec->SaimokuMei = "粒調砕石";
    // Both the setting and a detail text are needed; clearing the text further down is enough to
    // drop the detail row.
    WriteRegString("SheetSaimokuPrint", "True");
    QStringList t = frameTexts();
    EXPECT_TRUE(t.contains("細目名"));
    EXPECT_TRUE(t.contains("粒調砕石"));
    EXPECT_TRUE(t.contains("山田"));
    EXPECT_TRUE(t.contains("様式（２）"));
    EXPECT_EQ(boxOf(linesWithText(*pl, 1, "測定項目").value(0))[2], PLUnitY(2.8f + 2.7f));

    rec->SaimokuMei.clear();
    t = frameTexts();
    EXPECT_FALSE(t.contains("細目名"));
    // Without the detail row the item label starts 0.3 cm lower, at 3.0 instead of 2.7 cm below
    // the origin.
    EXPECT_EQ(boxOf(linesWithText(*pl, 1, "測定項目").value(0))[2], PLUnitY(2.8f + 3.0f));

    WriteRegString("SheetKoukuNamePrint", "True");
    rec->Koumoku = "厚さ測定項目の長い名前です";
    t = frameTexts();
    const QString item = "厚さ測定項目の長い名前です (第1工区)";
    ASSERT_TRUE(t.contains(item));
    // Shrunk to fit 3.7 cm.
    const QString line = linesWithText(*pl, 1, item).value(0);
    // The font size is the second comma-separated part from the end of the log line.
    const double size = line.section(',', -2, -2).toDouble();
    EXPECT_LT(size, 11.0) << line.toStdString();
    // A separate printer measures the text at the logged size; 3.7 cm is 370 units of 0.1 mm.
    TplPrev probe;
    probe.SetFontSize(size);
    EXPECT_LE(probe.TextWidth(item), 370);
}

TEST_F(KaihatuFrame, ColumnHeadsWithAndWithoutUnits)
{
    fillKaihatuThickness(*rec, 1);
    rec->nyuryoku1 = "cm";
    // The notes have to be on here, because their font size also depends on SheetTani: 9 with
    // units, 10 without.
    hyoujyunStore().noteSwitch = 1;
    const QString note = "　　　は、その旨を記入すること。";
    WriteRegString("SheetTani", "True");
    QStringList t = frameTexts();
    // Design and measured value carry the input unit, the difference column alone carries mm.
    EXPECT_EQ(t.count("(cm)"), 2);
    EXPECT_EQ(t.count("(mm)"), 1);
    EXPECT_TRUE(linesWithText(*pl, 1, "設 計 値").value(0).contains(",9,"));
    EXPECT_TRUE(linesWithText(*pl, 1, "[基準]").value(0).contains(",9,"));
    EXPECT_TRUE(linesWithText(*pl, 1, "監 督 員 記 事").value(0).contains(",9,"));
    EXPECT_DOUBLE_EQ(fontSizeOf(linesWithText(*pl, 1, note).value(0)), 9.0);

    WriteRegString("SheetTani", "False");
    t = frameTexts();
    EXPECT_EQ(t.count("(cm)"), 0);
    EXPECT_TRUE(linesWithText(*pl, 1, "設 計 値").value(0).contains(",10,"));
    EXPECT_DOUBLE_EQ(fontSizeOf(linesWithText(*pl, 1, note).value(0)), 10.0);
    // Plain C head: lines of 0.7, 0.23 and 0.47 cm.
    const auto c1 = boxOf(linesWithText(*pl, 1, "との差").value(0));
    // The middle of the three lines is 0.23 cm high, 23 units.
    EXPECT_NEAR(c1[3] - c1[2], 23, 1);
}

TEST_F(KaihatuFrame, NotesOnlyWhenChosen)
{
    fillKaihatuThickness(*rec, 1);
    hyoujyunStore().noteSwitch = 0;
    // The texts are joined so that the start of the note is found wherever it stands; contains on
    // the list would need the full line.
    EXPECT_FALSE(frameTexts().join("").contains("注）イ．"));
    hyoujyunStore().noteSwitch = 1;
    const QStringList t = frameTexts();
    EXPECT_TRUE(t.contains("注）イ．この様式は主として出来形管理の取りまとめに使用するものとするが、品質管理において"));
    EXPECT_TRUE(t.contains("　　　は、その旨を記入すること。"));
}

TEST_F(KaihatuFrame, ComparisonLabelStaysWithoutComparison)
{
    fillKaihatuThickness(*rec, 1);
    // An average of 5 lies between the filled limits of -20 and +30, so the comparison would have
    // a text to print if it were chosen.
    rec->heikinti = "5";
    rec->syuturyoku2 = "0";
    QStringList t = frameTexts(false);
    EXPECT_TRUE(t.contains("合格判定値との対比"));
    EXPECT_FALSE(t.contains("-20 ≦ +5 ≦ +30"));
    // The same record is drawn again, so the argument alone accounts for the comparison text.
    t = frameTexts(true);
    EXPECT_TRUE(t.contains("-20 ≦ +5 ≦ +30"));
}

}  // namespace

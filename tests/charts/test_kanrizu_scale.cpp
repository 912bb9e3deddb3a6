// Scale arithmetic of the control charts: value range, scale ends, DYP /
// DCY / DYPW, labels, the 支庁 automatic step and zero offset, tick range,
// label table and page count. Expected figures are worked out by hand.
#include "KanrizuScale.h"

#include "Registry.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QStringList cellsOf(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}

struct XCase {
    const char *name;
    QStringList cells;
    int f;
    KanrizuLimits lim;
    const char *memori;
    double top, bottom;
    float DYP;
    QStringList labels;  // bottom to top
};

TEST(XkanrizuScaleTest, SheetsGiveTheScaleWorkedOutByHand)
{
    TempSettings settings;
    const KanrizuLimits tol{"10", "-10", "", ""};
    const KanrizuLimits none{};
    const XCase cases[] = {
        // max 4 and min -3.2 widen to the limits: top 15, bottom -15.
        {"within tolerance", cellsOf({"-3.2", "1.5", "4.0"}), 1, tol, "5", 15, -15, float(6.4 / 30),
         cellsOf({"-15.0", "-10.0", "-5.0", "0.0", "5.0", "10.0", "15.0"})},
        // 17 above the upper limit: top Trunc(17/5)·5 + 5 = 20.
        {"one point outside", cellsOf({"2", "17", "-1"}), 1, tol, "5", 20, -15, float(6.4 / 35),
         cellsOf({"-15.0", "-10.0", "-5.0", "0.0", "5.0", "10.0", "15.0", "20.0"})},
        // Trunc toward zero: max -1 → top 0; min -5.5 → bottom -6.
        {"all negative", cellsOf({"-2", "-5.5", "-1"}), 1, none, "1", 0, -6, float(6.4 / 6),
         cellsOf({"-6.0", "-5.0", "-4.0", "-3.0", "-2.0", "-1.0", "0.0"})},
        // One value 2: max 3, min 1, top 4, bottom 0.
        {"one value", cellsOf({"2.0"}), 1, none, "1", 4, 0, 1.6f,
         cellsOf({"0.0", "1.0", "2.0", "3.0", "4.0"})},
        // Equal negative values widen by half their size: -1 and -3.
        {"equal negative", cellsOf({"-2", "-2"}), 1, none, "1", 0, -4, 1.6f,
         cellsOf({"-4.0", "-3.0", "-2.0", "-1.0", "0.0"})},
        // Equal zeros stay 0: the ends lie a step above and below.
        {"equal zero", cellsOf({"0", "0.0"}), 1, none, "2", 2, -2, 1.6f,
         cellsOf({"-2.0", "0.0", "2.0"})},
        {"equal zero, step 1", cellsOf({"0", "-0"}), 1, none, "1", 1, -1, 3.2f,
         cellsOf({"-1.0", "0.0", "1.0"})},
        {"equal zero, cm", cellsOf({"0.0"}), 10, none, "1", 1, -1, 3.2f,
         cellsOf({"-0.1", "0.0", "0.1"})},
        // No numeric value: the limits alone.
        {"no values, limits", cellsOf({"", "\n", "12a"}), 1, tol, "5", 15, -15, float(6.4 / 30),
         cellsOf({"-15.0", "-10.0", "-5.0", "0.0", "5.0", "10.0", "15.0"})},
        {"no values, upper only", QStringList(), 1, KanrizuLimits{"20", "", "", ""}, "5", 25, -5, float(6.4 / 30),
         cellsOf({"-5.0", "0.0", "5.0", "10.0", "15.0", "20.0", "25.0"})},
        {"no values, no limits", QStringList(), 1, none, "1", 1, -1, 3.2f,
         cellsOf({"-1.0", "0.0", "1.0"})},
        // A limit without digits does not widen.
        {"limit not numeric", cellsOf({"2.0"}), 1, KanrizuLimits{"規格値以上", "", "", ""}, "1", 4, 0, 1.6f,
         cellsOf({"0.0", "1.0", "2.0", "3.0", "4.0"})},
        // cm: the same sheet in mm ×10, labels in cm.
        {"cm", cellsOf({"-0.32", "0.15", "0.40"}), 10, tol, "5", 15, -15, float(6.4 / 30),
         cellsOf({"-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5"})},
        // m: 2 mm and -1 mm; labels keep three decimals to differ.
        {"m", cellsOf({"0.002", "-0.001"}), 1000, none, "1", 3, -2, 1.28f,
         cellsOf({"-0.002", "-0.001", "0.000", "0.001", "0.002", "0.003"})},
        // Company limits widen like the standard ones.
        {"company limits", cellsOf({"1"}), 1, KanrizuLimits{"", "", "8", "-3"}, "2", 10, -4, float(6.4 / 14),
         cellsOf({"-4.0", "-2.0", "0.0", "2.0", "4.0", "6.0", "8.0", "10.0"})},
    };
    for (const XCase &c : cases) {
        const XkanrizuScale s = MakeXkanrizuScale(c.cells, c.f, c.lim, QString::fromUtf8(c.memori));
        EXPECT_NEAR(s.top, c.top, 1e-6) << c.name;
        EXPECT_NEAR(s.bottom, c.bottom, 1e-6) << c.name;
        EXPECT_EQ(s.DYP, c.DYP) << c.name;   // single precision, exactly
        EXPECT_EQ(s.DCY, 10.7f) << c.name;
        EXPECT_EQ(s.DYPW, s.bottom) << c.name;
        QStringList labels;
        for (int k = 0; k < s.labelCount; ++k)
            labels << XkanrizuLabelText(s, k, c.f);
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_NEAR(XkanrizuLabelY(s, 0), 10.7, 1e-5) << c.name;
        EXPECT_NEAR(XkanrizuLabelY(s, s.labelCount - 1), 4.3, 1e-5) << c.name;
    }
}

TEST(XkanrizuScaleTest, LimitLineLiesAtItsValue)
{
    TempSettings settings;
    const XkanrizuScale s =
        MakeXkanrizuScale(cellsOf({"-3.2", "1.5", "4.0"}), 1, KanrizuLimits{"10", "-10", "", ""}, "5");
    // 10 mm is 25 mm above the bottom: 25 × 0.21333 = 5.33 cm.
    EXPECT_NEAR(XkanrizuY(s, 10), 10.7 - 5.3333, 1e-4);
    EXPECT_NEAR(XkanrizuY(s, -10), 10.7 - 1.0667, 1e-4);
}

TEST(XkanrizuScaleTest, StepHeldInSinglePrecision)
{
    TempSettings settings;
    // 0.3 / 0.100000001490116 truncates to 2: top is 3 steps, 0.3000000045.
    const XkanrizuScale s = MakeXkanrizuScale(cellsOf({"0.3", "0.1"}), 1, KanrizuLimits{}, "0.1");
    EXPECT_EQ(s.step, 0.1f);
    EXPECT_DOUBLE_EQ(s.top, 3.0 * double(0.1f));
    EXPECT_DOUBLE_EQ(s.bottom, -double(0.1f));
    EXPECT_EQ(s.range, float(4.0 * double(0.1f)));
    EXPECT_EQ(s.DYP, float(6.4 / double(s.range)));
    // The top label is there although a running sum of 0.1 would miss it.
    ASSERT_EQ(s.labelCount, 5);
    EXPECT_EQ(XkanrizuLabelText(s, 4, 1), "0.3");
}

TEST(XkanrizuScaleTest, StepTextsThatAreNoPositiveNumberAreRefused)
{
    TempSettings settings;
    const struct {
        const char *memori;
        bool valid;
    } cases[] = {{"1", true},     {"0.5", true}, {"10", true}, {"5mm", true}, {"0", false},
                 {"-1", false},   {"", false},   {"abc", false},
                 {"1000000000000000000000000000000000000000000", false}};
    for (const auto &c : cases)
        EXPECT_EQ(KanrizuMemoriValid(QString::fromUtf8(c.memori)), c.valid) << c.memori;
    // A refused step never gives a scale without height.
    const XkanrizuScale s = MakeXkanrizuScale(cellsOf({"2"}), 1, KanrizuLimits{}, "0");
    EXPECT_GT(s.top, s.bottom);
}

TEST(XkanrizuScaleTest, TicksTooFineToSeparateAreLeftOut)
{
    TempSettings settings;
    // 1000 mm over 6.4 cm with a step of 0.001 mm: 0.0000064 cm apart.
    const XkanrizuScale s = MakeXkanrizuScale(cellsOf({"500", "-500"}), 1, KanrizuLimits{}, "0.001");
    EXPECT_EQ(s.labelCount, 0);
}

struct SCase {
    const char *name;
    QStringList cells;
    int f;
    KanrizuLimits lim;
    const char *memori;
    float max, min;
    double step;
    float zero;
    int kLow, kHigh;
    QList<int> labelled;  // ticks k with a label
};

TEST(SicyouScaleTest, SheetsGiveTheScaleWorkedOutByHand)
{
    TempSettings settings;
    const SCase cases[] = {
        // 35 and -8 widen by 4.3: r 51.6, ratio 7.70 → 10; zero (6.7 - 5.16)/2 + 6.8 + 3.93.
        {"worked example", cellsOf({"12", "35", "-8"}), 1, {}, "1", 39.3f, -12.3f, 10, 11.5f, -12, 39,
         {-10, 0, 10, 20, 30}},
        // Nothing numeric: 3.6 and -3.7, widened by 0.73; step 2, zero 10.1.
        {"no values", cellsOf({"", "\n", "x"}), 1, {}, "1", 4.33f, -4.43f, 2, 10.1f, -4, 4, {-4, -2, 0, 2, 4}},
        // cm: 15 and -5 mm widen to 17 and -7; r 2.4 cm → step 0.5; zero 0.95 + 6.8 + 3.4.
        {"cm", cellsOf({"1.5", "-0.5"}), 10, {}, "1", 17, -7, 0.5, 11.2f, -7, 17, {-5, 0, 5, 10, 15}},
        // Limits only: 12 and -12, r 24 → step 5, zero 0.95 + 6.8 + 2.4.
        {"limits only", QStringList(), 1, KanrizuLimits{"10", "-10", "", ""}, "1", 12, -12, 5, 10.2f, -12, 12,
         {-10, -5, 0, 5, 10}},
        // Large range: r 480, ratio 71.6 → RoundDecimals(14.3)·10 = 140.
        {"large range", cellsOf({"300", "-100"}), 1, {}, "10", 340, -140, 140, 10.9f, -14, 34, {-14, 0, 14, 28}},
        // Spacing 0 or negative: no ticks.
        {"zero spacing", cellsOf({"2"}), 1, {}, "0", 2.2f, -0.2f, 0.5, 12.2f, 0, -1, {}},
        {"negative spacing", cellsOf({"2"}), 1, {}, "-1", 2.2f, -0.2f, 0.5, 12.2f, 0, -1, {}},
        // Too fine to draw (0.01 / 140 cm): ticks on the steps, each labelled.
        {"spacing too fine", cellsOf({"300", "-100"}), 1, {}, "0.01", 340, -140, 140, 10.9f, -1, 2, {-1, 0, 1, 2}},
        // 1 / 110 cm: r 360, step 110; 330 / 110 is the top step exactly.
        {"default spacing, span 330", cellsOf({"300", "0"}), 1, {}, "1", 330, -30, 110, 11.5f, 0, 3, {0, 1, 2, 3}},
        {"spacing 0.5, span 420", cellsOf({"250", "-100"}), 1, {}, "0.5", 285, -135, 130, 10.7f, -1, 2,
         {-1, 0, 1, 2}},
        // 10 and 0 widen to 11 and -1; r 12 → step 2; zero 0.35 + 6.8 + 5.5 =
        // 12.65 → 12.7. -1 / 0.100000001490116 = -9.9999998 and 11 / KM =
        // 109.9999984 truncate to -9 and 109.
        {"spacing 0.1, span 12", cellsOf({"10", "0"}), 1, {}, "0.1", 11, -1, 2, 12.7f, -9, 109,
         {0, 20, 40, 60, 80, 100}},
        // A label where the tick's value is a whole step in decimal: 3 ×
        // 0.3333333 = 0.9999999 is none, although it lies a hair from 1.
        {"spacing 0.3333333, step 0.5", cellsOf({"1", "-1"}), 1, {}, "0.3333333", 1.2f, -1.2f, 0.5, 10.2f, -3, 3,
         {0}},
        // 2.5 mm in cm is 0.25: every second tick is a whole step 0.5.
        {"cm, spacing 2.5", cellsOf({"1.5", "-0.5"}), 10, {}, "2.5", 17, -7, 0.5, 11.2f, -2, 6, {-2, 0, 2, 4, 6}},
        // Ticks every 2 over the step 5: labels on the multiples of 10.
        {"spacing 2, step 5", cellsOf({"10", "-10"}), 1, {}, "2", 12, -12, 5, 10.2f, -6, 6, {-5, 0, 5}},
    };
    for (const SCase &c : cases) {
        const SicyouScale s = MakeSicyouScale(c.cells, c.f, c.lim, QString::fromUtf8(c.memori));
        EXPECT_NEAR(s.max, c.max, 1e-5) << c.name;
        EXPECT_NEAR(s.min, c.min, 1e-5) << c.name;
        EXPECT_EQ(s.step, c.step) << c.name;
        EXPECT_EQ(s.zero, c.zero) << c.name;
        EXPECT_EQ(s.kLow, c.kLow) << c.name;
        EXPECT_EQ(s.kHigh, c.kHigh) << c.name;
        QList<int> labelled;
        for (int k = s.kLow; k <= s.kHigh; ++k)
            if (SicyouTickLabelled(s, k, c.f))
                labelled << k;
        EXPECT_EQ(labelled, c.labelled) << c.name;
    }
}

TEST(SicyouScaleTest, ValuesLieAroundTheZeroLine)
{
    TempSettings settings;
    const SicyouScale s = MakeSicyouScale(cellsOf({"12", "35", "-8"}), 1, {}, "1");
    // Page y = 2.1 + offset: 0 at 13.6, 35 at 10.1, -8 at 14.4.
    EXPECT_NEAR(2.1 + SicyouY(s, 0), 13.6, 1e-5);
    EXPECT_NEAR(2.1 + SicyouY(s, 35), 10.1, 1e-5);
    EXPECT_NEAR(2.1 + SicyouY(s, -8), 14.4, 1e-5);
}

TEST(SicyouScaleTest, FractionalSpacingKeepsEveryLabel)
{
    TempSettings settings;
    // Spacing 0.1 mm (0.100000001 in single precision), step 0.5: every
    // fifth tick is a whole multiple of 0.5 and keeps its label.
    const SicyouScale s = MakeSicyouScale(cellsOf({"1", "-1"}), 1, {}, "0.1");
    ASSERT_EQ(s.step, 0.5);
    QList<int> labelled;
    for (int k = s.kLow; k <= s.kHigh; ++k)
        if (SicyouTickLabelled(s, k, 1))
            labelled << k;
    EXPECT_EQ(labelled, (QList<int>{-10, -5, 0, 5, 10}));
}

TEST(LabelSlotsTest, OverlappingLabelsMoveApart)
{
    LabelSlots table;
    EXPECT_EQ(table.FindFreeLabelSlot(), 0);
    EXPECT_EQ(table.PlaceLabelInterval(5.0f, 5.4f), std::make_pair(5.0f, 5.4f));
    // Its top inside the first: below it.
    auto p = table.PlaceLabelInterval(5.1f, 5.5f);
    EXPECT_FLOAT_EQ(p.first, 5.4f);
    EXPECT_FLOAT_EQ(p.second, 5.8f);
    // Its bottom inside the first: above it.
    p = table.PlaceLabelInterval(4.8f, 5.2f);
    EXPECT_FLOAT_EQ(p.first, 4.6f);
    EXPECT_FLOAT_EQ(p.second, 5.0f);
    // The same interval exactly is not moved.
    EXPECT_EQ(table.PlaceLabelInterval(5.0f, 5.4f), std::make_pair(5.0f, 5.4f));
    EXPECT_EQ(table.FindFreeLabelSlot(), 4);
}

TEST(KanrizuPagesTest, TwentyPointsAPage)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {500, 25}};
    for (const auto &[rows, pages] : cases)
        EXPECT_EQ(KanrizuPageCount(rows), pages) << rows;
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

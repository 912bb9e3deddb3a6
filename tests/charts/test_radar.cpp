// Radar chart: polar positions, label texts and the plotted points of a
// known sheet (the dispersion print in tests/printui/test_radar_job.cpp).
#include "ChartFixture.h"

#include "AceLib.h"
#include "Radar.h"

using namespace charttest;

// The centre lies at (9.5, 17) and the radius is (p + 100) / 200 × 4.5, so -100 % is the centre, 0
// % is 2.25 out and 100 % is 4.5. Axis 0 at 200 % runs on to 6.75 (y 10.25), as only the lower end
// is held.
TEST(Radar, PositionsOnTheSixAxes)
{
    // Cosine and sine of 40°: axes 1, 2, 4 and 5 lie that far off the horizontal, so the six axes
    // are not evenly spaced.
    const double c = 0.766044443, s = 0.642787610;
    const struct { int axis; double p, x, y; } cases[] = {
        {0, 0, 9.5, 14.75},   {0, 100, 9.5, 12.5},         {0, -100, 9.5, 17.0},
        {3, 50, 9.5, 20.375}, {0, -80, 9.5, 16.55},        {0, 200, 9.5, 10.25},
        {0, -150, 9.5, 17.0}, {1, -150, 9.5, 17.0},        // below -100 %: the centre
        {1, 100, 9.5 + c * 4.5, 17 - s * 4.5},            {2, 100, 9.5 + c * 4.5, 17 + s * 4.5},
        {4, 100, 9.5 - c * 4.5, 17 + s * 4.5},            {5, 0, 9.5 - c * 2.25, 17 - s * 2.25},
        {6, 50, 9.5, 17.0},
    };
    for (const auto &k : cases) {
        const RadarPoint p = RadarPosition(k.axis, k.p);
        EXPECT_NEAR(p.x, k.x, 1e-6) << k.axis << " " << k.p;
        EXPECT_NEAR(p.y, k.y, 1e-6) << k.axis << " " << k.p;
    }
    // Literal figures, independent of c and s above.
    EXPECT_NEAR(RadarPosition(1, 100).x, 12.947, 1e-3);
    EXPECT_NEAR(RadarPosition(5, 100).y, 14.107, 1e-3);
}

TEST(Radar, LabelTexts)
{
    TempSettings settings;
    // The sign is decided by the text alone: without a leading + or - it gets a plus, even when
    // empty or not a number.
    const struct { const char *in, *out; } plus[] = {
        {"5", "+5"}, {"0", "+0"}, {"-3", "-3"}, {"+2", "+2"}, {"abc", "+abc"}, {"", "+"},
    };
    for (const auto &c : plus)
        EXPECT_EQ(PlusSignText(c.in), QString::fromUtf8(c.out)) << c.in;

    // The percentage is signed after rounding, so -0.4 prints +0%. 12.45 gives 13, as rounding to
    // 12.5 first and then to a whole number does.
    const struct { double F; const char *unit; double p; const char *text; } values[] = {
        {0, "mm", 0, "+0mm (+0%)"},         {-0.1, "mm", -0.4, "-0.1mm (+0%)"},
        {5, "mm", 50, "+5mm (+50%)"},       {-8, "mm", -80, "-8mm (-80%)"},
        {1.5, "cm", 12.45, "+1.5cm (+13%)"}, {-2, "mm", -12.5, "-2mm (-13%)"},
    };
    for (const auto &c : values)
        EXPECT_EQ(RadarValueText(c.F, c.unit, c.p), QString::fromUtf8(c.text)) << c.text;
}

// Records one page with fn(PL).
template <class Fn>
void recordPage(TplPrev &pl, Fn fn)
{
    pl.BeginDoc();
    fn(pl);
    pl.EndDoc();
}

TEST(Radar, PointsOfAKnownSheet)
{
    RadarHead head{"mm", "4", "20", "-20"};
    RadarTable adg;
    adg.clear();
    // Against the tolerance of 20 these are 0, 50 and -100 %, hence radii 2.25, 3.375 and 0
    // upwards from y 17.
    const struct { double F; int Ro; double y; } points[] = {
        {0, 1, 17 - 2.25}, {10, 2, 17 - 3.375}, {-20, 3, 17.0},
    };
    TplPrev pl;
    recordPage(pl, [&](TplPrev &p) {
        for (const auto &k : points)
            MakePrevENData(adg, p, {0, k.F, 20, 255, k.Ro != 1, 1, k.Ro, "下層路盤工#細目"}, head);
        MakePrevENData(adg, p, {3, 20, 20, 255, false, 4, 1, "上層路盤工#"}, head);       // 100 %
        MakePrevENData(adg, p, {1, 5, 0, 255, false, 2, 1, "x#"}, head);                   // no tolerance
        MakePrevENData(adg, p, {6, 5, 20, 255, false, 3, 1, "x#"}, head);                  // no such axis
    });
    // Each plotted position is left in the table as x#y, under the column and row passed with the
    // point.
    for (const auto &k : points)
        EXPECT_EQ(adg.cell(1, k.Ro), "9.5#" + FormatGeneral(k.y)) << k.F;
    EXPECT_EQ(adg.cell(4, 1), "9.5#21.5");
    // Without a tolerance or a valid axis nothing is stored, and no name or circle reaches the
    // page either.
    EXPECT_TRUE(adg.cell(2, 1).isEmpty());
    EXPECT_TRUE(adg.cell(3, 1).isEmpty());
    const QStringList texts = pageTexts(pl, 1);
    EXPECT_TRUE(texts.contains("+0mm (+0%)"));
    EXPECT_TRUE(texts.contains("+10mm (+50%)"));
    EXPECT_TRUE(texts.contains("-20mm (-100%)"));
    EXPECT_TRUE(texts.contains("+20～-20"));
    EXPECT_TRUE(texts.contains("下層路盤工"));
    EXPECT_TRUE(texts.contains("細目"));
    EXPECT_TRUE(texts.contains("上層路盤工"));
    EXPECT_FALSE(texts.contains("x"));
    int points_drawn = 0;
    for (const QString &l : pl.PageLog(1))
        points_drawn += l.startsWith("Circle ");
    // Three points on axis 0 and one on axis 3.
    EXPECT_EQ(points_drawn, 4);

    // a difference in cm is set against the tolerance in mm
    head.nyuryoku2 = "cm";
    TplPrev cm;
    recordPage(cm, [&](TplPrev &p) { MakePrevENData(adg, p, {0, 1.5, 30, 255, false, 5, 1, "a#"}, head); });
    // 1.5 cm is 15 mm, half of 30, so the radius is 3.375; the label still shows cm.
    EXPECT_EQ(adg.cell(5, 1), "9.5#" + FormatGeneral(17 - 3.375));
    EXPECT_TRUE(pageTexts(cm, 1).contains("+1.5cm (+50%)"));
}

TEST(Radar, ToleranceRange)
{
    // An empty upper limit is filled with the negated lower one when that is negative: -10 gives
    // 10. A lower limit of 5 alone gives no range.
    const struct { const char *up, *low, *text, *upAfter; } cases[] = {
        {"10", "-5", "+10～-5", "10"}, {"", "-10", "+10～-10", "10"}, {"8", "", "+8", "8"},
        {"", "", "", ""}, {"", "5", "", ""}, {"+3", "0", "+3～+0", "+3"},
    };
    for (const auto &c : cases) {
        const RadarTolerance t = ToleranceRangeText(RadarHead{"mm", "", c.up, c.low});
        EXPECT_EQ(t.text, QString::fromUtf8(c.text)) << c.up << "/" << c.low;
        EXPECT_EQ(t.upper, QString::fromUtf8(c.upAfter));
    }
}

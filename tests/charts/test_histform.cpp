// Histogram sheet: classes, bars, class values, count axis, limit lines
// and footer (the histogram job in tests/printui/test_histform_job.cpp).
#include "ChartFixture.h"

#include "Dosuhyou.h"
#include "HistForm.h"
#include "SheetStatistics.h"
#include "Xkanrizu.h"

using namespace charttest;

namespace {

// Page x of a sheet x (origin 2.0, 2.2).
constexpr double PX(double x) { return x + 2.0; }
// Sheet y grows downwards, so bars stand on y 20 and, at 1 cm a count, a class of 2 values has its
// top at 18.
constexpr double PY(double y) { return y + 2.2; }

}  // namespace

TEST(HistClasses, ClassesRangeAndScale)
{
    TempSettings settings;
    const struct {
        const char *name;
        QList<double> values;
        double B;
        // A blank limit marks nothing, while a text without digits counts as 0 and so marks class
        // 0.
        QStringList limits;
        // A slot holds the number of values in its class, or -1 where a limit falls into a class
        // without values. Limit 20 at width 5 gives class 4 the slot -1, but a value of 20 makes
        // it 1.
        QList<QPair<int, int>> classSlots;  // (class, slot value)
        // The range spans the classes of values and limits together and stops at ±18, so 30 at
        // width 1 is counted in class 18. With neither values nor limits it is -20 … 20. t is the
        // count of the fullest class.
        int first, last, t;
        float s, w, off;
    } cases[] = {
        {"one zero", {0}, 1, {}, {{0, 1}}, 0, 0, 1, 1, 1, 8.6f},
        {"nothing", {}, 1, {}, {}, -20, 20, 0, 1, 10.0f / 41, 4.1f},
        {"half away from zero", {2.5, -2.5}, 1, {}, {{3, 1}, {-3, 1}}, -3, 3, 1, 1, 1, 5.6f},
        {"end classes", {30, -25}, 1, {}, {{18, 1}, {-18, 1}}, -18, 18, 1, 1, 10.0f / 37, 4.1f},
        {"edges of width 2", {3, -3, 1, -1, 0.99}, 2, {}, {{2, 1}, {-2, 1}, {1, 1}, {-1, 1}, {0, 1}}, -2, 2, 1, 1, 1,
         6.6f},
        {"limits mark and widen", {-5, -2.5, 0, 2.4, 5}, 5, {"20", "-20", "", ""},
         {{-1, 2}, {0, 2}, {1, 1}, {4, -1}, {-4, -1}, {2, 0}}, -4, 4, 2, 1, 1, 4.6f},
        {"limit beyond the range", {0}, 1, {"100", "", "", ""}, {{18, -1}, {0, 1}}, 0, 18, 1, 1, 10.0f / 19, 4.1f},
        {"limit without digits at 0", {5}, 1, {"規格値以上", "", "", ""}, {{0, -1}, {5, 1}}, 0, 5, 1, 1, 1, 6.1f},
        {"limit class holding values", {20}, 5, {"20", "", "", ""}, {{4, 1}}, 4, 4, 1, 1, 1, 8.6f},
        {"25 in one class", QList<double>(25, 1.0), 1, {}, {{1, 25}}, 1, 1, 25, 0.4f, 1, 8.6f},
        {"huge range clamps", {1e300, -1e300}, 1e-300, {}, {{18, 1}, {-18, 1}}, -18, 18, 1, 1, 10.0f / 37, 4.1f},
    };
    for (const auto &c : cases) {
        const HistClasses h = HistClassify(c.values, c.B, c.limits);
        for (const auto &[k, v] : c.classSlots)
            EXPECT_EQ(h.count(k), v) << c.name << " class " << k;
        EXPECT_EQ(h.first, c.first) << c.name;
        EXPECT_EQ(h.last, c.last) << c.name;
        // Both end classes count, so -3 … 3 makes 7.
        EXPECT_EQ(h.n, c.last - c.first + 1) << c.name;
        EXPECT_EQ(h.t, c.t) << c.name;
        EXPECT_FLOAT_EQ(h.s, c.s) << c.name;
        EXPECT_FLOAT_EQ(h.w, c.w) << c.name;
        EXPECT_NEAR(h.off, c.off, 1e-5) << c.name;
    }
    // halves to even under RoundON
    WriteRegString("RoundON", "TRUE");
    // The table above ran without the switch, where 2.5 goes to class 3. The setting takes effect
    // on the next call, so it has to be written after the table.
    EXPECT_EQ(HistClassify({2.5}, 1, {}).first, 2);
}

TEST(HistClasses, CountAxisLabels)
{
    // The argument is the height of one count in cm. The labels go as far as 11 cm and keep at
    // least 1 cm between them: 0.4 needs steps of 3 (1.2 cm) and ends at 27 (10.8 cm), 0.5 needs
    // steps of 2 and ends at 22.
    EXPECT_EQ(HistCountLabels(1), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(HistCountLabels(0.4f), (QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
    EXPECT_EQ(HistCountLabels(0.5f), (QList<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}));
}

TEST_F(ChartFixture, FooterFigures)
{
    const struct {
        // avgDigits sets the decimals of the average and saDigits those of the sum, so "10" with
        // one digit prints as "10.0". An empty goukei blanks sum, result and conclusion but leaves
        // the count. Without points there is no result, and the conclusion ends in ≒.
        const char *goukei, *sokutensu, *heikinti, *avgDigits, *saDigits;
        bool anyValue;
        const char *count, *sum, *result, *conclusion;
    } cases[] = {
        {"7", "2", "3.5", "1", "0", true, "測定数 2", "7", "=3.5 mm", "∴ずれの差の平均＝"},
        {"10", "3", "3.3", "1", "1", true, "測定数 3", "10.0", "=3.3 mm", "∴ずれの差の平均≒"},
        {"0.9", "3", "0.3", "1", "1", true, "測定数 3", "0.9", "=0.3 mm", "∴ずれの差の平均＝"},
        {"0.9", "3", "0.3", "2", "2", true, "測定数 3", "0.90", "=0.30 mm", "∴ずれの差の平均＝"},
        {"-7", "3", "-2.33", "2", "0", true, "測定数 3", "-7", "=-2.33 mm", "∴ずれの差の平均≒"},
        {"", "2", "3.5", "1", "0", true, "測定数 2", "", "", ""},
        {"0", "0", "", "1", "0", false, "測定数 0", "0", "", "∴ずれの差の平均≒"},
        {"0", "", "", "1", "0", false, "測定数 0", "0", "", "∴ずれの差の平均≒"},
        {"5", "0", "", "1", "0", true, "測定数 0", "5", "", "∴ずれの差の平均≒"},
    };
    for (const auto &c : cases) {
        // The record is shared by the cases, so each one sets all six fields anew before the
        // average text is made from it.
        rec->goukei = c.goukei;
        rec->sokutensu = c.sokutensu;
        rec->heikinti = c.heikinti;
        rec->syuturyoku2 = c.avgDigits;
        rec->SanoKetasu = c.saDigits;
        rec->nyuryoku2 = "mm";
        const HistFooter f = MakeHistFooter(*rec, HistAverageText(*rec), c.anyValue);
        const QString name = QString("%1/%2").arg(c.goukei, c.sokutensu);
        EXPECT_EQ(f.count, QString::fromUtf8(c.count)) << qPrintable(name);
        EXPECT_EQ(f.sum, QString::fromUtf8(c.sum)) << qPrintable(name);
        EXPECT_EQ(f.result, QString::fromUtf8(c.result)) << qPrintable(name);
        EXPECT_EQ(f.conclusion, QString::fromUtf8(c.conclusion)) << qPrintable(name);
    }
}

// One record is drawn in the three HistMemori modes and then in cm. The setting is read inside
// each recording, so it must be written before the recording it is meant for.
TEST_F(ChartFixture, BarsCountsAndClassValuesByMode)
{
    fillKaihatuThickness(*rec, 0);
    // Without limits no class is marked, and the range comes from the differences alone.
    rec->jyougen1.clear();
    rec->kagen1.clear();
    rec->Bunpu = "1";
    // The blank and "12a" are no numbers and are left out: four bars remain and the range ends at
    // class 3, which 2.5 rounds to.
    setDifferences({"0", "0", "1", "-1", "2.5", "", "12a"});
    // The bar colour of class k is at index 20 + k.
    hyoujyunStore().histColours[20] = 123;   // class 0
    hyoujyunStore().histColours[23] = 456;   // class 3

    // classes -1 … 3: n 5, w 1, off 6.6, s 1
    WriteRegString("HistMemori", "False");
    TplPrev pl;
    record(pl, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    const QList<LogFill> fills = pageFills(pl);
    // The size has to hold before the fills are indexed below.
    ASSERT_EQ(fills.size(), 4);
    EXPECT_TRUE(sameBox(fills[0].box, PX(6.6), PX(7.6), PY(19), PY(20)));   // class -1
    EXPECT_TRUE(sameBox(fills[1].box, PX(7.6), PX(8.6), PY(18), PY(20)));   // class 0, 2 values
    EXPECT_EQ(fills[1].colour, 123);
    EXPECT_TRUE(sameBox(fills[2].box, PX(8.6), PX(9.6), PY(19), PY(20)));   // class 1
    EXPECT_TRUE(sameBox(fills[3].box, PX(10.6), PX(11.6), PY(19), PY(20))); // class 3
    EXPECT_EQ(fills[3].colour, 456);
    bool countAbove = false;
    // The count stands in a 2 cm wide box centred on its bar (7.6 … 8.6, middle 8.1) and directly
    // on its top at 18. The count axis prints a "2" as well, so the text alone proves nothing.
    for (const auto &b : textBoxes(pl, "2"))
        countAbove |= sameBox(b, PX(7.1), PX(9.1), PY(17.5), PY(18));
    EXPECT_TRUE(countAbove);
    ASSERT_EQ(textBoxes(pl, "3").size(), 2);   // class value 3 and count label 3
    bool valueUnder = false;
    for (const auto &b : textBoxes(pl, "3"))
        valueUnder |= sameBox(b, PX(10.1), PX(12.1), PY(20), PY(20.5));
    EXPECT_TRUE(valueUnder);
    // no bar in class 2: no class value 2 under the axis
    for (const auto &b : textBoxes(pl, "2"))
        EXPECT_FALSE(sameBox(b, PX(9.1), PX(11.1), PY(20), PY(20.5)));

    // scale mode: every cell inside the axis, classes -4 … 6
    WriteRegString("HistMemori", "True");
    TplPrev scale;
    record(scale, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    // In this mode classes without bars are labelled too, each in its own 1 cm cell: class -4
    // starts at 6.6 - 3 = 3.6. A cell for -5 would start at 2.6 and is left out.
    ASSERT_EQ(textBoxes(scale, "-4").size(), 1);
    EXPECT_TRUE(sameBox(textBoxes(scale, "-4")[0], PX(3.6), PX(4.6), PY(20), PY(20.5)));
    ASSERT_EQ(textBoxes(scale, "6").size(), 2);   // with count label 6
    EXPECT_TRUE(textBoxes(scale, "-5").isEmpty());
    EXPECT_TRUE(sameBox(textBoxes(scale, "-1")[0], PX(6.6), PX(7.6), PY(20), PY(20.5)));
    int ticks = 0;
    // A tick is a vertical line of 1 mm that ends on the axis at y 20.
    for (const LogLine &l : pageLines(scale))
        ticks += l.x1 == l.x2 && l.y1 == int(PY(19.9) * 100) && l.y2 == int(PY(20) * 100 + 0.5);
    EXPECT_EQ(ticks, 22);

    // any other mode: no class values at all
    WriteRegString("HistMemori", "false");
    // The mode strings are compared with their case, so "false" is not "False".
    TplPrev none;
    record(none, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    EXPECT_TRUE(textBoxes(none, "-1").isEmpty());

    // cm: 0.3 cm is 3 mm, class 3, its value printed in cm
    WriteRegString("HistMemori", "False");
    rec->nyuryoku2 = "cm";
    // The class width stays in mm whatever the unit is. The single class gives n 1 and off 8.6.
    setDifferences({"0.3"});
    TplPrev cm;
    record(cm, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    ASSERT_EQ(pageFills(cm).size(), 1);
    EXPECT_TRUE(sameBox(pageFills(cm)[0].box, PX(8.6), PX(9.6), PY(19), PY(20)));
    EXPECT_EQ(textBoxes(cm, "0.3").size(), 1);
}

// Each switch adds its own pair of lines and leaves the others out, while the four limit lines are
// there even with all switches off. 80 % and 50 % are taken of the limits: 16 and 10 from 20, 12
// and 7.5 from the company limit 15.
TEST_F(ChartFixture, LimitLinesFollowTheSwitches)
{
    fillKaihatuThickness(*rec, 0);
    setDifferences({"-5", "-2.5", "0", "2.4", "5"});
    rec->Bunpu = "5";
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    rec->jyougen2 = "15";
    rec->kagen2 = "-15";
    rec->jisyakikaku = "社内規格";
    rec->heikinti.clear();
    // With this setting the percentages stay unrounded, which keeps 7.5 at its place.
    WriteRegString("DekiKikakuMarumehouhou", "丸めない");
    WriteRegString("DEKISyanaiKikaku80Color", "32768");
    WriteRegString("DEKISyanaiKikaku50Color", "8421504");
    const int top = int(PY(10) * 100), bottom = int(PY(20) * 100 + 0.5);
    const int ki1 = 255, ki2 = 16711680, p80 = 0x408000, p50 = 0x4080FF, c80 = 32768, c50 = 8421504;

    // classes -4 … 4 (marks of ±20), w 1, off 4.6: x = 4.6 + (mm / 5 + 4) + 0.5
    const struct {
        // Worked x: 80 % of 20 is 16 mm, 4.6 + (16 / 5 + 4) + 0.5 = 12.3. Company 50 % is 7.5 mm,
        // 4.6 + (1.5 + 4) + 0.5 = 10.6.
        const char *name;
        ChartInputs in;
        QList<QPair<int, double>> lines;   // colour, sheet x
        QList<QPair<int, double>> absent;
    } cases[] = {
        {"all off", {}, {{ki1, 13.1}, {ki1, 5.1}, {ki2, 12.1}, {ki2, 6.1}},
         {{p80, 12.3}, {p50, 11.1}, {c80, 11.5}, {c50, 10.6}}},
        {"80 %", {false, true, false, false, false}, {{p80, 12.3}, {p80, 5.9}}, {{p50, 11.1}, {c80, 11.5}}},
        {"50 %", {false, false, true, false, false}, {{p50, 11.1}, {p50, 7.1}}, {{p80, 12.3}, {c50, 10.6}}},
        {"company 80 %", {false, false, false, true, false}, {{c80, 11.5}, {c80, 6.7}}, {{p80, 12.3}}},
        {"company 50 %", {false, false, false, false, true}, {{c50, 10.6}, {c50, 7.6}}, {{p50, 11.1}}},
    };
    for (const auto &c : cases) {
        TplPrev pl;
        record(pl, [&](TplPrev &p) { HistForm(p, *rec, c.in, ReadChartSettings(hyoujyunStore())); });
        for (const auto &[colour, x] : c.lines) {
            const QList<LogLine> v = verticalLines(pl, colour, bottom, top);
            EXPECT_TRUE(hasLineAt(v, PX(x))) << c.name << " colour " << colour << " at " << x;
            for (const LogLine &l : v)
                EXPECT_EQ(l.width, 2) << c.name;
        }
        for (const auto &[colour, x] : c.absent)
            EXPECT_FALSE(hasLineAt(verticalLines(pl, colour, bottom, top), PX(x))) << c.name << " " << colour;
    }

    // values: limits at 20.4 (company 20.8); 80 % lines are near (4 mm and
    // 3 mm inside, less than the class width 5): 20.8; 50 %: 21.2
    TplPrev all;
    record(all,
           [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{false, true, true, true, true}, ReadChartSettings(hyoujyunStore())); });
    const struct { const char *text; double x, y; } values[] = {
        {"20", 13.1, 20.4}, {"-20", 5.1, 20.4}, {"15", 12.1, 20.8}, {"-15", 6.1, 20.8},
        {"16", 12.3, 20.8}, {"-16", 5.9, 20.8}, {"10", 11.1, 21.2}, {"-10", 7.1, 21.2},
        {"12", 11.5, 20.8}, {"-12", 6.7, 20.8}, {"7.5", 10.6, 21.2}, {"-7.5", 7.6, 21.2},
    };
    for (const auto &v : values) {
        bool found = false;
        // Other labels can show the same number, such as 10 on the count axis, so one box at the
        // right place is enough.
        for (const auto &b : textBoxes(all, v.text))
            found |= sameBox(b, PX(v.x - 1), PX(v.x + 1), PY(v.y), PY(v.y + 0.4));
        EXPECT_TRUE(found) << v.text;
    }
}

// Limit 100 makes the classes 0 … 18 with w 10 / 19. Unclamped its line would lie near x 57, so it
// is held at 14.4 while the text keeps the real value.
TEST_F(ChartFixture, LimitBeyondTheAxisIsClampedButPrintsItsValue)
{
    fillKaihatuThickness(*rec, 0);
    setDifferences({"0"});
    rec->Bunpu = "1";
    rec->jyougen1 = "100";
    rec->kagen1.clear();
    TplPrev pl;
    record(pl, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    const QList<LogLine> v = verticalLines(pl, 255, int(PY(20) * 100 + 0.5), int(PY(10) * 100));
    ASSERT_EQ(v.size(), 1);
    EXPECT_TRUE(hasLineAt(v, PX(14.4)));
    ASSERT_EQ(textBoxes(pl, "100").size(), 1);
}

TEST_F(ChartFixture, AverageLineAndEmptySheetFooter)
{
    // Sum, points and average are set by hand, since the footer takes them from the record and not
    // from the differences.
    fillKaihatuThickness(*rec, 0);
    setDifferences({"0", "1"});
    rec->Bunpu = "5";
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    rec->heikinti = "0.5";
    rec->syuturyoku2 = "1";
    rec->goukei = "1";
    rec->sokutensu = "2";
    TplPrev pl;
    record(pl, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    // xa = xc(0.5 / 5) = 4.6 + 4.1 + 0.5
    const QList<LogLine> avg = verticalLines(pl, 0, int(PY(20) * 100 + 0.5), int(PY(9.5) * 100 + 0.5));
    // The average line rises to y 9.5, half a centimetre above the limit lines. Other black
    // verticals may match, so only its position is checked.
    EXPECT_TRUE(hasLineAt(avg, PX(9.2)));
    EXPECT_EQ(linesWithText(pl, 1, "x=0.5(mm)").size(), 1);
    EXPECT_EQ(linesWithText(pl, 1, "=0.5 mm").size(), 1);
    EXPECT_EQ(linesWithText(pl, 1, "∴ずれの差の平均＝").size(), 1);

    // no numeric difference: frame and footer, count 0, "≒" without a value
    setDifferences({"", "x"});
    rec->goukei = "0";
    rec->sokutensu = "0";
    rec->heikinti.clear();
    TplPrev empty;
    record(empty, [&](TplPrev &p) { HistForm(p, *rec, ChartInputs{}, ReadChartSettings(hyoujyunStore())); });
    EXPECT_EQ(empty.PageCount(), 1);
    EXPECT_TRUE(pageFills(empty).isEmpty());
    EXPECT_EQ(linesWithText(empty, 1, "測定数 0").size(), 1);
    EXPECT_EQ(linesWithText(empty, 1, "∴ずれの差の平均≒").size(), 1);
    // The result text is the one that starts with "=", so no such text means no average was
    // printed.
    for (const QString &t : pageTexts(empty, 1))
        EXPECT_FALSE(t.startsWith("=")) << qPrintable(t);
}

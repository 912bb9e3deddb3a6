// Frequency table (支庁): counts and rows per grid line, bars of each data
// form, class labels, unit and weight, limit lines and the header texts.
#include "ChartFixture.h"

#include "Dosuhyou.h"
#include "HistForm.h"


using namespace charttest;

namespace {
// The positions in the tests are the chart's own coordinates; PX and PY move them to where the
// chart stands on the page, which is what the log records.
constexpr double PX(double x) { return x + 2.7; }
constexpr double PY(double y) { return y + 5.3; }
}  // namespace

TEST(DosuCounts, RowsPerGridLineAndRange)
{
    // t is the highest count of a class and m the counts per grid row. In these cases m is t / 13
    // rounded up, and at least 1: 26 still fits with 2, while 27 needs 3 and gets 27 / 3 + 1 = 10
    // labels.
    const struct { int t; int m; int labels; } cases[] = {
        {0, 1, 1}, {1, 1, 2}, {13, 1, 14}, {14, 2, 8}, {26, 2, 14}, {27, 3, 10}, {40, 4, 11},
    };
    for (const auto &c : cases) {
        // Zeros all fall into class 0, so the number of values is also the highest count.
        const DosuCounts d = DosuCount(QList<double>(c.t, 0.0), 1);
        EXPECT_EQ(d.t, c.t);
        EXPECT_EQ(d.m, c.m) << c.t;
        EXPECT_EQ(d.t / d.m + 1, c.labels) << c.t;
    }
    // Without values the range is -20 to 20, wider than the classes -18 to 18 into which values
    // are counted.
    const DosuCounts none = DosuCount({}, 1);
    EXPECT_EQ(none.first, -20);
    EXPECT_EQ(none.last, 20);
    // 2.5 and -2.5 class widths: classes 3 and -3; 17.5 widths and beyond: 18
    const DosuCounts d = DosuCount({12.5, -12.5, 87.5, 500, -90}, 5);
    EXPECT_EQ(d.count(3), 1);
    EXPECT_EQ(d.count(-3), 1);
    EXPECT_EQ(d.count(18), 2);
    EXPECT_EQ(d.count(-18), 1);
    EXPECT_EQ(d.first, -18);
    EXPECT_EQ(d.last, 18);
}

TEST(DosuTexts, DateTextBySetting)
{
    TempSettings settings;
    const QDate day(2026, 10, 5);
    // Style "0" prints the era year alone: 2026 is year 8 of 令和 and 2009 year 21 of 平成. "1" prints
    // the western year, and an empty setting both. The day 1899-12-30, zero in OLE dates, counts
    // as no date, just as an invalid QDate does.
    const struct { const char *setting; QDate date; const char *text; } cases[] = {
        {"0", day, "8年10月5日 現在"},
        {"1", day, "2026年10月5日 現在"},
        {"", day, "2026年(令和8年)10月5日 現在"},
        {"0", QDate(2009, 4, 1), "21年4月1日 現在"},
        {"0", QDate(1899, 12, 30), ""},
        {"1", QDate(), ""},
    };
    for (const auto &c : cases) {
        WriteRegString("SeirekiHyouki", c.setting);
        EXPECT_EQ(DosuDateText(c.date, ReadChartSettings(hyoujyunStore()).dateStyle), QString::fromUtf8(c.text))
            << c.setting << " " << c.text;
    }
}

class Dosu : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        fillSheet(*rec, "2", 1, 0);
        rec->jyougen1.clear();
        rec->kagen1.clear();
        // With a class width of 1, a difference in millimetres is also its class number, so the
        // bar tests can name classes directly.
        rec->Bunpu = "1";
        WriteRegString("HistMemori", "False");
    }
    // One row per entry; each row holds the given differences by position.
    void setRows(const QList<QStringList> &rows, int points)
    {
        // The form must match the number of differences per row: "1" reads one field, "0" with
        // koumokusu "0" three and with "1" five.
        rec->yousiki = points == 1 ? "1" : "0";
        rec->koumokusu = points == 5 ? "1" : "0";
        rec->LineDate.clear();
        int i = 0;
        for (const QStringList &diffs : rows) {
            QStringList cells{QStringLiteral("No.%1").arg(++i), QString()};
            // Design and measured values are the same everywhere, because the bars come from the
            // difference cells alone.
            for (const QString &d : diffs)
                cells << "150" << "150" << d;
            rec->LineDate << linedate::MakeRow(0, cells, i);
        }
    }
    QList<LogFill> bars(const ChartInputs &in = {})
    {
        // Each call draws a new document and keeps it in last, so the text and line checks that
        // follow a call look at that page. The settings are read anew each time, so a value stored
        // just before the call takes effect.
        last = std::make_unique<TplPrev>();
        record(*last, [&](TplPrev &p) { Dosuhyou(p, *rec, in, ReadChartSettings(hyoujyunStore())); });
        return pageFills(*last);
    }
    // Bar of class k with n counts at m per row.
    static bool isBar(const LogFill &f, int k, double n, int m = 1)
    {
        // The columns are 0.6 wide and class -18 starts at 1.35, so class 2 starts at 1.35 + 0.6 ×
        // 20 = 13.35. A grid row is 0.65 high above the base at 10.7: two counts with m = 1 reach
        // up to 9.4.
        const double x = 1.35 + 0.6 * (k + 18);
        return sameBox(f.box, PX(x), PX(x + 0.6), PY(10.7 - 0.65 * n / m), PY(10.7));
    }
    std::unique_ptr<TplPrev> last;
};

TEST_F(Dosu, BarsOfEachDataForm)
{
    // All positions of all rows are counted together: with five points, 5 occurs once in the first
    // row and twice in the second, which makes 3. Empty cells and texts such as "x" or "12a" are
    // left out, and a class without counts has no bar.
    const struct {
        const char *name;
        int points;
        QList<QStringList> rows;
        QList<QPair<int, int>> bars;   // class, count
    } cases[] = {
        {"thickness", 1, {{"1"}, {"1"}, {"-2"}, {"x"}, {""}}, {{-2, 1}, {1, 2}}},
        {"3 points", 3, {{"1", "2", "3"}, {"-1", "0", "1"}}, {{-1, 1}, {0, 1}, {1, 2}, {2, 1}, {3, 1}}},
        {"5 points", 5, {{"1", "2", "3", "4", "5"}, {"5", "", "-4", "12a", "5"}},
         {{-4, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 3}}},
    };
    for (const auto &c : cases) {
        setRows(c.rows, c.points);
        const QList<LogFill> fills = bars();
        ASSERT_EQ(fills.size(), c.bars.size()) << c.name;
        // The fills are logged from the lowest class to the highest, so the expected bars are
        // listed in that order.
        for (int i = 0; i < fills.size(); ++i)
            EXPECT_TRUE(isBar(fills[i], c.bars[i].first, c.bars[i].second)) << c.name << " bar " << i;
    }
    // class colours: -18 from column "-20", 18 from column "19"
    hyoujyunStore().histColours[0] = 11;
    hyoujyunStore().histColours[39] = 22;
    // An inner class takes its own column: 3 + 20 = 23.
    hyoujyunStore().histColours[23] = 33;
    // -30 and 40 lie outside the classes and are counted in the end classes -18 and 18.
    setRows({{"-30"}, {"3"}, {"40"}}, 1);
    const QList<LogFill> ends = bars();
    ASSERT_EQ(ends.size(), 3);
    EXPECT_EQ(ends[0].colour, 11);
    EXPECT_EQ(ends[1].colour, 33);
    EXPECT_EQ(ends[2].colour, 22);
    EXPECT_TRUE(isBar(ends[2], 18, 1));
}

TEST_F(Dosu, TallBarsShareGridRows)
{
    QList<QStringList> rows;
    // 27 equal values are the smallest count that needs three per row; the bar is then 27 / 3 = 9
    // rows high, and the single count beside it a third of a row.
    for (int i = 0; i < 27; ++i)
        rows << QStringList{"0"};
    rows << QStringList{"1"};
    setRows(rows, 1);
    const QList<LogFill> fills = bars();
    ASSERT_EQ(fills.size(), 2);
    EXPECT_TRUE(isBar(fills[0], 0, 27, 3));   // three counts per row: line 9
    EXPECT_TRUE(isBar(fills[1], 1, 1, 3));
    // Only a minimum is asked for, since a text such as "0" can also stand on the page as a class
    // label.
    for (int j = 0; j <= 9; ++j)
        EXPECT_EQ(textBoxes(*last, QString::number(j * 3)).size() >= 1, true) << j;
    EXPECT_TRUE(textBoxes(*last, "30").isEmpty());
}

TEST_F(Dosu, ClassLabelsInTheDifferenceUnitAndWeight)
{
    // Differences are entered in cm but classed in mm: 1.2 cm is 12 mm, 2.4 widths of 5, hence
    // class 2. The labels go back to the entry unit, so class k reads k × 0.5.
    rec->nyuryoku2 = "cm";
    rec->Bunpu = "5";
    setRows({{"1.2"}, {"-1.5"}}, 1);   // 12 mm: class 2; -15 mm: class -3
    const QList<LogFill> fills = bars();
    ASSERT_EQ(fills.size(), 2);
    EXPECT_TRUE(isBar(fills[0], -3, 1));
    EXPECT_TRUE(isBar(fills[1], 2, 1));
    const struct { const char *text; int k; } labels[] = {
        {"-1.5", -3}, {"-1", -2}, {"-0.5", -1}, {"0", 0}, {"0.5", 1}, {"1", 2},
    };
    for (const auto &l : labels) {
        const double x = 1.35 + 0.6 * (l.k + 18);
        bool found = false;
        // The same text may occur elsewhere, on the count axis for instance, so one box in the
        // right column under the base line is enough.
        for (const auto &b : textBoxes(*last, l.text))
            found |= sameBox(b, PX(x - 0.1), PX(x + 0.7), PY(10.7), PY(11.2));
        EXPECT_TRUE(found) << l.text;
    }
    // This would be class 3, beyond the highest class that holds a value.
    EXPECT_TRUE(textBoxes(*last, "1.5").isEmpty());

    // 重さ: no unit factor, unit "t"
    rec->heikinti = "0.5";
    rec->syuturyoku2 = "1";
    setRows({{"2"}}, 1);
    // The first flag marks the values as weights. With the cm factor 2 would become 20 and land in
    // class 4; as a weight it stays 2, which is 0.4 widths and so class 0.
    bars(ChartInputs{true, false, false, false, false});
    EXPECT_EQ(linesWithText(*last, 1, "x= 0.5 t").size(), 1);
    ASSERT_EQ(pageFills(*last).size(), 1);
    EXPECT_TRUE(isBar(pageFills(*last)[0], 0, 1));   // 2 t / 5: class 0

    // scale mode: classes -17 … 17 labelled in their columns
    WriteRegString("HistMemori", "True");
    bars();
    // Class 17 reads 17 × 0.5 = 8.5; a 9 would belong to class 18, which scale mode leaves without
    // a label.
    EXPECT_EQ(textBoxes(*last, "-8.5").size(), 1);
    EXPECT_EQ(textBoxes(*last, "8.5").size(), 1);
    EXPECT_TRUE(textBoxes(*last, "9").isEmpty());
    // An empty value is a third state beside "True" and "False": even 0.5, which scale mode prints
    // for class 1, is gone.
    WriteRegString("HistMemori", "");
    bars();
    EXPECT_TRUE(textBoxes(*last, "0.5").isEmpty());
}

TEST_F(Dosu, LimitLinesAndHeader)
{
    rec->Bunpu = "5";
    rec->jyougen1 = "10";
    rec->kagen1 = "-10";
    rec->jyougen2 = "5";
    rec->kagen2.clear();
    rec->jisyakikaku.clear();
    rec->Sokuteibi = QDate();
    WriteRegString("DekiKikakuMarumehouhou", "丸めない");
    WriteRegString("DEKISyanaiKikaku80Color", "32768");
    setRows({{"0"}}, 1);
    // The log holds line ends in hundredths of the chart's unit; these two are the upper and lower
    // edge of the bar area.
    const int top = int(PY(1.6) * 100), bottom = int(PY(10.7) * 100);
    // A limit is placed from the middle of a column, 1.35 + 0.3 = 1.65, so 10 mm stands at the
    // centre of class 2. The 5 repeats the class width in Bunpu and has to change with it.
    auto X = [](double mm) { return PX(1.65 + 0.6 * (mm / 5 + 18)); };

    bars();
    // The colours are TColor values with red in the lowest byte: 255 is red for the standard
    // limits and 16711680 blue for the company limit.
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 255, top, bottom), X(10)));
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 255, top, bottom), X(-10)));
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 16711680, top, bottom), X(5)));
    // With default inputs no percent line is asked for, so neither the standard 80 % colour nor
    // the stored company colour may appear.
    EXPECT_TRUE(verticalLines(*last, 0x408000, top, bottom).isEmpty());
    EXPECT_TRUE(verticalLines(*last, 32768, top, bottom).isEmpty());
    // value labels: limits at 11.0, the company limit 0.3 either side
    bool upper = false;
    for (const auto &b : textBoxes(*last, "10"))
        upper |= sameBox(b, X(10) - 0.4, X(10) + 0.4, PY(11.0), PY(11.4));
    EXPECT_TRUE(upper);
    ASSERT_EQ(textBoxes(*last, "5").size(), 1);
    EXPECT_TRUE(sameBox(textBoxes(*last, "5")[0], X(5) - 0.3, X(5) + 0.3, PY(11.0), PY(11.4)));
    // no date: neither text nor underline
    EXPECT_TRUE(linesWithText(*last, 1, "現在").isEmpty());

    // The second and fourth flags ask for the 80 % lines of the standard and the company limits:
    // 10 × 0.8 = 8 on both sides, and 5 × 0.8 = 4 on the upper side only, since kagen2 is empty.
    bars(ChartInputs{false, true, false, true, false});
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 0x408000, top, bottom), X(8)));
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 0x408000, top, bottom), X(-8)));
    EXPECT_TRUE(hasLineAt(verticalLines(*last, 32768, top, bottom), X(4)));
    bool company80 = false;
    for (const auto &b : textBoxes(*last, "4"))
        company80 |= sameBox(b, X(4) - 0.4, X(4) + 0.4, PY(11.2), PY(12.2));
    EXPECT_TRUE(company80);

    // header texts
    rec->Sokuteibi = QDate(2026, 10, 5);
    WriteRegString("SeirekiHyouki", "1");
    // The contractor is captioned 受注者 here; only the exact text "False" would switch to the other
    // caption.
    WriteRegString("DekigataJyucyuPrint", "True");
    hyoujyunStore().companyName = "北海道建設";
    bars();
    const QStringList texts = pageTexts(*last, 1);
    EXPECT_TRUE(texts.contains("2026年10月5日 現在"));
    EXPECT_TRUE(texts.contains("受注者"));
    EXPECT_TRUE(texts.contains("北海道建設"));
    EXPECT_TRUE(texts.contains(rec->kousyumei + "(" + rec->koukumei + ") の 厚さ"));
}

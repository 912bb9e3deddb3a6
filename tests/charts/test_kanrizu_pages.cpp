// Control-chart pages on the operation log: the Ｘ管理図 (scale labels,
// tolerance and 80 % lines, points 20 a page, survey point labels, page numbers)
// and the 支庁 出来形管理図表 (scale, reference lines, 3 and 5 series,
// thickness, pages).
#include "SheetFixture.h"

#include "ChartCommon.h"
#include "KanrizuDraw.h"
#include "KanrizuScale.h"
#include "Sicyoukanrizu.h"
#include "Xkanrizu.h"

#include <cmath>

using namespace sheettest;

namespace {

using Op = TplPrev::Op;
using Kind = TplPrev::OpKind;

// Operations of one kind on a page (1-based).
std::vector<Op> opsOf(const TplPrev &pl, int page, Kind kind)
{
    std::vector<Op> out;
    for (const Op &op : pl.Pages()[size_t(page - 1)].ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Horizontal lines (from → to) ending at x2, at y within one unit, in colour.
int horizontalLinesAt(const TplPrev &pl, int page, int x2, int y, TColor colour)
{
    int n = 0;
    for (const Op &op : opsOf(pl, page, Kind::LineTo))
        if (std::abs(op.v[2] - x2) <= 1 && op.v[1] == op.v[3] && std::abs(op.v[3] - y) <= 1 && op.state.penColor == colour)
            ++n;
    return n;
}

// Lines of a colour at pen width 1 (the series joins; legend samples are wider
// on the Ｘ管理図 and lie in the legend row on the 支庁 chart).
int joinsIn(const TplPrev &pl, int page, TColor colour, int minY, int maxY)
{
    int n = 0;
    for (const Op &op : opsOf(pl, page, Kind::LineTo))
        if (op.state.penColor == colour && op.v[1] != op.v[3] && op.v[3] >= minY && op.v[3] <= maxY)
            ++n;
    return n;
}

// Point dots (radius 0.05 cm), not the seal ring.
std::vector<Op> dots(const TplPrev &pl, int page)
{
    std::vector<Op> out;
    for (const Op &op : opsOf(pl, page, Kind::Circle))
        if (op.v[2] == 10)
            out.push_back(op);
    return out;
}

class KanrizuPageTest : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        WriteRegString("DekigataPagePrint", "True");
    }

    // A thickness sheet (kubun "0") with the given differences.
    void sheetWith(const QStringList &diffs, const QString &kubun = "0")
    {
        fillSheet(*rec, kubun, 1, int(diffs.size()));
        for (int i = 0; i < diffs.size(); ++i)
            setField(i, 6, diffs[i]);
        rec->KanrizuMemori = "5";
    }

    int recordX(const ChartInputs &in = {})
    {
        pl.BeginDoc();
        const ChartSettings set = ReadChartSettings(hyoujyunStore());
        xScale = Xkanrizu(pl, *rec, in, set);
        XkanrizuDate(pl, *rec, in, set, xScale);
        pl.EndDoc();
        return pl.PageCount();
    }
    int recordSicyou(const ChartInputs &in = {})
    {
        pl.BeginDoc();
        const ChartSettings set = ReadChartSettings(hyoujyunStore());
        sicyouScale = sicyoukanrizu(pl, *rec, in, set);
        sicyoukanrizuDate(pl, *rec, in, set, sicyouScale);
        pl.EndDoc();
        return pl.PageCount();
    }

    TplPrev pl;
    XkanrizuScale xScale;    // the scale of the last recordX
    SicyouScale sicyouScale;   // the scale of the last recordSicyou
};

// ---- Ｘ管理図 ------------------------------------------------------------------

TEST_F(KanrizuPageTest, ToleranceAndEightyPercentLinesLieAtTheirValues)
{
    // Differences -3.2, 1.5, 4.0 mm, limits ±10, step 5: bottom -15, DYP
    // 6.4/30. Upper 10: 10.7 - 25·DYP = 5.367 → page 8.467; 80 % (8): 5.793
    // → 8.893; lower -10: 9.633 → 12.733; 80 % (-8): 9.207 → 12.307.
    const struct {
        const char *unit;
        QStringList diffs;
        QString upperLabel, eightyLabel, topLabel;
    } cases[] = {
        {"mm", {"-3.2", "1.5", "4.0"}, "上限規格値 10", "(80%) 8", "15.0"},
        {"cm", {"-0.32", "0.15", "0.40"}, "上限規格値 1", "(80%) 0.8", "1.5"},
    };
    const THyoujyunStore &store = hyoujyunStore();
    for (const auto &c : cases) {
        sheetWith(c.diffs);
        rec->nyuryoku2 = c.unit;
        rec->jyougen1 = "10";
        rec->kagen1 = "-10";
        ChartInputs in;
        in.line80 = true;
        ASSERT_EQ(recordX(in), 1) << c.unit;
        EXPECT_EQ(xScale.DYP, float(6.4 / 30)) << c.unit;
        EXPECT_EQ(xScale.DCY, 10.7f) << c.unit;
        EXPECT_EQ(xScale.DYPW, -15.0) << c.unit;
        const int right = 266;  // 2.7 + 23.9 cm
        EXPECT_EQ(horizontalLinesAt(pl, 1, right * 10, 847, store.limitColours[kColKi1]), 1) << c.unit;
        EXPECT_EQ(horizontalLinesAt(pl, 1, right * 10, 1273, store.limitColours[kColKi1]), 1) << c.unit;
        EXPECT_EQ(horizontalLinesAt(pl, 1, right * 10, 889, store.gridPercentColours[kCol80]), 1) << c.unit;
        EXPECT_EQ(horizontalLinesAt(pl, 1, right * 10, 1231, store.gridPercentColours[kCol80]), 1) << c.unit;
        const QStringList texts = pageTexts(pl, 1);
        EXPECT_TRUE(texts.contains(c.upperLabel)) << c.unit;
        EXPECT_TRUE(texts.contains(c.eightyLabel)) << c.unit;
        EXPECT_TRUE(texts.contains(c.topLabel)) << c.unit;
        EXPECT_EQ(texts.count(QStringLiteral("Ｘ管理図")), 1) << c.unit;
    }
}

TEST_F(KanrizuPageTest, TwentyPointsAPageFurtherPagesFromTheDataPass)
{
    const struct {
        int rows;
        int pages;
        QStringList numbers;
    } cases[] = {
        {0, 1, {"1/0"}}, {20, 1, {"1/1"}}, {21, 2, {"1/2", "2/2"}}, {41, 3, {"1/3", "2/3", "3/3"}},
    };
    for (const auto &c : cases) {
        QStringList diffs;
        for (int i = 0; i < c.rows; ++i)
            diffs << (i % 20 == 0 ? QStringLiteral("1.3") : QString::number((i % 5) - 2));
        sheetWith(diffs);
        rec->jyougen1 = "30";
        rec->kagen1 = "-20";
        ASSERT_EQ(recordX(), c.pages) << c.rows;
        for (int p = 1; p <= c.pages; ++p) {
            const QStringList texts = pageTexts(pl, p);
            EXPECT_TRUE(texts.contains(c.numbers[p - 1])) << c.rows << " page " << p << " " << c.numbers[p - 1].toStdString();
            EXPECT_EQ(texts.count(QStringLiteral("Ｘ管理図")), 1) << c.rows << " page " << p;
            const int onPage = std::min(20, c.rows - 20 * (p - 1));
            EXPECT_EQ(int(dots(pl, p).size()), onPage) << c.rows << " page " << p;
            if (onPage > 0) {
                // Limits 30/-20, step 5: bottom -25, DYP 6.4/60; 1.3 at
                // 10.7 - 26.3·DYP = 7.895 → page 10.995; x 2.7 + 4.1.
                const Op first = dots(pl, p).front();
                EXPECT_EQ(first.v[0], 680) << c.rows << " page " << p;
                EXPECT_NEAR(first.v[1], 1099, 1) << c.rows << " page " << p;
                EXPECT_EQ(first.v[2], 10) << c.rows;
            }
        }
        if (c.rows == 21) {
            // Point 21 opens page 2 alone: no join to point 20.
            EXPECT_EQ(joinsIn(pl, 2, hyoujyunStore().seriesColours[2], 0, 2100), 0);
            EXPECT_EQ(joinsIn(pl, 1, hyoujyunStore().seriesColours[2], 0, 2100), 19);
        }
    }
}

TEST_F(KanrizuPageTest, SurveyPointLabelsTakeTheirPrefixAndAlternateRows)
{
    const struct {
        const char *naming;
        const char *name;
        const char *label;
    } cases[] = {
        {"2", "5", "No5"},       {"2", "No.5", "No.5"}, {"0", "1SP+20", "1SP+20"}, {"0", "7", "SP7"},
        {"1", "100", "KP100"},   {"1", "KP120", "KP120"}, {"3", "7", "7"},        {"9", "7", "7"},
    };
    for (const auto &c : cases) {
        sheetWith({"1", "2"});
        rec->sokutenmei = c.naming;
        setField(0, 2, QString::fromUtf8(c.name));
        setField(1, 2, QString::fromUtf8(c.name));
        recordX();
        const QStringList lines = linesWithText(pl, 1, QString::fromUtf8(c.label));
        ASSERT_EQ(lines.size(), 2) << c.naming << " " << c.name;
        // Box x 2.7 + 3.1 + i; upper half for i = 0, lower half for i = 1.
        const QList<int> a = boxOf(lines[0]), b = boxOf(lines[1]);
        EXPECT_EQ(a[0], 580);
        EXPECT_EQ(b[0], 680);
        EXPECT_NEAR(a[2], 1430, 1);
        EXPECT_NEAR(b[2], 1465, 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("font=\"ＭＳ　明朝\",8,0"))) << lines[0].toStdString();
    }
}

TEST_F(KanrizuPageTest, EmptyMiddleValueBreaksOnlyItsSeries)
{
    fillSheet(*rec, "0", 3, 3);
    rec->KanrizuMemori = "5";
    setField(1, 9, QString());
    recordX();
    const THyoujyunStore &store = hyoujyunStore();
    // Joins lie in the chart band (y below 14.3 cm page).
    EXPECT_EQ(joinsIn(pl, 1, store.seriesColours[1], 0, 1430), 2);
    EXPECT_EQ(joinsIn(pl, 1, store.seriesColours[2], 0, 1430), 0);
    EXPECT_EQ(joinsIn(pl, 1, store.seriesColours[3], 0, 1430), 2);
    EXPECT_EQ(int(dots(pl, 1).size()), 8);
}

TEST_F(KanrizuPageTest, LegendEntriesStandWhereTheFormPutsThem)
{
    // Text boxes' left edges in page units: Ｘ管理図 x0 2.7, 支庁 legend x 3.3.
    const struct {
        const char *kubun;
        int points;
        bool l80, l50, c80, c50;
        std::vector<std::pair<const char *, int>> entries;
    } cases[] = {
        // 5 points, 50 % only: P = 4.0 + 2.5 j, text from P + 0.5; company
        // 50 % alone at the last P + 2.0, text from X + 1.0.
        {"0", 5, false, true, false, true,
         {{"左側1", 720}, {"左側2", 970}, {"中央", 1220}, {"右側1", 1470}, {"右側2", 1720}, {"規格値50%", 1970},
          {"社内50%", 2220}}},
        // Thickness, both: 4.7, 9.6, 12.8; company 80 % at 14.8 + 1.0.
        {"1", 1, true, true, true, false, {{"設計値と実測値の差", 740}, {"規格値80%", 1230}, {"規格値50%", 1550}, {"社内80%", 1850}}},
        // 3 points, neither: P = 4 + 3 j, text from P + 1.0.
        {"0", 3, false, false, false, false, {{"左側", 770}, {"中央", 1070}, {"右側", 1370}}},
        // 支庁 3 points, both: p 4, 6.5, 9, 11.5, 14, text from p + 1.0; R 16.5.
        {"2", 3, true, true, true, true,
         {{"左側", 830}, {"中央", 1080}, {"右側", 1330}, {"規格値80%", 1580}, {"規格値50%", 1830}, {"社内80%", 2090},
          {"社内50%", 2390}}},
        // 支庁 5 points, 80 % only: p 4 + 2 j, text from p + 0.7; R 15.9, pitch 1.9.
        {"2", 5, true, false, true, true,
         {{"左側1", 800}, {"左側2", 1000}, {"中央", 1200}, {"右側1", 1400}, {"右側2", 1600}, {"規格値80%", 1800},
          {"社内80%", 2010}, {"社内50%", 2200}}},
    };
    for (const auto &c : cases) {
        fillSheet(*rec, c.kubun, c.points, 2);
        rec->KanrizuMemori = "5";
        rec->jisyakikaku = QStringLiteral("社内");
        ChartInputs in;
        in.line80 = c.l80, in.line50 = c.l50, in.company80 = c.c80, in.company50 = c.c50;
        if (QString(c.kubun) == "2")
            recordSicyou(in);
        else
            recordX(in);
        for (const auto &[text, x] : c.entries) {
            const QStringList lines = linesWithText(pl, 1, QString::fromUtf8(text));
            ASSERT_EQ(lines.size(), 1) << c.kubun << "/" << c.points << " " << text;
            EXPECT_NEAR(boxOf(lines[0])[0], x, 1) << c.kubun << "/" << c.points << " " << text;
        }
    }
}

TEST_F(KanrizuPageTest, PeriodDatesByTheDateFormAndOnlyWhenSwitchedOn)
{
    const struct {
        const char *draw, *form, *date, *text;
    } cases[] = {
        {"True", "0", "2009/4/1", "平成21年4月1日"},
        {"True", "1", "2009/4/1", "2009年4月1日"},
        {"True", "", "2009/4/1", "2009年(平成21年)4月1日"},
        {"True", "0", "", ""},          // blank: nothing
        {"True", "0", "4月1日", ""},     // not a date: nothing
        {"true", "0", "2009/4/1", ""},  // switch not exactly True
    };
    for (const auto &c : cases) {
        WriteRegString("XKANRIZUHIDUKEBYOUGA", c.draw);
        WriteRegString("SeirekiHyouki", c.form);
        sheetWith({"1"});
        rec->Hiduke1 = QString::fromUtf8(c.date);
        recordX();
        const QString expected = QString::fromUtf8(c.text);
        // The 自 cell: x 2.7 + 20.0 … 2.7 + 23.5 less a tenth each side, y 3.1 + 1.0.
        QStringList inCell;
        for (const QString &l : pl.PageLog(1))
            if (l.startsWith("TextRectJust 2305 ") && std::abs(boxOf(l)[2] - 410) <= 1)
                inCell << l;
        if (expected.isEmpty()) {
            EXPECT_TRUE(inCell.isEmpty()) << c.draw << "/" << c.form << "/" << c.date;
        } else {
            ASSERT_EQ(inCell.size(), 1) << c.draw << "/" << c.form << "/" << c.date;
            EXPECT_TRUE(inCell[0].contains("\"" + expected + "\"")) << inCell[0].toStdString();
        }
        if (QString(c.draw) == "True") {
            EXPECT_EQ(KanrizuDateText(rec->Hiduke1, ReadChartSettings(hyoujyunStore()).dateStyle), expected)
                << c.form << "/" << c.date;
        }
    }
}

// ---- 支庁 ------------------------------------------------------------------------

TEST_F(KanrizuPageTest, SicyouScaleAndReferenceLines)
{
    // 12, 35, -8 with limits 40 / -10: range 45 … -15 after the margin,
    // r 60 → step 10; zero (6.7 - 6)/2 + 6.8 + 4.5 = 11.65 → 11.7.
    sheetWith({"12", "35", "-8"}, "2");
    rec->KanrizuMemori = "1";
    rec->jyougen1 = "40";
    rec->kagen1 = "-10";
    ChartInputs in;
    in.line80 = true;
    ASSERT_EQ(recordSicyou(in), 1);
    EXPECT_EQ(sicyouScale.zero, 11.7f);
    EXPECT_EQ(sicyouScale.step, 10.0);
    const THyoujyunStore &store = hyoujyunStore();
    // Page y = 2.1 + 11.7 - v / 10; lines end at 3.0 + 24.9.
    EXPECT_EQ(horizontalLinesAt(pl, 1, 2790, 980, store.limitColours[kColKi1]), 1);   // 40
    EXPECT_EQ(horizontalLinesAt(pl, 1, 2790, 1480, store.limitColours[kColKi1]), 1);  // -10
    EXPECT_EQ(horizontalLinesAt(pl, 1, 2790, 1060, store.gridPercentColours[kCol80]), 1);   // 32
    EXPECT_EQ(horizontalLinesAt(pl, 1, 2790, 1460, store.gridPercentColours[kCol80]), 1);   // -8
    const QStringList texts = pageTexts(pl, 1);
    for (const char *label : {"-10.0", "0.0", "10.0", "20.0", "30.0", "40.0"})
        EXPECT_EQ(texts.count(QString::fromUtf8(label)), 1) << label;
    EXPECT_FALSE(texts.contains(QStringLiteral("50.0")));
    EXPECT_FALSE(texts.contains(QStringLiteral("-20.0")));
    // Vertical captions are drawn a character at a time.
    for (const char *caption : {"規", "格", "値", "平", "均", "8", "%", "出来形管理図表", "様式(2-2)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;
    // 35 at 2.1 + 11.7 - 3.5; the first point at x 3.0 + 5.0.
    const std::vector<Op> d = dots(pl, 1);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].v[0], 900);
    EXPECT_NEAR(d[1].v[1], 1030, 1);
    EXPECT_EQ(d[0].v[0], 800);
}

// The scale: labels (right-aligned up to x 6.9, centred on y) and ticks
// (x 6.9 … 7.0) in page units of 0.01 cm; no limits.
TEST_F(KanrizuPageTest, SicyouScaleLabelsStandWhereverTicksCannot)
{
    const struct {
        const char *name;
        QStringList diffs;
        const char *memori;
        QList<std::pair<const char *, int>> labels;  // text, page y
        int ticks;
    } cases[] = {
        // KM / step 1 / 110 cm: ticks on the four steps alone.
        {"span 330, spacing 1", {"300", "0"}, "1", {{"0.0", 1360}, {"110.0", 1260}, {"220.0", 1160}, {"330.0", 1060}}, 4},
        {"span 420, spacing 0.5", {"250", "-100"}, "0.5",
         {{"-130.0", 1380}, {"0.0", 1280}, {"130.0", 1180}, {"260.0", 1080}}, 4},
        // Drawable (0.1 cm): a tick every mm from -12 to 39, labels every 10.
        {"span 51.6, spacing 1", {"12", "35", "-8"}, "1",
         {{"-10.0", 1460}, {"0.0", 1360}, {"10.0", 1260}, {"20.0", 1160}, {"30.0", 1060}}, 52},
        {"spacing 0", {"300", "0"}, "0", {}, 0},
        // 11 and -1 after the margin, step 2, zero 12.65 → 12.7. Ticks
        // Trunc(-1 / KM) … Trunc(11 / KM) with KM 0.100000001490116: -9 … 109.
        {"span 12, spacing 0.1", {"10", "0"}, "0.1",
         {{"0.0", 1480}, {"2.0", 1380}, {"4.0", 1280}, {"6.0", 1180}, {"8.0", 1080}, {"10.0", 980}}, 119},
        // Drawn ticks carry a label only where their value is a whole step:
        // of the ticks -14 … 157 × 0.07, only 0 is a multiple of the step 2 …
        {"span 12, spacing 0.07", {"10", "0"}, "0.07", {{"0.0", 1480}}, 172},
        // … while the ticks of 0.07 over the step 250 (770 and -70, r 840,
        // ratio 125.4; zero 11.55 → 11.6) are too fine and stand on the steps.
        {"span 840, spacing 0.07", {"700", "0"}, "0.07",
         {{"0.0", 1370}, {"250.0", 1270}, {"500.0", 1170}, {"750.0", 1070}}, 4},
        // KM 1 over the step 0.5: 1.395 and -0.945, r 2.34; zero 1.01 + 6.8 +
        // 2.79 = 10.6. Ticks at 0 and 1, each a whole step.
        {"span 2.34, spacing 1", {"1.2", "-0.75"}, "1", {{"0.0", 1270}, {"1.0", 1070}}, 2},
        // 1.2 and -1.2, r 2.4, step 0.5; zero 0.95 + 6.8 + 2.4 = 10.15 → 10.2.
        // Ticks -1, 0, 1, no label between them.
        {"span 2.4, spacing 1", {"1", "-1"}, "1", {{"-1.0", 1430}, {"0.0", 1230}, {"1.0", 1030}}, 3},
        // 12 and -12, r 24, step 5, zero 10.2: ticks every 2 from -12 to 12,
        // labels on the multiples of 10; every 10: each tick labelled.
        {"span 24, spacing 2", {"10", "-10"}, "2", {{"-10.0", 1430}, {"0.0", 1230}, {"10.0", 1030}}, 13},
        {"span 24, spacing 10", {"10", "-10"}, "10", {{"-10.0", 1430}, {"0.0", 1230}, {"10.0", 1030}}, 3},
        // 11 and -1, r 12, step 2, zero 12.7: ticks 0, 5, 10 (spacing 5) or
        // 0, 10 (spacing 10); 5 is no whole step.
        {"span 12, spacing 5", {"10", "0"}, "5", {{"0.0", 1480}, {"10.0", 980}}, 3},
        {"span 12, spacing 10", {"10", "0"}, "10", {{"0.0", 1480}, {"10.0", 980}}, 2},
    };
    for (const auto &c : cases) {
        sheetWith(c.diffs, "2");
        rec->KanrizuMemori = c.memori;
        rec->jyougen1.clear();
        rec->kagen1.clear();
        ASSERT_EQ(recordSicyou(), 1) << c.name;
        QList<std::pair<QString, int>> labels;
        for (const Op &op : pl.Pages()[0].ops)
            if (!op.text.isEmpty() && op.v[1] == 690)  // x1 x2 y1 y2; a wide label fills its box
                labels << std::make_pair(op.text, (op.v[2] + op.v[3]) / 2);
        QList<std::pair<QString, int>> want;
        for (const auto &[text, y] : c.labels)
            want << std::make_pair(QString::fromUtf8(text), y);
        EXPECT_EQ(labels, want) << c.name;
        int ticks = 0;
        for (const Op &op : opsOf(pl, 1, Kind::LineTo))
            if (op.v[0] == 690 && op.v[2] == 700 && op.v[1] == op.v[3])
                ++ticks;
        EXPECT_EQ(ticks, c.ticks) << c.name;
        // Every label has its tick.
        for (const auto &[text, y] : labels) {
            bool tick = false;
            for (const Op &op : opsOf(pl, 1, Kind::LineTo))
                tick = tick || (op.v[0] == 690 && op.v[2] == 700 && op.v[1] == y && op.v[3] == y);
            EXPECT_TRUE(tick) << c.name << " " << text.toStdString();
        }
    }
}

// Differences near the ends of what a number may be keep the scale, its
// labels and the points inside the plot band (page y 8.9 … 15.6).
TEST_F(KanrizuPageTest, SicyouHugeDifferencesStayInTheBand)
{
    const QStringList cases[] = {
        {"3e38", "-3e38"},
        {"300000000000000000000000000000000000000", "-300000000000000000000000000000000000000"},
        {"340000000000000000000000000000000000000", "0"},
        {"1e300", "-1e300"},
        {"1.7976931348623157e308", "-1.7976931348623157e308"},
    };
    for (const QStringList &diffs : cases) {
        const QString name = diffs.join(' ');
        sheetWith(diffs, "2");
        rec->KanrizuMemori = "1";
        rec->jyougen1.clear();
        rec->kagen1.clear();
        ASSERT_EQ(recordSicyou(), 1) << name.toStdString();
        EXPECT_TRUE(std::isfinite(sicyouScale.zero)) << name.toStdString();
        EXPECT_TRUE(std::isfinite(sicyouScale.step)) << name.toStdString();
        int labels = 0;
        for (const Op &op : pl.Pages()[0].ops) {
            if (op.text.isEmpty() || op.v[1] != 690)
                continue;
            ++labels;
            EXPECT_FALSE(op.text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << name.toStdString();
            EXPECT_FALSE(op.text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << name.toStdString();
            EXPECT_GE((op.v[2] + op.v[3]) / 2, 890) << name.toStdString();
            EXPECT_LE((op.v[2] + op.v[3]) / 2, 1560) << name.toStdString();
        }
        EXPECT_GE(labels, 1) << name.toStdString();
        const std::vector<Op> d = dots(pl, 1);
        ASSERT_EQ(d.size(), 2u) << name.toStdString();
        for (const Op &op : d) {
            EXPECT_GE(op.v[1], 890) << name.toStdString();
            EXPECT_LE(op.v[1], 1560) << name.toStdString();
        }
    }
}

TEST_F(KanrizuPageTest, SicyouSeriesByDataForm)
{
    const struct {
        int points;
        QList<int> columns;  // seriesColours columns of a row's dots, in order
    } cases[] = {{1, {2}}, {3, {1, 2, 3}}, {5, {0, 1, 2, 3, 4}}};
    const THyoujyunStore &store = hyoujyunStore();
    for (const auto &c : cases) {
        fillSheet(*rec, "2", c.points, 2);
        rec->KanrizuMemori = "1";
        recordSicyou();
        const std::vector<Op> d = dots(pl, 1);
        ASSERT_EQ(int(d.size()), 2 * c.points) << c.points;
        for (int k = 0; k < c.points; ++k) {
            EXPECT_EQ(d[size_t(k)].state.brushColor, store.seriesColours[size_t(c.columns[k])]) << c.points << " " << k;
            EXPECT_EQ(d[size_t(k)].v[0], 800) << c.points;
            EXPECT_EQ(d[size_t(c.points + k)].v[0], 900) << c.points;
        }
        // Each series joins its two points.
        for (int slot : c.columns)
            EXPECT_EQ(joinsIn(pl, 1, store.seriesColours[size_t(slot)], 0, 1350), 1) << c.points << " slot " << slot;
    }
}

TEST_F(KanrizuPageTest, SicyouPagesLabelsAndSealRing)
{
    fillSheet(*rec, "2", 1, 25);
    rec->KanrizuMemori = "1";
    ASSERT_EQ(recordSicyou(), 2);
    for (int p = 1; p <= 2; ++p) {
        const QStringList texts = pageTexts(pl, p);
        EXPECT_EQ(texts.count(QStringLiteral("出来形管理図表")), 1) << p;
        EXPECT_TRUE(texts.contains(QStringLiteral("%1/2").arg(p))) << p;
        // The seal ring at (3.0 + 23.75, 2.1 + 3.75) is never filled.
        int rings = 0;
        for (const Op &op : opsOf(pl, p, Kind::Circle))
            if (op.v[0] == 2675 && op.v[2] == 40) {
                ++rings;
                EXPECT_EQ(op.state.brushStyle, bsClear) << p;
            }
        EXPECT_EQ(rings, 1) << p;
    }
    // Page 2 holds points 21 to 25 from x 3.0 + 5.0, not joined to page 1.
    const std::vector<Op> d = dots(pl, 2);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d.front().v[0], 800);
    EXPECT_EQ(d.back().v[0], 1200);
    EXPECT_EQ(joinsIn(pl, 2, hyoujyunStore().seriesColours[2], 0, 1350), 4);
    // Labels alternate between the halves of the 測点番号 row.
    const QStringList a = linesWithText(pl, 2, QStringLiteral("No.21"));
    const QStringList b = linesWithText(pl, 2, QStringLiteral("No.22"));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(boxOf(a[0])[0], 700);
    EXPECT_NEAR(boxOf(a[0])[2], 670, 1);
    EXPECT_NEAR(boxOf(b[0])[2], 725, 1);
}

}  // namespace

// Radar chart and the dispersion print: polar positions, label texts, the
// plotted points of a known sheet, the gathering of stored sheets and the
// joining lines.
#include "chart_print_fixture.h"

#include "AceLib.h"
#include "ChartJobs.h"
#include "Radar.h"

#include <QApplication>

using namespace charttest;

TEST(Radar, PositionsOnTheSixAxes)
{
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
    EXPECT_NEAR(RadarPosition(1, 100).x, 12.947, 1e-3);
    EXPECT_NEAR(RadarPosition(5, 100).y, 14.107, 1e-3);
}

TEST(Radar, LabelTexts)
{
    TempSettings settings;
    const struct { const char *in, *out; } plus[] = {
        {"5", "+5"}, {"0", "+0"}, {"-3", "-3"}, {"+2", "+2"}, {"abc", "+abc"}, {"", "+"},
    };
    for (const auto &c : plus)
        EXPECT_EQ(PlusSignText(c.in), QString::fromUtf8(c.out)) << c.in;

    const struct { double F; const char *unit; double p; const char *text; } values[] = {
        {0, "mm", 0, "+0mm (+0%)"},         {-0.1, "mm", -0.4, "-0.1mm (+0%)"},
        {5, "mm", 50, "+5mm (+50%)"},       {-8, "mm", -80, "-8mm (-80%)"},
        {1.5, "cm", 12.45, "+1.5cm (+13%)"}, {-2, "mm", -12.5, "-2mm (-13%)"},
    };
    for (const auto &c : values)
        EXPECT_EQ(RadarValueText(c.F, c.unit, c.p), QString::fromUtf8(c.text)) << c.text;
}

class RadarSheets : public ChartPrintFixture {
protected:
    void SetUp() override
    {
        ChartPrintFixture::SetUp();
        fillKaihatuThickness(*rec, 0);
    }
    // A stored thickness sheet of the work type with the given differences.
    void storeSheet(const QString &kousyu, const QString &saimoku, const QString &up, const QString &low,
                    const QStringList &diffs, const QString &heikinti)
    {
        rec->ID = 0;
        rec->Kousyu->Kousyumei = kousyu;
        rec->SaimokuMei = saimoku;
        rec->jyougen1 = up;
        rec->kagen1 = low;
        rec->heikinti = heikinti;
        setDifferences(diffs);
        rec->sokutensu = QString::number(diffs.size());
        store(*rec);
    }
    void keyToRecord()
    {
        rec->Kouji->kojimei = "国道改良工事";
        rec->Kouku->Koukumei = "第1工区";
        rec->Koumoku = "厚さ";
    }
};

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
    for (const auto &k : points)
        EXPECT_EQ(adg.cell(1, k.Ro), "9.5#" + FormatGeneral(k.y)) << k.F;
    EXPECT_EQ(adg.cell(4, 1), "9.5#21.5");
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
    EXPECT_EQ(points_drawn, 4);

    // a difference in cm is set against the tolerance in mm
    head.nyuryoku2 = "cm";
    TplPrev cm;
    recordPage(cm, [&](TplPrev &p) { MakePrevENData(adg, p, {0, 1.5, 30, 255, false, 5, 1, "a#"}, head); });
    EXPECT_EQ(adg.cell(5, 1), "9.5#" + FormatGeneral(17 - 3.375));
    EXPECT_TRUE(pageTexts(cm, 1).contains("+1.5cm (+50%)"));
}

TEST(Radar, ToleranceRange)
{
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

// The page draws from the tables and headers it is handed, with the database
// out of reach: a column whose header is not stored draws with the limits of
// the column before, and the page reports the last column's key and upper
// tolerance.
TEST_F(RadarSheets, PageDrawsTheTablesAndHeadersItIsHandedWithoutTheDatabase)
{
    dataFolderGone();
    RadarTables t;
    t.sheets.clear();
    t.points.clear();
    const QStringList columns[] = {
        {"A工#", "2", "5", "-4", "10", "-10"},
        {"B工#細", "1", "", "", "10", ""},
        {"X工#", "", "", "", "", ""},   // no average: not charted
        {"C工#", "-2", "", "", "5", "-5"},
    };
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < 6; ++r)
            t.sheets.cell(c, r) = columns[c - 1][r];
    RadarHeads heads;
    heads[1] = {true, "A工", "", {"mm", "3", "10", "-10"}};
    heads[2] = {false, "B工", "細", {"mm", "", "", ""}};
    heads[4] = {true, "C工", "", {"cm", "2", "", "-5"}};
    TplPrev pl;
    const RadarRecording r = RecordRadar(pl, *rec, t, heads);
    EXPECT_EQ(r.pages, 1);
    EXPECT_TRUE(r.charted);
    EXPECT_EQ(r.kousyumei, "C工");
    EXPECT_EQ(r.saimokuMei, "");
    EXPECT_EQ(r.jyougen1, "5");
    const QStringList texts = pageTexts(pl, 1);
    EXPECT_EQ(texts.count("+10～-10"), 2);   // A工, and B工 with A工's limits
    // The title, C工's range, each average in its sheet's unit, the counts.
    for (const char *shown : {"厚さのバラツキ", "+5～-5", "+2mm (+20%)", "+1mm (+10%)", "-2cm (-400%)", "3", "2"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(texts.contains("X工"));
    for (int c : {1, 2, 4})
        EXPECT_FALSE(t.points.cell(c, 1).isEmpty()) << c;
    EXPECT_TRUE(t.points.cell(3, 1).isEmpty());
}

TEST_F(RadarSheets, GatheringChartsTheFirstSixSheetsWithATolerance)
{
    storeSheet("A工", "", "10", "-10", {"2", "-4", "5"}, "1.0");
    storeSheet("B工", "細1", "", "", {"1"}, "1.0");            // no tolerance: no axis
    storeSheet("C工", "", "", "-5", {"-5", "1"}, "-2.0");       // only a lower tolerance
    storeSheet("D工", "", "0", "", {"1"}, "1.0");               // upper tolerance 0: no axis
    storeSheet("E工", "", "20", "-20", {}, "");                 // no rows: no largest/smallest
    storeSheet("F工", "", "10", "-10", {"3"}, "3.0");
    storeSheet("G工", "", "10", "-10", {"4"}, "4.0");
    storeSheet("H工", "", "10", "-10", {"5"}, "5.0");
    storeSheet("I工", "", "10", "-10", {"6"}, "6.0");            // seventh: not charted
    int calls = 0;
    const RadarTables t = GatherRadar(*rec, [&] { ++calls; keyToRecord(); });
    EXPECT_GE(calls, 1);
    const QStringList names{"", "A工#", "C工#", "E工#", "F工#", "G工#", "H工#"};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(t.sheets.cell(c, 0), names[c]) << c;
        EXPECT_EQ(t.points.cell(c, 0), names[c]) << c;
    }
    EXPECT_EQ((QStringList{t.sheets.cell(1, 1), t.sheets.cell(1, 2), t.sheets.cell(1, 3), t.sheets.cell(1, 4), t.sheets.cell(1, 5)}),
              (QStringList{"1.0", "5", "-4", "10", "-10"}));
    EXPECT_EQ(t.sheets.cell(2, 4), "5");
    EXPECT_EQ(t.sheets.cell(2, 5), "-5");
    EXPECT_TRUE(t.sheets.cell(3, 1).isEmpty());
    EXPECT_TRUE(t.sheets.cell(3, 2).isEmpty());
    EXPECT_TRUE(t.sheets.cell(3, 3).isEmpty());
    for (int r = 0; r < 6; ++r)
        EXPECT_TRUE(t.sheets.cell(0, r).isEmpty());

    // the page: axes 0, 1, 3, 4, 5 hold points (axis 2's sheet has no
    // average); the chains break at the empty column
    RadarTables tables = t;
    TplPrev pl;
    keyToRecord();
    EXPECT_EQ(RecordRadar(pl, *rec, tables, LoadRadarHeads(*rec, tables)).pages, 1);
    EXPECT_FALSE(pl.PageLandscape(1));
    for (int c : {1, 2, 4, 5, 6})
        EXPECT_FALSE(tables.points.cell(c, 1).isEmpty()) << c;
    EXPECT_TRUE(tables.points.cell(3, 1).isEmpty());
    EXPECT_TRUE(pageTexts(pl, 1).contains("厚さのバラツキ"));
    EXPECT_TRUE(pageTexts(pl, 1).contains("+5～-5"));    // C工: the absolute lower bound as upper
    // joins of the red row: 1-2, 4-5, 5-6, 6-1 (column 6 is the last)
    int red = 0;
    for (const LogLine &l : pageLines(pl))
        red += l.colour == 255 && l.width == 2 && !(l.x1 == l.x2 && l.y1 == l.y2) &&
               std::abs(l.x1 - 1350) > 200;   // not the legend
    EXPECT_GE(red, 4);
}

TEST_F(RadarSheets, JoiningLinesCloseOnlyWithSixAxes)
{
    const struct { int used; int segments; } cases[] = {{1, 0}, {2, 1}, {5, 4}, {6, 6}};
    for (const auto &c : cases) {
        RadarTable adg;
        adg.clear();
        for (int col = 1; col <= c.used; ++col) {
            const RadarPoint p = RadarPosition(col - 1, 0);
            adg.cell(col, 2) = FormatGeneral(p.x) + "#" + FormatGeneral(p.y);
        }
        TplPrev pl;
        record(pl, [&](TplPrev &p) { MakeDataENLine(adg, p); });
        int green = 0;
        for (const LogLine &l : pageLines(pl))
            green += l.colour == 0x008000;
        EXPECT_EQ(green, c.segments) << c.used;
    }
}

TEST_F(RadarSheets, ClosingTheDialogPrintsNothing)
{
    storeSheet("A工", "", "10", "-10", {"2"}, "2.0");
    RadarJobInput in;
    in.record = rec.get();
    in.formToDb = [&] { keyToRecord(); };
    int asked = 0;
    in.confirm = [&](RadarTables &t) {
        ++asked;
        EXPECT_EQ(t.sheets.cell(1, 0), "A工#");
        return false;
    };
    EXPECT_EQ(PrintDispersion(in).pages, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(previews.isEmpty());
    in.confirm = [](RadarTables &) { return true; };
    EXPECT_EQ(PrintDispersion(in).pages, 1);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(fileNames, QStringList{"厚さのバラツキ"});  // the page's title, not "print"

}

// The dispersion print charts from sheets of its own: the record it is
// handed keeps the key and values it had.
TEST_F(RadarSheets, TheDispersionPrintLeavesTheGivenRecordAsItWas)
{
    storeSheet("A工", "", "10", "-10", {"2"}, "2.0");
    storeSheet("C工", "細", "", "-5", {"-5", "1"}, "-2.0");
    keyToRecord();
    rec->Kousyu->Kousyumei = "窓の工種";
    rec->SaimokuMei = "窓の細目";
    rec->jyougen1 = "7";
    rec->heikinti = "窓";
    rec->ID = 42;
    rec->LineDate = QStringList{"窓の行"};
    auto state = [&] {
        return QStringList{rec->KojiMei(), rec->KoukuMei(), rec->Koumoku, rec->KousyuMei(), rec->SaimokuMei,
                           rec->jyougen1, rec->kagen1, rec->heikinti, QString::number(rec->ID),
                           rec->LineDate.join('|')};
    };
    const QStringList before = state();
    RadarJobInput in;
    in.record = rec.get();
    in.confirm = [](RadarTables &t) { return !t.sheets.cell(2, 0).isEmpty(); };
    PrintDispersion(in);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(state(), before);
}

// The main window keeps its record on the last sheet charted.
TEST_F(RadarSheets, TheRecordHoldsTheLastSheetCharted)
{
    storeSheet("A工", "", "10", "-10", {"2"}, "2.0");
    storeSheet("C工", "細", "", "-5", {"-5", "1"}, "-2.0");   // only a lower tolerance
    storeSheet("B工", "", "", "", {"1"}, "1.0");              // no tolerance: not charted
    RadarTables t = GatherRadar(*rec, [&] { keyToRecord(); });
    TplPrev pl;
    const RadarRecording r = RecordRadar(pl, *rec, t, LoadRadarHeads(*rec, t));
    EXPECT_TRUE(r.charted);
    EXPECT_EQ(r.kousyumei, "C工");
    EXPECT_EQ(r.saimokuMei, "細");
    EXPECT_EQ(r.jyougen1, "5");

    RadarJobInput in;
    in.record = rec.get();
    in.formToDb = [&] { keyToRecord(); };
    const RadarRecording printed = PrintDispersion(in);
    EXPECT_EQ(printed.pages, 1);
    KeepLastSheetCharted(*rec, printed);  // as the main window does
    EXPECT_EQ(rec->KousyuMei(), "C工");
    EXPECT_EQ(rec->SaimokuMei, "細");
    EXPECT_EQ(rec->jyougen1, "5");
    EXPECT_EQ(rec->heikinti, "-2.0");

    RadarTables none;
    none.sheets.clear();
    none.points.clear();
    TplPrev empty;
    EXPECT_FALSE(RecordRadar(empty, *rec, none, RadarHeads{}).charted);
}

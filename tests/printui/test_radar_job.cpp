// The dispersion print: the page drawn from the tables and headers it is
// handed, the gathering of stored sheets, the joining lines, the dialog and
// the record the main window keeps.
#include "chart_print_fixture.h"

#include "AceLib.h"
#include "ChartJobs.h"
#include "Radar.h"

#include <QApplication>

using namespace charttest;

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

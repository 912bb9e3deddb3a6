// Printed summary forms: page arithmetic of the three layouts, the cells a
// line draws, and the remarks graph's band, zero line and marks.
#include "GridModel.h"
#include "SummaryPrint.h"
#include "Torimatome.h"
#include "plPrev.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>

namespace {

using summary::RowPlace;
using summary::SummaryLayout;
using summary::SummaryPrintOptions;

// A grid with room for data rows 1 to 200; row 0 and column 0 are left to MakeAd1, which has run
// before a test sets its first cell.
struct Grid : GridModel {
    Grid() : GridModel(16, 201) { summary::MakeAd1(*this); }
    // Rows from..to with a work type (and a measured item).
    void named(int from, int to, const QString &name = QString())
    {
        // An upper end below the lower one writes nothing, which is how named(1, 0) yields the
        // empty grid in the page counts. Without a name the rows differ (工種1, 工種2, ...), so no
        // ditto mark replaces a name by accident.
        for (int r = from; r <= to; ++r) {
            setCell(1, r, name.isEmpty() ? QStringLiteral("工種%1").arg(r) : name);
            setCell(3, r, QStringLiteral("厚さ"));
        }
    }
};

// Texts of the TextRect operations of a page with their boxes.
struct TextOp {
    QString text;
    int x1, x2, y1, y2;
};
// The page number counts from 1. A text operation keeps its box as x1, x2, y1, y2, whereas a line
// keeps x, y, x, y (see ticks), so the indexes of v cannot be carried from one kind to the other.
QList<TextOp> texts(const TplPrev &pl, int page)
{
    QList<TextOp> out;
    for (const TplPrev::Op &op : pl.Pages()[size_t(page - 1)].ops)
        if (!op.text.isEmpty())
            out << TextOp{op.text, op.v[0], op.v[1], op.v[2], op.v[3]};
    return out;
}
QStringList textsOf(const TplPrev &pl, int page)
{
    QStringList out;
    for (const TextOp &t : texts(pl, page))
        out << t.text;
    return out;
}
// Returns the first operation whose whole text matches, spaces included, or null. The pointer
// leads into the list passed in, so a result used beyond one expression needs a named list, as p1
// and q1 are below.
const TextOp *findText(const QList<TextOp> &ops, const QString &text)
{
    for (const TextOp &t : ops)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Compares a recorded coordinate in 0.1 mm with a position in cm. The slack of one unit absorbs a
// fraction dropped or rounded on recording: 603 is near 6.0375 cm, which is 603.75 units.
bool near(int units, double cm) { return std::abs(units - cm * 100) <= 1.01; }

// Records the form into pl and returns the number of pages, so one call serves both the paging
// checks and the tests that look into the operations.
int record(const GridModel &g, const SummaryPrintOptions &o, SummaryLayout layout, TplPrev &pl)
{
    return summary::RecordSummary(pl, g, o, layout);
}

// The flag at index i belongs to grid row i + 1. An expected line of 0 means that the row takes no
// line, and its page is then the one reached so far or, at a break, the one about to start.
TEST(SummaryPaging, RowsTakeLinesAndPagesOnlyWhenSomethingFollows)
{
    struct Case {
        const char *name;
        QVector<bool> draws;
        int pages;
        QList<QPair<int, RowPlace>> checks;  // grid row → place
    };
    QVector<bool> twenty(20, true), twentyOne(21, true);
    QVector<bool> twentyThenEmpty = twenty + QVector<bool>(5, false);
    QVector<bool> gapAtBreak = twenty + QVector<bool>{false, true};
    const Case cases[] = {
        {"empty", {}, 1, {}},
        {"nothing drawn", QVector<bool>(200, false), 1, {{1, {1, 0}}, {200, {1, 0}}}},
        {"one page", {true}, 1, {{1, {1, 1}}}},
        {"exactly a page", twenty, 1, {{20, {1, 20}}}},
        {"a page and one", twentyOne, 2, {{21, {2, 1}}}},
        {"no trailing page", twentyThenEmpty, 1, {{21, {1, 0}}, {25, {1, 0}}}},
        {"empty rows at the top", {false, false, true}, 1, {{1, {1, 0}}, {3, {1, 1}}}},
        {"a gap takes a line", {true, false, true}, 1, {{2, {1, 2}}, {3, {1, 3}}}},
        {"a gap at the break", gapAtBreak, 2, {{21, {2, 0}}, {22, {2, 1}}}},
    };
    for (const Case &c : cases) {
        const auto [places, pages] = summary::PlaceRows(c.draws, 20);
        EXPECT_EQ(pages, c.pages) << c.name;
        for (const auto &[row, place] : c.checks) {
            EXPECT_EQ(places[row - 1].page, place.page) << c.name << " row " << row;
            EXPECT_EQ(places[row - 1].line, place.line) << c.name << " row " << row;
        }
    }
}

// In Form5 each of the two bands costs five lines: 29 without bands, 24 with one, 19 with both.
// The standard form keeps its 20 lines with or without them.
TEST(SummaryPaging, PageCountsOfEveryLayout)
{
    struct Case {
        SummaryLayout layout;
        bool kouku, saimoku;
        int perPage;
    } cases[] = {
        {SummaryLayout::Standard, false, false, 20}, {SummaryLayout::Standard, true, true, 20},
        {SummaryLayout::Form5, false, false, 29},    {SummaryLayout::Form5, true, false, 24},
        {SummaryLayout::Form5, false, true, 24},     {SummaryLayout::Form5, true, true, 19},
        {SummaryLayout::Maker, false, false, 26},
    };
    for (const Case &c : cases) {
        SummaryPrintOptions o;
        o.kouku = c.kouku;
        o.saimoku = c.saimoku;
        // Row counts on both sides of each break: with 20 lines a page, 20 rows still fit one
        // page, 21 need a second and 41 a third. No rows at all still give one page.
        for (const auto &[rows, pages] : QList<QPair<int, int>>{{0, 1}, {1, 1}, {c.perPage, 1},
                                                               {c.perPage + 1, 2}, {2 * c.perPage + 1, 3}}) {
            Grid g;
            g.named(1, rows);
            TplPrev pl;
            EXPECT_EQ(record(g, o, c.layout, pl), pages)
                << int(c.layout) << " bands " << c.kouku << c.saimoku << " rows " << rows;
        }
    }
}

TEST(StandardLayout, NumbersDittoAndBands)
{
    Grid g;
    g.named(3, 4, "路盤工");       // rows 1-2 empty: no line
    g.setCell(1, 5, "路盤工 ");    // trailing space: not the same name
    g.setCell(10, 5, "12");
    g.setCell(8, 5, "mm");
    g.named(6, 23, "舗装工");
    g.setCell(4, 3, "第1工区");
    g.setCell(2, 3, "下層");
    SummaryPrintOptions o;
    TplPrev pl;
    ASSERT_EQ(record(g, o, SummaryLayout::Standard, pl), 2);
    const QList<TextOp> p1 = texts(pl, 1);
    const TextOp *first = findText(p1, "路盤工");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y1, 550);                            // line 1
    EXPECT_EQ(first->x2, 500);                            // no bands: 2.0 to 5.0
    // Row 4 repeats the name of row 3 and prints the ditto mark. The name with the trailing space
    // in row 5 is compared exactly and so prints in full.
    EXPECT_TRUE(findText(p1, "〃"));
    EXPECT_TRUE(findText(p1, "路盤工 "));
    EXPECT_TRUE(findText(p1, "12"));                      // SheetTani off: no unit
    EXPECT_FALSE(findText(p1, "第1工区"));
    EXPECT_FALSE(findText(p1, "下層"));
    EXPECT_TRUE(findText(p1, "備　　 考"));
    // Page 2 starts with grid row 23 = running number 21, its name in full.
    const QList<TextOp> p2 = texts(pl, 2);
    EXPECT_TRUE(findText(p2, "21"));
    // Row 22 at the foot of page 1 has the same name, yet no ditto mark may open a page, as the
    // reader would have nothing above to refer to.
    EXPECT_TRUE(findText(p2, "舗装工"));
    EXPECT_EQ(findText(p2, "舗装工")->y1, 550);

    o.kouku = o.saimoku = true;
    o.unitSuffix = true;
    TplPrev pl2;
    record(g, o, SummaryLayout::Standard, pl2);
    const QList<TextOp> q1 = texts(pl2, 1);
    EXPECT_TRUE(near(findText(q1, "路盤工")->x2, 4.2));           // bands: 2.0 to 4.2
    ASSERT_TRUE(findText(q1, "第1工区"));
    EXPECT_EQ(findText(q1, "第1工区")->y2, 603);           // upper half of line 1 (5.5 + 0.5375)
    EXPECT_EQ(findText(q1, "下層")->y1, 603);
    EXPECT_TRUE(findText(q1, "12mm"));
}

// Remarks-graph operations of a page, in 0.1 mm.
struct Mark {
    int x, y;
    TColor colour;
};
// Looks at page 1 alone and takes the fill colour, which tells the marks apart: yellow (0x00FFFF,
// blue in the high byte) for the largest value, green for the smallest or the average.
QList<Mark> circles(const TplPrev &pl)
{
    QList<Mark> out;
    for (const TplPrev::Op &op : pl.Pages()[0].ops)
        if (op.kind == TplPrev::OpKind::Circle && op.v[2] == 14)   // radius 0.07
            out << Mark{op.v[0], op.v[1], op.state.brushColor};
    return out;
}
// Short vertical lines of the remarks column near a baseline.
QList<Mark> ticks(const TplPrev &pl, int baseline)
{
    QList<Mark> out;
    for (const TplPrev::Op &op : pl.Pages()[0].ops)
        if (op.kind == TplPrev::OpKind::LineTo && op.v[0] == op.v[2] && op.v[0] > 1700 &&
            std::abs(op.v[1] - baseline) <= 20 && std::abs(op.v[3] - baseline) <= 20)
            out << Mark{op.v[0], op.v[1], op.state.penColor};
    return out;
}
bool has(const QList<Mark> &marks, double x, TColor colour)
{
    for (const Mark &m : marks)
        if (near(m.x, x) && m.colour == colour)
            return true;
    return false;
}

TEST(RemarksGraph, BandZeroLineAndMarks)
{
    Grid g;
    g.named(1, 4);
    g.setCell(6, 1, "-30～30");   // inside: 20 and -10
    g.setCell(10, 1, "20");
    g.setCell(11, 1, "-10");
    g.setCell(12, 1, "5");
    g.setCell(13, 1, "備考文");
    g.setCell(6, 2, "-30～30");   // outside on both sides
    g.setCell(10, 2, "50");
    g.setCell(11, 2, "-40");
    g.setCell(6, 3, "0～0");      // equal bounds: base line and labels only
    g.setCell(10, 3, "1");
    g.setCell(11, 3, "1");
    g.setCell(6, 4, "50");        // one number: -50 to 50
    g.setCell(7, 4, "10～");      // in-house, lower slot
    g.setCell(10, 4, "3");
    g.setCell(11, 4, "3");
    SummaryPrintOptions o;
    o.graph = true;
    o.maxMinMarks = true;
    TplPrev pl;
    record(g, o, SummaryLayout::Standard, pl);
    const QStringList p1 = textsOf(pl, 1);
    // With the graph on, the column's heading gives way to the names of the marks, and the remark
    // text of row 1 is not printed.
    EXPECT_TRUE(p1.contains("最小値"));
    EXPECT_TRUE(p1.contains("最大値"));
    EXPECT_FALSE(p1.contains("平均値"));
    EXPECT_FALSE(p1.contains("備　　 考"));
    EXPECT_FALSE(p1.contains("備考文"));

    const QList<Mark> c = circles(pl);
    // Line 1, single slot at 5.5 + 0.5375.
    const int y1 = 603;
    EXPECT_TRUE(has(c, 19.3, 0x00FFFF));
    EXPECT_TRUE(has(c, 18.1, clGreen));
    const QList<Mark> t1 = ticks(pl, y1);
    EXPECT_TRUE(has(t1, 18.5, clBlack));   // zero
    EXPECT_TRUE(has(t1, 17.54, clRed));
    EXPECT_TRUE(has(t1, 19.46, clRed));
    EXPECT_TRUE(has(t1, 17.9, clBlue));
    EXPECT_TRUE(has(t1, 19.1, clBlue));
    // Line 2: marks clamped beside the band.
    EXPECT_TRUE(has(c, 19.85, 0x00FFFF));
    EXPECT_TRUE(has(c, 17.15, clGreen));
    // Line 3: no mark, no tick (0～0 has no scale), labels drawn.
    const int y3 = int(std::trunc((5.5 + 2 * 1.075 + 0.5375) * 100));
    for (const Mark &m : c)
        EXPECT_GT(std::abs(m.y - y3), 20);
    EXPECT_TRUE(ticks(pl, y3).isEmpty());
    EXPECT_GE(p1.count("0"), 2);
    // Line 4: two slots; 50 → -50..50 with right-hand lines only; equal
    // largest and smallest → one mark, yellow left half over green.
    EXPECT_TRUE(p1.contains("-50"));
    EXPECT_TRUE(p1.contains("20"));    // 10～ completed to 20
    const double yT4 = 5.5 + 3 * 1.075;
    const QList<Mark> upper = ticks(pl, int((yT4 + 1.075 / 3) * 100));
    // 80 % of 50 is 40, at 17.3 + 90 * 0.024 = 19.46. The left bound was only completed from the
    // right one, so its tick at 17.54 stays away.
    EXPECT_TRUE(has(upper, 19.46, clRed));
    EXPECT_FALSE(has(upper, 17.54, clRed));
    // A shared mark is made of Pie operations, which circles() passes over, so it is counted here
    // by its yellow fill.
    int pies = 0;
    for (const TplPrev::Op &op : pl.Pages()[0].ops)
        if (op.kind == TplPrev::OpKind::Pie && op.state.brushColor == 0x00FFFF)
            ++pies;
    EXPECT_EQ(pies, 4);   // line 4: largest and smallest on the same spot, in both slots
    // 10～ lies above zero: no zero tick and no 80/50 % line without virtual lines.
    EXPECT_TRUE(ticks(pl, int((yT4 + 1.075 - 1.075 / 3 + 0.1) * 100)).isEmpty());

    // Average mode, virtual lines on.
    o.maxMinMarks = false;
    // Virtual lines also mark a range away from zero, measured from its middle: for 10 to 20 the
    // red ticks stand for 11 and 19, the blue ones for 12.5 and 17.5, at the same places as in a
    // range around zero.
    o.virtualLines = true;
    TplPrev pa;
    record(g, o, SummaryLayout::Standard, pa);
    EXPECT_TRUE(textsOf(pa, 1).contains("平均値"));
    const QList<Mark> ca = circles(pa);
    // The average 5 lies at 17.3 + 35 * 0.04 = 18.7 and takes the green that the smallest value
    // has in the other mode.
    EXPECT_TRUE(has(ca, 18.7, clGreen));
    EXPECT_FALSE(has(ca, 19.3, 0x00FFFF));
    const QList<Mark> lower = ticks(pa, int((yT4 + 1.075 - 1.075 / 3 + 0.1) * 100));
    EXPECT_TRUE(has(lower, 17.54, clRed));
    EXPECT_TRUE(has(lower, 19.46, clRed));
    EXPECT_TRUE(has(lower, 17.9, clBlue));
    EXPECT_TRUE(has(lower, 19.1, clBlue));
}

// A missing bound is mirrored through zero when that puts it on the proper side (-30 gives 30);
// otherwise the given one is doubled, 10 to 20 and -5 to -10. Two given bounds stay.
TEST(RemarksGraph, BoundsAndPositions)
{
    struct Case {
        QString L, U, cl, cu;
    } cases[] = {{"-30", "", "-30", "30"}, {"10", "", "10", "20"}, {"", "50", "-50", "50"},
                 {"", "-5", "-10", "-5"},  {"-1", "2", "-1", "2"}};
    // A copy for each case, because CompleteBounds writes the completed texts back into its
    // arguments.
    for (Case c : cases) {
        summary::CompleteBounds(c.L, c.U);
        EXPECT_EQ(c.L, c.cl);
        EXPECT_EQ(c.U, c.cu);
    }
    EXPECT_DOUBLE_EQ(summary::MarkX(29, -30, 30), 17.3 + 59 * 0.04);   // 19.66: kept
    EXPECT_DOUBLE_EQ(summary::MarkX(31, -30, 30), 17.3 + 61 * 0.04);   // 19.74: kept
    // The two sides differ: 35 would stand at 19.9 and is held at 19.85, while 31, just over the
    // bound, keeps its 19.74. On the left, -31 would be 17.26 but goes straight to 17.15.
    EXPECT_DOUBLE_EQ(summary::MarkX(35, -30, 30), 19.85);
    EXPECT_DOUBLE_EQ(summary::MarkX(-31, -30, 30), 17.15);
    EXPECT_NEAR(summary::SlotBaseline(1, 5.5), 5.5 + 1.075 - 0.258333, 1e-5);
}

TEST(Form5Layout, ColumnsBandsAndNumbers)
{
    Grid g;
    g.named(1, 30);
    // Row 2 takes the name of row 1, which gives this page its ditto mark; the other names all
    // differ.
    g.setCell(1, 2, g.cell(1, 1));
    g.setCell(10, 1, "12");
    g.setCell(8, 1, "mm");
    g.setCell(14, 1, "100～310");
    g.setCell(13, 1, "備考文");
    g.setCell(4, 1, "第1工区");
    g.setCell(2, 1, "下層");
    SummaryPrintOptions o;
    o.jobName = "道路改良工事";
    o.unitSuffix = true;   // never appended here
    TplPrev pl;
    ASSERT_EQ(record(g, o, SummaryLayout::Form5, pl), 2);
    const QList<TextOp> p1 = texts(pl, 1);
    EXPECT_TRUE(findText(p1, "様式±５"));
    EXPECT_TRUE(findText(p1, "道路改良工事"));
    EXPECT_TRUE(findText(p1, "12"));
    EXPECT_TRUE(findText(p1, "mm"));
    EXPECT_TRUE(findText(p1, "〃"));
    EXPECT_TRUE(near(findText(p1, "100～310")->x1, 8.05));
    // The columns from 8.05 cm on are 1.55 cm wide, and the remark begins seven of them to the
    // right of the range, at 18.9 cm.
    EXPECT_TRUE(near(findText(p1, "備考文")->x1, 8.05 + 7 * 1.55));
    EXPECT_FALSE(findText(p1, "第1工区"));
    EXPECT_TRUE(findText(texts(pl, 2), "30"));   // running number

    // One band alone: the other's text must stay away, which shows that the two options act
    // separately.
    o.kouku = true;
    TplPrev one;
    record(g, o, SummaryLayout::Form5, one);
    const QList<TextOp> q = texts(one, 1);
    ASSERT_TRUE(findText(q, "第1工区"));
    EXPECT_FALSE(findText(q, "下層"));
    EXPECT_TRUE(findText(q, "工区名"));

    // A row with cells but no work type takes a line of its own.
    Grid h;
    h.setCell(3, 1, "厚さ");
    h.named(2, 2);
    TplPrev ph;
    record(h, SummaryPrintOptions{}, SummaryLayout::Form5, ph);
    const QList<TextOp> r = texts(ph, 1);
    // Were row 1 skipped or merged for want of a work type, its item would be missing or share the
    // top edge of row 2.
    EXPECT_NE(findText(r, "厚さ")->y1, findText(r, "工種2")->y1);
}

TEST(MakerLayout, FrameAndRows)
{
    Grid g;
    // Runs after the constructor's MakeAd1 on the same grid. In this layout the remark is read
    // from column 12, not 13 as in the other two.
    summary::MakeAd1Verdano(g);
    g.named(1, 27);
    g.setCell(12, 1, "備考文");
    SummaryPrintOptions o;
    o.jobName = "道路改良工事";
    TplPrev pl;
    ASSERT_EQ(record(g, o, SummaryLayout::Maker, pl), 2);
    const QList<TextOp> p1 = texts(pl, 1);
    EXPECT_TRUE(findText(p1, "出来形測定結果一覧表"));
    EXPECT_TRUE(findText(p1, "様式 土５"));
    EXPECT_TRUE(findText(p1, "備考文"));
    EXPECT_TRUE(near(findText(p1, "備考文")->x1, 2.1 + 15.3));
    const QList<TextOp> p2 = texts(pl, 2);
    EXPECT_TRUE(findText(p2, "工種27"));
    // Row 27 is one past the 26 lines of a page, and the job name is printed again on the page it
    // opens.
    EXPECT_TRUE(findText(p2, "道路改良工事"));
}

}  // namespace

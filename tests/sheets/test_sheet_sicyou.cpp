// 支庁 sheets: the thickness/width list (two blocks of 12 lines, column D in
// the difference unit with "〃" below its first line on a page, heads in t
// with 重さ) and the height lists (3 and 5 points: stacked prefix, position,
// heads), plus the table grid of each frame and the shared header, on the
// operation log.
#include "SheetFixture.h"

#include "Print.h"
#include "SicyouAtusa.h"
#include "SicyouTakasa.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace sheettest;

namespace {

// Checks the sheets by recording their drawing into a TplPrev and reading the operation log back.
// The text tests fill the fixture's record, record a layout or a frame, then pick log lines by
// text and compare box edges, font size and colour. The grid test instead collects the LineTo
// operations, merges them into intervals and compares them with a table of expected lines.
// Expected positions are written in cm from the frame's origin and converted with PLUnitX and
// PLUnitY. Record fields, store values and registry switches have to be set before the recording
// call, because the log holds only what was drawn then.
constexpr float OX = 2.0f, OY = 2.8f;  // thickness list origin
const QString kDitto = QStringLiteral("〃");

// Lines of a page merged per position (y of a horizontal line, x of a
// vertical one) into the intervals they cover, units.
using Runs = std::map<int, std::vector<std::pair<int, int>>>;

// Sorts the intervals of each position and sweeps them once, so a line drawn in pieces compares
// equal to the same line drawn in one stroke. 0-10, 11-20 and 15-18 become 0-20, while 0-10 and
// 12-20 stay two intervals.
void mergeRuns(Runs &runs)
{
    // Only intervals under the same key are joined. Two lines whose positions differ by one unit
    // remain two entries, and sameRuns then sees a different number of positions.
    for (auto &[pos, list] : runs) {
        std::sort(list.begin(), list.end());
        std::vector<std::pair<int, int>> merged;
        for (const auto &r : list) {
            // The + 1 joins intervals that end and start on neighbouring units. The max keeps a
            // contained interval from shortening the one before it: 15-18 after 0-20 leaves 20 as
            // the end.
            if (!merged.empty() && r.first <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, r.second);
            else
                merged.push_back(r);
        }
        list = merged;
    }
}

// Horizontal lines from y1 to y2 and vertical lines starting there (units).
void gridOf(const TplPrev &pl, int y1, int y2, Runs &rows, Runs &cols)
{
    // Pages() counts from 0, whereas the page arguments of PageLog, pageTexts and linesWithText
    // count from 1 in these tests.
    for (const TplPrev::Op &op : pl.Pages()[0].ops) {
        if (op.kind != TplPrev::OpKind::LineTo)
            continue;
        // v holds x1, y1, x2, y2. minmax puts the ends in ascending order, so the direction a line
        // was drawn in does not matter.
        const int *v = op.v;
        // Horizontal lines must lie inside the band, with one unit of slack. Vertical lines are
        // only tested at their upper end, so one that runs past y2 is still collected and shows up
        // as a mismatch. Slanted lines match neither branch.
        if (v[1] == v[3] && v[1] >= y1 - 1 && v[1] <= y2 + 1)
            rows[v[1]].push_back(std::minmax(v[0], v[2]));
        else if (v[0] == v[2] && std::min(v[1], v[3]) >= y1 - 1)
            cols[v[0]].push_back(std::minmax(v[1], v[3]));
    }
    mergeRuns(rows);
    mergeRuns(cols);
}

// Whether two run maps agree within one unit (float truncation).
bool sameRuns(const Runs &a, const Runs &b)
{
    // Equal sizes are needed before the loop below, which advances both iterators but tests only
    // ia against its end.
    if (a.size() != b.size())
        return false;
    // The slack applies to each position and each interval end on its own; a line shifted by two
    // units fails.
    auto near = [](int x, int y) { return std::abs(x - y) <= 1; };
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        // The interval counts are compared before the inner loop indexes both lists with the same
        // i.
        if (!near(ia->first, ib->first) || ia->second.size() != ib->second.size())
            return false;
        for (size_t i = 0; i < ia->second.size(); ++i)
            if (!near(ia->second[i].first, ib->second[i].first) || !near(ia->second[i].second, ib->second[i].second))
                return false;
    }
    return true;
}

// Gives one text line per position for the failure message, for example "100: 0-50 60-90".
std::string runsText(const Runs &runs)
{
    std::string out;
    for (const auto &[pos, list] : runs) {
        out += std::to_string(pos) + ":";
        for (const auto &r : list)
            out += " " + std::to_string(r.first) + "-" + std::to_string(r.second);
        out += "\n";
    }
    return out;
}

class Sicyou : public SheetFixture {
protected:
    // Texts in column D of a block (bx 0 or 13.1), top to bottom.
    static QStringList columnD(const TplPrev &pl, int page, float bx)
    {
        // Captures what stands between the quotes of a text entry, after the entry's name and its
        // box numbers and before the font part.
        static const QRegularExpression re(QStringLiteral("^Text\\w+ [-\\d ]+ \"(.*)\" font"));
        QStringList out;
        // The result keeps the order of the log and is not sorted by y, so the expected lists also
        // fix the order in which the lines are drawn.
        for (const QString &l : pl.PageLog(page)) {
            const QList<int> b = boxOf(l);
            // A text belongs to column D when its left edge is exactly the column's left line. The
            // limit on the top edge, 5.5 cm below the origin less one unit for truncation, keeps
            // the column heads out.
            if (b.size() == 4 && b[0] == PLUnitX(OX + bx + 8.5f) && b[2] >= PLUnitY(OY + 5.5f) - 1)
                out << re.match(l).captured(1);
        }
        return out;
    }
};

TEST_F(Sicyou, ColumnDShowsTheRangeOnTheFirstLineOfEachPageAndDittoBelow)
{
    // 30 rows at 24 a page (two blocks of 12) leave 6 rows for page 2.
    fillSheet(*rec, "2", 1, 30);
    // The limits are divided by 10 for cm, so 20 and -20 print as 2 and -2, lower limit first.
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    rec->nyuryoku2 = "cm";
    TplPrev pl;
    ASSERT_EQ(recordLayout(pl, *rec, SicyouAtusaLayout()), 2);
    const QString range = QStringLiteral("-2 ～ 2");
    // Page 1: 12 lines in each block; the second block starts with "〃".
    EXPECT_EQ(columnD(pl, 1, 0), QStringList{range} + QStringList(11, kDitto));
    EXPECT_EQ(columnD(pl, 1, 13.1f), QStringList(12, kDitto));
    // Page 2: rows 25-30 in the left block, the range again on its first line.
    EXPECT_EQ(columnD(pl, 2, 0), QStringList{range} + QStringList(5, kDitto));
    EXPECT_TRUE(columnD(pl, 2, 13.1f).isEmpty());

    const QString first = linesWithText(pl, 2, range).value(0);
    EXPECT_EQ(fontSizeOf(first), 10);
    EXPECT_EQ(fontColourOf(first), 0);
    // Compares left, right and top only; the bottom edge is left out.
    EXPECT_EQ(boxOf(first).mid(0, 3), (QList<int>{PLUnitX(OX + 8.5f), PLUnitX(OX + 10.5f), PLUnitY(OY + 5.5f)}));
    for (const QString &l : linesWithText(pl, 1, kDitto))
        EXPECT_EQ(fontSizeOf(l), 11) << l.toStdString();
    // The ditto on the right block's first line sits level with row 1.
    const QString right = linesWithText(pl, 1, "No.13").value(0);
    EXPECT_EQ(boxOf(right).value(0), PLUnitX(OX + 13.1f + 0.1f));
    EXPECT_EQ(boxOf(right).value(2), boxOf(linesWithText(pl, 1, "No.1").value(0)).value(2));
}

TEST_F(Sicyou, ColumnDInTheDifferenceUnit)
{
    struct Case { QString upper, lower, unit, text; };
    // An empty limit leaves its side blank but keeps the separator, unlike text that is not a
    // number, which prints as 0. For m the divisor is 1000: 20 gives 0.02.
    const Case cases[] = {
        {"20", "-20", "cm", "-2 ～ 2"},
        {"20", "-20", "m", "-0.02 ～ 0.02"},
        {"20", "-20", "mm", "-20 ～ 20"},
        {"25", "", "cm", " ～ 2.5"},
        {"15", "", "mm", " ～ 15"},
        {"", "-5", "mm", "-5 ～ "},
        {"20", "-20", "ft", "-20 ～ 20"},  // any other unit divides by 1
        {"20", "-20", "", "-20 ～ 20"},
        {"20", "-20", "CM", "-20 ～ 20"},
        {"+20", "-0", "cm", "0 ～ 2"},     // a stored "+" parses; never "-0"
        {"なし", "-20", "cm", "-2 ～ 0"},   // text counts as 0
        {"", "", "mm", ""},
    };
    for (const Case &c : cases) {
        const std::string name = (c.upper + "|" + c.lower + "|" + c.unit).toStdString();
        // Two rows are the least that show both the range and the ditto under it.
        fillSheet(*rec, "2", 1, 2);
        rec->jyougen1 = c.upper;
        rec->kagen1 = c.lower;
        rec->nyuryoku2 = c.unit;
        TplPrev pl;
        recordLayout(pl, *rec, SicyouAtusaLayout());
        // With both limits empty the column holds no text at all, not even the ditto on the second
        // row.
        const QStringList expected = c.text.isEmpty() ? QStringList{} : QStringList{c.text, kDitto};
        EXPECT_EQ(columnD(pl, 1, 0), expected) << name;
    }
}

TEST_F(Sicyou, WeightSwitchShowsTonnesInTheThicknessHeads)
{
    fillSheet(*rec, "2", 1, 1);
    rec->nyuryoku1 = "mm";
    rec->nyuryoku2 = "cm";
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    struct Case { QString omosa; QStringList heads; };
    const Case cases[] = {
        {"Checked", {"Ａ(t)", "Ｂ(t)", "C=B-A(t)", "Ｄ(t)", "Ｅ＝Ｂ－Ｄ"}},
        {"UnChecked", {"Ａ(mm)", "Ｂ(mm)", "C=B-A(cm)", "Ｄ(cm)", "Ｅ＝Ｂ－Ｄ"}},
    };
    for (const Case &c : cases) {
        rec->omosa = c.omosa;
        TplPrev pl;
        recordLayout(pl, *rec, SicyouAtusaLayout());
        const QStringList t = pageTexts(pl, 1);
        // count compares whole texts, so a head with the wrong unit is not counted. The last head
        // has no unit in either case.
        for (const QString &h : c.heads)
            EXPECT_EQ(t.count(h), 2) << c.omosa.toStdString() << " " << h.toStdString();  // one a block
        // Column D stays in the difference unit.
        EXPECT_EQ(columnD(pl, 1, 0), QStringList{"-2 ～ 2"}) << c.omosa.toStdString();
    }
}

TEST_F(Sicyou, ThicknessRowCellsAndNoRemark)
{
    hyoujyunStore().sheetColours = {255, 32768, 16711680};
    hyoujyunStore().limitTextSwitch = 0;
    fillSheet(*rec, "2", 1, 1);  // design 150, measured 149, difference -1
    // In these calls the first argument is the row, counted from 0. Column 3 is the position and
    // column 7 the remark that must not appear below.
    setField(0, 3, "CL");
    setField(0, 7, QStringLiteral("立会"));
    TplPrev pl;
    recordLayout(pl, *rec, SicyouAtusaLayout());
    const int top = PLUnitY(OY + 5.5f), bottom = PLUnitY(float(OY + 5.5 + 0.85));
    // edge is the index into the box: 0 checks the left edge of a left-aligned text, 1 the right
    // edge of a right-aligned one. lowerHalf moves the expected top to the middle of the line, as
    // for the position "CL".
    struct Cell { QString text; int edge; float x; int colour; bool lowerHalf; };
    const Cell cells[] = {
        {"No.1", 0, 0.1f, 0, false},   {"CL", 1, 2.5f, 255, true},       {"150", 1, 4.4f, 255, false},
        {"149", 1, 6.4f, 32768, false}, {"-1", 1, 8.4f, 16711680, false},
    };
    for (const Cell &c : cells) {
        const QString l = linesWithText(pl, 1, c.text).value(0);
        // Stops here when the text is absent, since the box of an empty log line has no elements
        // to index.
        ASSERT_FALSE(l.isEmpty()) << c.text.toStdString();
        const QList<int> b = boxOf(l);
        EXPECT_EQ(b[c.edge], PLUnitX(OX + c.x)) << l.toStdString();
        EXPECT_NEAR(b[2], c.lowerHalf ? (top + bottom) / 2 : top, 1) << l.toStdString();
        EXPECT_NEAR(b[3], bottom, 1) << l.toStdString();
        EXPECT_EQ(fontSizeOf(l), 11) << l.toStdString();
        EXPECT_EQ(fontColourOf(l), c.colour) << l.toStdString();
    }
    // Neither the row's remark nor a tolerance remark: the limits stand in column D.
    const QStringList t = pageTexts(pl, 1);
    EXPECT_FALSE(t.contains(QStringLiteral("立会")));
    for (const QString &s : t)
        EXPECT_FALSE(s.startsWith(QStringLiteral("規格値 ")) || s.startsWith(QStringLiteral("自社規格")))
            << s.toStdString();
}

TEST_F(Sicyou, HeightSheetsLabelAndPosition)
{
    hyoujyunStore().sheetColours = {255, 32768, 16711680};
    struct Case { const SheetLayoutDef &(*def)(); int points; float ox, x2; };
    const Case cases[] = {{SicyouTakasaLayout, 3, 2.2f, 2.4f}, {SicyouTakasa5Layout, 5, 2.0f, 1.6f}};
    const float top = 2.2f + 5.46f;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        fillSheet(*rec, "2", c.points, 2);
        // With this setting the field "5" gets the prefix SP, while "SP7" in the second row is not
        // prefixed again.
        rec->sokutenmei = "0";
        setField(0, 2, "5");
        setField(0, 3, QStringLiteral("左"));
        setField(1, 2, "SP7");
        TplPrev pl;
        recordLayout(pl, *rec, c.def());
        // Position: right-aligned in the lower half, design colour, size 8.
        const QString pos = linesWithText(pl, 1, QStringLiteral("左")).value(0);
        ASSERT_FALSE(pos.isEmpty());
        EXPECT_EQ(boxOf(pos)[1], PLUnitX(c.ox + c.x2));
        EXPECT_NEAR(boxOf(pos)[2], PLUnitY(top + 0.34f), 1);
        EXPECT_EQ(fontSizeOf(pos), 8);
        EXPECT_EQ(fontColourOf(pos), 255);
        // SP7 already holds the prefix: one text over the whole line 1.
        const QList<int> whole = boxOf(linesWithText(pl, 1, "SP7").value(0));
        ASSERT_EQ(whole.size(), 4);
        EXPECT_NEAR(whole[2], PLUnitY(top + 0.68f), 1);
        EXPECT_NEAR(whole[3], PLUnitY(top + 1.36f), 1);
        // Three points print prefix and field as one text, so the checks of the stacked form below
        // do not apply.
        if (c.points == 3) {
            EXPECT_EQ(linesWithText(pl, 1, "SP5").size(), 1);
            EXPECT_TRUE(linesWithText(pl, 1, "SP").isEmpty());
            continue;
        }
        // Five points: SP above 5, both size 10.
        EXPECT_TRUE(linesWithText(pl, 1, "SP5").isEmpty());
        // linesWithText matches the whole text: in the three-point case "SP5" is found while "SP"
        // is not. The prefix and the field can therefore be looked up separately here.
        const QString prefix = linesWithText(pl, 1, "SP").value(0), field = linesWithText(pl, 1, "5").value(0);
        ASSERT_FALSE(prefix.isEmpty());
        ASSERT_FALSE(field.isEmpty());
        EXPECT_EQ(boxOf(prefix)[0], PLUnitX(c.ox + 0.05f));
        EXPECT_NEAR(boxOf(prefix)[2], PLUnitY(top), 1);
        EXPECT_NEAR(boxOf(prefix)[3], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(boxOf(field)[2], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(boxOf(field)[3], PLUnitY(top + 0.68f), 1);
        EXPECT_EQ(fontSizeOf(prefix), 10);
        EXPECT_EQ(fontSizeOf(field), 10);
    }
}

TEST_F(Sicyou, HeightHeadsCarryUnitsOnlyWithSheetTaniAndIgnoreWeight)
{
    fillSheet(*rec, "2", 3, 1);
    rec->nyuryoku1 = "mm";
    rec->nyuryoku2 = "cm";
    rec->omosa = "Checked";
    struct Case { SheetFrameFn frame; int points; const char *tani; QStringList heads; };
    const Case cases[] = {
        {SicyouTakasaForm, 3, "True", {"設計値(mm)", "測定値(mm)", "差(cm)"}},
        {SicyouTakasaForm, 3, "False", {"設計値", "測定値", "差"}},
        {SicyouTakasa5Form, 5, "True", {"設計値(mm)", "測定値(mm)", "差(cm)"}},
        {SicyouTakasa5Form, 5, "", {"設計値", "測定値", "差"}},
    };
    for (const Case &c : cases) {
        // The switch is written before the frame is recorded. Any value but "True" in these cases,
        // the empty one included, leaves the units out.
        WriteRegString("SheetTani", c.tani);
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        const QStringList t = pageTexts(pl, 1);
        // Each point has its own set of three heads, so each head must occur as many times as
        // there are points.
        for (const QString &h : c.heads)
            EXPECT_EQ(t.count(h), c.points) << c.points << " " << c.tani << " " << h.toStdString();
        // filter looks for the substring, so a weight unit in any text of the page is caught
        // although omosa is "Checked".
        EXPECT_EQ(t.filter("(t)").size(), 0);
    }
}

TEST_F(Sicyou, FramesDrawTheTableGridOfTheirLayout)
{
    // cm from the origin: a line at pos covering [from, to].
    struct Run { float pos, from, to; };
    struct Case {
        const char *name;
        SheetFrameFn frame;
        float ox, oy, top, bottom;
        std::vector<Run> rows, cols;
    };
    std::vector<Case> cases;
    {
        // Thickness list: two blocks 13.1 apart, six columns, twelve lines of 0.85.
        Case c{"thickness", SicyouAtusaForm, 2.0f, 2.8f, 4.4f, 15.7f, {}, {}};
        for (float bx : {0.0f, 13.1f}) {
            for (float y : {4.4f, 15.7f})
                c.rows.push_back({y, bx, bx + 12.5f});
            // These are the tops of the twelve lines, 5.5 to 14.85; the lower edge of the last one
            // is 5.5 + 0.85 * 12 = 15.7, already added above.
            for (int i = 0; i < 12; ++i)
                c.rows.push_back({float(5.5 + 0.85 * i), bx, bx + 12.5f});
            for (float x : {0.0f, 2.5f, 4.5f, 6.5f, 8.5f, 10.5f, 12.5f})
                c.cols.push_back({bx + x, 4.4f, 15.7f});
        }
        cases.push_back(c);
    }
    {
        // Three points: 測点 2.4, each point 2.4 / 2.4 / 1.5, 備考 3.0; 17 lines of 0.68.
        Case c{"3 points", SicyouTakasaForm, 2.2f, 2.2f, 4.1f, 17.02f, {}, {}};
        // The line at 4.78 spans only the point columns, so the heads of 測点 and 備考 take the full
        // height of both head lines.
        c.rows = {{4.1f, 0, 24.3f}, {4.78f, 2.4f, 21.3f}, {17.02f, 0, 24.3f}};
        // Starts at 4.1 + 0.68 * 2 = 5.46 and ends at 16.34; one more step gives the bottom line,
        // 17.02.
        for (int i = 2; i <= 18; ++i)
            c.rows.push_back({float(4.1 + 0.68 * i), 0, 24.3f});
        for (float x : {0.0f, 2.4f, 8.7f, 15.0f, 21.3f, 24.3f})
            c.cols.push_back({x, 4.1f, 17.02f});
        // The dividers inside a point start below the line that carries the point's own head,
        // hence 4.78 and not 4.1.
        for (float x : {4.8f, 7.2f, 11.1f, 13.5f, 17.4f, 19.8f})
            c.cols.push_back({x, 4.78f, 17.02f});
        cases.push_back(c);
    }
    {
        // Five points: 測点 1.6, each point 1.6 / 1.6 / 1.3, 備考 2.4.
        Case c{"5 points", SicyouTakasa5Form, 2.0f, 2.2f, 4.1f, 17.02f, {}, {}};
        // The head line sits at 4.76 here, not 4.78 as with three points, while the body starts at
        // 5.46 in both.
        c.rows = {{4.1f, 0, 26.5f}, {4.76f, 1.6f, 24.1f}, {17.02f, 0, 26.5f}};
        for (int i = 0; i <= 16; ++i)
            c.rows.push_back({float(5.46 + 0.68 * i), 0, 26.5f});
        for (float x : {0.0f, 1.6f, 6.1f, 10.6f, 15.1f, 19.6f, 24.1f, 26.5f})
            c.cols.push_back({x, 4.1f, 17.02f});
        for (float x : {3.2f, 4.8f, 7.7f, 9.3f, 12.2f, 13.8f, 16.7f, 18.3f, 21.2f, 22.8f})
            c.cols.push_back({x, 4.76f, 17.02f});
        cases.push_back(c);
    }
    fillSheet(*rec, "2", 1, 1);
    for (const Case &c : cases) {
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        Runs rows, cols, wantRows, wantCols;
        gridOf(pl, PLUnitY(c.oy + c.top), PLUnitY(c.oy + c.bottom), rows, cols);
        // Lines of both thickness blocks at the same height share a key. The gap from 12.5 to 13.1
        // cm keeps them apart as two intervals, so a line drawn across the gap would fail.
        for (const Run &r : c.rows)
            wantRows[PLUnitY(c.oy + r.pos)].push_back({PLUnitX(c.ox + r.from), PLUnitX(c.ox + r.to)});
        for (const Run &r : c.cols)
            wantCols[PLUnitX(c.ox + r.pos)].push_back({PLUnitY(c.oy + r.from), PLUnitY(c.oy + r.to)});
        mergeRuns(wantRows);
        mergeRuns(wantCols);
        EXPECT_TRUE(sameRuns(rows, wantRows)) << c.name << "\n" << runsText(rows) << "want\n" << runsText(wantRows);
        EXPECT_TRUE(sameRuns(cols, wantCols)) << c.name << "\n" << runsText(cols) << "want\n" << runsText(wantCols);
    }
}

TEST_F(Sicyou, ContractorLabelAndCompanyName)
{
    fillSheet(*rec, "2", 1, 1);
    struct Case { QString jyucyu, company, label; };
    const Case cases[] = {
        {"False", "", "請負会社名"},
        {"True", "北海道建設株式会社", "受注者"},
        {"", "北海道建設株式会社", "受注者"},
    };
    // The three frames run the same cases, since the header is expected to be the same in each.
    for (const SheetFrameFn frame : {SicyouAtusaForm, SicyouTakasaForm, SicyouTakasa5Form}) {
        for (const Case &c : cases) {
            WriteRegString("DekigataJyucyuPrint", c.jyucyu);
            hyoujyunStore().companyName = c.company;
            TplPrev pl;
            recordFrame(pl, frame, *rec);
            const QStringList t = pageTexts(pl, 1);
            const std::string name = c.jyucyu.toStdString() + "|" + c.company.toStdString();
            // The label must appear exactly once. An empty switch value gives 受注者 just as "True"
            // does; only "False" gives 請負会社名.
            EXPECT_EQ(t.count(c.label), 1) << name;
            EXPECT_EQ(t.count(QStringLiteral("北海道建設株式会社")), c.company.isEmpty() ? 0 : 1) << name;
            // An empty company name must leave no text entry behind, not even an empty one.
            EXPECT_FALSE(t.contains(QString())) << name;
        }
    }
}

}  // namespace

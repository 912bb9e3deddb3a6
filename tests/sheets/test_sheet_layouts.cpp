// The layout a sheet takes by authority, data form and points (the job that
// draws the sheet it is handed without the database in
// tests/printui/test_datasheet_job.cpp), and the eight
// height and non-開発局 layouts side by side: rows a page, page count and
// numbers, where every row lands (the 支庁 thickness list in two blocks), the
// tolerance remark on every page or on page 1 only, the in-house pair below
// the last line, fillers and negative zeros.
#include "SheetFixture.h"

#include "DataSheetJob.h"
#include "SheetStatistics.h"
#include "DogenAtusa.h"
#include "DogenTakasa.h"
#include "KaihatuTakasa.h"
#include "Print.h"
#include "SheetDispatch.h"
#include "SicyouAtusa.h"
#include "SicyouTakasa.h"

#include <cmath>

using namespace sheettest;

namespace {

// Checks that authority, data form and points select the right layout, then draws the eight
// layouts against one table of expected geometry. The table gives origin, row height, rows a page
// and remark position in cm, and small helpers turn a row number into page units, including the
// second block of the 支庁 thickness list. Each drawing test loops over the table, refills the
// shared record for the layout at hand and records it on a new printer. Since store switches and
// record fields carry over between passes, a test that changes a switch inside its loop puts it
// back.
TEST(SheetDispatchTable, AuthorityFormAndPointsGiveLayoutOrientationAndExtremes)
{
    using L = SheetLayout;
    using E = SheetExtremes;
    // The three inputs are plain indexes: authority 0 to 2 stands for 開発局, 土木現業所 and 支庁, form 0 is
    // height, and forms 1 and 2 lead to the same thickness sheet.
    struct Case { int kubun, yousiki, points; L layout; TPrinterOrientation o; E e; };
    // The way the extremes are found does not follow from the form alone: the 支庁 height sheets use
    // GetMaxMin like the thickness sheets, the other height sheets TakasaMaxMin. Indexes outside
    // the range give None with portrait orientation.
    const Case cases[] = {
        {0, 0, 0, L::KaihatuTakasa3, poPortrait, E::TakasaMaxMin},
        {0, 0, 1, L::KaihatuTakasa5, poLandscape, E::TakasaMaxMin},
        {0, 1, 0, L::KaihatuAtusa, poPortrait, E::GetMaxMin},
        {0, 2, 1, L::KaihatuAtusa, poPortrait, E::GetMaxMin},   // points count for height only
        {1, 0, 0, L::DogenTakasa3, poLandscape, E::TakasaMaxMin},
        {1, 0, 1, L::DogenTakasa5, poLandscape, E::TakasaMaxMin},
        {1, 1, 0, L::DogenAtusa, poPortrait, E::GetMaxMin},
        {1, 2, 0, L::DogenAtusa, poPortrait, E::GetMaxMin},
        {2, 0, 0, L::SicyouTakasa3, poLandscape, E::GetMaxMin},
        {2, 0, 1, L::SicyouTakasa5, poLandscape, E::GetMaxMin},
        {2, 1, 1, L::SicyouAtusa, poLandscape, E::GetMaxMin},
        {2, 2, 0, L::SicyouAtusa, poLandscape, E::GetMaxMin},
        {-1, 1, 0, L::None, poPortrait, E::None},
        {3, 1, 0, L::None, poPortrait, E::None},
        {0, -1, 0, L::None, poPortrait, E::None},
    };
    for (const Case &c : cases) {
        const SheetDispatchEntry d = SheetDispatch(AuthorityOfIndex(c.kubun), c.yousiki, c.points);
        EXPECT_EQ(d.layout, c.layout) << c.kubun << c.yousiki << c.points;
        EXPECT_EQ(d.orientation, c.o) << c.kubun << c.yousiki << c.points;
        EXPECT_EQ(d.extremes, c.e) << c.kubun << c.yousiki << c.points;
    }
}

TEST(SheetDispatchTable, EveryLayoutHasItsTable)
{
    // None has no definition, so a caller has to test the pointer before using it.
    EXPECT_EQ(SheetLayoutDefinition(SheetLayout::None), nullptr);
    // The cast relies on the layouts being numbered from 0 without gaps up to kSheetLayoutCount.
    for (int i = 0; i < kSheetLayoutCount; ++i) {
        const SheetLayoutDef *def = SheetLayoutDefinition(SheetLayout(i));
        ASSERT_NE(def, nullptr) << i;
        // Comparing the id with the index catches two definitions that stand in each other's
        // place.
        EXPECT_EQ(int(def->id), i);
        EXPECT_NE(def->frame, nullptr) << i;
    }
}

// How the tolerance remark is printed: not at all, as one text on one row, or as label and range
// on half-lines, with the 規格値 pair on one row and the in-house pair on the next.
enum class Remark { None, OneLine, TwoHalfLines };

// Expected geometry of a layout, in cm relative to the page.
struct Layout {
    const char *name;
    const SheetLayoutDef &(*def)();
    // Authority index as text, in the form fillSheet takes it.
    QString kubun;
    int points;
    int R;                // rows a page
    // top is measured from the origin at oy to the first row, so a row lies at oy + top + k x h.
    float ox, oy, top;
    double h;
    float labelX1;        // left edge of the survey-point label
    SheetBox pageBox;
    QString frameMark;    // a text every frame draws once
    Remark remark;
    // True repeats the remark on each page, false prints it on page 1 alone.
    bool remarkEveryPage;
    float remarkX1;
    double remarkSize;
    // Index of the remark in a row's data. Three fields a point start at index 4, so the remark is
    // at 3 x points + 4: 7, 13 and 19 for one, three and five points.
    int remarkField;
};

// Rows a page and row height belong together: the 開発局 five-point sheet, for example, puts 17 rows
// into 9.4 cm. A change to one layout's geometry has to be made here as well.
const Layout kLayouts[] = {
    {"開発局 高さ3点", KaihatuTakasaLayout, "0", 3, 21, 2.3f, 2.8f, 6.12f, 0.56, 0.32f, {15.5f, 0.4f, 16.3f, 0.7f},
     "下層路盤工測定結果表", Remark::TwoHalfLines, true, 14.3f, 8, 13},
    {"開発局 高さ5点", KaihatuTakasa5Layout, "0", 5, 17, 2.5f, 2.2f, 4.1f, 9.4 / 17, 0.25f, {25.0f, 0.1f, 25.5f, 0.5f},
     "下層路盤工測定結果表", Remark::TwoHalfLines, true, 23.0f, 8, 19},
    {"土木現業所 厚さ", DogenAtusaLayout, "1", 1, 16, 2.2f, 2.8f, 4.6f, 1.2, 0.6f, {16.2f, 0.0f, 17.0f, 0.4f},
     "厚さのでき形測定表", Remark::OneLine, false, 10.1f, 10, 7},
    {"土木現業所 高さ3点", DogenTakasaLayout, "1", 3, 17, 2.2f, 3.3f, 2.8f, 0.7, 0.1f, {23.8f, 0.0f, 24.3f, 0.4f},
     "高さのでき形測定表", Remark::OneLine, false, 19.14f, 9, 13},
    {"土木現業所 高さ5点", DogenTakasa5Layout, "1", 5, 17, 2.0f, 3.3f, 2.8f, 0.7, 0.05f, {26.0f, 0.0f, 26.5f, 0.4f},
     "高さのでき形測定表", Remark::TwoHalfLines, false, 24.1f, 9, 19},
    {"支庁 厚さ", SicyouAtusaLayout, "2", 1, 24, 2.0f, 2.8f, 5.5f, 0.85, 0.1f, {26.0f, 0.0f, 26.5f, 0.4f},
     "測定結果一覧表", Remark::None, false, 0, 0, 7},
    {"支庁 高さ3点", SicyouTakasaLayout, "2", 3, 17, 2.2f, 2.2f, 5.46f, 0.68, 0.1f, {23.8f, 0.0f, 24.3f, 0.5f},
     "測定結果一覧表", Remark::TwoHalfLines, false, 21.3f, 8, 13},
    {"支庁 高さ5点", SicyouTakasa5Layout, "2", 5, 17, 2.0f, 2.2f, 5.46f, 0.68, 0.05f, {26.0f, 0.0f, 26.5f, 0.5f},
     "測定結果一覧表", Remark::TwoHalfLines, false, 24.1f, 8, 19},
};

// The 支庁 thickness list is recognised by its 24 rows a page, which no other entry has; another
// layout with 24 rows would be taken for two blocks.
bool twoBlocks(const Layout &L) { return L.R == 24; }

// Top of line k of a page (of its block on the 支庁 thickness list), units.
int lineY(const Layout &L, int k)
{
    const int j = twoBlocks(L) ? k % 12 : k;
    return PLUnitY(float(L.oy + L.top + j * L.h));
}

int lineBottomY(const Layout &L, int k)
{
    const int j = twoBlocks(L) ? k % 12 : k;
    return PLUnitY(float(L.oy + L.top + (j + 1) * L.h));
}

int lineX(const Layout &L, int k, float x)
{
    // The second block lies 13.1 cm to the right of the first.
    const float bx = twoBlocks(L) && k >= 12 ? 13.1f : 0.0f;
    return PLUnitX(L.ox + bx + x);
}

// Rounds up, so 21 rows at 21 a page give one page and 22 give two. No rows still give one page,
// because an empty sheet is printed with its frame.
int expectedPages(int n, int R) { return n == 0 ? 1 : (n + R - 1) / R; }

class SheetLayouts : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        // Page numbers are drawn only with this setting, and the first test looks for them on each
        // page.
        WriteRegString("DekigataPagePrint", "True");
    }
};

TEST_F(SheetLayouts, RowsFillEachPageAndContinueOnLineZeroOfTheNext)
{
    for (const Layout &L : kLayouts) {
        // No rows, exactly one full page, one row too many and three pages, the last with three
        // rows: the points where a page break could slip by one.
        for (const int n : {0, L.R, L.R + 1, 2 * L.R + 3}) {
            SCOPED_TRACE(std::string(L.name) + ", " + std::to_string(n) + " rows");
            fillSheet(*rec, L.kubun, L.points, n);
            TplPrev pl;
            const int pages = recordLayout(pl, *rec, L.def());
            ASSERT_EQ(pages, expectedPages(n, L.R));
            // The printed total comes from the rows and not from the pages drawn, so the empty
            // sheet shows 1/0.
            const int count = n == 0 ? 0 : pages;
            for (int p = 1; p <= pages; ++p) {
                EXPECT_EQ(pageTexts(pl, p).count(L.frameMark), 1) << "frame on page " << p;
                const QString number = QStringLiteral("%1/%2").arg(p).arg(count);
                const QStringList num = linesWithText(pl, p, number);
                ASSERT_EQ(num.size(), 1) << number.toStdString();
                const SheetBox &b = L.pageBox;
                EXPECT_EQ(boxOf(num[0]), (QList<int>{PLUnitX(L.ox + b.x1), PLUnitX(L.ox + b.x2), PLUnitY(L.oy + b.y1),
                                                     PLUnitY(L.oy + b.y2)}));
            }
            // Row i on page i / R, line i % R; nowhere else.
            for (int i = 0; i < n; ++i) {
                const QString label = QStringLiteral("No.%1").arg(i + 1);
                const int page = i / L.R + 1, k = i % L.R;
                int seen = 0;
                for (int p = 1; p <= pages; ++p)
                    seen += int(linesWithText(pl, p, label).size());
                // The label is counted over all pages, so a row repeated after a page break fails
                // here as well as a missing one.
                EXPECT_EQ(seen, 1) << label.toStdString();
                const QList<int> box = boxOf(linesWithText(pl, page, label).value(0));
                ASSERT_EQ(box.size(), 4) << label.toStdString() << " on page " << page;
                // The left edge has to match exactly; top and bottom may be one unit off from
                // rounding.
                EXPECT_EQ(box[0], lineX(L, k, L.labelX1)) << label.toStdString();
                EXPECT_NEAR(box[2], lineY(L, k), 1) << label.toStdString();
                EXPECT_NEAR(box[3], lineBottomY(L, k), 1) << label.toStdString();
            }
            if (n > L.R) {
                // The first row of page 2 has to take the very same box as the first row of page
                // 1.
                EXPECT_EQ(boxOf(linesWithText(pl, 2, QStringLiteral("No.%1").arg(L.R + 1)).value(0)),
                          boxOf(linesWithText(pl, 1, "No.1").value(0)));
            }
        }
    }
}

TEST_F(SheetLayouts, ToleranceRemarkOnEveryPageOnlyOnTheDevelopmentBureauSheets)
{
    hyoujyunStore().limitTextSwitch = 0;
    // The two pairs are parted by a full-width space, and this text has to match the drawn one
    // exactly.
    const QString oneLine = QStringLiteral("規格値 -20 ～ +20　自社規格 -15 ～ +15");
    for (const Layout &L : kLayouts) {
        if (L.remark == Remark::None)
            continue;
        SCOPED_TRACE(L.name);
        // Fills three pages, so that a remark limited to page 1 can be told from one that is
        // repeated.
        fillSheet(*rec, L.kubun, L.points, 2 * L.R + 3);
        rec->jyougen1 = "20";
        rec->kagen1 = "-20";
        rec->jyougen2 = "+15";  // a stored "+" stays single
        rec->kagen2 = "-15";
        // The first row of every page carries a remark: the tolerance goes
        // to line 1 of a page.
        for (int i = 0; i < rec->LineDate.size(); i += L.R)
            setField(i, L.remarkField, QStringLiteral("立会"));
        TplPrev pl;
        ASSERT_EQ(recordLayout(pl, *rec, L.def()), 3);
        const int top1 = lineY(L, 1), top2 = lineY(L, 2);
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_EQ(linesWithText(pl, p, "立会").size(), 1u);
            const int expected = L.remarkEveryPage || p == 1 ? 1 : 0;
            if (L.remark == Remark::OneLine) {
                const QStringList r = linesWithText(pl, p, oneLine);
                // On pages where no remark is due the count has to be 0, and the loop then moves
                // on before reading the first match.
                ASSERT_EQ(r.size(), expected);
                if (!expected)
                    continue;
                const QList<int> b = boxOf(r[0]);
                EXPECT_EQ(b[0], PLUnitX(L.ox + L.remarkX1));
                EXPECT_NEAR(b[2], top1, 1);
                EXPECT_NEAR(b[3], top2, 1);
                EXPECT_EQ(fontSizeOf(r[0]), L.remarkSize);
                EXPECT_EQ(fontColourOf(r[0]), 0);
                continue;
            }
            // Two half-lines: the 規格値 pair on line 1, the in-house pair on line 2.
            struct Part { QString text; int y1; };
            // Half a row in units of 0.1 mm: h is in cm, so h x 100 / 2. A row of 0.56 cm gives 28
            // and one of 0.7 cm gives 35.
            const int half = int(std::lround(L.h * 50));
            const Part parts[] = {{"規格値", top1}, {"-20 ～ +20", top1 + half}, {"自社規格", top2},
                                  {"-15 ～ +15", top2 + half}};
            for (const Part &part : parts) {
                const QStringList r = linesWithText(pl, p, part.text);
                ASSERT_EQ(r.size(), expected) << part.text.toStdString();
                if (!expected)
                    continue;
                EXPECT_TRUE(r[0].startsWith("TextRectLC")) << r[0].toStdString();
                EXPECT_EQ(boxOf(r[0])[0], PLUnitX(L.ox + L.remarkX1)) << part.text.toStdString();
                EXPECT_NEAR(boxOf(r[0])[2], part.y1, 1) << part.text.toStdString();
                EXPECT_EQ(fontSizeOf(r[0]), L.remarkSize) << part.text.toStdString();
            }
        }

        // '規格値を描画しない': no remark anywhere.
        hyoujyunStore().limitTextSwitch = 1;
        TplPrev off;
        recordLayout(off, *rec, L.def());
        for (int p = 1; p <= 3; ++p)
            for (const QString &t : pageTexts(off, p))
                EXPECT_FALSE(t.startsWith("規格値") || t.startsWith("自社規格")) << t.toStdString();
        // Set back for the next layout, since the switch is otherwise set just once before the
        // loop.
        hyoujyunStore().limitTextSwitch = 0;
    }
}

TEST_F(SheetLayouts, InHousePairGoesBelowTheLastLineOrAloneOnTheNextLine)
{
    hyoujyunStore().limitTextSwitch = 0;
    for (const Layout &L : kLayouts) {
        if (L.remark != Remark::TwoHalfLines)
            continue;
        SCOPED_TRACE(L.name);
        // Every remark filled but the last row's: the remark falls on the
        // page's last line, the in-house pair one line below the table.
        fillSheet(*rec, L.kubun, L.points, L.R);
        rec->jyougen1 = "20";
        rec->kagen1 = "-20";
        rec->jyougen2 = "15";
        rec->kagen2 = "-15";
        // Leaves only the last row without a remark, which makes it the first free place on the
        // page.
        for (int i = 0; i < L.R - 1; ++i)
            setField(i, L.remarkField, QStringLiteral("済"));
        TplPrev pl;
        ASSERT_EQ(recordLayout(pl, *rec, L.def()), 1);
        EXPECT_NEAR(boxOf(linesWithText(pl, 1, "規格値").value(0)).value(2), lineY(L, L.R - 1), 1);
        // Line L.R is one past the last row. lineY may be asked for it because the two-block list,
        // where the line number would wrap, has no remark and is skipped above.
        EXPECT_NEAR(boxOf(linesWithText(pl, 1, "自社規格").value(0)).value(2), lineY(L, L.R), 1);

        // Only the in-house pair: line 0 stays empty, line 1 holds it.
        fillSheet(*rec, L.kubun, L.points, 3);
        rec->jyougen1.clear();
        rec->kagen1.clear();
        rec->jyougen2 = "15";
        rec->kagen2 = "-15";
        TplPrev only;
        recordLayout(only, *rec, L.def());
        EXPECT_TRUE(linesWithText(only, 1, "規格値").isEmpty());
        EXPECT_EQ(linesWithText(only, 1, "自社規格").size(), 1);
        EXPECT_NEAR(boxOf(linesWithText(only, 1, "自社規格").value(0)).value(2), lineY(L, 1), 1);
    }
}

TEST_F(SheetLayouts, FillerFieldsPrintNothingAndCountAsEmpty)
{
    hyoujyunStore().limitTextSwitch = 0;
    for (const Layout &L : kLayouts) {
        SCOPED_TRACE(L.name);
        fillSheet(*rec, L.kubun, L.points, 2);
        // Row 1: position, a measured value and the remark hold the filler.
        for (const int f : {3, 5, L.remarkField})
            setField(0, f, linedate::kFiller);
        // Confirms that the filler really reached the record, so that the missing texts below are
        // due to the printing.
        ASSERT_TRUE(linedate::IsFiller(rec->LineDate[0], L.remarkField));
        TplPrev pl;
        recordLayout(pl, *rec, L.def());
        for (const QString &l : pl.PageLog(1))
            EXPECT_FALSE(l.contains("\\n")) << l.toStdString();
        // The label keeps the whole line; the measured value of point 1 is missing.
        const QList<int> label = boxOf(linesWithText(pl, 1, "No.1").value(0));
        ASSERT_EQ(label.size(), 4);
        EXPECT_NEAR(label[3], lineBottomY(L, 0), 1);
        // Row 1's measured values read 149, row 2's 150.
        EXPECT_EQ(linesWithText(pl, 1, "149").size(), L.points - 1);
        // The filler remark counts as empty: the tolerance remark goes on line 0.
        if (L.remark != Remark::None) {
            // The filled record has no in-house limits, so the one-line form ends with the
            // full-width space after the official pair.
            const QString first = L.remark == Remark::OneLine ? QStringLiteral("規格値 -20 ～ +30　")
                                                               : QStringLiteral("規格値");
            const QList<int> r = boxOf(linesWithText(pl, 1, first).value(0));
            ASSERT_EQ(r.size(), 4);
            EXPECT_NEAR(r[2], lineY(L, 0), 1);
        }
    }
}

TEST_F(SheetLayouts, NoNegativeZeroIsPrinted)
{
    hyoujyunStore().limitTextSwitch = 0;
    WriteRegString("Sheetpurasu", "True");
    for (const Layout &L : kLayouts) {
        SCOPED_TRACE(L.name);
        fillSheet(*rec, L.kubun, L.points, 3);
        // The limits cover zero with and without a sign and a decimal. Sign and decimals are
        // handled apart: -0 prints as +0 and -0.0 as +0.0, so the lower and upper limit may differ
        // in length.
        rec->jyougen1 = "+0.0";
        rec->kagen1 = "-0";
        rec->jyougen2 = "0";
        rec->kagen2 = "-0.0";
        rec->nyuryoku2 = "cm";
        // The average and the extremes below are not zero themselves but become zero when rounded
        // to one decimal, the case where a minus could remain.
        rec->heikinti = "-0.02";
        rec->syuturyoku2 = "1";
        rec->SanoKetasu = "1";
        rec->tMin = -0.04;
        rec->tMax = -0.01;
        // A zero difference is included because Sheetpurasu makes the sheet add signs to this
        // column.
        setField(0, 6, "0.0");
        TplPrev pl;
        recordLayout(pl, *rec, L.def());
        // The limits are looked for according to the form of the remark. The layout without a
        // remark prints them unsigned and without decimals, as 0 ～ 0.
        const QStringList texts = pageTexts(pl, 1);
        for (const QString &t : texts)
            EXPECT_FALSE(showsMinusZero(t)) << t.toStdString();
        // The zero limits are still printed, signed as zero.
        if (L.remark == Remark::OneLine)
            EXPECT_TRUE(texts.contains("規格値 +0 ～ +0.0　自社規格 +0.0 ～ +0"));
        else if (L.remark == Remark::TwoHalfLines)
            EXPECT_TRUE(texts.contains("+0 ～ +0.0") && texts.contains("+0.0 ～ +0"));
        else
            EXPECT_TRUE(texts.contains("0 ～ 0"));
    }
}

}  // namespace

/*
 * Draws the fixed frame of the two height sheets and describes their rows as layout tables. A
 * layout function builds its table once and stores the matching form function in it as the page
 * frame, while the cells tell the shared row filler where each field goes. Form and table use the
 * same origin but hold their column positions separately, so a column moved in one must be moved
 * in the other. The font size is state kept in the print object and passed on from step to step,
 * so the order of the drawing calls matters.
 */
#include "KaihatuTakasa.h"

#include "SheetStatistics.h"
#include "HyoujyunStore.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

#include <utility>

namespace {

// The 17 rows fill the table from 4.1 to 13.5 cm: 9.4 / 17 is about 0.553 cm, so the 17th row line
// of the form lands on the bottom edge of the table box.
constexpr double kH5 = 9.4 / 17;  // line height of the five-point sheet

// One entry per printed line, not per note: the second note runs over entries two and three. The
// count is tied to Geometry::notes and to the loop in notes().
const char *const kNotes[4] = {
    "注）イ．この様式は主として出来形管理の取りまとめに使用するものとする。",
    "　　ロ．監督員の検査を受け、請負者の測定値の誤りが発見され、再仕上げを行って測定した場合",
    "　　　　は、その結果を（ ）で記入する。",
    "　　ハ．差の欄には測定値－設計値を記入すること。",
};

// What differs between the two frames, as data.
struct Geometry {
    // PageAt adds this origin to the positions of the frame. The layout functions copy the same
    // values into ox and oy, so that rows and frame coincide.
    float ox, oy;
    // Notes: (x1, y1, x2, y2) of lines 1-4.
    SheetBox notes[4];
    // Header: item label/underline and detail label/underline for both variants.
    float labelX1, labelX2, underlineX2;
    // With a detail line below it the item label moves up. The forms repeat these heights as
    // literals for the values beside the labels (3.2, 3.7, 3.9 for k3 and 1.5, 2.0, 2.3 for k5),
    // so change both together.
    float itemY1Detail, itemY1Plain, detailY1;  // label boxes 0.5 high
    // Statistics values.
    SheetBox spec, count, average, difference;
};

// Underlines lie 0.5 below a label's y1: at 3.7 and 4.4 with a detail, and at 4.2 without, level
// with the measurer's line in the form.
const Geometry k3{
    2.3f, 2.8f,
    {{0, 21.6f, 15.6f, 22.2f}, {0.1f, 22.2f, 15.6f, 22.8f}, {0.1f, 22.7f, 15.6f, 23.3f}, {0.1f, 23.3f, 15.6f, 23.9f}},
    0.5f, 2.4f, 7.0f,
    3.2f, 3.7f, 3.9f,
    {7.0f, 18.2f, 12.0f, 19.07f}, {5.8f, 19.07f, 7.0f, 19.94f}, {5.8f, 19.94f, 9.0f, 20.81f},
    {12.0f, 19.07f, 16.0f, 20.81f},
};

// The notes start at 16.3, directly under the outer frame of 25.5 by 16.3, just as those of k3
// start under its frame at 21.6.
const Geometry k5{
    2.5f, 2.2f,
    {{0, 16.3f, 25.5f, 16.7f}, {0.08f, 16.7f, 24.5f, 17.1f}, {0.08f, 17.1f, 24.5f, 17.5f}, {0.08f, 17.5f, 24.5f, 17.9f}},
    0.2f, 2.4f, 8.5f,
    1.5f, 2.0f, 2.3f,
    {6.8f, 14.0f, 11.5f, 14.5f}, {5.7f, 14.7f, 7.2f, 15.2f}, {5.7f, 15.4f, 9.0f, 15.9f},
    {11.0f, 15.0f, 16.0f, 15.4f},
};

void textIn(const PageAt &c, const QString &t, const SheetBox &b)
{
    c.text(t, TextAlign::Left, {b.x1, b.y1, b.x2, b.y2});
}

// Item label and underline (and the detail's) of the header.
void headerLabels(const PageAt &c, const Geometry &g, bool detail, bool underlineFirst)
{
    // Both variants draw the same line and text at the same places; underlineFirst changes only
    // the order of the two calls.
    auto one = [&](const QString &label, float y1) {
        if (underlineFirst)
            c.hline(y1 + 0.5f, g.labelX1, g.underlineX2);
        c.text(label, TextAlign::Justify, {g.labelX1, y1, g.labelX2, y1 + 0.5f});
        if (!underlineFirst)
            c.hline(y1 + 0.5f, g.labelX1, g.underlineX2);
    };
    one(QStringLiteral("測定項目"), detail ? g.itemY1Detail : g.itemY1Plain);
    if (detail)
        one(QStringLiteral("細目名"), g.detailY1);
}

void notes(const PageAt &c, const Geometry &g, const SheetJobContext &ctx)
{
    // Only the value 1 prints the notes. On this early return the font size stays as the caller
    // left it, otherwise it ends at 11.
    if (ctx.settings.standard.noteSwitch != 1)
        return;
    c.size(10);
    for (int i = 0; i < 4; ++i)
        textIn(c, QString::fromUtf8(kNotes[i]), g.notes[i]);
    c.size(11);
}

void statistics(const PageAt &c, const Geometry &g, const DekiSheet &rec)
{
    // Texts with nothing to show are empty, and PageAt::text skips those, so no checks are needed
    // here. The size stays at 10 afterwards; a caller that draws more must set its own.
    const KaihatuTakasaStats s = kaihatuTakasaStats(rec);
    c.size(10);
    textIn(c, s.spec, g.spec);
    textIn(c, s.count, g.count);
    textIn(c, s.average, g.average);
    textIn(c, s.difference, g.difference);
}

QString itemText(const SheetJobContext &ctx)
{
    return SheetWithSection(ctx, ctx.rec.Koumoku);
}

// A point's three column heads; tani: name and unit in two lines.
struct ColumnHead {
    const char *name;
    // Offsets from the left edge of the point's group, so one table of heads serves every point.
    float dx1, dx2;
    TextAlign align, unitAlign;
    bool diffUnit;
};

// The head row's top, the line between name and unit, and its bottom.
struct HeadRow {
    float y1, ym, y2;
};

// A point's column heads at x0: with units (SheetTani) the name over its
// unit at sizeTani, else the name alone at size.
void pointHeads(const PageAt &c, const SheetJobContext &ctx, const ColumnHead (&heads)[3], float x0, HeadRow y,
                double size, double sizeTani)
{
    const DekiSheet &rec = ctx.rec;
    const bool tani = ctx.settings.units;
    // The size set for the last head is still in force after the loop: sizeTani with units, size
    // without. The callers depend on this or reset it.
    for (const ColumnHead &h : heads) {
        const QString name = QString::fromUtf8(h.name);
        if (tani) {
            c.size(sizeTani);
            // For the three-point sheet the head row 5.56 to 6.12 is cut at 5.84, giving name and
            // unit 0.28 each; without units the name gets the full 0.56.
            c.text(name, h.align, {x0 + h.dx1, y.y1, x0 + h.dx2, y.ym});
            // The difference column takes its unit from nyuryoku2, design and measured values from
            // nyuryoku1.
            c.text(SheetUnit(h.diffUnit ? rec.nyuryoku2 : rec.nyuryoku1), h.unitAlign,
                   {x0 + h.dx1, y.ym, x0 + h.dx2, y.y2});
        } else {
            c.size(size);
            c.text(name, h.align, {x0 + h.dx1, y.y1, x0 + h.dx2, y.y2});
        }
    }
}

// The left-aligned labels have boxes reaching far past their text, so their left edge is what
// places them. The values follow from k3: the count label starts at 4.1, its value at 5.8. The
// difference label spans both result rows, like its value box.
const SheetText kStatLabels3[] = {
    {"[基準]", 1.9f, 18.2f, 4.0f, 19.08f, TextAlign::Justify},
    {"仕様書の範囲", 4.1f, 18.2f, 15.3f, 19.07f, TextAlign::Left},
    {"[測定結果]", 1.9f, 19.07f, 4.0f, 19.94f, TextAlign::Justify},
    {"測定数", 4.1f, 19.07f, 15.3f, 19.94f, TextAlign::Left},
    {"平均値", 4.1f, 19.94f, 15.3f, 20.81f, TextAlign::Left},
    {"設計値との差の範囲", 7.8f, 19.07f, 15.3f, 20.81f, TextAlign::Left},
};

const SheetText kStatLabels5[] = {
    {"[基準]", 1.8f, 14.0f, 4.3f, 14.5f, TextAlign::JustifyInset},
    {"仕様書の範囲", 4.2f, 14.0f, 7.3f, 14.5f, TextAlign::Left},
    {"[測定結果]", 1.8f, 14.7f, 4.3f, 15.2f, TextAlign::JustifyInset},
    {"測定数", 4.2f, 14.7f, 7.3f, 15.2f, TextAlign::Left},
    {"平均値", 4.2f, 15.4f, 7.3f, 15.9f, TextAlign::Left},
    {"設計値との差の範囲", 7.5f, 15.0f, 12.3f, 15.4f, TextAlign::Left},
};

// The index is the point number p, which also picks the fields 4 + 3p to 6 + 3p in the layout
// table, so the order must stay left to right.
const char *const kPoints3[3] = {"左側", "中央", "右側"};
const char *const kPoints5[5] = {"左側２", "左側１", "中央", "右側１", "右側２"};

}  // namespace

KaihatuTakasaStats kaihatuTakasaStats(const DekiSheet &rec)
{
    KaihatuTakasaStats s;
    const SheetFormats f = GetKetasu(rec);
    // One limit is enough to show the range. Its unit is fixed to mm, whereas average and
    // difference take theirs from nyuryoku2.
    if (SheetPresent(rec.jyougen1) || SheetPresent(rec.kagen1))
        s.spec = SheetKikakuText(rec.jyougen1, rec.kagen1) + QStringLiteral("(mm)");
    if (SheetPresent(rec.sokutensu))
        s.count = rec.sokutensu;
    if (SheetPresent(rec.heikinti))
        s.average = SheetSigned(SheetFormat(SheetNumber(rec.heikinti), f.average)) + SheetUnit(rec.nyuryoku2);
    // While tMax and tMin both hold their start values no difference has been recorded, and the
    // text stays empty. One changed value is enough to print the range.
    if (rec.tMax != kSekkeiMaxStart || rec.tMin != kSekkeiMinStart) {
        s.difference = SheetSignedRange(rec.tMin, rec.tMax, f.difference) + SheetUnit(rec.nyuryoku2);
    }
    return s;
}

void KaihatuTakasaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const Geometry &g = k3;
    const PageAt c{PL, g.ox, g.oy};
    BeginSheet(c);
    // The thicker pen is for the outer frame; pen(1) must follow before the title rules and the
    // table are drawn.
    c.pen(2);
    c.box({0, 0, 16.3f, 21.6f});
    c.size(9);
    c.text(QStringLiteral("様式（３）"), TextAlign::Left, {0.8f, 0.4f, 2.5f, 0.7f});
    c.size(11);
    c.pen(1);
    // Two rules 0.05 apart make a double underline below the title, whose box ends at 2.1.
    c.hline(2.2f, 1.6f, 14.7f);
    c.hline(2.25f, 1.6f, 14.7f);

    const bool detail = SheetDetailHeader(ctx);
    headerLabels(c, g, detail, false);

    // Measurer with the seal circle.
    c.hline(4.2f, 9.6f, 15.9f);
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {9.6f, 3.7f, 11.7f, 4.2f});
    c.circle(15.65f, 3.95f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {15.4f, 3.65f, 15.9f, 4.2f});
    c.size(11);

    // Table: the row at 5.56 only separates point heads from column heads.
    c.box({0.3f, 5.0f, 16.0f, 17.88f});
    // Line k = 2 at 6.12 closes the heads and k = 23 at 17.88 meets the table's bottom, leaving 21
    // rows of 0.56. These must agree with top, lineHeight and linesPerPage in the layout.
    for (int k = 1; k <= 23; ++k) {
        const float y = float(5.0 + 0.56 * k);
        if (k == 1)
            c.hline(y, 2.0f, 14.3f);
        else
            c.hline(y, 0.3f, 16.0f);
    }
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0.3f, 5.0f, 2.0f, 6.12f});

    static const ColumnHead heads[3] = {
        {"設計値", 0.0f, 1.5f, TextAlign::JustifyInset, TextAlign::Center, false},
        {"測定値", 1.5f, 3.0f, TextAlign::JustifyInset, TextAlign::Center, false},
        {"差", 3.0f, 4.1f, TextAlign::Center, TextAlign::Center, true},
    };
    for (int p = 0; p < 3; ++p) {
        const float x0 = float(2.0 + 4.1 * p);
        c.box({x0, 5.0f, x0 + 4.1f, 17.88f});
        // The sides of this box are the two inner column lines of the group. It starts at 5.56, so
        // the point name above runs across all three columns.
        c.box({x0 + 1.5f, 5.56f, x0 + 3.0f, 17.88f});
        c.text(QString::fromUtf8(kPoints3[p]), TextAlign::JustifyInset, {x0, 5.0f, x0 + 4.1f, 5.56f});
        pointHeads(c, ctx, heads, x0, {5.56f, 5.84f, 6.12f}, 11, 9);
        // With units the heads leave size 9; the next point name and the texts after the loop need
        // 11.
        c.size(11);
    }
    c.text(QStringLiteral("監督員"), TextAlign::JustifyInset, {14.3f, 5.0f, 16.1f, 5.56f});
    c.text(QStringLiteral("記事"), TextAlign::JustifyInset, {14.3f, 5.56f, 16.1f, 6.12f});

    // Statistics frame and labels.
    c.box({0.3f, 18.2f, 1.4f, 20.81f});
    c.wrap(QStringLiteral("記事"), TextAlign::JustifyInset, {0.3f, 18.2f, 1.4f, 20.81f}, TextFlow::Vertical);
    DrawSheetTexts(c, kStatLabels3);

    notes(c, g, ctx);

    c.size(14);
    c.text(rec.kousyumei + QStringLiteral("測定結果表"), TextAlign::Justify, {2.5f, 1.7f, 13.8f, 2.1f});

    // Header values: item and detail fitted to 3.7 cm.
    auto fitted = [&](const QString &t, float y1) {
        // fit only searches downwards from the current size, so each value must start at 11 again;
        // otherwise a long item name would also shrink the detail name. fit restores the size,
        // hence the outer call that applies its result.
        c.size(11);
        c.size(c.fit(t, 3.7));
        c.text(t, TextAlign::Justify, {2.8f, y1, 6.7f, y1 + 0.5f});
    };
    // The heights match itemY1Detail and itemY1Plain of k3, which keeps the value beside its
    // label.
    fitted(itemText(ctx), detail ? 3.2f : 3.7f);
    if (detail)
        fitted(rec.SaimokuMei, 3.9f);
    c.size(11);
    c.text(rec.sokuteisya, TextAlign::Center, {12.0f, 3.7f, 15.3f, 4.2f});

    statistics(c, g, rec);
}

void KaihatuTakasa5Form(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const Geometry &g = k5;
    const PageAt c{PL, g.ox, g.oy};
    BeginSheet(c);
    c.pen(2);
    c.box({0, 0, 25.5f, 16.3f});
    c.size(9);
    c.text(QStringLiteral("様式（３）"), TextAlign::Left, {0.5f, 0.1f, 2.5f, 0.5f});
    c.size(11);
    c.pen(1);
    c.hline(1.3f, 7.5f, 17.6f);
    c.hline(1.35f, 7.5f, 17.6f);

    const bool detail = SheetDetailHeader(ctx);
    headerLabels(c, g, detail, true);

    // Measurer with the seal circle.
    c.hline(2.5f, 19.8f, 25.3f);
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {19.8f, 2.0f, 21.3f, 2.5f});
    c.circle(25.05f, 2.3f, 0.2f);
    c.size(7);
    c.text(QStringLiteral("印"), TextAlign::Center, {24.9f, 2.15f, 25.2f, 2.45f});
    c.size(11);

    // Table and the statistics frame.
    c.box({0.2f, 3.0f, 25.3f, 13.5f});
    c.box({0.2f, 13.8f, 1.2f, 16.0f});
    c.wrap(QStringLiteral("記事"), TextAlign::JustifyInset, {0.2f, 13.8f, 1.2f, 16.0f}, TextFlow::Vertical);
    c.hline(4.1f, 0.2f, 25.3f);
    // Row k ends at 4.1 + k * 9.4 / 17, so k = 17 gives 13.5, the bottom of the table.
    for (int k = 1; k <= 17; ++k)
        c.hline(float(4.1 + kH5 * k), 0.2f, 25.3f);
    // This line parts point names from column heads. It stops at 2.0 and 23.0 because the station
    // and remark heads span the full head height.
    c.hline(3.55f, 2.0f, 23.0f);
    for (float x : {2.0f, 6.2f, 10.4f, 14.6f, 18.8f, 23.0f})
        c.vline(x, 3.0f, 13.5f);
    // Inner column lines at 1.5 and 3.0 from each group's left edge, for example 3.5 and 5.0 in
    // the group at 2.0. They start at 3.55, below the point names.
    for (float x : {3.5f, 5.0f, 7.7f, 9.2f, 11.9f, 13.4f, 16.1f, 17.6f, 20.3f, 21.8f})
        c.vline(x, 3.55f, 13.5f);

    c.size(10);
    for (int p = 0; p < 5; ++p)
        c.text(QString::fromUtf8(kPoints5[p]), TextAlign::JustifyInset,
               {float(2.0 + 4.2 * p), 3.0f, float(6.2 + 4.2 * p), 3.55f});
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0.2f, 3.0f, 2.0f, 4.1f});
    c.text(QStringLiteral("監督員記事"), TextAlign::JustifyInset, {23.0f, 3.0f, 25.3f, 4.1f});

    static const ColumnHead heads[3] = {
        {"設計値", 0.0f, 1.5f, TextAlign::JustifyInset, TextAlign::Center, false},
        {"測定値", 1.5f, 3.0f, TextAlign::JustifyInset, TextAlign::Center, false},
        {"差", 3.0f, 4.2f, TextAlign::JustifyInset, TextAlign::Center, true},
    };
    for (int p = 0; p < 5; ++p) {
        const float x0 = float(2.0 + 4.2 * p);
        // This decides the size of the statistics labels drawn next: 8 with units, 10 without. A
        // size call in between would change them.
        pointHeads(c, ctx, heads, x0, {3.55f, 3.825f, 4.1f}, 10, 8);
    }
    // Labels at the size the last head left.
    DrawSheetTexts(c, kStatLabels5);

    c.size(14);
    c.text(rec.kousyumei + QStringLiteral("測定結果表"), TextAlign::Justify, {8.0f, 0.8f, 17.1f, 1.2f});

    // Header values: fitted to 4.8 cm in the detail variant only.
    c.size(11);
    if (detail) {
        // The braced list needs both pairs to have one type, a QString with a float.
        for (const auto &[t, y1] : {std::pair{itemText(ctx), 1.5f}, std::pair{rec.SaimokuMei, 2.3f}}) {
            // Back to 11 before each fit, since the search starts from the current size and never
            // enlarges.
            c.size(11);
            c.size(c.fit(t, 4.8));
            c.text(t, TextAlign::Left, {3.2f, y1, 8.2f, y1 + 0.5f});
        }
    } else {
        // No fitting here: a text wider than the 5.0 cm box is left to DrawTextBoxPL, which hands
        // it to TextRectJust.
        c.text(itemText(ctx), TextAlign::Left, {3.2f, 2.0f, 8.2f, 2.5f});
    }
    c.size(11);
    c.text(rec.sokuteisya, TextAlign::Left, {21.5f, 2.0f, 24.7f, 2.5f});

    // Each of these two sets its own size, so the 10 left by the statistics does not matter to the
    // notes.
    statistics(c, g, rec);
    notes(c, g, ctx);
}

const SheetLayoutDef &KaihatuTakasaLayout()
{
    using K = SheetCellKind;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d{};
        d.id = SheetLayout::KaihatuTakasa3;
        d.ox = k3.ox;
        d.oy = k3.oy;
        d.linesPerPage = 21;
        // 21 rows of 0.56 from 6.12 end at 17.88, the bottom of the table drawn by the form.
        d.lineHeight = 0.56;
        d.top = 6.12f;
        d.valueSize = 10;
        d.pageBox = {15.5f, 0.4f, 16.3f, 0.7f};
        d.remarkField = 13;
        d.remarkFormat = RemarkFormat::TwoHalfLines;
        d.remarkSize = 8;
        d.remarkX1 = 14.3f;
        d.remarkX2 = 16.0f;
        d.remarkEveryPage = true;
        d.cells.push_back({K::Label, 2, 0.32f, 1.95f, TextAlign::Left});
        for (int p = 0; p < 3; ++p) {
            const float x0 = float(2.0 + 4.1 * p);
            // Each point uses three successive fields: 4, 5, 6 for the first and 10, 11, 12 for
            // the third, so the remark follows as 13. Right edges stop 0.05 short of the column
            // line.
            d.cells.push_back({K::Design, 4 + 3 * p, x0, x0 + 1.45f, TextAlign::Right});
            d.cells.push_back({K::Measured, 5 + 3 * p, x0 + 1.5f, x0 + 2.95f, TextAlign::Right});
            d.cells.push_back({K::Difference, 6 + 3 * p, x0 + 3.0f, x0 + 4.05f, TextAlign::Right});
        }
        d.cells.push_back({K::Remark, 13, 14.3f, 16.0f, TextAlign::Center});
        // Ties the table to its frame; both rely on the geometry in k3.
        d.frame = KaihatuTakasaForm;
        return d;
    }();
    return def;
}

const SheetLayoutDef &KaihatuTakasa5Layout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d{};
        d.id = SheetLayout::KaihatuTakasa5;
        d.ox = k5.ox;
        d.oy = k5.oy;
        d.linesPerPage = 17;
        // The same constant spaces the row lines in the form, so rows and lines cannot drift
        // apart.
        d.lineHeight = kH5;
        d.top = 4.1f;
        d.valueSize = 10;
        d.pageBox = {25.0f, 0.1f, 25.5f, 0.5f};
        d.remarkField = 19;
        d.remarkFormat = RemarkFormat::TwoHalfLines;
        d.remarkSize = 8;
        d.remarkX1 = 23.0f;
        d.remarkX2 = 25.4f;
        d.remarkEveryPage = true;
        // Stacked label: a small prefix above the field.
        SheetCellDef prefix{K::LabelPrefix, 2, 0.25f, 2.0f, TextAlign::Left, 0.0f, 0.5f};
        prefix.size = 8;
        // Both cells show field 2. This one starts 0.05 above the middle of the row, at about
        // 0.23, and so sits below the prefix.
        SheetCellDef field{K::LabelField, 2, 0.25f, 2.0f, TextAlign::Left, float(kH5 / 2 - 0.05), -1.0f, true};
        field.size = 10;
        d.cells = {prefix, field};
        for (int p = 0; p < 5; ++p) {
            const float x0 = float(2.0 + 4.2 * p);
            // Fields 4 to 18 cover the five points, the last one using 16, 17 and 18; the remark
            // is 19.
            d.cells.push_back({K::Design, 4 + 3 * p, x0, x0 + 1.45f, TextAlign::Right});
            d.cells.push_back({K::Measured, 5 + 3 * p, x0 + 1.5f, x0 + 2.95f, TextAlign::Right});
            d.cells.push_back({K::Difference, 6 + 3 * p, x0 + 3.0f, x0 + 4.15f, TextAlign::Right});
        }
        d.cells.push_back({K::Remark, 19, 23.0f, 25.4f, TextAlign::Center});
        d.frame = KaihatuTakasa5Form;
        return d;
    }();
    return def;
}

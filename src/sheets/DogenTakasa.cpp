/*
 * Draws the landscape height sheets for three and five points and builds their layout tables. Both
 * forms place each point's columns from a Group, at left + width * p, and share the helpers for
 * column heads and header values; dogenBase holds what the two tables have in common. The cell
 * positions in the tables are separate numbers that have to fit inside the lines the forms draw.
 * The helpers leave the font size changed, so the forms set it again before their next text.
 */
#include "DogenTakasa.h"

#include "SheetCanvas.h"
#include "DekiSheet.h"

namespace {

// A point group's three columns: offsets from the group's left edge.
struct Group {
    int points;
    float left, width;        // first group's left edge, group width
    float col2, col3;         // 測定値 and 差 start inside the group
    float headY1;             // top of the group heads
    TextAlign designAlign;    // 設計値 / 測定値 head alignment without units
    TextAlign diffAlign;      // 差 head alignment without units
    double headSize, headSizeTani;
};

// Three groups end at 2.12 + 3 * 5.68 = 19.16, where the 監督員記事 column begins; the five in k5 end
// at 1.6 + 5 * 4.5 = 24.1. The rule under the group heads stops at the same x.
const Group k3{3, 2.12f, 5.68f, 2.09f, 4.29f, 1.4f, TextAlign::JustifyInset, TextAlign::Center, 11, 10};
const Group k5{5, 1.6f, 4.5f, 1.6f, 3.2f, 1.3f, TextAlign::Center, TextAlign::Center, 10, 9};

const char *const kNames3[3] = {"左側", "中心", "右側"};
const char *const kNames5[5] = {"左側２", "左側１", "中心", "右側１", "右側２"};

// Column heads of every group: one line, or with units the name over the unit.
void columnHeads(const PageAt &c, const Group &g, const SheetJobContext &ctx, int p)
{
    const DekiSheet &rec = ctx.rec;
    const float G = g.left + g.width * float(p);
    const bool tani = ctx.settings.units;
    // unit is a reference into the record, not a copy; the heads are used up within this call,
    // while rec is alive.
    struct Head { const char *name; float x1, x2; TextAlign align; const QString &unit; };
    const Head heads[3] = {
        {"設計値", G, G + g.col2, g.designAlign, rec.nyuryoku1},
        {"測定値", G + g.col2, G + g.col3, g.designAlign, rec.nyuryoku1},
        {"差", G + g.col3, G + g.width, g.diffAlign, rec.nyuryoku2},
    };
    for (const Head &h : heads) {
        // With units the 0.7 cm head row is split at 2.45, and the name keeps its alignment while
        // the unit is centred.
        if (tani) {
            c.size(g.headSizeTani);
            c.text(QString::fromUtf8(h.name), h.align, {h.x1, 2.1f, h.x2, 2.45f});
            c.text(SheetUnit(h.unit), TextAlign::Center, {h.x1, 2.45f, h.x2, 2.8f});
        } else {
            c.size(g.headSize);
            c.text(QString::fromUtf8(h.name), h.align, {h.x1, 2.1f, h.x2, 2.8f});
        }
    }
}

void groupLines(const PageAt &c, const Group &g, int p)
{
    // The outer lines start at 1.4 and the inner ones at 2.1, which leaves the point's name
    // undivided above its three columns. Neighbouring groups share an edge, so that line is drawn
    // twice at the same x.
    const float G = g.left + g.width * float(p);
    c.vline(G, 1.4f, 14.7f);
    c.vline(G + g.col2, 2.1f, 14.7f);
    c.vline(G + g.col3, 2.1f, 14.7f);
    c.vline(G + g.width, 1.4f, 14.7f);
}

// Header values: the work type (with the section) and the detail, fitted.
void headerValues(const PageAt &c, const SheetJobContext &ctx, bool detail, float x1, float x2, double width,
                  bool fitPlain)
{
    const DekiSheet &rec = ctx.rec;
    const QString kousyu = SheetWithSection(ctx, rec.kousyumei);
    c.size(11);
    if (detail) {
        c.size(c.fit(kousyu, width));
        c.text(kousyu, TextAlign::Justify, {x1, 0, x2, 0.7f});
        // From the size just used: never larger than the work type.
        c.size(c.fit(rec.SaimokuMei, width));
        c.text(rec.SaimokuMei, TextAlign::Justify, {x1, 0.7f, x2, 1.4f});
    } else {
        // Without a detail name the fit is the caller's choice: the three-point form passes false
        // and prints at 11, the five-point form has a narrower header and passes true.
        if (fitPlain)
            c.size(c.fit(kousyu, width));
        c.text(kousyu, TextAlign::Justify, {x1, 0, x2, 1.4f});
    }
}

}  // namespace

// The units go in as stored, so an empty one leaves a gap in the sentence.
QString DogenUnitNote(const DekiSheet &rec)
{
    return QStringLiteral("（記入要領）設計値・測定値の単位は") + rec.nyuryoku1 + QStringLiteral("、差の単位は")
           + rec.nyuryoku2 + QStringLiteral("とする");
}

void DogenTakasaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, 2.2f, 3.3f};
    BeginSheet(c);
    c.pen(1);
    c.size(11);
    c.box({0, 0, 7.8f, 1.4f});
    c.box({0, 1.4f, 24.3f, 14.7f});
    c.vline(2.12f, 0, 1.4f);

    const bool detail = SheetDetailHeader(ctx);
    if (detail) {
        c.text(QStringLiteral("工種名"), TextAlign::JustifyInset, {0, 0, 2.12f, 0.7f});
        c.text(QStringLiteral("細目名"), TextAlign::JustifyInset, {0, 0.7f, 2.12f, 1.4f});
        c.hline(0.7f, 0, 7.4f);
    } else {
        c.text(QStringLiteral("工種名"), TextAlign::JustifyInset, {0, 0, 2.12f, 1.4f});
    }
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0, 1.4f, 2.12f, 2.8f});
    c.hline(0.7f, 8.6f, 17.0f);

    c.text(QStringLiteral("測定者"), TextAlign::Center, {18.0f, 0.62f, 19.5f, 1.1f});
    c.hline(1.12f, 18.15f, 24.3f);
    c.circle(24.05f, 0.87f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {23.8f, 0.58f, 24.3f, 1.12f});
    c.size(11);

    for (int p = 0; p < 3; ++p) {
        const float G = k3.left + k3.width * float(p);
        // Set for each group because columnHeads leaves its own size behind: with units the second
        // name would otherwise print at 10.
        c.size(11);
        c.text(QString::fromUtf8(kNames3[p]), TextAlign::JustifyInset, {G, 1.4f, G + k3.width, 2.1f});
        groupLines(c, k3, p);
        columnHeads(c, k3, ctx, p);
    }
    c.size(11);
    c.text(QStringLiteral("監督員記事"), TextAlign::JustifyInset, {19.09f, 1.4f, 24.3f, 2.8f});

    c.hline(2.1f, 2.12f, 19.16f);
    // i = 1 gives 2.8, the line under the heads, and i = 18 gives 14.7, the bottom of the box;
    // between them lie the 17 rows of a page.
    for (int i = 1; i <= 18; ++i)
        c.hline(float(2.1 + 0.7 * i), 0, 24.3f);

    // The unit note is printed whatever the notes switch says.
    c.text(DogenUnitNote(rec), TextAlign::Left, {0, 14.7f, 24.3f, 15.2f});

    c.size(14);
    c.text(rec.Koumoku + QStringLiteral("のでき形測定表"), TextAlign::Justify, {8.6f, 0, 17.0f, 0.7f});

    headerValues(c, ctx, detail, 2.5f, 7.4f, 4.7, false);
    c.size(11);
    c.text(rec.sokuteisya, TextAlign::Justify, {20.0f, 0.62f, 23.0f, 1.1f});
}

void DogenTakasa5Form(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, 2.0f, 3.3f};
    BeginSheet(c);
    c.pen(1);
    c.size(11);
    c.box({0, 0, 6.1f, 1.4f});
    c.box({0, 1.4f, 26.5f, 14.7f});

    // x 1.6 also divides the header box.
    c.vline(1.6f, 0, 14.7f);
    for (int p = 0; p < 5; ++p) {
        const float G = k5.left + k5.width * float(p);
        c.vline(G + k5.col2, 2.1f, 14.7f);
        c.vline(G + k5.col3, 2.1f, 14.7f);
        c.vline(G + k5.width, 1.4f, 14.7f);
    }
    for (int p = 0; p < 5; ++p)
        columnHeads(c, k5, ctx, p);
    // Needed after columnHeads, which leaves 9 with units; the point names are 10 in either case.
    c.size(10);
    for (int p = 0; p < 5; ++p) {
        const float G = k5.left + k5.width * float(p);
        c.text(QString::fromUtf8(kNames5[p]), TextAlign::JustifyInset, {G, 1.3f, G + k5.width, 2.1f});
    }
    c.text(QStringLiteral("監督員記事"), TextAlign::JustifyInset, {24.1f, 1.3f, 26.5f, 2.8f});

    const bool detail = SheetDetailHeader(ctx);
    if (detail) {
        c.text(QStringLiteral("工 種 名"), TextAlign::Center, {0, 0, 1.6f, 0.7f});
        c.text(QStringLiteral("細 目 名"), TextAlign::Center, {0, 0.7f, 1.6f, 1.4f});
        c.hline(0.7f, 0, 5.9f);
    } else {
        c.text(QStringLiteral("工 種 名"), TextAlign::Center, {0, 0, 1.6f, 1.4f});
    }
    c.text(QStringLiteral("測  点"), TextAlign::Center, {0, 1.4f, 1.6f, 2.8f});

    c.hline(2.1f, 1.6f, 24.1f);
    // Runs from 2.8 to 14.0; the seventeenth row is closed by the box bottom at 14.7.
    for (int i = 0; i <= 16; ++i)
        c.hline(float(2.8 + 0.7 * i), 0, 26.5f);

    c.hline(0.7f, 7.6f, 18.0f);
    c.text(QStringLiteral("測定者"), TextAlign::Center, {20.0f, 0.62f, 21.5f, 1.1f});
    c.hline(1.12f, 20.15f, 26.3f);
    c.circle(26.05f, 0.87f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {25.8f, 0.55f, 26.3f, 1.12f});

    c.size(11);
    c.text(DogenUnitNote(rec), TextAlign::Left, {0, 14.7f, 24.3f, 15.2f});

    c.size(14);
    c.text(rec.Koumoku + QStringLiteral("のでき形測定表"), TextAlign::Justify, {7.6f, 0, 18.0f, 0.7f});

    headerValues(c, ctx, detail, 1.8f, 5.9f, 4.0, true);
    c.size(11);
    c.text(rec.sokuteisya, TextAlign::Justify, {22.0f, 0.62f, 25.0f, 1.1f});
}

namespace {

// Values common to both tables; 17 lines of 0.7 below 2.8 end at 14.7, like the frame. The empty
// braces zero the rest, so the caller still has to set the page box, the remark's field, format
// and x range, the cells and the frame function.
SheetLayoutDef dogenBase(SheetLayout id, float ox, double valueSize)
{
    SheetLayoutDef d{};
    d.id = id;
    d.ox = ox;
    d.oy = 3.3f;
    d.linesPerPage = 17;
    d.lineHeight = 0.7;
    d.top = 2.8f;
    d.valueSize = valueSize;
    d.remarkSize = 9;
    d.remarkEveryPage = false;
    return d;
}

}  // namespace

const SheetLayoutDef &DogenTakasaLayout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d = dogenBase(SheetLayout::DogenTakasa3, 2.2f, 11);
        d.pageBox = {23.8f, 0.0f, 24.3f, 0.4f};
        d.remarkField = 13;
        d.remarkFormat = RemarkFormat::OneLine;
        d.remarkX1 = 19.14f;
        d.remarkX2 = 24.24f;
        d.cells.push_back({K::Label, 2, 0.1f, 2.12f, TextAlign::Left});
        static const SheetPointCells pts[3] = {
            {2.12f, 4.14f, 4.24f, 6.26f, 6.36f, 7.76f},
            {7.86f, 9.8f, 9.98f, 12.0f, 12.1f, 13.4f},
            {13.5f, 15.52f, 15.62f, 17.64f, 17.74f, 19.04f},
        };
        // Three points take fields 4 to 12, three each, which is why the remark is field 13.
        AddSheetPoints(d, pts, 3);
        d.cells.push_back({K::Remark, 13, 19.14f, 24.24f, TextAlign::Center});
        d.frame = DogenTakasaForm;
        return d;
    }();
    return def;
}

const SheetLayoutDef &DogenTakasa5Layout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d = dogenBase(SheetLayout::DogenTakasa5, 2.0f, 10);
        d.pageBox = {26.0f, 0.0f, 26.5f, 0.4f};
        d.remarkField = 19;
        d.remarkFormat = RemarkFormat::TwoHalfLines;
        d.remarkX1 = 24.1f;
        d.remarkX2 = 26.5f;
        // Stacked label: the prefix in the upper 0.35 cm, the field below.
        SheetCellDef prefix{K::LabelPrefix, 2, 0.05f, 1.6f, TextAlign::Left, 0.0f, 0.35f, true};
        prefix.size = 10;
        SheetCellDef field{K::LabelField, 2, 0.05f, 1.6f, TextAlign::Left, 0.35f, 0.7f, true};
        field.size = 10;
        // The assignment replaces the whole list, so it comes before the point and remark cells
        // are added.
        d.cells = {prefix, field};
        // Five points use fields 4 to 18, and the remark follows as 19.
        AddSheetPoints(d, kFivePointCells, 5);
        d.cells.push_back({K::Remark, 19, 24.1f, 26.5f, TextAlign::Center});
        d.frame = DogenTakasa5Form;
        return d;
    }();
    return def;
}

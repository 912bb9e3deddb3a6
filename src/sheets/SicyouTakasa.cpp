/*
 * Draws the height sheets for three and for five points across the page, with seventeen lines
 * each. Both forms draw their upper part through header, which reads the differing positions from
 * k3 or k5, and then add their own column grid. The two layout tables start from sicyouBase, add
 * cells and a frame, and share SicyouTakasaRows for the data. Cell positions in the tables repeat
 * the rules drawn by the forms, so the two have to be changed together.
 */
#include "SicyouTakasa.h"

#include "HyoujyunStore.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

namespace {

// Header of both forms: what differs between three and five points.
struct Header {
    float ox;
    float boxX2;                  // outer box right edge
    double formSize;              // 様式（２－２）
    float titleX1, titleX2;
    double size;                  // header labels and values
    float leftUnderlineX2;
    float rightX1, rightLabelX2, rightUnderlineX2;  // contractor / measurer
    // In both forms 0.25 cm left of rightUnderlineX2, so the seal box ends with the underline.
    float sealX;                  // seal circle centre
    float valueX1, valueX2;       // job, work type, detail values
    float measurerX1, measurerX2;
    float companyX1, companyX2;
};

// Filled by position: the numbers follow the field order of Header, and a field added or moved
// there must be added or moved in both constants. The outer box width is the sum of the columns,
// 2.4 + 3 × 6.3 + 3.0 = 24.3 here and 1.6 + 5 × 4.5 + 2.4 = 26.5 for k5.
const Header k3{2.2f, 24.3f, 10, 8.7f, 15.5f, 10, 12.4f, 17.5f, 19.5f, 24.0f, 23.75f,
                2.8f, 12.2f, 19.8f, 23.2f, 20.0f, 24.0f};
const Header k5{2.0f, 26.5f, 11, 9.7f, 16.5f, 11, 12.0f, 19.5f, 21.5f, 26.0f, 25.75f,
                3.0f, 12.0f, 21.8f, 25.2f, 22.0f, 26.0f};

void header(const PageAt &c, const Header &h, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    BeginSheet(c);
    c.pen(2);
    // Two head lines and seventeen rows of 0.68 cm: 4.1 + 19 × 0.68 = 17.02.
    c.box({0, 4.1f, h.boxX2, 17.02f});
    c.pen(1);
    c.size(h.formSize);
    c.text(QStringLiteral("様式（２－２）"), TextAlign::Left, {0, 0, 3.0f, 0.5f});
    c.hline(1.2f, h.titleX1, h.titleX2);
    c.hline(1.22f, h.titleX1, h.titleX2);
    c.size(16);
    c.text(QStringLiteral("測定結果一覧表"), TextAlign::JustifyInset, {h.titleX1, 0.2f, h.titleX2, 1.2f});

    // Labels, each after its underline.
    const bool detail = SheetDetailHeader(ctx);
    // Without a detail name these lines stand level with the contractor and measurer at 2.8 and
    // 3.5; with one they move up 0.7 and the detail takes 3.5.
    const float jobY = detail ? 2.1f : 2.8f, kindY = detail ? 2.8f : 3.5f;
    c.size(h.size);
    c.hline(jobY + 0.5f, 0, h.leftUnderlineX2);
    c.text(QStringLiteral("工事名"), TextAlign::Justify, {0, jobY, 2.3f, jobY + 0.5f});
    c.hline(kindY + 0.5f, 0, h.leftUnderlineX2);
    c.text(QStringLiteral("工種名"), TextAlign::Justify, {0, kindY, 2.3f, kindY + 0.5f});
    if (detail) {
        c.hline(4.0f, 0, h.leftUnderlineX2);
        c.text(QStringLiteral("細目名"), TextAlign::Justify, {0, 3.5f, 2.3f, 4.0f});
    }
    const QString contractor = ctx.settings.contractorCaption ? QStringLiteral("請負会社名") : QStringLiteral("受注者");
    c.hline(3.3f, h.rightX1, h.rightUnderlineX2);
    c.text(contractor, TextAlign::Justify, {h.rightX1, 2.8f, h.rightLabelX2, 3.3f});
    c.hline(4.0f, h.rightX1, h.rightUnderlineX2);
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {h.rightX1, 3.5f, h.rightLabelX2, 4.0f});
    c.circle(h.sealX, 3.75f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {h.sealX - 0.25f, 3.45f, h.sealX + 0.25f, 4.0f});
    c.size(h.size);

    // Values.
    c.text(rec.kojimei, TextAlign::Left, {h.valueX1, jobY, h.valueX2, jobY + 0.5f});
    c.text(SheetWithSection(ctx, rec.kousyumei + QStringLiteral("の") + rec.Koumoku), TextAlign::Left,
           {h.valueX1, kindY, h.valueX2, kindY + 0.5f});
    if (detail)
        c.text(rec.SaimokuMei, TextAlign::Left, {h.valueX1, 3.5f, h.valueX2, 4.0f});
    c.text(rec.sokuteisya, TextAlign::Justify, {h.measurerX1, 3.5f, h.measurerX2, 4.0f});
    c.text(ctx.settings.standard.companyName, TextAlign::Justify, {h.companyX1, 2.8f, h.companyX2, 3.3f});
}

// The three column heads of a point; with units each head carries its unit.
void valueHeads(const PageAt &c, const DekiSheet &rec, float L, const float (&x)[4], float y1, float y2,
                bool tani, TextAlign alignPlain)
{
    const QString names[3] = {QStringLiteral("設計値"), QStringLiteral("測定値"), QStringLiteral("差")};
    const QString units[3] = {rec.nyuryoku1, rec.nyuryoku1, rec.nyuryoku2};
    for (int i = 0; i < 3; ++i) {
        // Heads with units are centred whatever alignPlain says; without units the difference head
        // is still centred and alignPlain applies to the first two.
        if (tani)
            c.text(names[i] + SheetUnit(units[i]), TextAlign::Center, {L + x[i], y1, L + x[i + 1], y2});
        else
            c.text(names[i], i == 2 ? TextAlign::Center : alignPlain, {L + x[i], y1, L + x[i + 1], y2});
    }
}

}  // namespace

void SicyouTakasaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, k3.ox, 2.2f};
    header(c, k3, ctx);

    c.size(10);
    c.hline(4.78f, 2.4f, 21.3f);
    // Starts at 2 because the rule at 4.1 + 0.68 = 4.78 spans the point columns alone and is drawn
    // above; i = 18 gives 16.34, and the box closes the last row at 17.02.
    for (int i = 2; i <= 18; ++i)
        c.hline(float(4.1 + 0.68 * i), 0, 24.3f);
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0, 4.1f, 2.4f, 5.46f});
    static const char *const names[3] = {"左側", "中央", "右側"};
    static const float cols[4] = {0.0f, 2.4f, 4.8f, 6.3f};
    const bool tani = ctx.settings.units;
    for (int p = 0; p < 3; ++p) {
        // Both edges from the same formula, so neighbouring boxes share
        // their border instead of drawing two lines 0.1 mm apart.
        const float L = float(2.4 + 6.3 * p), R = float(2.4 + 6.3 * (p + 1));
        c.box({L, 4.1f, R, 17.02f});
        // The sides of this inner box are the two rules between the three value columns.
        c.box({L + 2.4f, 4.78f, L + 4.8f, 17.02f});
        c.text(QString::fromUtf8(names[p]), TextAlign::JustifyInset, {L, 4.1f, R, 4.78f});
        valueHeads(c, rec, L, cols, 4.78f, 5.46f, tani, TextAlign::JustifyInset);
    }
    c.text(QStringLiteral("備考"), TextAlign::JustifyInset, {21.3f, 4.1f, 24.3f, 5.46f});
}

void SicyouTakasa5Form(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, k5.ox, 2.2f};
    header(c, k5, ctx);

    c.vline(1.6f, 4.1f, 17.02f);
    for (int p = 0; p < 5; ++p) {
        const float L = float(1.6 + 4.5 * p);
        // The inner rules start at 4.76, below the point's name, which spans the three columns;
        // the rule at L + 4.5 runs from the top to part the points.
        c.vline(L + 1.6f, 4.76f, 17.02f);
        c.vline(L + 3.2f, 4.76f, 17.02f);
        c.vline(L + 4.5f, 4.1f, 17.02f);
    }
    static const float cols[4] = {0.0f, 1.6f, 3.2f, 4.5f};
    const bool tani = ctx.settings.units;
    // Heads with units are longer, so they get size 9; the names after them return to 10.
    c.size(tani ? 9 : 10);
    for (int p = 0; p < 5; ++p)
        valueHeads(c, rec, float(1.6 + 4.5 * p), cols, 4.76f, 5.46f, tani, TextAlign::Center);
    c.size(10);
    static const char *const names[5] = {"左側２", "左側１", "中央", "右側１", "右側２"};
    for (int p = 0; p < 5; ++p)
        c.text(QString::fromUtf8(names[p]), TextAlign::JustifyInset,
               {float(1.6 + 4.5 * p), 4.1f, float(6.1 + 4.5 * p), 4.76f});
    c.text(QStringLiteral("備考"), TextAlign::JustifyInset, {24.1f, 4.1f, 26.5f, 5.46f});
    c.hline(5.46f, 0, 26.5f);
    c.hline(4.76f, 1.6f, 24.1f);
    for (int i = 1; i <= 16; ++i)
        c.hline(float(5.46 + 0.68 * i), 0, 26.5f);
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0, 4.1f, 1.6f, 5.46f});
}

void SicyouTakasaRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def)
{
    // Works on a copy, as def is the shared static table; the colour of position cells comes from
    // the store at print time and cannot be fixed when the table is built.
    SheetLayoutDef d = def;
    for (SheetCellDef &c : d.cells)
        if (c.kind == SheetCellKind::Position)
            c.fixedColor = ctx.settings.standard.sheetColours[0];
    FillSheetRows(PL, ctx, d);
}

namespace {

// Common part of both tables. The frame and cells stay unset, and the caller has to fill them
// before the table is handed out.
SheetLayoutDef sicyouBase(SheetLayout id, float ox, double valueSize, const SheetBox &pageBox, int remarkField,
                          float remarkX1, float remarkX2)
{
    SheetLayoutDef d{};
    d.id = id;
    d.ox = ox;
    d.oy = 2.2f;
    d.linesPerPage = 17;
    d.lineHeight = 0.68;
    d.top = 5.46f;
    d.valueSize = valueSize;
    d.pageBox = pageBox;
    d.remarkField = remarkField;
    d.remarkFormat = RemarkFormat::TwoHalfLines;
    d.remarkSize = 8;
    d.remarkX1 = remarkX1;
    d.remarkX2 = remarkX2;
    d.remarkEveryPage = false;
    d.rows = SicyouTakasaRows;
    return d;
}

// Point cells, then the remark.
void addPoints(SheetLayoutDef &d, const SheetPointCells *pts, int n, int remarkField, float rx1, float rx2)
{
    AddSheetPoints(d, pts, n);
    // Field 3 is the position, and remark fields 13 and 19 leave nine and fifteen fields between,
    // three for each point.
    d.cells.push_back({SheetCellKind::Remark, remarkField, rx1, rx2, TextAlign::Center});
}

}  // namespace

const SheetLayoutDef &SicyouTakasaLayout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d = sicyouBase(SheetLayout::SicyouTakasa3, k3.ox, 11, {23.8f, 0.0f, 24.3f, 0.5f}, 13,
                                      21.3f, 24.3f);
        SheetCellDef position{K::Position, 3, 0.1f, 2.4f, TextAlign::Right, 0.5f, 1.0f};
        position.size = 8;
        d.cells = {{K::Label, 2, 0.1f, 2.4f, TextAlign::Left}, position};
        // Design, measured and difference cells of a point, 6.3 cm apart from point to point like
        // the form's boxes. Right ends stop 0.1 cm short of the rules at 4.8, 7.2 and 8.7.
        static const SheetPointCells pts[3] = {
            {2.4f, 4.7f, 4.8f, 7.1f, 7.2f, 8.6f},
            {8.7f, 11.0f, 11.1f, 13.4f, 13.5f, 14.9f},
            {15.0f, 17.3f, 17.4f, 19.7f, 19.8f, 21.2f},
        };
        addPoints(d, pts, 3, 13, 21.3f, 24.3f);
        d.frame = SicyouTakasaForm;
        return d;
    }();
    return def;
}

const SheetLayoutDef &SicyouTakasa5Layout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        // The remark field and its edges appear here and again in addPoints; keep both the same.
        SheetLayoutDef d = sicyouBase(SheetLayout::SicyouTakasa5, k5.ox, 10, {26.0f, 0.0f, 26.5f, 0.5f}, 19,
                                      24.1f, 26.5f);
        // Stacked label: the prefix in the upper 0.35 cm, the field below.
        SheetCellDef prefix{K::LabelPrefix, 2, 0.05f, 1.6f, TextAlign::Left, 0.0f, 0.35f, true};
        prefix.size = 10;
        SheetCellDef field{K::LabelField, 2, 0.05f, 1.6f, TextAlign::Left, 0.35f, -1.0f, true};
        field.size = 10;
        SheetCellDef position{K::Position, 3, 0.05f, 1.6f, TextAlign::Right, 0.5f, 1.0f};
        position.size = 8;
        d.cells = {prefix, field, position};
        addPoints(d, kFivePointCells, 5, 19, 24.1f, 26.5f);
        d.frame = SicyouTakasa5Form;
        return d;
    }();
    return def;
}

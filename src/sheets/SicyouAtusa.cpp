/*
 * Draws the thickness and width sheet as two side-by-side blocks of twelve lines.
 * SicyouAtusaLayout hands out one shared table whose frame entry is SicyouAtusaForm and whose rows
 * entry is SicyouAtusaRows. The form draws rules, heads and header values; the row filler places
 * the data of each row in the same grid, computing its positions from the table. Grid numbers
 * therefore stand in both the form and the table and have to be changed together.
 */
#include "SicyouAtusa.h"

#include "AceLib.h"
#include "HyoujyunStore.h"
#include "PrintStyle.h"
#include "Print.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"
#include "LineDate.h"
#include "UnitFactor.h"

#include <cmath>

namespace {

constexpr float OX = 2.0f, OY = 2.8f;
constexpr float kBlockX = 13.1f;  // second block, to the right of the first
constexpr int kBlockLines = 12;
const QString kDitto = QStringLiteral("〃");

struct Column {
    float left, width;
    const char *upper;
    int lower;  // 0 none, 1 Ａ, 2 Ｂ, 3 C=B-A, 4 Ｄ, 5 Ｅ＝Ｂ－Ｄ
};
// Columns adjoin: left plus width is the left of the next one, and the last ends at 12.5, the
// block's width. Only left edges are ruled, the outer box closing the right side.
const Column kColumns[] = {
    {0.0f, 2.5f, "測点", 0},         {2.5f, 2.0f, "設計値", 1},       {4.5f, 2.0f, "実測値", 2},
    {6.5f, 2.0f, "設計値との差", 3}, {8.5f, 2.0f, "規格値", 4},       {10.5f, 2.0f, "規格値との差", 5},
};

QString lowerHead(int kind, const DekiSheet &rec)
{
    switch (kind) {
    case 1: return QStringLiteral("Ａ") + SheetUnit(SicyouValueUnit(rec));
    case 2: return QStringLiteral("Ｂ") + SheetUnit(SicyouValueUnit(rec));
    case 3: return QStringLiteral("C=B-A") + SheetUnit(SicyouDiffUnit(rec));
    case 4: return QStringLiteral("Ｄ") + SheetUnit(SicyouDiffUnit(rec));
    case 5: return QStringLiteral("Ｅ＝Ｂ－Ｄ");
    default: return QString();
    }
}

// A limit in the difference unit, general format; never "-0".
QString limitText(const QString &mm, double factor)
{
    // mm divided by the factor of the difference unit: 15 with a factor of 10 gives 1.5. A
    // quotient that is not finite, as with a factor of 0, prints as 0.
    const double v = SheetNumber(mm) / factor;
    return FormatGeneral(std::isfinite(v) ? v : 0);
}

}  // namespace

QString SicyouToleranceText(const DekiSheet &rec)
{
    const double f = UnitFactor(rec.nyuryoku2);
    // Presence is decided on the stored text, so a missing limit leaves its side of the range
    // blank instead of printing 0.
    const bool hasU = SheetPresent(rec.jyougen1), hasL = SheetPresent(rec.kagen1);
    const QString U = hasU ? limitText(rec.jyougen1, f) : QString();
    const QString L = hasL ? limitText(rec.kagen1, f) : QString();
    const QString tilde = QStringLiteral(" ～ ");
    if (hasU && hasL)
        return L + tilde + U;
    if (hasU)
        return tilde + U;
    if (hasL)
        return L + tilde;
    return QString();
}

QString SicyouValueUnit(const DekiSheet &rec)
{
    return rec.omosa == QLatin1String("Checked") ? QStringLiteral("t") : rec.nyuryoku1;
}

QString SicyouDiffUnit(const DekiSheet &rec)
{
    return rec.omosa == QLatin1String("Checked") ? QStringLiteral("t") : rec.nyuryoku2;
}

void SicyouAtusaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, OX, OY};
    BeginSheet(c);
    c.pen(1);
    c.size(10);
    c.text(QStringLiteral("様式（２－１）"), TextAlign::Justify, {0, 0, 2.5f, 0.4f});
    c.size(16);
    c.text(QStringLiteral("測定結果一覧表"), TextAlign::JustifyInset, {8.3f, 0.2f, 17.3f, 1.2f});

    // Header line of job, contractor and measurer: one line higher in the
    // detail variant.
    const bool detail = SheetDetailHeader(ctx);
    // The detail variant needs two lines above the table, at 2.8 and 3.5, so this line moves up to
    // 1.8; otherwise it stands at 2.8 with the work type alone at 3.5.
    const float y1 = detail ? 1.8f : 2.8f, y2 = y1 + 0.5f;
    const QString contractor = ctx.settings.contractorCaption ? QStringLiteral("請負会社名") : QStringLiteral("受注者");
    c.size(11);
    c.text(QStringLiteral("工事名"), TextAlign::Center, {0, y1, 1.5f, y2});
    c.hline(y2, 1.5f, 8.9f);
    c.text(contractor, TextAlign::Center, {9.4f, y1, 11.5f, y2});
    c.hline(y2, 11.5f, 18.2f);
    c.text(QStringLiteral("測定者"), TextAlign::Center, {19.0f, y1, 20.3f, y2});
    c.hline(y2, 20.3f, 25.4f);
    // Centre of the seal box drawn next, (24.9 + 25.4) / 2 = 25.15; the circle and the text both
    // follow y1.
    c.circle(25.15f, y1 + 0.25f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {24.9f, y1 - 0.05f, 25.4f, y2});
    c.size(11);

    for (float bx : {0.0f, kBlockX}) {
        // Set again because the first pass leaves size 9 from the column heads.
        c.size(11);
        c.pen(2);
        c.box({bx, 4.4f, bx + 12.5f, 15.7f});
        c.pen(1);
        // The work type and detail labels stand once, above the left block; bx is the literal 0.0f
        // on that pass, so the comparison is exact.
        if (bx == 0.0f) {
            if (detail) {
                c.text(QStringLiteral("工種名"), TextAlign::Center, {0.2f, 2.8f, 1.5f, 3.3f});
                c.hline(3.3f, 1.5f, 7.5f);
                c.text(QStringLiteral("細目名"), TextAlign::Center, {0.2f, 3.5f, 1.5f, 4.0f});
                c.hline(4.0f, 1.5f, 7.5f);
            } else {
                c.text(QStringLiteral("工種名"), TextAlign::Center, {0.2f, 3.5f, 1.5f, 4.0f});
                c.hline(4.0f, 1.5f, 7.5f);
            }
        }
        c.size(9);
        for (const Column &col : kColumns) {
            const float x1 = bx + col.left, x2 = x1 + col.width;
            c.vline(x1, 4.4f, 15.7f);
            c.text(QString::fromUtf8(col.upper), TextAlign::Center, {x1, 4.4f, x2, 4.95f});
            c.text(lowerHead(col.lower, rec), TextAlign::Center, {x1, 4.95f, x2, 5.5f});
        }
        // Rules at 5.5 to 14.85; the twelfth line ends at 5.5 + 12 × 0.85 = 15.7, the lower edge
        // of the box, so no rule is needed there.
        for (int i = 0; i < kBlockLines; ++i)
            c.hline(float(5.5 + 0.85 * i), bx, bx + 12.5f);
    }

    if (ctx.settings.standard.noteSwitch == 1) {
        c.size(9);
        c.text(QStringLiteral("注　（イ）出来形管理の場合はＥ欄に記入する必要はない。"), TextAlign::Left,
               {0.2f, 16.1f, 12.5f, 16.5f});
        c.text(QStringLiteral("　　 （ロ）品質管理の場合は必要な欄のみ記入し、他は空欄とする。"), TextAlign::Left,
               {0.2f, 16.5f, 12.5f, 16.9f});
    }

    // Header values.
    c.size(11);
    c.text(rec.kojimei, TextAlign::Left, {1.5f, y1, 9.0f, y2});
    const QString kousyu = SheetWithSection(ctx, rec.kousyumei + QStringLiteral("の") + rec.Koumoku);
    const float ky = detail ? 2.8f : 3.5f;
    c.text(kousyu, TextAlign::Left, {1.5f, ky, 7.5f, ky + 0.5f});
    c.text(rec.sokuteisya, TextAlign::Justify, {20.5f, y1, 24.0f, y2});
    if (detail)
        c.text(rec.SaimokuMei, TextAlign::Left, {1.5f, 3.5f, 7.5f, 4.0f});
    c.text(ctx.settings.standard.companyName, TextAlign::Justify, {12.0f, y1, 17.5f, y2});
}

void SicyouAtusaRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def)
{
    const DekiSheet &rec = ctx.rec;
    const THyoujyunStore &store = ctx.settings.standard;
    const QString prefix = SurveyPointPrefix(rec.sokutenmei);
    const bool plusOn = ctx.settings.plusSign;
    const QString tolerance = SicyouToleranceText(rec);  // column D, the same on every row

    QString lastTolerance;  // last range drawn on this page
    WalkSheetRows(PL, ctx, def, [&](const QString &row, int k, bool newPage) {
        // Forgetting the range makes the first row of a new page print it in full again.
        if (newPage)
            lastTolerance.clear();
        bool drawn = false;
        // k counts lines across both blocks: k = 14 gives the second block and j = 2, so top is
        // 5.5 + 2 × 0.85 = 7.2 and bottom 8.05.
        const float bx = k < kBlockLines ? 0.0f : kBlockX;
        const int j = k % kBlockLines;
        // The block offset goes into the origin, so the cell positions below hold for both blocks.
        const PageAt c{PL, def.ox + bx, def.oy};
        const float top = float(def.top + def.lineHeight * j);
        const float bottom = float(def.top + def.lineHeight * (j + 1));
        const float middle = float(def.top + def.lineHeight * j + def.lineHeight / 2);
        auto cell = [&](const QString &t, TColor colour, TextAlign align, float x1, float x2, float y1, float y2,
                        double size) {
            PL.SetFontColor(colour);
            PL.SetFontSize(size);
            c.text(t, align, {x1, y1, x2, y2});
            drawn = true;
        };

        const QString label = linedate::Field(row, 2), position = linedate::Field(row, 3);
        const QString design = linedate::Field(row, 4), measured = linedate::Field(row, 5);
        const QString diff = linedate::Field(row, 6);
        if (SheetPresent(label))
            cell(SurveyPointLabel(prefix, label), clBlack, TextAlign::Left, 0.1f, 2.5f, top, bottom, 11);
        // Shares the first column with the label but uses the lower half of the line.
        if (SheetPresent(position))
            cell(position, store.sheetColours[0], TextAlign::Right, 0.1f, 2.5f, middle, bottom, 11);
        if (SheetPresent(design))
            cell(design, store.sheetColours[0], TextAlign::Right, 2.5f, 4.4f, top, bottom, 11);
        if (SheetPresent(measured))
            cell(measured, store.sheetColours[1], TextAlign::Right, 4.5f, 6.4f, top, bottom, 11);
        if (SheetPresent(diff)) {
            const QString printed = SheetDifferenceText(diff, plusOn);
            cell(printed, SheetSaColor(store, printed, ctx.settings.minusColour), TextAlign::Right, 6.5f, 8.4f, top,
                 bottom, 11);
        }
        // Column D: the range once a page, "〃" below it.
        if (!tolerance.isEmpty()) {
            // The tolerance is constant, so the range appears in the first row of the page and the
            // second block starts with "〃". With limits set, a row without other content still
            // counts as drawn.
            if (tolerance != lastTolerance) {
                cell(tolerance, clBlack, TextAlign::Center, 8.5f, 10.5f, top, bottom, 10);
                lastTolerance = tolerance;
            } else {
                cell(kDitto, clBlack, TextAlign::Center, 8.5f, 10.5f, top, bottom, def.valueSize);
            }
        }
        return drawn;
    });
}

const SheetLayoutDef &SicyouAtusaLayout()
{
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d{};
        d.id = SheetLayout::SicyouAtusa;
        d.ox = OX;
        d.oy = OY;
        d.linesPerPage = 2 * kBlockLines;
        // Height and top repeat the 0.85 and 5.5 of the form's rules; changing one side alone
        // would move the values off the lines.
        d.lineHeight = 0.85;
        d.top = 5.5f;
        d.valueSize = 11;
        d.pageBox = {26.0f, 0.0f, 26.5f, 0.4f};
        d.remarkField = 0;
        d.remarkFormat = RemarkFormat::None;
        d.frame = SicyouAtusaForm;
        d.rows = SicyouAtusaRows;
        return d;
    }();
    return def;
}

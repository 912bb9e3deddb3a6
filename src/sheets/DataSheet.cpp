/*
 * Lays out measurement records as printed sheets and formats the numbers in them. DrawSheet()
 * draws the first frame and then the rows, either through the layout's own function or through
 * FillSheetRows(). The latter relies on WalkSheetRows() for page breaks, page numbers and line
 * counting, and supplies a callback that draws the cells of one row. Cell positions come from the
 * layout definition, while colours and switches come from the settings in the job context. The
 * text helpers take values as stored strings and treat the filler as no value.
 */
#include "DataSheet.h"

#include "AceLib.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "Print.h"
#include "PrintStyle.h"
#include "Settings.h"
#include "DekiSheet.h"

namespace {

// Text without a leading "+" (a sign the C conversion does not take).
QString unsigned_(const QString &s)
{
    const QString t = s.trimmed();
    // "+5" becomes "5". "+-5" and "++5" stay whole, because cutting the first sign would turn a
    // malformed entry into "-5" or "+5".
    if (t.startsWith(QLatin1Char('+')) && !t.startsWith(QStringLiteral("+-")) && !t.startsWith(QStringLiteral("++")))
        return t.mid(1);
    return t;
}

}  // namespace

bool SheetPresent(const QString &s)
{
    // The filler marks a place without a value, so it counts as absent just like an empty string.
    return !s.isEmpty() && s != linedate::kFiller;
}

bool SheetIsNumber(const QString &s)
{
    return IsFloat(unsigned_(s));
}

double SheetNumber(const QString &s)
{
    double v = 0;
    // Unreadable text gives 0, so a caller that must tell it from a real zero asks SheetIsNumber()
    // first.
    return TryStrToFloat(unsigned_(s), v) ? v : 0.0;
}

int SheetPageCount(int n, int R)
{
    if (n <= 0 || R <= 0)
        return 0;
    // Rounds up: 25 rows at 10 per page give 3 pages, 20 rows give 2.
    return n / R + (n % R ? 1 : 0);
}

QString SurveyPointPrefix(const QString &sokutenmei)
{
    if (sokutenmei == QLatin1String("0"))
        return QStringLiteral("SP");
    if (sokutenmei == QLatin1String("1"))
        return QStringLiteral("KP");
    if (sokutenmei == QLatin1String("2"))
        return QStringLiteral("No");
    // An unknown code yields no prefix, which PrefixAdded() takes as nothing to add.
    return QString();
}

bool PrefixAdded(const QString &prefix, const QString &field)
{
    // The prefix may stand anywhere in the field: "No" is not added to "No.5", but it is added to
    // "NO.5" because case counts.
    return !prefix.isEmpty() && !field.contains(prefix, Qt::CaseSensitive);
}

QString SurveyPointLabel(const QString &prefix, const QString &field)
{
    return !field.isEmpty() && PrefixAdded(prefix, field) ? prefix + field : field;
}

QString SheetDifferenceText(const QString &stored, bool plusOn)
{
    // Zero gets no sign here, unlike in SheetSigned(). With the switch on, "0.5" becomes "+0.5",
    // while "-0.5" and "+0.5" stay as stored.
    if (plusOn && SheetNumber(stored) > 0 && !stored.trimmed().startsWith(QLatin1Char('+')))
        return QLatin1Char('+') + stored;
    return stored;
}

QString SheetKikakuText(const QString &Upper, const QString &Lower)
{
    auto signedSide = [](const QString &s) {
        // Text, negative numbers and values that already contain a plus pass through unchanged.
        if (!SheetPresent(s) || !SheetIsNumber(s) || SheetNumber(s) < 0 || s.contains(QLatin1Char('+')))
            return s;
        // A typed "-0" is zero: "+0", never "+-0".
        const QString t = s.trimmed();
        if (t.startsWith(QLatin1Char('-')))
            return QLatin1Char('+') + t.mid(1);
        return QLatin1Char('+') + s;
    };
    const bool hasU = SheetPresent(Upper), hasL = SheetPresent(Lower);
    const QString U = signedSide(Upper), L = signedSide(Lower);
    // The lower limit comes first although it is the second parameter: Upper "30" and Lower "-10"
    // give "-10", the separator, then "+30".
    if (hasU && hasL)
        return L + kSheetRangeSeparator + U;
    if (hasU)
        return SheetIsNumber(Upper) ? kSheetRangeSeparator + U : U;
    if (hasL)
        return SheetIsNumber(Lower) ? L + kSheetRangeSeparator : L;
    return QString();
}

QString SheetRemarkText(const DekiSheet &rec)
{
    QString text;
    if (SheetPresent(rec.jyougen1) || SheetPresent(rec.kagen1))
        text = QStringLiteral("規格値 ") + SheetKikakuText(rec.jyougen1, rec.kagen1) + QStringLiteral("　");
    if (SheetPresent(rec.jyougen2) || SheetPresent(rec.kagen2))
        text += QStringLiteral("自社規格 ") + SheetKikakuText(rec.jyougen2, rec.kagen2);
    return text;
}

SheetSettings ReadSheetSettings(const THyoujyunStore &standard)
{
    SheetSettings s;
    s.pageNumbers = settings::PageNumbers.on();
    s.plusSign = settings::SheetPlusSign.on();
    s.minusColour = settings::SheetMinusColour.on();
    s.units = settings::SheetUnits.on();
    s.detailName = settings::SheetDetailName.on();
    s.sectionName = settings::SheetSectionName.on();
    // Read with off() where the other switches use on(), so this flag is true while its setting is
    // off.
    s.contractorCaption = settings::JyucyusyaCaption.off();
    s.standard = standard;
    return s;
}

void DrawSheetPageNumber(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def, int current,
                         int count)
{
    if (!ctx.settings.pageNumbers)
        return;
    PL.SetFontSize(10);
    const SheetBox &b = def.pageBox;
    DrawTextBoxPL(PL, QStringLiteral("%1/%2").arg(current).arg(count), TextAlign::Center,
                  {def.ox + b.x1, def.oy + b.y1, def.ox + b.x2, def.oy + b.y2});
}

namespace {

// Draws one text box relative to the layout's origin; empty texts draw nothing.
void box(TplPrev &PL, const SheetLayoutDef &def, const QString &text, TextAlign align, float x1, float y1,
         float x2, float y2)
{
    if (text.isEmpty())
        return;
    // Only x is shifted by the origin. The y values must already be absolute, which is why callers
    // add def.oy themselves.
    DrawTextBoxPL(PL, text, align, {def.ox + x1, y1, def.ox + x2, y2});
}

// Tolerance remark on line k (y of the line top, absolute).
void drawRemark(TplPrev &PL, const SheetLayoutDef &def, const DekiSheet &rec, double yTop)
{
    const double h = def.lineHeight;
    PL.SetFontColor(clBlack);
    PL.SetFontSize(def.remarkSize);
    if (def.remarkFormat == RemarkFormat::OneLine) {
        box(PL, def, SheetRemarkText(rec), TextAlign::Center, def.remarkX1, float(yTop), def.remarkX2, float(yTop + h));
    } else if (def.remarkFormat == RemarkFormat::TwoHalfLines) {
        // Title in the upper half of a line and limits in the lower half. The second pair starts
        // one full line further down, so this format can reach over two lines.
        auto pair = [&](double y, const QString &title, const QString &U, const QString &L) {
            box(PL, def, title, TextAlign::Left, def.remarkX1, float(y), def.remarkX2, float(y + h / 2));
            box(PL, def, SheetKikakuText(U, L), TextAlign::Left, def.remarkX1, float(y + h / 2), def.remarkX2,
                float(y + h));
        };
        if (SheetPresent(rec.jyougen1) || SheetPresent(rec.kagen1))
            pair(yTop, QStringLiteral("規格値"), rec.jyougen1, rec.kagen1);
        if (SheetPresent(rec.jyougen2) || SheetPresent(rec.kagen2))
            pair(yTop + h, QStringLiteral("自社規格"), rec.jyougen2, rec.kagen2);
    }
}

}  // namespace

void WalkSheetRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def,
                   const std::function<bool(const QString &row, int line, bool newPage)> &drawRow)
{
    const DekiSheet &rec = ctx.rec;
    PL.SetFontName(kMinchoFace);
    const int P = SheetPageCount(int(rec.LineDate.size()), def.linesPerPage);
    DrawSheetPageNumber(PL, ctx, def, 1, P);
    int k = 0;
    bool drawnOnPage = false;
    for (const QString &row : rec.LineDate) {
        // A full page breaks before the next row, but not on the last counted page. With 25 rows
        // that all draw and 10 lines per page, breaks come before rows 11 and 21.
        const bool newPage = k >= def.linesPerPage && PL.PageNumber() != P;
        if (newPage) {
            PL.NewPage();
            // Only follow-up pages get their frame here; DrawSheet() has drawn the one on the
            // first page.
            if (def.frame)
                def.frame(PL, ctx);
            DrawSheetPageNumber(PL, ctx, def, PL.PageNumber(), P);
            k = 0;
            drawnOnPage = false;
        }
        // One face for frames and rows, so both print alike.
        PL.SetFontName(kMinchoFace);
        // Set again for every row, because the previous callback leaves its last cell's size and
        // colour behind.
        PL.SetFontSize(def.valueSize);
        PL.SetFontColor(clBlack);
        if (drawRow(row, k, newPage))
            drawnOnPage = true;
        // Rows that draw nothing at the top of a page take up no line. Once something has been
        // drawn there, each later row advances the line, blank or not.
        if (drawnOnPage)
            ++k;
    }
}

void FillSheetRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def)
{
    const DekiSheet &rec = ctx.rec;
    const THyoujyunStore &store = ctx.settings.standard;
    const QString prefix = SurveyPointPrefix(rec.sokutenmei);
    const bool plusOn = ctx.settings.plusSign;
    const bool saMinusColour = ctx.settings.minusColour;
    const TColor saColour = store.sheetColours[2];

    // Stays set until a suitable row has carried the remark; with remarkEveryPage a page break
    // sets it again.
    bool remarkPending = true;
    WalkSheetRows(PL, ctx, def, [&](const QString &row, int k, bool newPage) {
        if (newPage && def.remarkEveryPage)
            remarkPending = true;
        bool drawn = false;
        const double lineTop = def.oy + def.top + k * def.lineHeight;
        for (const SheetCellDef &c : def.cells) {
            const QString value = linedate::Field(row, c.field);
            if (!SheetPresent(value))
                continue;
            // A field number of 0 means no condition. Only an empty string fails this test; the
            // filler counts as content here.
            if (c.needField && linedate::Field(row, c.needField).isEmpty())
                continue;
            if (c.needBlankField && !linedate::Field(row, c.needBlankField).isEmpty())
                continue;
            QString text = value;
            TColor colour = clBlack;
            switch (c.kind) {
            case SheetCellKind::Label: text = SurveyPointLabel(prefix, value); break;
            case SheetCellKind::LabelPrefix:
                // This continue leaves the switch and moves on to the next cell, so without a
                // prefix to add nothing is drawn for it.
                if (!PrefixAdded(prefix, value))
                    continue;
                text = prefix;
                break;
            case SheetCellKind::LabelField: {
                // With a prefix to add, the field is drawn below in its own part of the line, next
                // to the LabelPrefix cell. Without one it gets the full line height here and skips
                // the common drawing.
                if (!PrefixAdded(prefix, value)) {
                    // Not stacked: the whole line.
                    PL.SetFontColor(clBlack);
                    PL.SetFontSize(c.size > 0 ? c.size : def.valueSize);
                    box(PL, def, value, c.align, c.x1, float(lineTop), c.x2, float(lineTop + def.lineHeight));
                    drawn = true;
                    continue;
                }
                break;
            }
            case SheetCellKind::Position:
            case SheetCellKind::Remark: break;
            case SheetCellKind::Design: colour = store.sheetColours[0]; break;
            case SheetCellKind::Measured: colour = store.sheetColours[1]; break;
            case SheetCellKind::Difference:
                text = SheetDifferenceText(value, plusOn);
                // With the switch on, only negative differences take the difference colour and the
                // rest are black; with it off, all of them take it.
                colour = (saMinusColour && SheetNumber(text) >= 0) ? clBlack : saColour;
                break;
            }
            // Overrides every colour chosen above; a negative value means none is fixed.
            if (c.fixedColor >= 0)
                colour = c.fixedColor;
            double y1, y2;
            // With yCm set, y1 and y2 are distances from the line top, and a negative y2 means the
            // line's bottom edge. Otherwise they are fractions of the line height, so 0 to 0.5 is
            // the upper half.
            if (c.yCm) {
                y1 = lineTop + c.y1;
                y2 = c.y2 < 0 ? lineTop + def.lineHeight : lineTop + c.y2;
            } else {
                y1 = lineTop + c.y1 * def.lineHeight;
                y2 = lineTop + c.y2 * def.lineHeight;
            }
            PL.SetFontColor(colour);
            PL.SetFontSize(c.size > 0 ? c.size : def.valueSize);
            box(PL, def, text, c.align, c.x1, float(y1), c.x2, float(y2));
            drawn = true;
        }
        // The remark goes on the first row whose remark field is empty, so it does not print over
        // that row's own text.
        if (def.remarkField > 0 && def.remarkFormat != RemarkFormat::None
            && linedate::Field(row, def.remarkField).isEmpty() && store.limitTextSwitch == 0 && remarkPending) {
            drawRemark(PL, def, rec, lineTop);
            remarkPending = false;
        }
        return drawn;
    });
}

// Horizontal positions relative to the layout's origin, one entry per point; used with
// AddSheetPoints(), n must not exceed 5.
const SheetPointCells kFivePointCells[5] = {
    {1.6f, 3.15f, 3.2f, 4.75f, 4.5f, 6.05f},
    {6.1f, 7.65f, 7.7f, 9.25f, 9.3f, 10.55f},
    {10.6f, 12.15f, 12.2f, 13.75f, 13.8f, 15.05f},
    {15.1f, 16.65f, 16.7f, 18.25f, 18.3f, 19.55f},
    {19.6f, 21.15f, 21.2f, 22.75f, 22.8f, 24.05f},
};

void AddSheetPoints(SheetLayoutDef &d, const SheetPointCells *pts, int n)
{
    using K = SheetCellKind;
    for (int p = 0; p < n; ++p) {
        const SheetPointCells &c = pts[p];
        // Each point owns three consecutive fields starting at 4: the first uses 4, 5 and 6, the
        // fifth 16, 17 and 18.
        d.cells.push_back({K::Design, 4 + 3 * p, c.d1, c.d2, TextAlign::Right});
        d.cells.push_back({K::Measured, 5 + 3 * p, c.m1, c.m2, TextAlign::Right});
        d.cells.push_back({K::Difference, 6 + 3 * p, c.s1, c.s2, TextAlign::Right});
    }
}

void DrawSheet(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def)
{
    if (def.frame)
        def.frame(PL, ctx);
    // A layout's own row function replaces the table-driven one completely and must see to its
    // page breaks itself.
    if (def.rows)
        def.rows(PL, ctx, def);
    else
        FillSheetRows(PL, ctx, def);
}

QString SheetFormat(double x, const SheetNumberFormat &f)
{
    // The mask is tested only for being empty, which means whole numbers. Otherwise decimals
    // decides, so 1.5 with two decimals becomes "1.50".
    if (f.mask.isEmpty()) {
        return FormatGeneral(RoundDecimals(x, 0));
    }
    return FormatFixed(RoundDecimals(x, f.decimals), f.decimals);
}

QString SheetSigned(const QString &text)
{
    // Zero gets a plus too. Unreadable text also counts as 0 and would be given one, so pass
    // formatted numbers.
    if (SheetNumber(text) >= 0 && !text.startsWith(QLatin1Char('+')))
        return QLatin1Char('+') + text;
    return text;
}

std::pair<QString, QString> SheetOrderedPair(double a, double b, const SheetNumberFormat &f)
{
    QString lo = SheetFormat(a, f), hi = SheetFormat(b, f);
    // Compares the formatted values, so the order agrees with what is printed after rounding: 3
    // and 1 come back as "1" and "3".
    if (SheetNumber(hi) < SheetNumber(lo))
        std::swap(lo, hi);
    return {lo, hi};
}

QString SheetSignedRange(double a, double b, const SheetNumberFormat &f)
{
    const auto [lo, hi] = SheetOrderedPair(a, b, f);
    // With whole-number format, 10 and -5 give "-5", the separator, then "+10".
    return SheetSigned(lo) + kSheetRangeSeparator + SheetSigned(hi);
}

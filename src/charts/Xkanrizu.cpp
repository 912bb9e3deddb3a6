/*
 * Records the control-chart print job and draws the X control chart, one of the two charts that
 * job can hold. The job picks a chart by authority, draws its first page and passes the returned
 * scale on to the point plot, which redraws the page through a callback when it needs another. A
 * page is built from graph paper, ticks, form, average, legend and limit lines, in that order.
 * Limits and scale work in mm, while cell values and printed labels use the unit of the sheet,
 * with the unit factor converting between them. The left-hand labels share one slot table per
 * page.
 */
#include "Xkanrizu.h"

#include "AceLib.h"
#include "ChartCommon.h"
#include "HyoujyunStore.h"
#include "KanrizuDraw.h"
#include "KanrizuScale.h"
#include "Print.h"
#include "PrintStyle.h"
#include "Sicyoukanrizu.h"
#include "DekiSheet.h"

namespace {

// Chart origin on the landscape page.
constexpr double kX0 = 2.7, kY0 = 3.1;

// Used wherever this chart converts units, so scale, lines and points agree. Unlike the other
// chart it passes only nyuryoku2 to UnitFactor.
int unitFactor(const DekiSheet &rec)
{
    return int(UnitFactor(rec.nyuryoku2));
}

// The order is upper and lower standard limit, then upper and lower company limit. The initialiser
// is positional, so swapped entries would compile without complaint.
KanrizuLimits limitsOf(const DekiSheet &rec)
{
    return KanrizuLimits{rec.jyougen1, rec.kagen1, rec.jyougen2, rec.kagen2};
}

// Takes the numeric difference cells of the whole sheet together with the limits, so one axis
// serves all its pages.
XkanrizuScale scaleOf(const DekiSheet &rec)
{
    return MakeXkanrizuScale(NumericCells(rec.LineDate, AllDifferenceFields()), unitFactor(rec), limitsOf(rec),
                             rec.KanrizuMemori);
}

// The legend of the 記事 row: series entries, the standard 80 %/50 %
// entries, then the company entries.
QList<LegendEntry> xLegend(const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set, const ChartStyles &st)
{
    // As in the other chart, yousiki "0" means a row of several series with a regular pitch;
    // otherwise the places come from fixed tables.
    const bool height = rec.yousiki == QLatin1String("0");
    const bool five = IsFivePoints(rec.koumokusu);
    QList<LegendEntry> list = LegendSeriesEntries(rec, in, set, st);
    if (height) {
        const bool any = in.line80 || in.line50;
        for (int j = 0; j < list.size(); ++j) {
            LegendEntry &e = list[j];
            double P, line, t1, t2;
            // Seven entries at pitch 2.0 fit here: the last one, j = 6, starts at 15.5 and its
            // text ends at 17.5.
            if (five && in.line80 && in.line50) {
                P = 3.5 + 2.0 * j, line = 0.5, t1 = 0.6, t2 = 2.0;
            } else if (five) {
                // With at most one percent line the pitch can be 2.5. The text starts exactly
                // where the line ends, at P + 0.5.
                P = 4.0 + 2.5 * j, line = 0.5, t1 = 0.5, t2 = any ? 2.0 : 1.5;
            } else {
                P = 4 + 3 * j, line = 1.0, t1 = 1.0, t2 = any ? 3.5 : 2.0;
            }
            e.lineX1 = P, e.lineX2 = P + line, e.textX1 = P + t1, e.textX2 = P + t2;
            e.align = any ? TextAlign::Left : TextAlign::Center;
        }
    } else {
        // 設計値と実測値の差, then the 80 % / 50 % entries.
        static const double both[3][4] = {{3.5, 4.5, 4.7, 8.2}, {8.4, 9.4, 9.6, 11.6}, {11.6, 12.6, 12.8, 14.8}};
        // Each row gives line start, line end, text start and text end. The second table covers
        // one or two entries, with wider text boxes.
        static const double one[2][4] = {{3.5, 4.5, 4.7, 8.2}, {8.2, 9.2, 9.4, 12.9}};
        for (int j = 0; j < list.size(); ++j) {
            // The number of entries picks the table: exactly three use the first, anything else
            // the second. The list must therefore never hold more than three in this form.
            const double *x = list.size() == 3 ? both[j] : one[j];
            LegendEntry &e = list[j];
            e.lineX1 = x[0], e.lineX2 = x[1], e.textX1 = x[2], e.textX2 = x[3];
            e.align = list.size() == 3 ? TextAlign::Center : TextAlign::Left;
        }
    }

    // Company entries follow the last entry.
    double X = height ? list.last().lineX1 + (five ? 2.0 : 2.5) : 14.8;
    // X is captured by reference and moves on with each entry. In the tightest layout the last
    // entry starts at 15.5, so X is 17.5: the first company line runs from 17.9 to 18.4, its text
    // from 18.5 to 19.7, and the next call begins at X = 19.7.
    auto company = [&](const char *pct, TColor c, TPenStyle s) {
        list << LegendEntry{rec.jisyakikaku + QString::fromUtf8(pct), c, s, X + 0.4, X + 0.9, X + 1.0, X + 2.2,
                            TextAlign::Left};
        X += height && five ? 2.2 : 2.0;
    };
    if (in.company80)
        company("80%", set.company80Color, set.company80Style);
    if (in.company50)
        company("50%", set.company50Color, set.company50Style);
    return list;
}

// A left-hand label (tolerance, company tolerance): centred when it fits
// 2.3 cm, else condensed to 2.3 cm from x 0.2.
void limitLabel(const PageAt &at, LabelSlots &table, const QString &label, double y)
{
    // The wished interval is centred on the line. The label is drawn at the interval the table
    // returns, which need not be the same, so use from and to below and not y.
    const double h = PreviewTextHeight(at.PL, label, 1.0);
    const auto [from, to] = table.PlaceLabelInterval(float(y - h / 2), float(y + h / 2));
    const double w = PreviewTextWidth(at.PL, label, 1.0);
    // The percentage is cut down to an int, so a condensed label does not exceed 2.3 cm: a width
    // of 3.0 gives 76 %. This branch has w of at least 2.3, so the division cannot meet zero.
    // DrawTextSpecialPL takes page coordinates, hence the added origin.
    if (w < 2.3)
        at.text(label, TextAlign::Center, {0.2, from, 2.5, to});
    else
        DrawTextSpecialPL(at.PL, 1, int(2.3 / w * 100), float(at.x0 + 0.2), float(at.y0 + from), label);
}


// An 80 % or 50 % line of a limit with its label under the right end.
void percentLine(const PageAt &at, const XkanrizuScale &s, int f, const QString &limit, double factor,
                 const QString &rounding, const QString &head, TColor color, TPenStyle style)
{
    // The result stays in mm for the position, since XkanrizuY expects mm, and is divided by f
    // only for the printed number. With f = 10 a line at 40 mm is labelled 4.
    const PercentLine p = PercentLineValue(limit, factor, rounding);
    at.PL.SetPenStyle(style);
    at.PL.SetFontColor(color);
    at.PL.SetPenColor(color);
    const double y = XkanrizuY(s, p.mm);
    at.line(3.1, y, 23.9, y);
    at.text(head + QStringLiteral(" ") + FormatGeneral(p.mm / f), TextAlign::Right, {0.2, y, 23.8, y + 0.25});
    // Only the pen style is put back; pen and font keep the colour of the line.
    at.PL.SetPenStyle(psSolid);
}

void limitLines(const PageAt &at, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                const XkanrizuScale &s, const ChartStyles &st, LabelSlots &table)
{
    TplPrev &PL = at.PL;
    const THyoujyunStore &store = set.standard;
    const int f = unitFactor(rec);
    const QString p80 = QStringLiteral("(80%)"), p50 = QStringLiteral("(50%)");

    // Called once for each standard limit that is filled in, so with both limits and both switches
    // on four lines appear.
    auto standardPercents = [&](const QString &limit) {
        if (in.line80)
            percentLine(at, s, f, limit, 0.8, set.rounding, p80, store.gridPercentColours[kCol80], st.p80);
        if (in.line50)
            percentLine(at, s, f, limit, 0.5, set.rounding, p50, store.gridPercentColours[kCol50], st.p50);
    };
    auto companyPercents = [&](const QString &limit) {
        if (in.company80)
            percentLine(at, s, f, limit, 0.8, set.rounding, rec.jisyakikaku + p80, set.company80Color,
                        set.company80Style);
        if (in.company50)
            percentLine(at, s, f, limit, 0.5, set.rounding, rec.jisyakikaku + p50, set.company50Color,
                        set.company50Style);
    };
    // A tolerance line with its left-hand label; returns its y.
    auto limit = [&](const QString &text, const QString &caption, TColor color, TPenStyle style) {
        // Position and label come from the same reading: L.mm places the line and L.mm / f is the
        // number shown, so the two cannot disagree.
        const ChartLimit L = ReadLimit(text);
        PL.SetPenStyle(style);
        PL.SetFontColor(color);
        PL.SetPenColor(color);
        const double y = XkanrizuY(s, L.mm);
        at.line(3.1, y, 23.9, y);
        limitLabel(at, table, caption + QStringLiteral(" ") + FormatGeneral(L.mm / f), y);
        // The y of the line itself is returned, not that of the label, because the remark at the
        // right end must touch the line even if the label was moved.
        return y;
    };

    PL.SetPenWidth(2);
    PL.SetFontSize(7);
    if (!rec.jyougen1.isEmpty()) {
        const double y = limit(rec.jyougen1, QStringLiteral("上限規格値"), store.limitColours[kColKi1], st.ki1);
        PL.SetFontSize(7);
        // The remark takes the colour set inside limit. It stands above the upper line and,
        // further down, below the lower one. It has to be drawn before standardPercents, which
        // changes the font colour.
        at.text(rec.JyougenMoji, TextAlign::Right, {21.5, y - 0.5, 23.9, y});
        PL.SetPenStyle(psSolid);
        standardPercents(rec.jyougen1);
    }
    if (!rec.jyougen2.isEmpty())
        companyPercents(rec.jyougen2);
    if (!rec.kagen1.isEmpty()) {
        const double y = limit(rec.kagen1, QStringLiteral("下限規格値"), store.limitColours[kColKi1], st.ki1);
        PL.SetFontSize(7);
        at.text(rec.KagenMoji, TextAlign::Right, {21.5, y, 23.9, y + 0.5});
        PL.SetPenStyle(psSolid);
        standardPercents(rec.kagen1);
    }
    if (!rec.kagen2.isEmpty())
        companyPercents(rec.kagen2);
    // The company limits come last, so their labels ask the slot table for room after the average
    // and both standard limits. A different order can put labels in different places.
    if (!rec.jyougen2.isEmpty()) {
        limit(rec.jyougen2, rec.jisyakikaku + QStringLiteral("上限"), store.limitColours[kColKi2], st.ki2);
        PL.SetPenStyle(psSolid);
    }
    if (!rec.kagen2.isEmpty()) {
        limit(rec.kagen2, rec.jisyakikaku + QStringLiteral("下限"), store.limitColours[kColKi2], st.ki2);
        PL.SetPenStyle(psSolid);
    }
}

}  // namespace

XkanrizuScale Xkanrizu(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set)
{
    // The scale is computed here only; later pages get it as a parameter.
    const XkanrizuScale s = scaleOf(rec);
    XkanrizuPage(PL, rec, in, set, s);
    return s;
}

void XkanrizuPage(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                  const XkanrizuScale &s)
{
    const PageAt at{PL, kX0, kY0};
    const THyoujyunStore &store = set.standard;
    PL.SetFontColor(clBlack);
    const ChartStyles st = PenStyle(store);
    SheetFormats start;
    // One decimal is the format handed to GetKetasu. The digits it returns serve both to round and
    // to format the average, so the label shows the number it was rounded to.
    start.average = SheetNumberFormat{QStringLiteral("0.0"), 1};
    const int heikinDigits = GetKetasu(rec, start).average.decimals;
    PL.SetFontName(kMinchoFace);
    // The table is new for each call. A redrawn page starts with no slots taken and so places its
    // labels as the first page did.
    LabelSlots table;
    const int f = unitFactor(rec);

    // Graph paper: heavy lines every centimetre from the bottom of the scale.
    PL.SetPenColor(store.gridPercentColours[kColHougan]);
    for (int i = 38; i <= 112; ++i) {
        // Subtracting 107 puts the heavy lines on 10.7, 9.7, 8.7 and so on, because the offset is
        // then a multiple of ten. The argument is negative for lines above 10.7.
        SetPenWidthPL(PL, PaperWidth(i - 107));
        at.line(3.1, i / 10.0, 23.9, i / 10.0);
    }
    for (int i = 30; i <= 239; ++i) {
        // The width follows i while the line stands 0.1 further right, so i = 30 gives a heavy
        // line at 3.1, the left edge of the plot.
        SetPenWidthPL(PL, PaperWidth(i));
        at.line(0.1 + i / 10.0, 3.8, 0.1 + i / 10.0, 11.2);
    }

    // Scale ticks and labels.
    PL.SetFontSize(6);
    PL.SetPenWidth(1);
    PL.SetPenColor(clBlack);
    // The ticks are numbered from 0 to labelCount - 1. Position and text both come from the scale
    // by the same k, with f turning the text into the unit of the sheet.
    for (int k = 0; k < s.labelCount; ++k) {
        const double y = XkanrizuLabelY(s, k);
        at.line(3.0, y, 3.1, y);
        at.text(XkanrizuLabelText(s, k, f), TextAlign::Right, {1.9, y - 0.5, 2.9, y + 0.5});
    }

    // The form is drawn over the graph paper so that its frame is not covered by grid lines. It
    // sets colours, font and pen width itself.
    XkanrizuForm(PL, rec, set);

    if (!rec.heikinti.isEmpty()) {
        const TColor c = store.limitColours[kColHeikin];
        PL.SetFontSize(7);
        PL.SetPenWidth(2);
        PL.SetFontColor(c);
        PL.SetPenColor(c);
        PL.SetPenStyle(st.he);
        // The average is stored in the unit of the sheet and has to be multiplied by f to reach
        // mm. With f = 10 an average of 3.2 is drawn at 32 mm.
        const double y = XkanrizuY(s, NumericStrToFloat(rec.heikinti) * f);
        at.line(3.1, y, 23.9, y);
        const QString label = QStringLiteral("平均値 ") +
                              FormatFixed(RoundDecimals(SafeStrToFloat(rec.heikinti), heikinDigits), heikinDigits);
        const double h = PreviewTextHeight(PL, label, 1.0);
        // The average is the first to ask for a slot, ahead of the limit labels, which use the
        // same table further down.
        const auto [from, to] = table.PlaceLabelInterval(float(y - h / 2), float(y + h / 2));
        at.text(label, TextAlign::Center, {0.2, from, 2.5, to});
        // A dashed or coloured pen must not run on into the drawing that follows, so the style
        // goes back to solid and the text to black.
        PL.SetPenStyle(psSolid);
        PL.SetFontSize(10);
        PL.SetPenWidth(2);
        PL.SetFontColor(clBlack);
    }

    DrawLegend(at, xLegend(rec, in, set, st), 12.95, 12.6, 13.3, 2, 10);
    // The limit lines come last, on top of grid and form, and use the table that already knows the
    // label of the average.
    limitLines(at, rec, in, set, s, st, table);
}

void XkanrizuForm(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set)
{
    const PageAt at{PL, kX0, kY0};
    PL.SetFontColor(clBlack);
    PL.SetPenColor(clBlack);
    PL.SetFontName(kMinchoFace);
    PL.SetPenWidth(2);
    at.box({0, 0, 24.1, 13.5});
    PL.SetPenWidth(1);
    at.box({0.2, 1.0, 23.9, 13.3});
    struct L {
        double x1, y1, x2, y2;
    };
    // Coordinates are centimetres from the chart origin. The row edges and the column edges are
    // repeated in the caption table and in the value boxes below, so moving a line means moving
    // those too.
    static const L lines[] = {
        {3.1, 1.0, 3.1, 13.3},   {0.2, 1.7, 17.2, 1.7},   {0.2, 2.4, 23.9, 2.4},   {0.2, 3.8, 23.9, 3.8},
        {17.2, 1.0, 17.2, 3.8},  {19.0, 1.0, 19.0, 2.4},  {19.0, 1.7, 23.9, 1.7},  {20.0, 1.0, 20.0, 3.8},
        {1.8, 2.4, 1.8, 3.8},    {1.8, 3.1, 8.8, 3.1},    {8.8, 1.7, 8.8, 3.8},    {9.5, 2.4, 9.5, 3.8},
        {11.2, 1.7, 11.2, 3.8},  {9.5, 3.1, 17.2, 3.1},   {0.2, 11.2, 23.9, 11.2}, {0.2, 11.9, 23.9, 11.9},
        {0.2, 12.6, 23.9, 12.6},
    };
    for (const L &l : lines)
        at.line(l.x1, l.y1, l.x2, l.y2);

    struct C {
        const char *text;
        double x1, y1, x2, y2;
        double size;
        TextAlign align;
    };
    static const C captions[] = {
        {"名称", 0.2, 1.0, 3.1, 1.7, 10, TextAlign::JustifyInset},
        {"品質特性", 0.2, 1.7, 3.1, 2.4, 10, TextAlign::JustifyInset},
        {"規格", 0.2, 2.4, 1.8, 3.1, 10, TextAlign::JustifyInset},
        {"限界", 0.2, 3.1, 1.8, 3.8, 10, TextAlign::JustifyInset},
        {"最大", 1.8, 2.4, 3.1, 3.1, 10, TextAlign::JustifyInset},
        {"最小", 1.8, 3.1, 3.1, 3.8, 10, TextAlign::JustifyInset},
        {"測定単位", 8.8, 1.7, 11.2, 2.4, 10, TextAlign::JustifyInset},
        {"大きさ", 9.5, 2.4, 11.2, 3.1, 10, TextAlign::JustifyInset},
        {"間隔", 9.5, 3.1, 11.2, 3.8, 10, TextAlign::JustifyInset},
        {"期間", 17.2, 1.0, 19.0, 2.4, 10, TextAlign::JustifyInset},
        {"自", 19.0, 1.0, 20.0, 1.7, 10, TextAlign::JustifyInset},
        {"至", 19.0, 1.7, 20.0, 2.4, 10, TextAlign::JustifyInset},
        {"測定者", 17.2, 2.4, 20.0, 3.8, 10, TextAlign::JustifyInset},
        {"測点", 0.2, 11.2, 3.1, 11.9, 10, TextAlign::JustifyInset},
        {"月日", 0.2, 11.9, 3.1, 12.6, 10, TextAlign::JustifyInset},
        {"記事", 0.2, 12.6, 3.1, 13.3, 10, TextAlign::JustifyInset},
        {"印", 23.4, 2.4, 23.8, 3.8, 8, TextAlign::JustifyInset},
        {"Ｘ管理図", 0, 0, 24.1, 1.0, 16, TextAlign::Center},
    };
    // The size is set for each entry because the table mixes 10, 8 and 16.
    for (const C &c : captions) {
        PL.SetFontSize(c.size);
        at.text(QString::fromUtf8(c.text), c.align, {c.x1, c.y1, c.x2, c.y2});
    }
    PL.SetFontSize(10);
    // This caption runs vertically, which the table has no field for, so it is drawn on its own.
    at.wrap(QStringLiteral("試料"), TextAlign::JustifyInset, {8.8, 2.4, 9.5, 3.8}, TextFlow::Vertical);

    if (set.standard.noteSwitch == 1) {
        PL.SetFontSize(10);
        at.text(QStringLiteral("注)"), TextAlign::Left, {0.5, 13.6, 1.3, 14.1});
        at.text(QStringLiteral("イ.記事欄には、施工管理基準に定められた事項、異常原因、その他必要事項を記入する。"),
                TextAlign::Left, {1.2, 13.6, 24.1, 14.1});
        at.text(QStringLiteral("ロ.管理図は、仕様書による規格限界線を朱書きで記入する。"), TextAlign::Left,
                {1.2, 14.1, 24.1, 14.6});
    }

    // 名称 row.
    const QString kousyu = rec.kousyumei;
    // With a detail name the row is split: the work name keeps 4.0 to 8.8 and the detail name gets
    // 12.0 to 17.0. Without one the work name has the full width and stays at size 10.
    if (!rec.SaimokuMei.isEmpty() && set.detailName) {
        if (!kousyu.isEmpty()) {
            const QString t = kousyu + QStringLiteral("の出来形");
            // Size 10 is set before each fit, so the size chosen for one text is not the starting
            // point of the next. The widths passed, 4.8 and 5.0, are those of the boxes the texts
            // go into.
            PL.SetFontSize(10);
            PL.SetFontSize(FitFontSizePL(PL, t, 4.8));
            at.text(t, TextAlign::Left, {4.0, 1.0, 8.8, 1.7});
        }
        PL.SetFontSize(10);
        at.text(QStringLiteral("細目名"), TextAlign::JustifyInset, {8.8, 1.0, 11.2, 1.7});
        at.line(8.8, 1.0, 8.8, 1.7);
        at.line(11.2, 1.0, 11.2, 1.7);
        PL.SetFontSize(10);
        PL.SetFontSize(FitFontSizePL(PL, rec.SaimokuMei, 5.0));
        at.text(rec.SaimokuMei, TextAlign::Left, {12.0, 1.0, 17.0, 1.7});
    } else if (!kousyu.isEmpty()) {
        PL.SetFontSize(10);
        at.text(kousyu + QStringLiteral("の出来形"), TextAlign::Left, {4.0, 1.0, 17.0, 1.7});
    }
    // 品質特性 row.
    if (!rec.Koumoku.isEmpty()) {
        PL.SetFontSize(10);
        // The section is added in brackets only when there is one, which avoids an empty pair of
        // brackets.
        const QString section = rec.koukumei;
        at.text(section.isEmpty() ? rec.Koumoku : rec.Koumoku + QStringLiteral("(") + section + QStringLiteral(")"),
                TextAlign::Left, {4.0, 1.7, 8.5, 2.4});
    }
    // 規格限界.
    PL.SetFontSize(11);
    at.text(rec.jyougen1, TextAlign::Center, {3.1, 2.4, 5.7, 3.1});
    // The test keeps brackets and company name off the form when there is no company limit. The
    // standard limits need no such test, as an empty text shows nothing.
    if (!rec.jyougen2.isEmpty())
        at.text(QStringLiteral("(") + rec.jisyakikaku + QStringLiteral(" ") + rec.jyougen2 + QStringLiteral(")"),
                TextAlign::Center, {5.7, 2.4, 8.8, 3.1});
    at.text(rec.kagen1, TextAlign::Center, {3.1, 3.1, 5.7, 3.8});
    if (!rec.kagen2.isEmpty())
        at.text(QStringLiteral("(") + rec.jisyakikaku + QStringLiteral(" ") + rec.kagen2 + QStringLiteral(")"),
                TextAlign::Center, {5.7, 3.1, 8.8, 3.8});
    // 測定単位, 測定者, 期間.
    if (!rec.nyuryoku1.isEmpty())
        at.text(rec.nyuryoku2, TextAlign::Center, {11.2, 1.7, 17.2, 2.4});
    PL.SetFontSize(10);
    at.text(rec.sokuteisya, TextAlign::JustifyInset, {20.0, 2.4, 23.5, 3.8});
    // With the setting off the captions of the period remain and their boxes stay empty.
    if (set.periodDates) {
        PL.SetFontSize(9);
        at.text(KanrizuDateText(rec.Hiduke1, set.dateStyle), TextAlign::JustifyInset, {20.0, 1.0, 23.5, 1.7});
        at.text(KanrizuDateText(rec.Hiduke2, set.dateStyle), TextAlign::JustifyInset, {20.0, 1.7, 23.5, 2.4});
    }
}

void XkanrizuDate(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                  const XkanrizuScale &s)
{
    const int f = unitFactor(rec);
    const double DYP = s.DYP, DCY = s.DCY, DYPW = s.DYPW;
    KanrizuPlotLayout layout;
    layout.x0 = kX0;
    layout.y0 = kY0;
    layout.dotX = 3.1;
    layout.labelX = 3.1;
    layout.labelY1 = 11.2;
    layout.labelY2 = 11.9;
    // Here DYPW is a value and not a step as in the other chart: it is the mm value that lies at
    // DCY, and DYP is the centimetres for one mm. With f = 1, DCY = 10, DYPW = -20 and DYP = 0.1,
    // a value of 5 lands at 10 - 25 * 0.1 = 7.5.
    layout.dotY = [=](const QString &t) { return DCY - (NumericStrToFloat(t) * f - DYPW) * DYP; };
    // Captures by reference, so it must not outlive this call. The redrawn page gets the same s
    // and the points keep their axis.
    layout.redraw = [&] { XkanrizuPage(PL, rec, in, set, s); };
    KanrizuPlotPass(PL, rec, set, layout);
}

bool RecordKanrizuJob(TplPrev &PL, const ChartJob &job)
{
    StartA4(PL, poLandscape);
    PL.SetTitle(job.jobName + QStringLiteral(" 管理図"));
    // A job without a sheet still opens and closes a document, and the caller learns from false
    // that it holds no chart. Everything after this block may dereference the sheet.
    if (!job.sheet) {
        PL.BeginDoc();  // no earlier pages may show
        PL.EndDoc();
        return false;
    }
    const DekiSheet &rec = *job.sheet;
    const bool sicyou = job.authority == Authority::Sicyou;
    PL.SetFileName(SheetKeyName(rec) + (sicyou ? QStringLiteral(" 出来形管理図表") : QStringLiteral(" 管理図")));
    PL.BeginDoc();
    if (sicyou) {
        // The first page must come before the point plot, since it returns the scale the points
        // need. Both plots run between BeginDoc and EndDoc because they may add pages.
        const SicyouScale s = sicyoukanrizu(PL, rec, job.chart, job.settings);
        sicyoukanrizuDate(PL, rec, job.chart, job.settings, s);
    } else {
        const XkanrizuScale s = Xkanrizu(PL, rec, job.chart, job.settings);
        XkanrizuDate(PL, rec, job.chart, job.settings, s);
    }
    PL.EndDoc();
    return true;
}

/*
 * Draws the parts of a control chart that depend on the record: legend entries, the date text, and
 * the plotted points with their labels and page breaks. LegendSeriesEntries supplies texts and
 * line styles without positions, which have to be filled in before DrawLegend prints them.
 * KanrizuPlotPass walks the rows once, keeps the last point of each series to join it to the next,
 * and calls back into the layout to redraw the fixed parts on each new page.
 */
#include "KanrizuDraw.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "ChartCommon.h"
#include "DataSheet.h"
#include "HyoujyunStore.h"
#include "KanrizuScale.h"
#include "LineDate.h"
#include "Print.h"
#include "PrintStyle.h"
#include "DekiSheet.h"

#include <array>

QList<LegendEntry> LegendSeriesEntries(const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                                       const ChartStyles &st)
{
    const THyoujyunStore &store = set.standard;
    // Takes colour and pen style from the same slot of the store. The four zeros are the
    // horizontal positions, left for the caller.
    auto series = [&](const char *text, int slot) {
        return LegendEntry{QString::fromUtf8(text), SeriesColor(store, slot), SeriesPenStyle(store, slot), 0, 0, 0, 0,
                           TextAlign::Left};
    };
    QList<LegendEntry> list;
    if (rec.yousiki != QLatin1String("0"))
        list = {series("設計値と実測値の差", 2)};
    else if (IsFivePoints(rec.koumokusu))
        list = {series("左側1", 1), series("左側2", 0), series("中央", 2), series("右側1", 3), series("右側2", 4)};
    else
        list = {series("左側", 1), series("中央", 2), series("右側", 3)};
    if (in.line80)
        list << LegendEntry{QStringLiteral("規格値80%"), store.gridPercentColours[kCol80], st.p80, 0, 0, 0, 0,
                            TextAlign::Left};
    if (in.line50)
        list << LegendEntry{QStringLiteral("規格値50%"), store.gridPercentColours[kCol50], st.p50, 0, 0, 0, 0,
                            TextAlign::Left};
    return list;
}

void DrawLegend(const PageAt &at, const QList<LegendEntry> &entries, double lineY, double textY1,
                double textY2, int penWidth, double fontSize)
{
    for (const LegendEntry &e : entries) {
        at.PL.SetPenWidth(penWidth);
        at.PL.SetPenColor(e.color);
        at.PL.SetPenStyle(e.style);
        at.line(e.lineX1, lineY, e.lineX2, lineY);
        // Back to solid after each sample, so the style of the last entry does not leak into later
        // drawing.
        at.PL.SetPenStyle(psSolid);
        at.PL.SetFontColor(clBlack);
        at.PL.SetFontSize(fontSize);
        at.text(e.text, e.align, {e.textX1, textY1, e.textX2, textY2});
    }
}

QString KanrizuDateText(const QString &text, const QString &dateStyle)
{
    const QDate d = SafeStrToDate(text);
    // Blank text, an unreadable date and the zero date all count as no date and print nothing.
    if (text.trimmed().isEmpty() || !d.isValid() || d == ZeroDate())
        return QString();
    const QString &mode = dateStyle;
    // "0" builds the era form from its parts, "1" the Western year, such as 2024年5月3日, and any
    // other setting uses EraDateText.
    if (mode == QLatin1String("0")) {
        const EraYear era = JapaneseEra(d);
        return QStringLiteral("%1%2年%3月%4日").arg(era.name).arg(era.year).arg(d.month()).arg(d.day());
    }
    if (mode == QLatin1String("1"))
        return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    return EraDateText(d);
}

void KanrizuPlotPass(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set, const KanrizuPlotLayout &layout)
{
    const PageAt at{PL, layout.x0, layout.y0};
    const THyoujyunStore &store = set.standard;
    PL.SetFontName(kMinchoFace);

    struct Series {
        int field;
        TColor color;
        TPenStyle style;
    };
    QList<Series> series;
    // Colour and style are resolved once per field here, as they do not change from row to row.
    for (int field : DifferenceFields(rec)) {
        const int slot = SeriesSlot(field, rec.yousiki, rec.koumokusu);
        series << Series{field, SeriesColor(store, slot), SeriesPenStyle(store, slot)};
    }

    const int rows = int(rec.LineDate.size());
    const int pages = KanrizuPageCount(rows);
    const double pnX1 = 23.3, pnY1 = 0, pnX2 = 24.1, pnY2 = 0.5;
    DrawPageNumber(PL, set, 1, pages, float(layout.x0 + pnX1), float(layout.y0 + pnY1), float(layout.x0 + pnX2),
                   float(layout.y0 + pnY2));

    // Indexed like series, so it has room for five of them. Positions include the layout origin.
    std::array<std::pair<double, double>, 5> previous{};  // page positions; (0, 0) = none
    bool drawn = false;
    int i = 0;
    for (const QString &row : rec.LineDate) {
        // The last page never breaks, so rows beyond its nominal capacity stay on it.
        if (i >= kKanrizuPointsPerPage && PL.PageNumber() != pages) {
            PL.NewPage();
            // The pen still has the style of the last plotted series, which would otherwise carry
            // over into the redrawn parts.
            PL.SetPenStyle(psSolid);
            layout.redraw();
            DrawPageNumber(PL, set, PL.PageNumber(), pages, float(layout.x0 + pnX1), float(layout.y0 + pnY1),
                           float(layout.x0 + pnX2), float(layout.y0 + pnY2));
            // Column counting starts afresh: rows with neither label nor value at the top of a
            // page take up no column. Once something is drawn, later empty rows do take one and
            // show as a gap.
            drawn = false;
            i = 0;
        }
        PL.SetFontName(kMinchoFaceWide);
        PL.SetFontSize(10);
        PL.SetFontColor(clBlack);
        PL.SetFontSize(8);

        const QStringList fields = linedate::SplitRow(row);
        // Field numbers start at 1. A short row and the filler both read as empty, so callers need
        // only one test.
        auto cell = [&fields](int k) {
            const QString t = k >= 1 && k <= fields.size() ? fields[k - 1] : QString();
            return t == linedate::kFiller ? QString() : t;
        };
        const QString label = SurveyPointLabel(SurveyPointPrefix(rec.sokutenmei), cell(2));
        if (!label.isEmpty()) {
            const double mid = (layout.labelY1 + layout.labelY2) / 2;
            // Label boxes are 2 wide but the columns only 1 apart, so neighbours alternate between
            // the upper and lower half to avoid overlapping.
            const bool upper = i % 2 == 0;
            at.text(label, TextAlign::Center,
                    {layout.labelX + i, upper ? layout.labelY1 : mid, layout.labelX + 2 + i,
                     upper ? mid : layout.labelY2});
            drawn = true;
        }

        for (int k = 0; k < series.size(); ++k) {
            const Series &s = series[k];
            PL.SetFontSize(10);
            const QString t = cell(s.field);
            if (t.isEmpty()) {
                // Breaks the line: the next value starts a new stretch instead of being joined
                // across the gap.
                previous[size_t(k)] = {0, 0};
                continue;
            }
            PL.SetPenWidth(1);
            drawn = true;
            const double x = layout.dotX + (i + 1);
            const double y = layout.dotY(t);
            PL.SetPenColor(s.color);
            PL.SetBrushColor(s.color);
            at.circle(x, y, 0.05);
            PL.SetPenStyle(s.style);
            // DrawLinePL takes page coordinates, unlike the PageAt calls, so the origin is added
            // here.
            const std::pair<double, double> here{layout.x0 + x, layout.y0 + y};
            const auto [px, py] = previous[size_t(k)];
            // The test on i stops a line from the previous page's last point. The first row of a
            // page overwrites or clears every entry, so no old position survives it.
            if (i != 0 && px != 0 && py != 0)
                DrawLinePL(PL, float(px), float(py), float(here.first), float(here.second));
            previous[size_t(k)] = here;
        }
        if (drawn)
            ++i;
    }
}

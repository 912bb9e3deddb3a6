// Drawing shared by the two control charts: the legend row, the period date text and the point plot pass
// (20 points a page, survey-point labels, series joined per page, page numbers).
#pragma once

#include "ChartInputs.h"
#include "PageAt.h"
#include "PrintStyle.h"  // ChartStyles
#include "plPrev.h"

#include <QList>
#include <QString>
#include <functional>

struct DekiSheet;


// One legend entry: a sample line and its text, x relative to the origin.
struct LegendEntry {
    QString text;
    TColor color;
    TPenStyle style;
    double lineX1, lineX2, textX1, textX2;
    TextAlign align;
};
// Entries of the series of the data form (高さ 5 points: 左側1, 左側2, 中央,
// 右側1, 右側2; 3 points: 左側, 中央, 右側; otherwise 設計値と実測値の差),
// then 規格値80% and 規格値50% when switched on; positions left at 0.
QList<LegendEntry> LegendSeriesEntries(const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                                       const ChartStyles &st);

// Sample lines at lineY in their colour and style (pen width penWidth),
// texts black at fontSize in textY1 … textY2.
void DrawLegend(const PageAt &at, const QList<LegendEntry> &entries, double lineY, double textY1,
                double textY2, int penWidth, double fontSize);

// A period date text as dateStyle (SeirekiHyouki) says ("0" era, "1"
// western, other both); empty when the text is blank or not a date.
QString KanrizuDateText(const QString &text, const QString &dateStyle);

// Where a plot pass puts its points (cm from the origin): dot x of position
// i is dotX + i + 1, its label box labelX + i … labelX + 2 + i in the upper
// (even i) or lower (odd i) half of labelY1 … labelY2.
struct KanrizuPlotLayout {
    double x0, y0;
    double dotX;
    double labelX;
    double labelY1, labelY2;
    std::function<double(const QString &cell)> dotY;  // y offset of a difference text
    std::function<void()> redraw;                     // the chart page again, on a new page
};

// Plots every LineDate row of rec on PL, 20 positions a page, starting
// each further page with NewPage, a solid pen, layout.redraw and its number.
void KanrizuPlotPass(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set, const KanrizuPlotLayout &layout);

// Small drawing shorthands of the summary forms (centimetres, doubles).
#pragma once

#include "Print.h"
#include "SummaryPrint.h"

#include <QString>

namespace summary {

// "ＭＳ　明朝": full-width ＭＳ, an ideographic space, 明朝.
inline const QString kMincho = QStringLiteral("ＭＳ　明朝");
inline const QString kWaveText = QStringLiteral("～");

inline void text(TplPrev &PL, const QString &s, int align, double x1, double y1, double x2, double y2)
{
    DrawTextBoxPL(PL, s, quint8(align), float(x1), float(y1), float(x2), float(y2), 0);
}
inline void line(TplPrev &PL, double x1, double y1, double x2, double y2)
{
    DrawLinePL(PL, float(x1), float(y1), float(x2), float(y2));
}
inline void box(TplPrev &PL, double x1, double y1, double x2, double y2)
{
    DrawBoxPL(PL, float(x1), float(y1), float(x2), float(y2));
}

// Places the rows (PlaceRows) and draws them: the frame of every further
// page, then drawRow(row, line, page) for each row that takes a line.
template <typename Frame, typename DrawRow>
void drawPlacedRows(TplPrev &PL, const QVector<bool> &draws, int linesPerPage, Frame frame, DrawRow drawRow)
{
    int pages = 1;
    const QVector<RowPlace> places = PlaceRows(draws, linesPerPage, &pages);
    int page = 1;
    for (int k = 0; k < places.size(); ++k) {
        const RowPlace &p = places[k];
        if (p.line == 0)
            continue;
        if (p.page > page) {
            PL.NewPage();
            frame();
            page = p.page;
        }
        drawRow(k + 1, p.line, page);
    }
}

}  // namespace summary

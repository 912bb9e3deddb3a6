// Shared pieces of the summary forms: the wave text and the row placement
// (drawing goes through PageAt).
#pragma once

#include "PageAt.h"
#include "Print.h"
#include "SummaryPrint.h"

#include <QString>

namespace summary {

inline const QString kWaveText = QStringLiteral("～");

// Places the rows (PlaceRows) and draws them: the frame of every further
// page, then drawRow(row, line, page) for each row that takes a line.
template <typename Frame, typename DrawRow>
void drawPlacedRows(TplPrev &PL, const QVector<bool> &draws, int linesPerPage, Frame frame, DrawRow drawRow)
{
    const QVector<RowPlace> places = PlaceRows(draws, linesPerPage).places;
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

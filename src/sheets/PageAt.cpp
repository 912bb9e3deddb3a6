/*
 * Moves each position by the origin and hands it to the free drawing functions of Print.h. With x0
 * = 2.3, an edge at 0.3 is drawn at 2.6 cm.
 */
#include "PageAt.h"

#include "Print.h"

// The sums are taken in double and rounded once to the drawing layer's float
// (boxes by the drawing calls, Print.h).

CmRect PageAt::rect(double x1, double y1, double x2, double y2) const
{
    return {x0 + x1, y0 + y1, x0 + x2, y0 + y2};
}

void PageAt::line(double x1, double y1, double x2, double y2) const
{
    DrawLinePL(PL, float(x0 + x1), float(y0 + y1), float(x0 + x2), float(y0 + y2));
}

void PageAt::box(CmRect box) const
{
    DrawBoxPL(PL, rect(box.x1, box.y1, box.x2, box.y2));
}

void PageAt::circle(double x, double y, double r) const
{
    DrawCirclePL(PL, float(x0 + x), float(y0 + y), float(r));
}

void PageAt::text(const QString &t, TextAlign align, CmRect box, TextFlow flow) const
{
    if (t.isEmpty())
        return;
    DrawTextBoxPL(PL, t, align, rect(box.x1, box.y1, box.x2, box.y2), flow);
}

void PageAt::wrap(const QString &t, TextAlign align, CmRect box, TextFlow flow) const
{
    if (t.isEmpty())
        return;
    DrawTextWrapPL(PL, t, align, rect(box.x1, box.y1, box.x2, box.y2), flow);
}

double PageAt::fit(const QString &t, double width) const
{
    // A width needs no origin. The font size is unchanged afterwards, so the caller must pass the
    // result to size() for it to take effect.
    return FitFontSizePL(PL, t, width);
}

// Drawing-layer calls with positions in cm relative to an origin, as the
// layout tables of the sheets, charts and summary forms give them; the
// origin is added here.
#pragma once

#include "Print.h"
#include "plPrev.h"

#include <QString>

struct PageAt {
    TplPrev &PL;
    double x0 = 0, y0 = 0;

    // The box (x1, y1)–(x2, y2) moved by the origin, in cm (not rounded).
    CmRect rect(double x1, double y1, double x2, double y2) const;
    void line(double x1, double y1, double x2, double y2) const;
    void hline(double y, double x1, double x2) const { line(x1, y, x2, y); }
    void vline(double x, double y1, double y2) const { line(x, y1, x, y2); }
    void box(CmRect box) const;
    void circle(double x, double y, double r) const;
    // DrawTextBoxPL / DrawTextWrapPL. An empty text draws nothing.
    // Boxes relative to the origin.
    void text(const QString &t, TextAlign align, CmRect box, TextFlow flow = TextFlow::Horizontal) const;
    void wrap(const QString &t, TextAlign align, CmRect box, TextFlow flow = TextFlow::Horizontal) const;
    void size(double pt) const { PL.SetFontSize(pt); }
    void pen(int w) const { PL.SetPenWidth(w); }
    // Font size at which t fits width cm, searched from the current size.
    double fit(const QString &t, double width) const;
};

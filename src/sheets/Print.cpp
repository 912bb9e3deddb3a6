/*
 * Turns positions in cm into the print object's whole units of 1/100 cm and draws lines, shapes
 * and texts with them. Texts enter through DrawTextBoxPL or DrawTextWrapPL, are split at
 * separators or broken into lines, and end in textByAlign or the vertical branch of wrap. strips
 * and wrap call each other, so each part is measured again in its own strip. Text widths depend on
 * the font size held in the print object, which must therefore be set before any measuring or
 * drawing.
 */
#include "Print.h"

#include <QStringList>
#include <cmath>

namespace {

// Two backslash characters, once the escapes are read.
const QString kSeparator = QStringLiteral("\\\\");

// Trunc of an extended-precision value, kept inside the int range.
int truncUnits(long double v)
{
    // NaN and infinity become 0, and the limits below keep the final cast defined, since
    // converting a value outside the int range is undefined in C++.
    if (!std::isfinite(double(v)))
        return 0;
    v = std::trunc(v);
    if (v > 2.0e9L)
        return 2000000000;
    if (v < -2.0e9L)
        return -2000000000;
    return int(v);
}

double widthCm(const TplPrev &PL, const QString &text)
{
    return PL.TextWidth(text) / 100.0;
}

double heightCm(const TplPrev &PL, const QString &text)
{
    return PL.TextHeight(text) / 100.0;
}

// Sum of the heights of the characters (length of a vertical text), cm.
double verticalLength(const TplPrev &PL, const QString &text)
{
    double t = 0;
    for (const QString &c : plmetrics::characters(text))
        t += heightCm(PL, c);
    return t;
}

// The box as the drawing works on it: each corner rounded to float.
CmRect inFloat(CmRect b)
{
    return {float(b.x1), float(b.y1), float(b.x2), float(b.y2)};
}

// Declared ahead because the calls form a ring: wrap, textByAlign, decimalSplit and wrap again. It
// ends there, as decimalSplit passes only Left and Right.
void textByAlign(TplPrev &PL, const QString &Text, TextAlign Align, CmRect B);
void wrap(TplPrev &PL, const QString &Text, TextAlign Align, CmRect B, TextFlow Flow);

// Decimal split: integer part in the lower half at the left, the fraction
// (from the ".") smaller in the upper half at the right.
void decimalSplit(TplPrev &PL, const QString &Text, CmRect B)
{
    const double s = PL.FontSize();
    const int p = Text.indexOf(QLatin1Char('.'));
    const float m = float((B.y1 + B.y2) / 2.0);
    const double width = B.x2 - B.x1;
    // "12.5" gives "12" and ".5". Without a point the whole text counts as fraction and goes to
    // the upper half.
    const QString intPart = p < 0 ? QString() : Text.left(p);
    const QString fraction = p < 0 ? Text : Text.mid(p);

    PL.SetFontSize(FitFontSizePL(PL, intPart, width));
    wrap(PL, intPart, TextAlign::Left, {B.x1, m, B.x2, B.y2}, TextFlow::Horizontal);

    // The search for a fitting size starts from the current one, so 80 percent of the original
    // size must be set first. The added blank is only measured, which keeps some room beside the
    // fraction.
    PL.SetFontSize(s * 0.8);
    PL.SetFontSize(FitFontSizePL(PL, fraction + QStringLiteral(" "), width));
    wrap(PL, fraction, TextAlign::Right, {B.x1, B.y1, B.x2, m}, TextFlow::Horizontal);

    // The caller gets its font size back, whatever the two fits chose.
    PL.SetFontSize(s);
}

// One horizontal line placed by Align (no breaking).
void textByAlign(TplPrev &PL, const QString &Text, TextAlign Align, CmRect B)
{
    const int y1 = PLUnitY(B.y1), y2 = PLUnitY(B.y2);
    switch (Align) {
    case TextAlign::Left: PL.TextRectLC(PLUnitX(B.x1), PLUnitX(B.x2), y1, y2, Text); break;
    case TextAlign::Center: PL.TextRectCC(PLUnitX(B.x1), PLUnitX(B.x2), y1, y2, Text); break;
    case TextAlign::Right: {
        const double w = widthCm(PL, Text);
        // The left edge is worked out from the text width, not taken from the box.
        PL.TextRectRC(PLUnitX(float(B.x2 - w)), PLUnitX(B.x2), y1, y2, Text);
        break;
    }
    case TextAlign::Justify: PL.TextRectJust(PLUnitX(B.x1), PLUnitX(B.x2), y1, y2, Text); break;
    case TextAlign::JustifyInset: {
        // A tenth of the width stays free on each side: a box 1.7 cm wide gets 0.17 left and
        // right.
        const double d = (B.x2 - B.x1) * 0.1;
        PL.TextRectJust(PLUnitX(float(B.x1 + d)), PLUnitX(float(B.x2 - d)), y1, y2, Text);
        break;
    }
    case TextAlign::DecimalSplit: decimalSplit(PL, Text, B); break;
    default: break;   // no such alignment
    }
}

// Parts in equal horizontal strips, top to bottom.
void strips(TplPrev &PL, const QStringList &parts, TextAlign Align, CmRect B, TextFlow Flow)
{
    const int n = int(parts.size());
    const double h = (B.y2 - B.y1) / n;
    // Edges are computed from the top each time instead of being added up, so the bottom of one
    // strip is exactly the top of the next.
    for (int i = 0; i < n; ++i)
        wrap(PL, parts[i], Align, {B.x1, float(B.y1 + i * h), B.x2, float(B.y1 + (i + 1) * h)},
             Flow);
}

void wrap(TplPrev &PL, const QString &Text, TextAlign Align, CmRect B, TextFlow Flow)
{
    // Separators come first, in both flows. Each part returns here through strips, where a part
    // that is still too wide is broken again.
    const QStringList parts = Text.split(kSeparator);
    if (parts.size() >= 2) {
        strips(PL, parts, Align, B, Flow);
        return;
    }
    if (Flow == TextFlow::Horizontal) {
        const double box = B.x2 - B.x1;
        const double w = widthCm(PL, Text);
        // DecimalSplit is left out because it shrinks its two halves to the width itself.
        if (w > box && Align != TextAlign::DecimalSplit) {
            QStringList lines;
            QString line;
            double a = 0;
            for (const QString &c : plmetrics::characters(Text)) {
                const double cw = widthCm(PL, c);
                // Greedy breaking by character: in a box of 1.0 five characters of 0.4 give lines
                // of two, two and one, each then drawn in a third of the height.
                if (a + cw > box) {
                    lines << line;
                    line = c;
                    a = cw;
                } else {
                    line += c;
                    a += cw;
                }
            }
            if (!line.isEmpty())
                lines << line;
            // Breaking that does not shorten the text (a character wider
            // than the box, or character widths that add up differently
            // from the whole) would never end: draw the text as it is.
            if (lines.contains(Text)) {
                textByAlign(PL, Text, Align, B);
                return;
            }
            strips(PL, lines, Align, B, TextFlow::Horizontal);
            return;
        }
        textByAlign(PL, Text, Align, B);
        return;
    }
    if (Flow == TextFlow::Vertical) {
        // Characters are stacked one by one, each centred across the box. In a box 3.0 high a text
        // 2.0 long starts 0.5 down for Center and 1.0 down for Bottom. Left, Right and
        // DecimalSplit draw nothing in vertical flow.
        if (Align == TextAlign::Top || Align == TextAlign::Center || Align == TextAlign::Bottom) {
            const double T = verticalLength(PL, Text);
            double y = B.y1;
            if (Align == TextAlign::Center)
                y = B.y1 + ((B.y2 - B.y1) - T) / 2.0;
            else if (Align == TextAlign::Bottom)
                y = B.y2 - T;
            for (const QString &c : plmetrics::characters(Text)) {
                const double x = B.x1 + ((B.x2 - B.x1) - widthCm(PL, c)) / 2.0;
                PL.TextOut(PLUnitX(float(x)), PLUnitY(float(y)), c);
                y += heightCm(PL, c);
            }
        } else if (Align == TextAlign::Justify) {
            PL.TextRectJustTate(PLUnitX(B.x1), PLUnitX(B.x2), PLUnitY(B.y1), PLUnitY(B.y2), Text);
        } else if (Align == TextAlign::JustifyInset) {
            // The inset is taken from the height here, a tenth at the top and at the bottom.
            const double d = (B.y2 - B.y1) * 0.1;
            PL.TextRectJustTate(PLUnitX(B.x1), PLUnitX(B.x2), PLUnitY(float(B.y1 + d)),
                                PLUnitY(float(B.y2 - d)), Text);
        }
    }
}

}  // namespace

int PLUnitX(float v)
{
    // The float is widened before multiplying and the result is cut, not rounded: 2.3f is slightly
    // below 2.3, so it gives 229. Multiplying in float or rounding would shift lines by a unit.
    return truncUnits(static_cast<long double>(v) * 100.0L);
}

int PLUnitY(float v)
{
    return truncUnits(static_cast<long double>(v) * 100.0L);
}

void DrawLinePL(TplPrev &PL, float X1, float Y1, float X2, float Y2)
{
    PL.MoveTo(PLUnitX(X1), PLUnitY(Y1));
    PL.LineTo(PLUnitX(X2), PLUnitY(Y2));
}

void DrawBoxPL(TplPrev &PL, CmRect Box)
{
    // Rounding to float first makes a box edge fall on the same unit as a line drawn at the same
    // position through DrawLinePL.
    Box = inFloat(Box);
    PL.MoveTo(PLUnitX(Box.x1), PLUnitY(Box.y1));
    PL.LineTo(PLUnitX(Box.x2), PLUnitY(Box.y1));
    PL.LineTo(PLUnitX(Box.x2), PLUnitY(Box.y2));
    PL.LineTo(PLUnitX(Box.x1), PLUnitY(Box.y2));
    PL.LineTo(PLUnitX(Box.x1), PLUnitY(Box.y1));
}

void FillBoxPL(TplPrev &PL, CmRect Box)
{
    Box = inFloat(Box);
    // FillRect takes both x values first, then both y values.
    PL.FillRect(PLUnitX(Box.x1), PLUnitX(Box.x2), PLUnitY(Box.y1), PLUnitY(Box.y2));
}

void DrawCirclePL(TplPrev &PL, float X, float Y, float R)
{
    // Circle is given the diameter: a radius of 0.2 becomes 40 units.
    PL.Circle(PLUnitX(X), PLUnitY(Y), truncUnits(static_cast<long double>(R) * 2 * 100));
}

void DrawHalfDiscPL(TplPrev &PL, TColor Color, float X, float Y, float R)
{
    const long double x = X, y = Y, r = R;
    const int x1 = truncUnits((x - r) * 100);
    const int x2 = truncUnits((x + r) * 100);
    const int y1 = truncUnits((y - r) * 100);
    const int y2 = truncUnits((y + r) * 100);
    const int xm = (x1 + x2) / 2;
    // Brush style, brush colour and pen colour stay changed after the call.
    PL.SetBrushStyle(bsSolid);
    PL.SetBrushColor(Color);
    PL.SetPenColor(clBlack);
    PL.Pie(x1, y1, x2, y2, xm, y1, xm, y2);
}

void DrawArrowHeadPL(TplPrev &PL, const QString &Dir, float X, float Y, float Size)
{
    const QString d = Dir.toUpper();
    // X, Y is the tip, and two strokes run back from it by Size, spreading Size / 2 to either
    // side. As y grows downwards, UP adds Size to Y. Case is ignored; any other word draws
    // nothing.
    const float h = Size / 2;
    if (d == QLatin1String("UP")) {
        DrawLinePL(PL, X, Y, X - h, Y + Size);
        DrawLinePL(PL, X, Y, X + h, Y + Size);
    } else if (d == QLatin1String("DOWN")) {
        DrawLinePL(PL, X, Y, X - h, Y - Size);
        DrawLinePL(PL, X, Y, X + h, Y - Size);
    } else if (d == QLatin1String("LEFT")) {
        DrawLinePL(PL, X, Y, X + Size, Y - h);
        DrawLinePL(PL, X, Y, X + Size, Y + h);
    } else if (d == QLatin1String("RIGHT")) {
        DrawLinePL(PL, X, Y, X - Size, Y - h);
        DrawLinePL(PL, X, Y, X - Size, Y + h);
    }
}

void SetPenWidthPL(TplPrev &PL, float W)
{
    // Width is scaled by 10 and cut, so 0.25 gives 2, whereas PageAt::pen passes its number on
    // unscaled.
    PL.SetPenWidth(truncUnits(static_cast<long double>(W) * 10));
}

void DrawTextSpecialPL(TplPrev &PL, int Angle, int WidthPct, float X, float Y, const QString &Text)
{
    PL.TextSpecial(PLUnitX(X), PLUnitY(Y), Angle, WidthPct, Text);
}

double FitFontSizePL(TplPrev &PL, const QString &Text, double Width)
{
    const double s0 = PL.FontSize();
    // Goes down in steps of 0.1 and stops at about 5, where the text may still be too wide. A text
    // that already fits keeps its size.
    while (Width < widthCm(PL, Text) && PL.FontSize() > 5.0)
        PL.SetFontSize(PL.FontSize() - 0.1);
    const double result = PL.FontSize();
    // Measuring needs the trial sizes set in the print object, so the original is put back and the
    // caller applies the result.
    PL.SetFontSize(s0);
    return result;
}

void DrawTextWrapPL(TplPrev &PL, const QString &Text, TextAlign Align, CmRect Box, TextFlow Flow)
{
    Box = inFloat(Box);
    wrap(PL, Text, Align, Box, Flow);
}

void DrawTextBoxPL(TplPrev &PL, const QString &Text, TextAlign Align, CmRect Box, TextFlow Flow)
{
    Box = inFloat(Box);
    const int sep = Text.indexOf(kSeparator);
    if (sep >= 0) {
        // Vertical texts are split at the first separator into a left and a right half, while
        // horizontal ones get a strip for every part.
        if (Flow == TextFlow::Vertical) {
            const float mid = float((Box.x1 + Box.x2) / 2.0);
            wrap(PL, Text.left(sep), Align, {Box.x1, Box.y1, mid, Box.y2}, TextFlow::Vertical);
            wrap(PL, Text.mid(sep + kSeparator.size()), Align, {mid, Box.y1, Box.x2, Box.y2}, TextFlow::Vertical);
        } else if (Flow == TextFlow::Horizontal) {
            strips(PL, Text.split(kSeparator), Align, Box, TextFlow::Horizontal);
        }
        return;
    }
    if (Flow == TextFlow::Horizontal) {
        // A text that fits keeps its alignment. One that is too wide is never broken here, unlike
        // in DrawTextWrapPL, but goes to TextRectJust whatever Align says.
        if (Box.x2 - Box.x1 >= widthCm(PL, Text))
            wrap(PL, Text, Align, Box, TextFlow::Horizontal);
        else
            PL.TextRectJust(PLUnitX(Box.x1), PLUnitX(Box.x2), PLUnitY(Box.y1), PLUnitY(Box.y2), Text);
    } else if (Flow == TextFlow::Vertical) {
        if (Box.y2 - Box.y1 >= verticalLength(PL, Text))
            wrap(PL, Text, Align, Box, TextFlow::Vertical);
        else
            PL.TextRectJustTate(PLUnitX(Box.x1), PLUnitX(Box.x2), PLUnitY(Box.y1), PLUnitY(Box.y2), Text);
    }
}

double PreviewTextWidth(TplPrev &PL, const QString &Text, double Factor)
{
    // The new size stays set, so a second call scales again: 10.5 with factor 1.5 is cut to 10 and
    // gives 15, and the next call starts from 15.
    PL.SetFontSize(std::trunc(std::trunc(PL.FontSize()) * Factor));
    return widthCm(PL, Text);
}

double PreviewTextHeight(TplPrev &PL, const QString &Text, double Factor)
{
    // As with the width, the scaled font size remains in force afterwards.
    PL.SetFontSize(std::trunc(std::trunc(PL.FontSize()) * Factor));
    return heightCm(PL, Text);
}

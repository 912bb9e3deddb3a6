// Centimetre drawing layer: boxes, lines, circles, arrows and text boxes
// placed in single-precision centimetres on an A4 page and drawn on the
// print-preview component in 0.1 mm units. The caller opens and closes the
// pages and sets font and pen; every operation draws on the page being
// recorded.
//
// Conversion, the same everywhere: unit = Trunc(v × 100) with the
// product formed in extended precision from the single value, so 2.3 cm
// (2.2999999523 as a float) becomes 229 and 5.4 cm becomes 540.
//
// Text boxes: placed by a TextAlign in a TextFlow; "\\" (two backslashes)
// in a text splits it into parts.
#pragma once

#include "plPrev.h"

#include <QString>
#include <QtGlobal>

// Vertical text puts the characters one under the other, each centred in
// the box's width.
enum class TextFlow : quint8 { Horizontal, Vertical };

// Where a text sits in its box. Left/Top and Right/Bottom are one value
// each: the start and end of the line in either flow. Other values draw
// nothing.
enum class TextAlign : quint8 {
    Left,
    Top = Left,
    Center,
    Right,
    Bottom = Right,
    Justify,        // spread over the box's length
    JustifyInset,   // spread, a tenth of the length in from either end
    DecimalSplit,   // horizontal only: integer part low at the left, the
                    // fraction smaller high at the right
};

// A box on the page in cm, corners (x1, y1) and (x2, y2) taken as given
// (not reordered); the drawing calls round each once to float and convert
// it as a single value above.
struct CmRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Centimetres → component units (0.1 mm).
int PLUnitX(float v);
int PLUnitY(float v);

void DrawLinePL(TplPrev &PL, float X1, float Y1, float X2, float Y2);
void DrawBoxPL(TplPrev &PL, CmRect Box);
void FillBoxPL(TplPrev &PL, CmRect Box);
void DrawCirclePL(TplPrev &PL, float X, float Y, float R);
// Left half of the disc, filled with Color, outlined in black; leaves brush
// style solid, brush colour Color and pen colour black set.
void DrawHalfDiscPL(TplPrev &PL, TColor Color, float X, float Y, float R);
// Dir "UP", "DOWN", "LEFT", "RIGHT" (any case): two strokes from the tip.
void DrawArrowHeadPL(TplPrev &PL, const QString &Dir, float X, float Y, float Size);
// Pen width W in mm → component width Trunc(W × 10).
void SetPenWidthPL(TplPrev &PL, float W);
void DrawTextSpecialPL(TplPrev &PL, int Angle, int WidthPct, float X, float Y, const QString &Text);
// Font size (points) at which Text fits Width cm, in steps of 0.1 down to 5;
// the component's size is left unchanged.
double FitFontSizePL(TplPrev &PL, const QString &Text, double Width);
// Text in the box; too wide → broken into lines.
void DrawTextWrapPL(TplPrev &PL, const QString &Text, TextAlign Align, CmRect Box,
                    TextFlow Flow = TextFlow::Horizontal);
// Text in the box; too wide (too long, vertical) → condensed into the box.
void DrawTextBoxPL(TplPrev &PL, const QString &Text, TextAlign Align, CmRect Box,
                   TextFlow Flow = TextFlow::Horizontal);

// Text metrics on the component: the font size becomes
// Trunc(Trunc(size) × Factor) (and stays so); the width or height of Text in cm.
double PreviewTextWidth(TplPrev &PL, const QString &Text, double Factor);
double PreviewTextHeight(TplPrev &PL, const QString &Text, double Factor);

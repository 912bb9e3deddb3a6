// Frame drawing for the data-sheet layouts (through PageAt, positions
// relative to the layout's origin) and the texts the layouts share.
#pragma once

#include "PageAt.h"
#include "PrintFaces.h"

#include <QString>
#include <QtGlobal>

struct SheetJobContext;

// The sheets' face (kMinchoFace), colour black.
void BeginSheet(const PageAt &c);

// A fixed text of a frame: box relative to the origin, alignment, size
// (0: the current size).
struct SheetText {
    const char *text;
    float x1, y1, x2, y2;
    TextAlign align;
    double size = 0;
};
void DrawSheetTexts(const PageAt &c, const SheetText *texts, int n);
template <int N>
void DrawSheetTexts(const PageAt &c, const SheetText (&texts)[N])
{
    DrawSheetTexts(c, texts, N);
}

// The detail header variant: a detail name and the detail switch on.
bool SheetDetailHeader(const SheetJobContext &ctx);
// "(" + unit + ")".
QString SheetUnit(const QString &unit);
// Work type followed by " (" + section + ")" when the section switch is on.
QString SheetWithSection(const SheetJobContext &ctx, const QString &text);

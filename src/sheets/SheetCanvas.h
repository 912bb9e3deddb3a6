// Frame drawing for the data-sheet layouts: positions are given relative to
// the layout's origin, as in the layout tables, and the origin is added here.
#pragma once

#include "plPrev.h"

#include <QString>
#include <QtGlobal>

class Tdeki;

// The face every frame and row of the data sheets is drawn in.
inline const QString kSheetFace = QStringLiteral("ＭＳ 明朝");

struct SheetCanvas {
    TplPrev &PL;
    float ox, oy;

    void line(float x1, float y1, float x2, float y2) const;
    void hline(float y, float x1, float x2) const { line(x1, y, x2, y); }
    void vline(float x, float y1, float y2) const { line(x, y1, x, y2); }
    void rect(float x1, float y1, float x2, float y2) const;
    void circle(float x, float y, float r) const;
    // DrawTextBoxPL; an empty text draws nothing.
    void text(const QString &t, quint8 align, float x1, float y1, float x2, float y2) const;
    // DrawTextWrapPL (Tate 1: vertical).
    void wrap(const QString &t, quint8 align, float x1, float y1, float x2, float y2, quint8 tate = 0) const;
    void size(double pt) const { PL.SetFontSize(pt); }
    void pen(int w) const { PL.SetPenWidth(w); }
    // Font size at which t fits width cm, searched from the current size.
    double fit(const QString &t, double width) const;
    // Face "ＭＳ 明朝", colour black.
    void begin() const;
};

// A fixed text of a frame: box relative to the origin, alignment, size
// (0: the current size).
struct SheetText {
    const char *text;
    float x1, y1, x2, y2;
    quint8 align;
    double size = 0;
};
void DrawSheetTexts(const SheetCanvas &c, const SheetText *texts, int n);
template <int N>
void DrawSheetTexts(const SheetCanvas &c, const SheetText (&texts)[N])
{
    DrawSheetTexts(c, texts, N);
}

// The detail header variant: a detail name and SheetSaimokuPrint "True".
bool SheetDetailHeader(const Tdeki &rec);
// "(" + unit + ")".
QString SheetUnit(const QString &unit);
// Work type followed by " (" + section + ")" when SheetKoukuNamePrint is "True".
QString SheetWithSection(const Tdeki &rec, const QString &text);

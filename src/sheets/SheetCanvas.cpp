#include "SheetCanvas.h"

#include "DataSheet.h"
#include "Print.h"
#include "Tdeki.h"

void SheetCanvas::line(float x1, float y1, float x2, float y2) const
{
    DrawLinePL(PL, ox + x1, oy + y1, ox + x2, oy + y2);
}

void SheetCanvas::rect(float x1, float y1, float x2, float y2) const
{
    DrawBoxPL(PL, ox + x1, oy + y1, ox + x2, oy + y2);
}

void SheetCanvas::circle(float x, float y, float r) const
{
    DrawCirclePL(PL, ox + x, oy + y, r);
}

void SheetCanvas::text(const QString &t, quint8 align, float x1, float y1, float x2, float y2) const
{
    if (t.isEmpty())
        return;
    DrawTextBoxPL(PL, t, align, ox + x1, oy + y1, ox + x2, oy + y2, 0);
}

void SheetCanvas::wrap(const QString &t, quint8 align, float x1, float y1, float x2, float y2, quint8 tate) const
{
    if (t.isEmpty())
        return;
    DrawTextWrapPL(PL, t, align, ox + x1, oy + y1, ox + x2, oy + y2, tate);
}

double SheetCanvas::fit(const QString &t, double width) const
{
    return FitFontSizePL(PL, t, width);
}

void SheetCanvas::begin() const
{
    PL.SetFontName(kSheetFace);
    PL.SetFontColor(clBlack);
}

void DrawSheetTexts(const SheetCanvas &c, const SheetText *texts, int n)
{
    for (int i = 0; i < n; ++i) {
        const SheetText &t = texts[i];
        if (t.size > 0)
            c.size(t.size);
        c.text(QString::fromUtf8(t.text), t.align, t.x1, t.y1, t.x2, t.y2);
    }
}

bool SheetDetailHeader(const Tdeki &rec)
{
    return SheetPresent(rec.SaimokuMei) && SheetSwitch("SheetSaimokuPrint");
}

QString SheetUnit(const QString &unit)
{
    return QLatin1Char('(') + unit + QLatin1Char(')');
}

QString SheetWithSection(const Tdeki &rec, const QString &text)
{
    if (SheetSwitch("SheetKoukuNamePrint"))
        return text + QStringLiteral(" (") + rec.KoukuMei() + QLatin1Char(')');
    return text;
}

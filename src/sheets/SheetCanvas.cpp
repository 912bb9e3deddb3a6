#include "SheetCanvas.h"

#include "DataSheet.h"
#include "Print.h"
#include "Tdeki.h"

void BeginSheet(const PageAt &c)
{
    c.PL.SetFontName(kMinchoFace);
    c.PL.SetFontColor(clBlack);
}

void DrawSheetTexts(const PageAt &c, const SheetText *texts, int n)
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

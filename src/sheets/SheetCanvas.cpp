/*
 * Helpers the sheet layouts share: they set the starting font, draw tables of fixed texts through
 * a PageAt and build the header texts that depend on the job's switches.
 */
#include "SheetCanvas.h"

#include "DataSheet.h"
#include "Print.h"
#include "DekiSheet.h"

void BeginSheet(const PageAt &c)
{
    c.PL.SetFontName(kMinchoFace);
    c.PL.SetFontColor(clBlack);
}

void DrawSheetTexts(const PageAt &c, const SheetText *texts, int n)
{
    for (int i = 0; i < n; ++i) {
        const SheetText &t = texts[i];
        // An entry of size 0 inherits the size left by the entry before it, so the order of the
        // table matters.
        if (t.size > 0)
            c.size(t.size);
        c.text(QString::fromUtf8(t.text), t.align, {t.x1, t.y1, t.x2, t.y2});
    }
}

bool SheetDetailHeader(const SheetJobContext &ctx)
{
    return SheetPresent(ctx.rec.SaimokuMei) && ctx.settings.detailName;
}

QString SheetUnit(const QString &unit)
{
    return QLatin1Char('(') + unit + QLatin1Char(')');
}

QString SheetWithSection(const SheetJobContext &ctx, const QString &text)
{
    if (ctx.settings.sectionName)
        return text + QStringLiteral(" (") + ctx.rec.koukumei + QLatin1Char(')');
    return text;
}

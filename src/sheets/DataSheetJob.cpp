#include "DataSheetJob.h"

#include "DekiKikaku.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uKikakuti.h"

bool SheetGouhiCheck(const Tdeki &rec, TKikaku *rule)
{
    const QString ks = rec.KousyuMei(), km = rec.Koumoku, sm = rec.SaimokuMei;
    if (rule)
        return rule->GetGouhiCheck(ks, km, sm);
    TKikaku own;
    return own.GetGouhiCheck(ks, km, sm);
}

int RecordDataSheet(TplPrev &PL, const Tdeki &rec, SheetLayout layout, const SheetSettings &settings,
                    TKikaku *rule)
{
    PL.BeginDoc();
    if (const SheetLayoutDef *def = SheetLayoutDefinition(layout)) {
        const SheetJobContext ctx{rec, SheetGouhiCheck(rec, rule), settings};
        DrawSheet(PL, ctx, *def);
    }
    PL.EndDoc();
    return PL.PageCount();
}

int RecordDataSheetJob(TplPrev &PL, const DataSheetPrintInput &in, QString *classWidth)
{
    const SheetDispatchEntry d = SheetDispatch(in.authority, in.yousiki, in.points);
    StartA4(PL, d.orientation);
    if (classWidth && classWidth->isEmpty())
        *classWidth = QStringLiteral("1");
    PL.SetTitle(in.jobName + QStringLiteral(" データシート"));

    int pages = 0;
    if (d.layout != SheetLayout::None && in.record) {
        Tdeki &rec = *in.record;
        rec.LineDate.clear();
        if (in.formToDb)
            in.formToDb();
        const bool stored = LoadHeadData(rec);
        if (stored) {
            PL.SetFileName(SheetKeyName(rec) + QStringLiteral(" データシート"));
            LoadLineData(rec);
            if (d.extremes == SheetExtremes::TakasaMaxMin)
                LoadedTakasaMaxMin(rec);
            else
                LoadedMaxMin(rec);
            pages = RecordDataSheet(PL, rec, d.layout, ReadSheetSettings(StandardValuesOf(in)), in.rule);
        }
    }
    if (pages == 0) {
        // Nothing recorded: no earlier pages may show.
        PL.BeginDoc();
        PL.EndDoc();
    }
    return pages;
}

/*
 * Turns a loaded sheet into recorded pages: the job function sets paper and titles, hands the
 * sheet to RecordDataSheet and reports the page count that PL holds after EndDoc.
 */
#include "DataSheetJob.h"

#include "DekiSheet.h"

int RecordDataSheet(TplPrev &PL, const DekiSheet &rec, SheetLayout layout, const SheetSettings &settings, bool gouhi)
{
    PL.BeginDoc();
    // A layout without a definition skips only the drawing; BeginDoc and EndDoc still run as a
    // pair.
    if (const SheetLayoutDef *def = SheetLayoutDefinition(layout)) {
        const SheetJobContext ctx{rec, gouhi, settings};
        DrawSheet(PL, ctx, *def);
    }
    PL.EndDoc();
    return PL.PageCount();
}

int RecordDataSheetJob(TplPrev &PL, const DataSheetJob &job)
{
    StartA4(PL, job.dispatch.orientation);
    PL.SetTitle(job.jobName + QStringLiteral(" データシート"));

    int pages = 0;
    if (job.dispatch.layout != SheetLayout::None && job.sheet) {
        PL.SetFileName(SheetKeyName(*job.sheet) + QStringLiteral(" データシート"));
        pages = RecordDataSheet(PL, *job.sheet, job.dispatch.layout, job.settings, job.gouhi);
    }
    if (pages == 0) {
        // Nothing recorded: no earlier pages may show.
        PL.BeginDoc();
        PL.EndDoc();
    }
    return pages;
}

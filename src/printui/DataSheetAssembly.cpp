/*
 * Builds the data-sheet job; without a sheet or layout, only its name and dispatch are filled.
 */
#include "DataSheetAssembly.h"

#include "DekiKikaku.h"
#include "HyoujyunStore.h"
#include "Tdeki.h"

AssembledDataSheet AssembleDataSheetJob(const Tdeki *sheet, const QString &jobName, const SheetDispatchEntry &dispatch,
                                        const THyoujyunStore &standard)
{
    AssembledDataSheet a;
    a.job.jobName = jobName;
    a.job.dispatch = dispatch;
    if (!sheet || dispatch.layout == SheetLayout::None)
        return a;
    a.job.sheet = SheetToDraw(*sheet);
    // Works on the job's copy, so the caller's record keeps its own statistics.
    LoadedSheetExtremes(*a.job.sheet, dispatch.extremes);
    a.job.settings = ReadSheetSettings(standard);
    a.rule = SheetRuleGouhi(*sheet);
    a.job.gouhi = a.rule.on();
    return a;
}

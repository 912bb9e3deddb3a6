// The assembly of a data-sheet job from a loaded sheet: one for the main
// window's データシート and the batch print.
#pragma once

#include "DataSheetJob.h"
#include "uKikakuti.h"

#include <QString>

class THyoujyunStore;
class Tdeki;

struct AssembledDataSheet {
    DataSheetJob job;
    RuleGouhi rule;  // the switch of the sheet's stored rule, for a caller that keeps it
};

// The job of a sheet its caller has loaded (stored header and rows; nullptr:
// none is stored; only read) in the layout chosen: with a sheet and a layout,
// the sheet's value with the statistics of that layout, the sheet settings of the standard
// values given and the pass/fail answer of the sheet's stored rule; else a
// job that holds no sheet.
AssembledDataSheet AssembleDataSheetJob(const Tdeki *sheet, const QString &jobName, const SheetDispatchEntry &dispatch,
                                        const THyoujyunStore &standard);

// The data-sheet print job's recording: the paper, title and pages of the
// sheet a caller has loaded.
#pragma once

#include "SheetDispatch.h"
#include "plPrev.h"

#include "DekiSheet.h"

#include <QString>
#include <optional>

// One data-sheet job as its pages draw it.
struct DataSheetJob {
    QString jobName;               // 工事名, first part of the title
    SheetDispatchEntry dispatch;   // layout and orientation
    // The stored sheet, loaded with the statistics of its layout; empty:
    // none is stored, nothing is drawn.
    std::optional<DekiSheet> sheet;
    SheetSettings settings;
    bool gouhi = false;            // the pass/fail comparison is printed (SheetRuleGouhi)
};

// Records one data-sheet job on PL: paper and orientation, title, and with a
// sheet and a layout its file name and pages. Returns the page count
// recorded (0: no sheet or no layout; no earlier pages are left).
int RecordDataSheetJob(TplPrev &PL, const DataSheetJob &job);

// Records the data sheet of the loaded record on PL (BeginDoc … EndDoc) in
// the layout chosen, with the settings and the pass/fail answer given; the
// record must already hold the stored sheet and its statistics. Returns the
// page count.
int RecordDataSheet(TplPrev &PL, const DekiSheet &rec, SheetLayout layout, const SheetSettings &settings, bool gouhi);

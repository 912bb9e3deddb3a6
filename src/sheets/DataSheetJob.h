// The data-sheet print job's recording: what it reads from the main window,
// the reload of the stored sheet and the pages of its layout.
#pragma once

#include "SheetDispatch.h"
#include "SheetPrintInput.h"
#include "plPrev.h"

#include <QString>

class Tdeki;

class TKikaku;

// What the data-sheet print reads from the main window.
struct DataSheetPrintInput : SheetPrintInput {
    int yousiki = -1;                 // RadioGroup2 index
    int points = 0;                   // RadioGroup1 index
    TKikaku *rule = nullptr;          // the tolerance dialog's rule record (SheetGouhiCheck)
};

// Records one data-sheet job on PL: paper and orientation, reload of the
// stored sheet, its statistics and the pages of its layout. The class width
// ("1" when empty) is returned through classWidth. Returns the page count recorded (0: a
// sheet that is not stored or has no layout; no earlier pages are left).
int RecordDataSheetJob(TplPrev &PL, const DataSheetPrintInput &in, QString *classWidth = nullptr);

// Records the data sheet of the loaded record on PL (BeginDoc … EndDoc) in
// the layout chosen, with the settings given and the pass/fail answer of
// rule (SheetGouhiCheck); the record must already hold the stored sheet and
// its statistics. Returns the page count.
int RecordDataSheet(TplPrev &PL, const Tdeki &rec, SheetLayout layout, const SheetSettings &settings,
                    TKikaku *rule);

// Whether the pass/fail comparison is printed for the record: asked of rule
// (the tolerance dialog's record, whose gouhi it sets), or of a rule record
// of its own when rule is nullptr.
bool SheetGouhiCheck(const Tdeki &rec, TKikaku *rule);

// What every print button of the main window hands to its job: the sheet
// record, the window's texts the job reads, the standard values the pages
// draw by, and how to save the sheet first.
#pragma once

#include "Authority.h"
#include "HyoujyunStore.h"

#include <QString>
#include <functional>

class Tdeki;

// A class width holding the box's own name (stored by some sheets for an
// untouched box); the print jobs take it as "1".
inline const QString kUntouchedClassWidth = QStringLiteral("Edit1");

struct SheetPrintInput {
    Tdeki *record = nullptr;          // the sheet shown in the main window
    QString jobName;                  // 工事名, first part of the title
    Authority authority = Authority::None;  // 区分
    QString classWidth;               // class width of the histogram (Edit4)
    bool sheetSaved = true;           // false: the button asks to save first
    std::function<bool()> save;       // 登録; true when the sheet was written
    std::function<void()> formToDb;   // the window's controls into the record
    // The standard values, read by each recording (they may change between
    // a preview and the print); nullptr: the defaults.
    const THyoujyunStore *standard = nullptr;
};

// The standard values a recording of the job draws by.
inline THyoujyunStore StandardValuesOf(const SheetPrintInput &in)
{
    return in.standard ? *in.standard : THyoujyunStore();
}

// The window's sheet as stored, loaded into in.record: with readRule the rule
// fields of the key the record held (StartSheetToPrint), the window's values
// (formToDb), then the stored sheet of that key. False when there is no
// record or the key is not stored.
bool LoadShownSheet(const SheetPrintInput &in, bool readRule);

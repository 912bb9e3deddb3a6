/*
 * Replaces the shown record's contents with the stored sheet, found by the window's current key.
 */
#include "SheetPrintInput.h"

#include "SheetStorage.h"
#include "Tdeki.h"

bool LoadShownSheet(const SheetPrintInput &in, bool readRule)
{
    if (!in.record)
        return false;
    StartSheetToPrint(*in.record, readRule);
    if (in.formToDb)
        in.formToDb();
    return LoadSheetData(*in.record);
}

// Which data-sheet layout a sheet prints in: authority × data form ×
// points → layout, page orientation and the statistics routine run before
// drawing; that routine; and the table of layouts that are built.
#pragma once

#include "Authority.h"
#include "DataSheet.h"
#include "plPrev.h"

struct DekiFields;

enum class SheetExtremes { None, GetMaxMin, TakasaMaxMin };

struct SheetDispatchEntry {
    SheetLayout layout = SheetLayout::None;
    TPrinterOrientation orientation = poPortrait;
    SheetExtremes extremes = SheetExtremes::None;
};

// yousiki: RadioGroup2 index (0 高さ, 1 厚さ, 2 幅);
// points: RadioGroup1 index (0 3点, 1 5点; read for height only).
// Authority::None or any other form gives SheetLayout::None.
SheetDispatchEntry SheetDispatch(Authority authority, int yousiki, int points);

// The statistics the layout prints, over the rows just loaded into rec:
// LoadedTakasaMaxMin for TakasaMaxMin, else LoadedMaxMin.
void LoadedSheetExtremes(DekiFields &rec, SheetExtremes extremes);

// The layout's table; nullptr for SheetLayout::None (nothing is drawn).
// Registration point: SheetDispatch.cpp, sheetLayoutTable().
const SheetLayoutDef *SheetLayoutDefinition(SheetLayout layout);

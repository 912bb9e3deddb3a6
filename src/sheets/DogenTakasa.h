// 土木現業所 data sheets for height, A4 landscape: three points (左側, 中心,
// 右側) and five points, 17 lines of 0.7 cm a page, a group of 設計値 /
// 測定値 / 差 per point, 監督員記事, and the unit note always printed below
// the table; no form number, no statistics block.
#pragma once

#include "DataSheet.h"

// Layout tables: three points (origin 2.2, 3.3), five points (2.0, 3.3).
const SheetLayoutDef &DogenTakasaLayout();
const SheetLayoutDef &DogenTakasa5Layout();

void DogenTakasaForm(TplPrev &PL, const SheetJobContext &ctx);
void DogenTakasa5Form(TplPrev &PL, const SheetJobContext &ctx);

// "（記入要領）設計値・測定値の単位は" + nyuryoku1 + "、差の単位は" + nyuryoku2 + "とする".
QString DogenUnitNote(const DekiSheet &rec);

// 支庁 data sheets for height: form 様式（２－２）, 測定結果一覧表, A4 landscape,
// three points (左側, 中央, 右側) and five points, 17 lines of 0.68 cm a page,
// a group of 設計値 / 測定値 / 差 per point and 備考.
#pragma once

#include "DataSheet.h"

// Layout tables: three points (origin 2.2, 2.2), five points (2.0, 2.2).
const SheetLayoutDef &SicyouTakasaLayout();
const SheetLayoutDef &SicyouTakasa5Layout();

void SicyouTakasaForm(TplPrev &PL, const SheetJobContext &ctx);
void SicyouTakasa5Form(TplPrev &PL, const SheetJobContext &ctx);

// The shared row filler with the position printed in the design-value colour
// of the standard values at the time of printing.
void SicyouTakasaRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def);

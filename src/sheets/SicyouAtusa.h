// 支庁 data sheet for thickness and width: form 様式（２－１）, 測定結果一覧表,
// A4 landscape, two blocks of 12 lines side by side (24 rows a page) with
// 測点, 設計値 A, 実測値 B, 差 C, 規格値 D and an empty 規格値との差 E; the
// tolerance range stands in column D of every line ("〃" below its first
// appearance on a page). No remark, no tolerance remark.
#pragma once

#include "DataSheet.h"

// The layout table (origin 2.0, 2.8); its row filler is SicyouAtusaRows.
const SheetLayoutDef &SicyouAtusaLayout();

void SicyouAtusaForm(TplPrev &PL, const SheetJobContext &ctx);
void SicyouAtusaRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def);

// Column D: the limits (mm) in the difference unit, general format without
// sign: "-2 ～ 2", " ～ 15", "-5 ～ "; empty without limits.
QString SicyouToleranceText(const DekiSheet &rec);
// Unit texts of the column heads: "t" for both with 重さ, else the sheet's.
QString SicyouValueUnit(const DekiSheet &rec);
QString SicyouDiffUnit(const DekiSheet &rec);

// 土木現業所 data sheet for thickness and width: form 様式－３, A4 portrait,
// 16 lines of 1.2 cm a page with 測点, 位置, 設計値, 測定値, 差 and 監督員記事,
// three lines of notes on request; no statistics block.
#pragma once

#include "DataSheet.h"

// The layout table (origin 2.2, 2.8).
const SheetLayoutDef &DogenAtusaLayout();

void DogenAtusaForm(TplPrev &PL, const SheetJobContext &ctx);

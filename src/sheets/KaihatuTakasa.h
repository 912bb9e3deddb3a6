// 開発局 data sheets for height: form 様式（３）, three points on A4 portrait
// (21 lines a page) and five points on A4 landscape (17 lines a page), with
// header, one group of 設計値 / 測定値 / 差 per point, statistics block
// ([基準], [測定結果]) and notes.
#pragma once

#include "DataSheet.h"

// Layout tables: three points (origin 2.3, 2.8), five points (2.5, 2.2).
const SheetLayoutDef &KaihatuTakasaLayout();
const SheetLayoutDef &KaihatuTakasa5Layout();

// Frames of one page.
void KaihatuTakasaForm(TplPrev &PL, const SheetJobContext &ctx);
void KaihatuTakasa5Form(TplPrev &PL, const SheetJobContext &ctx);
// All rows from the current page on.

// Texts of the statistics block; empty when there is nothing to show.
struct KaihatuTakasaStats {
    QString spec;        // 仕様書の範囲: "-15 ～ +15(mm)"
    QString count;       // 測定数
    QString average;     // 平均値: "+1.2(mm)"
    QString difference;  // 設計値との差の範囲 over all points: "-12 ～ +8(mm)"
};
KaihatuTakasaStats kaihatuTakasaStats(const DekiSheet &rec);

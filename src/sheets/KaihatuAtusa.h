// 開発局 data sheet for thickness and width: form 様式（２）, A4 portrait,
// 17 lines a page, header, statistics block ([基準], [測定結果]) and notes.
#pragma once

#include "DataSheet.h"

// The layout table (origin 2.3, 2.8).
const SheetLayoutDef &KaihatuAtusaLayout();

// Frame of one page.
void KaihatuAtusaForm(TplPrev &PL, const SheetJobContext &ctx);
// All rows from the current page on (the shared row filler).

// Texts of the statistics block; empty when there is nothing to show.
struct KaihatuAtusaStats {
    QString design;      // 設計値: "140 ～ 160(mm)"
    QString spec;        // 仕様書の範囲: "-20 ～ +30(mm)"
    QString count;       // 測定数
    QString difference;  // 設計値との差の範囲: "-3.0 ～ +5.0(mm)"
    QString average;     // 平均値: "+1.2(mm)"
    QString comparison;  // 合格判定値との対比: "-20 ≦ +5 ≦ +30"
};
KaihatuAtusaStats kaihatuAtusaStats(const DekiSheet &rec, bool gouhi);

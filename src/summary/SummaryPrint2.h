// The 様式±５ layout of 出来形管理総括表 and the maker list
// 出来形測定結果一覧表 (options and paging in SummaryPrint.h).
#pragma once

#include "SummaryPrint.h"

namespace summary {

// Lines per page and pitch of the 様式±５ layout by band setting.
struct Form2Geometry {
    double top;    // y of the first line (cm)
    double pitch;  // line pitch (cm)
    int lines;     // lines per page
};
Form2Geometry Form2GeometryOf(bool kouku, bool saimoku);

// ---- page methods ------------------------------------------------------------
void MakePrevForm2(TplPrev &PL, const SummaryPrintOptions &o);
void MakePrevDate2(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o);
void VerdanoForm(TplPrev &PL, const SummaryPrintOptions &o);
void VerdanoDate(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o);

}  // namespace summary

// 出来形管理図表: the control chart of 支庁 (recorded by the control-chart job
// of Xkanrizu.h).
#pragma once

#include "ChartInputs.h"
#include "KanrizuScale.h"
#include "plPrev.h"

// First page: scale, graph paper, lines, frame. Returns the scale of the
// sheet, which every page and the point plot draw by.
SicyouScale sicyoukanrizu(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set);
// The same page drawn by the scale s of the sheet.
void sicyoukanrizuPage(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                       const SicyouScale &s);
// Its form: border, header boxes and values, the rows under the chart.
void sicyoukanrizuForm(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set);
// Point plot by the scale s of the sheet (sicyoukanrizu's), 20 points a
// page; starts further pages itself.
void sicyoukanrizuDate(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                       const SicyouScale &s);

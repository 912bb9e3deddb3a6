// Ｘ管理図 (開発局, 土木現業所) and the recording of the control-chart print
// job, which prints it or the 支庁 chart (Sicyoukanrizu.h).
#pragma once

#include "ChartInputs.h"
#include "KanrizuScale.h"
#include "plPrev.h"

// First page of the Ｘ管理図: scale, graph paper, lines, frame. Returns the
// scale of the sheet, which every page and the point plot draw by.
XkanrizuScale Xkanrizu(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set);
// The same page drawn by the scale s of the sheet.
void XkanrizuPage(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                  const XkanrizuScale &s);
// Its form: border, header boxes and values, the rows under the chart, notes.
void XkanrizuForm(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set);
// Point plot by the scale s of the sheet (Xkanrizu's), 20 points a page;
// starts further pages itself.
void XkanrizuDate(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                  const XkanrizuScale &s);

// Records one control-chart job on PL: A4 landscape, title, and with a sheet
// its file name and the chart of the authority (支庁: 出来形管理図表, drawn
// without ticks for a step that is not a positive number; else the
// Ｘ管理図). Without a sheet an empty document is recorded and the result is
// false.
bool RecordKanrizuJob(TplPrev &PL, const ChartJob &job);

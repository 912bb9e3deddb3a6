// Ｘ管理図 (開発局, 土木現業所) and the recording of the control-chart print
// job, which prints it or the 支庁 chart (Sicyoukanrizu.h).
#pragma once

#include "ChartInputs.h"
#include "KanrizuScale.h"
#include "plPrev.h"

// First page of the Ｘ管理図: scale, graph paper, lines, frame. Returns the
// scale, which the point plot computes the same way.
XkanrizuScale Xkanrizu(TplPrev &PL, const Tdeki &rec, const ChartInputs &in, const ChartSettings &set);
// Its form: border, header boxes and values, the rows under the chart, notes.
void XkanrizuForm(TplPrev &PL, const Tdeki &rec, const ChartSettings &set);
// Point plot, 20 points a page; starts further pages itself.
void XkanrizuDate(TplPrev &PL, const Tdeki &rec, const ChartInputs &in, const ChartSettings &set);

// Records one control-chart job on PL: A4 landscape, the chart settings
// read once, the stored sheet reloaded, an empty class width or step taken from Edit4 / Edit5 ("1" when
// empty too), then the chart of the authority. A sheet that is not stored
// records an empty document and gives false; so does, on the Ｘ管理図, a step
// that is not a positive number, refused with a message (the 支庁 chart
// draws its page without ticks).
bool RecordKanrizuJob(TplPrev &PL, const ChartJobInput &in);

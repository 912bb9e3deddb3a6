// Control charts: Ｘ管理図 (開発局, 土木現業所) and 出来形管理図表 (支庁), and
// the control-chart print job.
#pragma once

#include "ChartInputs.h"
#include "plPrev.h"

// First page of the Ｘ管理図: scale (left in rec.DYP, rec.DCY, rec.DYPW),
// graph paper, lines, frame.
void Xkanrizu(TplPrev &PL, Tdeki &rec, const ChartInputs &in);
// Its form: border, header boxes and values, the rows under the chart, notes.
void XkanrizuForm(TplPrev &PL, const Tdeki &rec);
// Point plot, 20 points a page; starts further pages itself.
void XkanrizuDate(TplPrev &PL, Tdeki &rec, const ChartInputs &in);
// The same pair for 支庁.
void sicyokanrizu(TplPrev &PL, Tdeki &rec, const ChartInputs &in);
void sicyokanrizuForm(TplPrev &PL, const Tdeki &rec);
void sicyokanrizuDate(TplPrev &PL, Tdeki &rec, const ChartInputs &in);

// One control-chart job (N = 0 preview, 1 print): A4 landscape, the stored
// sheet reloaded, an empty class width or step taken from Edit4 / Edit5
// ("1" when empty too), then the chart of the authority. A sheet that is
// not stored records nothing; on the Ｘ管理図 a step that is not a positive
// number is refused with a message and nothing is recorded (the 支庁 chart
// draws its page without ticks). Returns the pages recorded.
int XkanrizuClickPL(TplPrev &PL, const ChartJobInput &in, int N);

// 管理図 button: Edit4 "Edit1" or empty becomes "1"; while unsaved asks
// "データを保存しますか？" (only はい with a save that wrote goes on); then
// the print cycle with XkanrizuClickPL. Returns the Edit4 text afterwards.
QString KanrizuButtonPrint(const ChartJobInput &in);

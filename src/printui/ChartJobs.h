// The chart print jobs of the main window's buttons: histogram, control
// chart and the dispersion radar chart, recorded by the chart pages and then
// previewed or printed.
#pragma once

#include "ChartInputs.h"
#include "Radar.h"
#include "plPrev.h"

#include <QString>
#include <functional>

class QWidget;
class Tdeki;

// One histogram job (N = 0 preview, 1 print): RecordHistJob, then preview or
// print (parent owns the preview). Returns the pages recorded (0: nothing
// shown or printed).
int HistClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent);

// ヒストグラム button: a class width of kUntouchedClassWidth becomes "1"; the save
// question while unsaved; then the print cycle with HistClickPL (parent owns
// the dialogs and the preview). Returns the class width afterwards.
QString HistButtonPrint(const ChartJobInput &in, QWidget *parent);

// One control-chart job (N = 0 preview, 1 print): RecordKanrizuJob, then
// preview or print. Returns the pages recorded (0: nothing shown or printed).
int XkanrizuClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent);

// 管理図 button: a class width kUntouchedClassWidth or empty becomes "1"; while unsaved asks
// "データを保存しますか？" (only はい with a save that wrote goes on); then
// the print cycle with XkanrizuClickPL. Returns the class width afterwards.
QString KanrizuButtonPrint(const ChartJobInput &in, QWidget *parent);

// バラツキ状態印刷: gather, confirm (the dialog 出来形円グラフ; false ends),
// record on a new component, preview. Returns the pages shown (0: none).
struct RadarJobInput {
    Tdeki *record = nullptr;
    std::function<void()> formToDb;
    std::function<bool(RadarTables &)> confirm;
    QWidget *parent = nullptr;
};
int PrintDispersion(const RadarJobInput &in);

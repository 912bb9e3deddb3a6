// The chart print jobs of the main window's buttons: histogram, control
// chart and the dispersion radar chart. Each loads its stored sheets, hands
// them to the chart pages to record, and previews or prints.
#pragma once

#include "ChartInputs.h"
#include "Radar.h"
#include "SheetPrintInput.h"
#include "plPrev.h"

#include <QString>
#include <functional>

class QWidget;
class Tdeki;

// What a chart print job (histogram, control chart) reads from the main window.
struct ChartJobInput : SheetPrintInput {
    QString chartStep;                // scale step of the control chart (Edit5)
    ChartInputs chart;
};

// The value a chart job draws of a loaded sheet: its fields and names with
// the statistics of its rows (LoadedTakasaMaxMin); the record is only read.
DekiSheet ChartSheetToDraw(const Tdeki &rec);

// One histogram job (N = 0 preview, 1 print): the class width in.classWidth
// ("1" when empty; one that is not a positive number is refused with
// CheckHistBunpu's message and nothing is loaded), the stored sheet of the
// window's key reloaded (LoadShownSheet with the rule fields) with its
// statistics and that class width, the settings as stored now, RecordHistJob,
// then preview or print (parent owns the preview). Returns the pages recorded
// (0: nothing shown or printed).
int HistClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent);

// ヒストグラム button: a class width of kUntouchedClassWidth becomes "1"; the save
// question while unsaved; then the print cycle with HistClickPL (parent owns
// the dialogs and the preview). Returns the class width afterwards.
QString HistButtonPrint(const ChartJobInput &in, QWidget *parent);

// One control-chart job (N = 0 preview, 1 print): the stored sheet of the
// window's key reloaded as for the histogram, an empty stored class width or
// step taken from Edit4 / Edit5 ("1" when empty too); on the Ｘ管理図 a step
// that is not a positive number is refused with a message and nothing is
// drawn (the 支庁 chart draws its page without ticks); then the settings as
// stored now, RecordKanrizuJob, preview or print. Returns the pages recorded
// (0: nothing shown or printed).
int XkanrizuClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent);

// 管理図 button: a class width kUntouchedClassWidth or empty becomes "1"; while unsaved asks
// "データを保存しますか？" (only はい with a save that wrote goes on); then
// the print cycle with XkanrizuClickPL. Returns the class width afterwards.
QString KanrizuButtonPrint(const ChartJobInput &in, QWidget *parent);

// Gathering of the dispersion print: the sheets of the shown record's job,
// section and measured item (after formToDb, which puts the window's values
// into it), in list order, each loaded into a record of the gathering's own
// that starts from the shown record's values (the shown record is only
// read); a sheet without a tolerance (or with an upper tolerance of 0) takes
// no column; the first six take columns 1-6. A largest or smallest
// difference without any value (statistics at their start values) stays
// empty.
RadarTables GatherRadar(const Tdeki &shown, const std::function<void()> &formToDb);
// The header of each charted column's sheet (a column whose average is
// filled), read again by the job, section and measured item of rec and the
// column's name, one record carrying the key from column to column.
RadarHeads LoadRadarHeads(const Tdeki &rec, const RadarTables &t);

// バラツキ状態印刷: gather, confirm (the dialog 出来形円グラフ; false ends),
// the columns' headers, record on a new component from the last sheet
// gathered, preview. The shown record is only read. Returns what the page
// took, with the pages shown (0: none).
struct RadarJobInput {
    const Tdeki *record = nullptr;    // the shown sheet (formToDb writes into it)
    std::function<void()> formToDb;
    std::function<bool(RadarTables &)> confirm;
    QWidget *parent = nullptr;
};
RadarRecording PrintDispersion(const RadarJobInput &in);
// What the main window keeps after the dispersion print: its record on the
// last sheet charted (work type, detail, its stored header, the upper
// tolerance as the page took it); nothing when none was charted.
void KeepLastSheetCharted(Tdeki &rec, const RadarRecording &r);

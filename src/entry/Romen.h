// Road-surface plan (路面計画): the recalculation of the plan grid, its rows
// as stored lines, storage in ROMENKEIKAKU, the transfer of plan elevations
// into the entry grid, and the printed list "路　面　計　画　一　覧".
#pragma once

#include "GridModel.h"

#include <QString>
#include <QStringList>

class TplPrev;

namespace romen {

inline constexpr int kCols = 14;       // column 0 row numbers .. 13 縦断勾配
inline constexpr int kRows = 301;      // header + 300 plan rows
inline constexpr int kRowsPerPage = 30;

// Recalculates every plan row: survey points and distances, widths and
// slopes, the centre value, both edge values, both トンボ values and the
// longitudinal slope. Texts that are no number count as 0; computed cells
// keep their text when their inputs are missing; a distance of 0 leaves the
// longitudinal slope as it was.
void RecalcPlan(GridModel &g);

// Survey point + interval: row `to` gets the survey point of row `from`
// plus the interval, in the general number form (a text that is no number
// counts as 0). Nothing is written when the interval or that survey point is
// empty, or when `from` is not a plan row. True when written.
bool StepSurveyPoint(GridModel &g, int from, int to, const QString &interval);

// Pastes clipboard text with its upper-left corner at (col, row); the check
// box column keeps no text.
void PasteText(GridModel &g, int col, int row, const QString &text);

// The plan rows with a survey point as stored lines (15 fields joined by
// TAB as TabRow.h says: job, "True"/"False", columns 2..13, the row number
// as four digits). A TAB in a cell or the job name stays in its field.
QStringList MakeLines(const GridModel &g, const QString &job);
// Fills rows 1.. from stored lines (the grid grows when it is too short).
void ToGrid(GridModel &g, const QStringList &lines);

// Replaces the stored plan of `job` by `lines` in one transaction. Every
// text is checked against its column first; a text that does not fit is
// refused with a message and nothing is changed. False when refused.
bool Save(const QString &job, const QStringList &lines);
QStringList Load(const QString &job);
void Delete(const QString &job);

// Transfer of the marked rows into the entry grid: returns the rows
// transferred, or -1 (after a message) when the sheet is not a height sheet.
// points: 0 three points, 1 five points.
int Transfer(const GridModel &plan, GridModel &ad1, int dataForm, int points);

// The printed list on PL (BeginDoc .. EndDoc, landscape A4). Returns pages.
int RecordPlan(TplPrev &PL, const GridModel &plan, const QString &title);

}  // namespace romen

// The summary table of a job (出来形とりまとめ表) below its window: the
// extraction of one row per stored sheet, the maker list rows, the saved
// tables TORIMATOME and VERDANOTORIMATOME, and the grid layouts and row
// commands on the grid model. Rows travel as lists of fields, never as
// TAB-joined texts, so a TAB typed in a cell stays in its cell.
#pragma once

#include "Progress.h"

#include <QList>
#include <QString>
#include <QStringList>

class GridModel;

namespace summary {

inline constexpr int kRows = 200;        // data rows 1..200
inline constexpr int kCols = 16;         // column 0 = row number
inline constexpr int kMakerCols = 12;    // maker list columns 1..12
inline const QString kWave = QStringLiteral("～");
// Grid columns of the design and measured ranges, and the widest range they
// are sized for: the bounds TextMaxMin gives an empty list are 8 digits,
// wider than any value of m to three decimals under 10 km.
inline constexpr int kDesignRangeCol = 14;
inline constexpr int kMeasuredRangeCol = 15;
inline const QString kWidestRange = QStringLiteral("-99999999") + kWave + QStringLiteral("-99999999");

// Extracted summary row: 13 fields (work type, detail, item, section,
// tolerance, difference unit, points, largest, smallest, average, in-house
// tolerance, design range, measured range).
using SummaryRow = QStringList;
// Extracted maker row: 11 fields (work type, item, section, value unit,
// points, design average, measured average, smallest, largest, tolerance,
// in-house tolerance).
using MakerRow = QStringList;

// One bound in the difference unit: a number divided by the divisor in the
// general decimal form; any other text as it stands.
QString BoundInUnit(const QString &bound, double divisor);
// Tolerance text of the summary: lower + "～" + upper, or lower alone when it
// is "規格値以上"; empty when both stored bounds are empty.
QString SummaryTolerance(const QString &lower, const QString &upper, double divisor);
// Tolerance text of the maker list: always lower + "～" + upper (empty when
// both stored bounds are empty).
QString MakerTolerance(const QString &lower, const QString &upper, double divisor);

// Largest and smallest text of a list (empty texts skipped; a text that is no
// number counts as 0; ties go to the later text; texts kept as stored).
// Without any text: "-99999999" and "99999999".
struct MaxMin {
    QString max = QStringLiteral("-99999999");
    QString min = QStringLiteral("99999999");
};
MaxMin TextMaxMin(const QStringList &texts);
// Range text: min + "～" + max, or max alone when both are the same number.
QString RangeText(const MaxMin &m);

// The LINE columns of one kind that hold values of a sheet of that data form
// (the remark column and the unused ones excluded): kind 0 design, 1
// measured, 2 difference.
QList<int> ValueLines(const QString &yousiki, const QString &koumokusu, int kind);

// The database file of 検索2 in a folder ("QX71.FDB" joined to it).
QString SecondDbFilePath(const QString &folder);

// The summary rows of a job from a database file, in work-type order (the
// smallest SORTID of the work-type master, sheets without a master row
// last), then by names. Only SELECT statements run; raises fb::DbError.
// report hears of each sheet read; when it answers stop, the extraction ends
// there with the rows so far (the extractions below alike). The attachment
// and the read of the sheet list run beside beats (progress::runBeside); a
// stop there cancels the read and gives no rows.
QList<SummaryRow> ExtractSummaryRows(const QString &dbFile, const QString &job,
                                     const progress::Report &report = {});
// Its two statements (the job's name and a sheet's ID as :A): the sheets of
// the job with their header columns, and the value columns LINE3..LINE17 of
// one sheet's lines.
extern const char *const kExtractSheetSql;
extern const char *const kExtractLineSql;
// 検索2: the rows of the job from the file QX71.FDB in a folder, read only
// (never created or changed), through a private copy of it. A missing or
// unreadable file gives false and its message in *problem. report hears of
// the bytes copied (ending with done == total), then beats while the copy
// is checked and attached, then of the sheets read; a stop in the copy or
// the check removes the copy and gives no rows.
bool ExtractSummaryRows2(const QString &folder, const QString &job, QList<SummaryRow> &rows,
                           QString *problem, const progress::Report &report = {});
// The maker rows of a job, in the same order.
QList<MakerRow> ExtractVerdanoRows(const QString &dbFile, const QString &job,
                                   const progress::Report &report = {});

// Maker values of one sheet: averages of the design and measured texts over
// n points, extremes of the measured texts, rounded (RoundDecimals) to the
// sheet's decimals. decimalsText "0".."3"; any other text rounds to 0
// decimals and formats with *format (-1: general form), which a valid text
// sets. n < 1 or no value of a kind leaves that average empty.
struct MakerValues {
    QString designAverage, measuredAverage, smallest, largest;
};
MakerValues ComputeMakerValues(const QStringList &design, const QStringList &measured, int n,
                               const QString &decimalsText, int *format);

// ---- grid --------------------------------------------------------------
// Standard layout (MakeAd1) and maker layout (MakeAd1Verdano): headings,
// widths, centring and row numbers; no data cell changes.
void MakeAd1(GridModel &g);
void MakeAd1Verdano(GridModel &g);
// Every non-fixed cell emptied.
void ClearGrid(GridModel &g);

// Extracted rows into the grid from row `first`: a row without work type
// keeps its grid row empty; columns 5 and 13 are not touched. Returns the
// number of rows that did not fit (after row 200).
int ToFormFromDeki(GridModel &g, const QList<SummaryRow> &rows, int first);
// The row after the last one holding any text in columns 1-15 (201 when row
// 200 holds text): where appended rows start.
int AppendRow(const GridModel &g);
// Rows appended after the last row holding text; returns the rows left out.
int ToFormFromDeki2(GridModel &g, const QList<SummaryRow> &rows);
int VerdanoDateToForm(GridModel &g, const QList<MakerRow> &rows);

// Row commands. Insert is refused (false) when row 200 holds text.
bool RowHasText(const GridModel &g, int row);
bool InsertRow(GridModel &g, int row);
void DeleteRow(GridModel &g, int row);
// Swaps columns 1-15 of rows a and b.
void SwapRows(GridModel &g, int a, int b);

// ---- storage -------------------------------------------------------------
// Problem of the first cell that cannot be stored (row and column named),
// empty when all fit.
QString CheckSummaryCells(const QString &job, const GridModel &g);
QString CheckMakerCells(const QString &job, const GridModel &g);

// Whether the main database holds summary rows of the job.
bool SummaryExists(const QString &job);
// Saves grid rows 1-200 under the job in one transaction (the job's old rows
// replaced). Refuses with a message, writing nothing, when a cell does not
// fit; a database error shows its message and keeps the old rows.
bool SaveSummary(const QString &job, const GridModel &g);
bool SaveMaker(const QString &job, const GridModel &g);
// Saved rows of the job in LINENO order: 15 texts each, grid columns 1-15.
QList<QStringList> LoadSummaryRows(const QString &job);
// Saved maker rows: 12 texts each, grid columns 1-12.
QList<QStringList> LoadVerdanoRows(const QString &job);
// Loaded rows into the grid from row 1 (in the order read).
void ToForm(GridModel &g, const QList<QStringList> &rows);
// Code of the job record with that name; empty when there is none.
QString LookupJobCode(const QString &job);

// Makes sure of the tables TORIMATOME and VERDANOTORIMATOME.
void EnsureSummaryTables();

}  // namespace summary

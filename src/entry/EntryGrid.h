// The entry grid Ad1 of the main window: column layouts (Ad1make), cell entry
// (TakeTypedCell), the Enter/arrow moves and Down-key fill, recalculation
// (RecalcAll), the totals grid Ad3 (Ad3Make), sorting by survey point
// (SortSokuten) and the clipboard commands of its pop-up menu.
//
// The functions work on grid models plus the settings they read, so they run
// without a window; class EntryGrid (EntryGridView.h) wires them to the grid
// widgets.
#pragma once

#include "GridModel.h"

#include <QPoint>
#include <QRect>
#include <QString>

namespace entry {

// What the entry logic reads from the main window's controls.
struct EntrySettings {
    QString valueUnit = QStringLiteral("mm");      // ComboBox7: "mm", "cm", "m"
    QString diffUnit = QStringLiteral("mm");       // ComboBox8
    QString valueDecimals = QStringLiteral("0");   // ComboBox9: "0".."3"
    QString diffDecimals = QStringLiteral("0");    // ComboBox12
    QString averageDecimals = QStringLiteral("0"); // ComboBox10
    bool sagari = false;                           // CheckBox2 "下がり": design - measured
    int dataForm = 0;                              // RadioGroup2: 0 高さ, 1 厚さ, 2 幅
    int points = 0;                                // RadioGroup1: 0 3点, 1 5点
    QString surveyPointInterval;                   // Edit2 "測点距離"
};

enum class Layout { Height3, Height5, Single };
enum class Role { None, SurveyPoint, Position, Design, Measured, Difference, Remark };

inline constexpr int kAd1Rows = 501;  // header row + survey points 1..500

// Background colours of the value columns (Windows' 3-D light and inactive
// border colours, cream for the centre triplet).
inline const QColor kColor3DLight(227, 227, 227);
inline const QColor kColorInactiveBorder(244, 247, 252);
inline const QColor kColorCream(255, 251, 240);

Layout LayoutOf(const EntrySettings &s);    // from data form and point count
Layout LayoutOfColumns(int colCount);       // 19 -> Height5, 13 -> Height3, else Single
int ColumnCountOf(Layout l);                // 19, 13, 7
int DataColumnsWidthOf(Layout l);           // widths of the columns after 位置
int RemarkColumn(Layout l);                 // 18, 12, 6
Role ColumnRole(Layout l, int col);
QList<int> DifferenceColumns(Layout l);     // 5, 8, ...

struct UnitFactors {
    double value = 1;  // fv (ComboBox7)
    double diff = 1;   // fd (ComboBox8)
};
// By UnitFactor (an unknown unit counts as millimetres).
UnitFactors GetUnitFactors(const EntrySettings &s);

// Decimals of a decimals text "0".."3"; -1 for any other text.
int PatternDecimals(const QString &decimals);
// x with exactly `decimals` decimals (0..3), or in general form for any other.
QString FormatWithDecimals(double x, int decimals);

// Layout of the columns for the data form and point count; texts stay.
void Ad1make(GridModel &ad1, const EntrySettings &s);
// Window clear of the three grids: empty cells, row numbers, headers,
// widths, alignments, then Ad1make.
void ClearAd1(GridModel &ad1, const EntrySettings &s);
void ClearAd2(GridModel &ad2);
void ClearAd3(GridModel &ad3);

// Cell entry on (col, row) and its parts.
void FormatValueCell(GridModel &ad1, const EntrySettings &s, int col, int row);
void FormatDiffCell(GridModel &ad1, const EntrySettings &s, int col, int row);
void CalcRowDiffs(GridModel &ad1, const EntrySettings &s, int col, int row);
void TakeTypedCell(GridModel &ad1, const EntrySettings &s, int col, int row);

// Recalculates every value and difference of Ad1, then the totals. False
// (after an error message) when a decimals box does not hold an integer.
bool RecalcAll(GridModel &ad1, GridModel &ad3, const EntrySettings &s);
// Sum, count and average of the differences into column 1 of Ad3; emptied
// when there is no difference.
bool Ad3Make(const GridModel &ad1, GridModel &ad3, const EntrySettings &s);
// Exchange sort of rows 1..last by survey point (column 1).
void SortSokuten(GridModel &ad1);

// Where Enter moves from (col, row): right, or down when `down`.
QPoint NextCellAfterEnter(int col, int row, int colCount, int rowCount, bool down);
// Down-key fill of the cell the grid has just moved to.
void FillDownCell(GridModel &ad1, const EntrySettings &s, int col, int row);
QString DigitsBeforePoint(const QString &s);
QString NonDigitChars(const QString &s);
// Enter cycle of the tolerance grid Ad2: (1,1) -> (1,2) -> (2,1) -> (2,2) -> (1,1).
QPoint Ad2NextCell(int col, int row);

// Paste of the pop-up menu: every cell of `sel` in turn is the origin of the
// clipboard text, column by column. Returns the lines kept and left out
// below the grid from the first origin (the selection's top row).
GridModel::PasteLines PasteIntoRange(GridModel &grid, const QRect &sel, const QString &clip);

}  // namespace entry

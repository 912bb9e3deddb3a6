// LineDate rows: one text per survey point, 20 fields joined by TAB:
//   1      the sheet ID in decimal
//   2..19  LINE1..LINE18 (entry-grid columns 1..18)
//   20     LINENO, the grid row number as four digits ("0001")
// A field that the data form does not use holds the filler, a single line
// feed. Every reader goes through this codec instead of splitting by hand.
// Fields are joined as TabRow.h says: a TAB inside a cell is escaped in the
// row, so it never shifts the later fields and reads back as a TAB; CR and
// LF inside a cell stay as they are.
#pragma once

#include "TabRow.h"

#include <QString>
#include <QStringList>

namespace linedate {

inline constexpr int kFieldCount = 20;   // fields of a row
inline constexpr int kLineCount = 18;    // LINE1..LINE18
inline constexpr QChar kTab = tabrow::kTab;
// The one-line-feed filler of unused cells, in sheet rows and rule rows.
inline const QString kFiller = QStringLiteral("\n");
// True for the empty text and the filler.
inline bool IsBlankCell(const QString &cell) { return cell.isEmpty() || cell == kFiller; }
// A stored cell as text: the filler reads as the empty text.
inline QString CellText(const QString &cell) { return cell == kFiller ? QString() : cell; }
// A cell as a number for comparisons: SafeStrToFloat, with a leading "+"
// accepted ("+1.5" is 1.5); 0 for a text that is no number.
double CellNumber(const QString &s);

// Number of LINE columns a data form fills: 6 for 厚さ / 幅 (yousiki not
// "0"), 18 for 高さ with 5 points (koumokusu not "0"), else 12.
int UsedLines(const QString &yousiki, const QString &koumokusu);

// Builds a row from the cells of grid columns 1.. (LINE1..), each kept as it
// is; LINE columns past cells.size() (at most 18 taken) get the filler. A
// cell that is exactly one line feed (the filler's text, which no stored
// cell can hold) goes in as an empty cell. lineNo is the grid row number
// (1-based) and is written as four digits.
QString MakeRow(int id, const QStringList &cells, int lineNo);

// Builds a row from its 20 stored fields as they are (fillers kept). Missing
// fields are empty; extra fields are ignored. Used when reading stored rows.
QString JoinFields(const QStringList &fields);

// The 20 fields of a row as they were joined (a row with fewer fields is
// padded with empty texts, one with more keeps only the first 20).
QStringList SplitRow(const QString &row);

// Field k (1-based) as a grid cell shows it: "" for a filler, a missing
// field or k out of range.
QString Field(const QString &row, int k);

// Field k exactly as stored (the filler included).
QString RawField(const QString &row, int k);

// True when field k is the filler.
bool IsFiller(const QString &row, int k);

// True when field k is empty or the filler: readers skip such fields.
bool IsBlank(const QString &row, int k);

// LINEn of a row (n = 1..18), as Field(row, n + 1).
inline QString Line(const QString &row, int n) { return Field(row, n + 1); }

// Field 1 as an integer; ok is false when it is not a decimal integer.
int RowId(const QString &row, bool *ok = nullptr);

// Field 20 (LINENO).
QString RowNo(const QString &row);

// The row with field 1 replaced by id.
QString WithId(const QString &row, int id);

// Four-digit line number text: 1 -> "0001" (the last four digits).
QString LineNoText(int lineNo);

}  // namespace linedate

// Shorthands used by the windows and the sheets.
inline QString LineDateField(const QString &row, int k) { return linedate::Field(row, k); }
inline bool IsFiller(const QString &row, int k) { return linedate::IsFiller(row, k); }

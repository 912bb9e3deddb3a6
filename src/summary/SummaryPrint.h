// Printed forms of the summary window's grid: 出来形管理総括表 in the
// standard layout (with the remarks graph), the options and paging every
// form shares; the 様式±５ layout and the maker list 出来形測定結果一覧表
// are in SummaryPrint2.h. The page arithmetic is pure; the page methods draw
// through the centimetre drawing layer.
#pragma once

#include "plPrev.h"

#include <QString>
#include <QVector>

class GridModel;

namespace summary {

// What the layouts read besides the grid.
struct SummaryPrintOptions {
    bool kouku = false;       // 工区名を描画する
    bool saimoku = false;     // 細目名を描画する
    bool graph = false;       // DekiBikouGraph "True"
    bool maxMinMarks = false; // DekiBikouHeikinMake "False": largest and smallest marks
    bool virtualLines = false;// DekiBikouKasouLine "True"
    bool unitSuffix = false;  // SheetTani "True"
    QString jobName;          // job-name box (様式±５, maker list)
};
// The settings-store part of the options (graph, marks, virtual lines, unit).
SummaryPrintOptions ReadPrintOptions(bool kouku, bool saimoku, const QString &jobName);

// ---- paging ----------------------------------------------------------------
// Place of a grid row: page from 1 and line from 1; line 0 = the row takes no
// line (empty rows before the first drawn row of a page, rows after the last
// drawn row).
struct RowPlace {
    int page = 1;
    int line = 0;
};
// draws[k]: grid row k + 1 draws a cell. Every drawn row takes a line, and
// from the first drawn row of a page on every row does; a page starts only
// for a row when a row at or after it still draws.
struct RowPlan {
    QVector<RowPlace> places;  // one per grid row
    int pages = 1;             // >= 1
};
RowPlan PlaceRows(const QVector<bool> &draws, int linesPerPage);

// ---- remarks graph arithmetic ------------------------------------------------
// Fills a missing bound: U = 2L (L >= 0) or |L|; L = -U (U >= 0) or 2U.
void CompleteBounds(QString &L, QString &U);
// x of a value on the band 17.3..19.7 (L < U).
double BandX(double v, double L, double U);
// Mark position: clamped to 19.85 right of 19.8 and to 17.15 left of 17.3.
double MarkX(double v, double L, double U);
// Baseline y of a slot (0 upper, 1 lower, 2 single) on a line from yT.
double SlotBaseline(int slot, double yT);

// ---- page methods ------------------------------------------------------------
void MakePrevForm(TplPrev &PL, const SummaryPrintOptions &o);
void MakePrevDate(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o);

enum class SummaryLayout { Standard, Form5, Maker };
// A4 portrait, BeginDoc, frame and rows of the layout (this header's, or
// SummaryPrint2.h's), EndDoc. Returns the page count.
int RecordSummary(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o, SummaryLayout layout);

}  // namespace summary

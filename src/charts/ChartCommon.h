// What every chart reads from a sheet and from the standard values, as plain
// functions: the difference cells of a survey-point row, the unit factor,
// the tolerance pairs and their 80 % / 50 % lines, the colours and line
// kinds, the page number and the remainder Amari.
//
// Units: row values are in the sheet's difference unit (nyuryoku2); a row
// value times UnitFactor() is in mm. Tolerances, company tolerances, Bunpu
// and KanrizuMemori are already in mm and are never multiplied by f.
#pragma once

#include "ChartInputs.h"
#include "PrintFaces.h"
#include "UnitFactor.h"
#include "plPrev.h"  // TColor, TPenStyle, TplPrev

#include <QList>
#include <QString>
#include <QStringList>

struct DekiFields;
class THyoujyunStore;

// Every chart page sets kMinchoFace before drawing; the control charts'
// survey-point labels use kMinchoFaceWide.

// ---- cells of a LineDate row ---------------------------------------------

// The one five-point test of every chart: koumokusu is anything but "0".
bool IsFivePoints(const QString &koumokusu);

// Difference fields (1-based TAB positions) of the data form, in position
// order: 厚さ/幅 (yousiki "1", "2") {6}; 高さ 3 points {6, 9, 12};
// 高さ 5 points {6, 9, 12, 15, 18}. Any yousiki other than "1"/"2" is 高さ.
QList<int> DifferenceFields(const QString &yousiki, const QString &koumokusu);
QList<int> DifferenceFields(const DekiFields &rec);
// All five difference fields {6, 9, 12, 15, 18} (the histogram reads them
// whatever the data form; the filler beyond the form never counts).
QList<int> AllDifferenceFields();

// Field of a row; the filler of unused fields (a single line feed) reads as
// the empty text, so an unused cell is the empty text.
QString CellText(const QString &row, int field);
// A cell counts as a value when its text converts as a whole (IsFloat).
bool IsNumericCell(const QString &cell);

// How kept cell texts become numbers: NumericStrToFloat (digits kept; the
// histogram and the frequency table) or SafeStrToFloat (whole text; the
// control-chart scales).
enum class CellConversion { Numeric, Safe };

// The numeric cells of fields, row by row and within a row in field order.
QStringList NumericCells(const QStringList &rows, const QList<int> &fields);
// The same converted and multiplied by f: the differences in mm.
QList<double> DifferencesMm(const QStringList &rows, const QList<int> &fields, double f,
                            CellConversion conv);

// ---- unit factor -----------------------------------------------------------


// ---- tolerance pairs -------------------------------------------------------

// One limit text (jyougen1, kagen1, jyougen2 or kagen2).
struct ChartLimit {
    QString text;
    bool present = false;  // not empty: the chart draws its line and label
    bool numeric = false;  // converts as a whole: may widen a control-chart scale
    double mm = 0;         // NumericStrToFloat(text): where the line lies
};
ChartLimit ReadLimit(const QString &text);

// The 80 % (factor 0.8) or 50 % (0.5) line of a limit: v = factor x
// NumericStrToFloat(limit) to one decimal, read back and rounded as
// rounding (DekiKikakuMarumehouhou) says (DekiKikakuKeisan). text is the
// value text, mm = NumericStrToFloat(text) where the line lies; a printed
// value is mm / f.
struct PercentLine {
    QString text;
    double mm = 0;
};
PercentLine PercentLineValue(const QString &limit, double factor, const QString &rounding);

// ---- colours and line kinds --------------------------------------------------

// Indices into THyoujyunStore::limitColours and ::gridPercentColours.
enum : int { kColKi1 = 0, kColKi2 = 1, kColHeikin = 2 };      // limitColours 規1, 規2, 平均
enum : int { kColHougan = 0, kCol50 = 1, kCol80 = 2 };        // gridPercentColours 方眼, 50%, 80%

// Fill colour of class k (-20 … 20, clamped) from histColours column k + 20.
TColor ClassFillColor(const THyoujyunStore &store, int k);

// Series slot (seriesColours / seriesLineKinds column: 0 L線2, 1 L線1, 2 C線, 3 R線1, 4 R線2) of
// a difference field in the data form; -1 for a field outside the form.
// 厚さ/幅 field 6 → 2; 3 points 6, 9, 12 → 1, 2, 3; 5 points 6 … 18 → 0 … 4.
int SeriesSlot(int field, const QString &yousiki, const QString &koumokusu);
TColor SeriesColor(const THyoujyunStore &store, int slot);
TPenStyle SeriesPenStyle(const THyoujyunStore &store, int slot);

// ---- labels, page number, remainder ------------------------------------------

// "page/pages", both plain decimals (2/3; 1/0 stays 1/0).
QString PageNumberText(int page, int pages);
// When set.pageNumbers: the page number, black, size 10, centred in the box.
// Leaves the font colour and size as set.
void DrawPageNumber(TplPrev &PL, const ChartSettings &set, int page, int pages, float X1, float Y1, float X2,
                    float Y2);

// The floating remainder A - B x Trunc(A / B) in single precision; a B
// within 1e-6 of zero (or a quotient that is not finite) gives A.
float Amari(float A, float B);

// A class width or scale step: NumericStrToFloat(text) when it is a
// positive finite number (true), else false with value 0.
bool PositiveStep(const QString &text, double &value);

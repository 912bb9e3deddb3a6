// Radar chart 測定値のバラツキ状態確認グラフ(％): up to six sheets of one
// job, section and measured item, each on one axis with its average, largest
// and smallest difference as a percentage of its upper tolerance; and the
// gathering and recording of the dispersion print (バラツキ状態印刷).
#pragma once

#include "plPrev.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Tdeki;

// A 7 x 6 string table (TfDekiGraph's Ad1 and Ad2): cell(column, row).
struct RadarTable {
    static constexpr int ColCount = 7;
    static constexpr int RowCount = 6;
    std::array<std::array<QString, RowCount>, ColCount> cells;

    QString &cell(int c, int r) { return cells[size_t(c)][size_t(r)]; }
    const QString &cell(int c, int r) const { return cells[size_t(c)][size_t(r)]; }
    void clear();
};

// Ad1: column c (1-6) one sheet: row 0 "work type#detail", 1 average,
// 2 largest, 3 smallest difference, 4 upper, 5 lower tolerance.
// Ad2: row 0 the same names; rows 1-3 the plotted points "x#y" (cm).
struct RadarTables {
    RadarTable Ad1, Ad2;
};

// Polar geometry: centre (9.5, 17.0), 0.0225 cm per percent, -100 % at the
// centre. A percentage below -100 lies at the centre.
inline constexpr double kRadarCX = 9.5, kRadarCY = 17.0, kRadarScale = 0.0225;
struct RadarPoint {
    double x, y;
};
// Page position of percentage p on axis No (0-5, clockwise from the top).
RadarPoint RadarPosition(int No, double p);

// PlusSignText: S unchanged when it holds "+", "+" + S when it reads as
// zero or more (not a number: 0), else S.
QString PlusSignText(const QString &S);
// The tolerance range of the loaded sheet ("+10～-10"); with only a negative
// lower tolerance sets rec.jyougen1 to its absolute value first.
QString ToleranceRangeText(Tdeki &rec);
// The label figure: signed figure + unit + " (" + signed whole percentage +
// "%)"; a percentage that rounds to zero reads "+0".
QString RadarValueText(double F, const QString &unit, double p);

// The frame: border, titles from rec.Koumoku, legend, percentage circles.
void MakePrevENForm(TplPrev &PL, const Tdeki &rec);
// One figure F (in the unit of rec.nyuryoku2) of axis No against the upper
// tolerance Jyougen (mm): the point, the axis line first when FFF is false
// (the average), the point's "x#y" in ADG(Co, Ro) and its label block. An
// axis outside 0-5 or a tolerance of zero draws and stores nothing.
void MakePrevENData(RadarTable &ADG, TplPrev &PL, int No, double F, double Jyougen, TColor PColor, bool FFF,
                    int Co, int Ro, const QString &KNa, Tdeki &rec);
// Joins the stored points of rows 1 (red), 2 (green), 3 (blue) column by
// column, the last column back to column 1.
void MakeDataENLine(const RadarTable &ADG, TplPrev &PL);

// Gathering of the dispersion print: the sheets of the record's job,
// section and measured item (after formToDb), in list order; a sheet
// without a tolerance (or with an upper tolerance of 0) takes no column;
// the first six take columns 1-6. A largest or smallest difference without
// any value (statistics at their start values) stays empty.
RadarTables GatherRadar(Tdeki &rec, const std::function<void()> &formToDb);
// Records the page (BeginDoc … EndDoc, A4 portrait) from the gathered
// tables; returns the page count.
int RecordRadar(TplPrev &PL, Tdeki &rec, RadarTables &t);

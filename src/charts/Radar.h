// Radar chart 測定値のバラツキ状態確認グラフ(％): up to six sheets of one
// job, section and measured item, each on one axis with its average, largest
// and smallest difference as a percentage of its upper tolerance; and the
// recording of the dispersion print (バラツキ状態印刷) from the tables and
// headers its caller gathered.
#pragma once

#include "plPrev.h"

#include <QString>
#include <QStringList>
#include <array>

struct DekiFields;

// A 7 x 6 string table (held by the dialog 出来形円グラフ): cell(column, row).
struct RadarTable {
    static constexpr int ColCount = 7;
    static constexpr int RowCount = 6;
    std::array<std::array<QString, RowCount>, ColCount> cells;

    QString &cell(int c, int r) { return cells[size_t(c)][size_t(r)]; }
    const QString &cell(int c, int r) const { return cells[size_t(c)][size_t(r)]; }
    void clear();
};

// sheets: column c (1-6) one sheet: row 0 "work type#detail", 1 average,
// 2 largest, 3 smallest difference, 4 upper, 5 lower tolerance.
// points: row 0 the same names; rows 1-3 the plotted points "x#y" (cm).
struct RadarTables {
    RadarTable sheets, points;
};

// Polar geometry: centre (9.5, 17.0), 0.0225 cm per percent, -100 % at the
// centre. A percentage below -100 lies at the centre.
inline constexpr double kRadarCX = 9.5, kRadarCY = 17.0, kRadarScale = 0.0225;
struct RadarPoint {
    double x, y;
};
// Page position of percentage p on axis No (0-5, clockwise from the top).
RadarPoint RadarPosition(int No, double p);

// What the radar page reads of a sheet's header: the unit of its
// differences, its count of points and its limits.
struct RadarHead {
    QString nyuryoku2, sokutensu, jyougen1, kagen1;
};
RadarHead RadarHeadOf(const DekiFields &rec);

// PlusSignText: S unchanged when it holds "+", "+" + S when it reads as
// zero or more (not a number: 0), else S.
QString PlusSignText(const QString &S);
// The upper tolerance of a sheet as the radar chart takes it and the
// tolerance range text ("+10～-10").
struct RadarTolerance {
    QString upper;  // jyougen1; with only a negative lower tolerance, its absolute value
    QString text;
};
RadarTolerance ToleranceRangeText(const RadarHead &head);
// The label figure: signed figure + unit + " (" + signed whole percentage +
// "%)"; a percentage that rounds to zero reads "+0".
QString RadarValueText(double F, const QString &unit, double p);

// The frame: border, titles from rec.Koumoku, legend, percentage circles.
void MakePrevENForm(TplPrev &PL, const DekiFields &rec);
// One plotted figure of a sheet.
struct RadarFigure {
    int axis = 0;             // 0-5, clockwise from the top
    double value = 0;         // in the unit of the sheet's nyuryoku2
    double upper = 0;         // the upper tolerance, mm
    TColor colour = clBlack;
    bool axisDrawn = false;   // false: the axis line is drawn first (the average)
    int column = 0, row = 0;  // cell of ADG; row 1 average, 2 largest, 3 smallest
    QString name;             // "work type#detail"
};
// The figure of the sheet of head: the point, the axis line, the point's
// "x#y" in ADG(column, row) and its label block. An axis outside 0-5 or an
// upper tolerance of zero draws and stores nothing. Returns the sheet's upper
// tolerance as the page takes it (ToleranceRangeText on row 1).
QString MakePrevENData(RadarTable &ADG, TplPrev &PL, const RadarFigure &f, const RadarHead &head);
// Joins the stored points of rows 1 (red), 2 (green), 3 (blue) column by
// column, the last column back to column 1.
void MakeDataENLine(const RadarTable &ADG, TplPrev &PL);

// The header of a charted column's sheet as read again before the page
// (LoadHeadData by the job, section and measured item of the record and the
// column's name): its key as read, and head. A header that is not stored
// gives the defaults of the unit and count, and its column draws with the
// limits of the column before.
struct RadarColumnHead {
    bool stored = false;
    QString kousyumei, saimokuMei;
    RadarHead head;
};
using RadarHeads = std::array<RadarColumnHead, RadarTable::ColCount>;
// What the radar page took last: the work type, detail and upper tolerance
// of the last sheet charted (none: charted is false).
struct RadarRecording {
    int pages = 0;
    bool charted = false;
    QString kousyumei, saimokuMei, jyougen1;
};
// Records the page (BeginDoc … EndDoc, A4 portrait) from the gathered
// tables and the headers of their columns; the figures start from the
// header of rec, whose measured item titles the page.
RadarRecording RecordRadar(TplPrev &PL, const DekiFields &rec, RadarTables &t, const RadarHeads &heads);

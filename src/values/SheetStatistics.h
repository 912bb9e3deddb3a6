// The statistics of a sheet that the data sheets and charts print, over
// cell texts and over the rows loaded into a sheet's LineDate.
#pragma once

#include "DekiSheet.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// Start values of the statistics; a value still at its start means that no
// value exists.
inline constexpr double kSekkeiMaxStart = -99999999;  // sekkeiMax, tMax
inline constexpr double kSekkeiMinStart = 99999999;   // SekkeiMin, tMin
inline constexpr double kSaMaxStart = -9999999;       // SaMax
inline constexpr double kSaMinStart = 9999999;        // SaMin

// The statistics over given cell texts: empty and filler cells are skipped;
// a text that is no number counts as 0 ("+1.5" is 1.5).
struct MaxMin {
    double max;
    double min;
};
MaxMin MaxMinOfCells(const QStringList &cells, double maxStart, double minStart);
struct SignSums {
    double plus = 0;   // values > 0
    double minus = 0;  // values <= 0
};
SignSums SignSumsOfCells(const QStringList &cells);

// sekkeiMax / SekkeiMin over the design cells and SaMax / SaMin over the
// difference cells, which alternate in cells (design, difference, …).
void SetMaxMin(DekiFields &rec, const QStringList &cells);
// tMax / tMin, purasukei and mainasukei over the difference cells.
void SetTakasaMaxMin(DekiFields &rec, const QStringList &cells);

// The same two over the rows loaded into LineDate (LINE3 and LINE5; LINE5,
// LINE8, LINE11, LINE14, LINE17); an ID of 0 gives the start values.
void LoadedMaxMin(DekiFields &rec);
void LoadedTakasaMaxMin(DekiFields &rec);

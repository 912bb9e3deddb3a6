/*
 * Derives a sheet's extremes and sign sums from cell texts in two layers. MaxMinOfCells and
 * SignSumsOfCells do the arithmetic on a plain list; SetMaxMin and SetTakasaMaxMin spread their
 * results over the sheet's fields. The Loaded functions feed those two from LineDate, so both
 * routes share one rule for blanks and non-numbers.
 */
#include "SheetStatistics.h"

#include "LineDate.h"

namespace {

// The given fields of the rows loaded into LineDate, row by row.
QStringList loadedCells(const DekiFields &rec, std::initializer_list<int> lines)
{
    QStringList cells;
    if (rec.ID == 0)
        return cells;
    cells.reserve(rec.LineDate.size() * int(lines.size()));
    // RawField counts one higher than the LINE names, so LINE5 is read as field 6.
    for (const QString &row : rec.LineDate)
        for (int n : lines)
            cells.append(linedate::RawField(row, n + 1));
    return cells;
}

}  // namespace

MaxMin MaxMinOfCells(const QStringList &cells, double maxStart, double minStart)
{
    MaxMin r{maxStart, minStart};
    for (const QString &c : cells) {
        if (linedate::IsBlankCell(c))
            continue;
        const double v = linedate::CellNumber(c);
        // Both tests run for each value, so a lone 3 replaces both start values and becomes max
        // and min.
        if (v >= r.max)
            r.max = v;
        if (v <= r.min)
            r.min = v;
    }
    return r;
}

SignSums SignSumsOfCells(const QStringList &cells)
{
    SignSums s;
    for (const QString &c : cells) {
        if (linedate::IsBlankCell(c))
            continue;
        const double v = linedate::CellNumber(c);
        if (v > 0)
            s.plus += v;
        else
            s.minus += v;
    }
    return s;
}

void SetMaxMin(DekiFields &rec, const QStringList &cells)
{
    QStringList design, diff;
    // Cells are taken in pairs; a last design cell without its difference is dropped.
    for (int i = 0; i + 1 < cells.size(); i += 2) {
        design.append(cells.at(i));
        diff.append(cells.at(i + 1));
    }
    const MaxMin d = MaxMinOfCells(design, kSekkeiMaxStart, kSekkeiMinStart);
    rec.sekkeiMax = d.max;
    rec.SekkeiMin = d.min;
    const MaxMin s = MaxMinOfCells(diff, kSaMaxStart, kSaMinStart);
    rec.SaMax = s.max;
    rec.SaMin = s.min;
}

void SetTakasaMaxMin(DekiFields &rec, const QStringList &cells)
{
    const MaxMin m = MaxMinOfCells(cells, kSekkeiMaxStart, kSekkeiMinStart);
    rec.tMax = m.max;
    rec.tMin = m.min;
    const SignSums s = SignSumsOfCells(cells);
    rec.purasukei = s.plus;
    rec.mainasukei = s.minus;
}

void LoadedMaxMin(DekiFields &rec)
{
    SetMaxMin(rec, loadedCells(rec, {3, 5}));
}

void LoadedTakasaMaxMin(DekiFields &rec)
{
    SetTakasaMaxMin(rec, loadedCells(rec, {5, 8, 11, 14, 17}));
}

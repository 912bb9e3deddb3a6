// The simulation fill behind the hidden SIM button: shares of the eleven
// histogram bars, class counts that add up to the number of design values,
// and the fill of the difference cells of the entry grid with random
// differences that follow those counts.
#pragma once

#include "EntryGrid.h"

#include <array>

namespace sim {

inline constexpr int kBars = 11;
using Bars = std::array<int, kBars>;

// Initial bar heights of the fill dialog and of the ヒストグラムの設定 dialog.
inline constexpr Bars kInitialBars = {10, 20, 30, 50, 100, 200, 100, 50, 30, 20, 10};
inline constexpr Bars kHistogramBars = {17, 33, 57, 89, 145, 265, 145, 89, 57, 33, 17};

// Share of bar k in percent: RoundDecimals(bar k / sum x 100, 0), held in
// single precision as the dialog shows it; 0 for k outside 0..10 and when
// all bars are 0.
float Wariai(const Bars &bars, int k);
// The eleven shares as the labels show them (general number form).
QStringList ShareTexts(const Bars &bars);

// Counts n_k for q values from the integer shares p_k: the integer part of
// RoundDecimals(p_k x q / 100, 0); what is left over (or too many) goes one
// at a time to the classes in order of their share, largest first (ties: the
// lower bar), so the counts always add up to q and none is negative.
Bars ClassCounts(const Bars &shares, int q);

// Number of numeric cells (IsFloat) in the design columns 3, 6, 9, 12 and
// 15 of rows 1..500 (columns the grid has).
int CountDesignValues(const GridModel &ad1);

// Why a fill is refused; empty when it may run.
// widthMm: the class width in millimetres.
QString RefusalOf(const Bars &bars, double widthMm);

struct FillResult {
    int drawn = 0;     // design values that took a difference
    int written = 0;   // difference cells written
    int skipped = 0;   // values left without a difference (no class reachable)
};

// Draws for every survey point row 1..499 (in random order) and every numeric
// design cell of its positions a difference S, rounded to `decimals`, from
// a class k (RoundDecimals(S / widthMm, 0) + 5) that still has a count, a
// class taken with the chance of its remaining count; writes S in the
// difference unit into the difference cell and derives the measured value
// (TakeTypedCell). Differences beyond the layout's last difference column are
// drawn but not written. A class the rounding never reaches is given up
// after a bounded number of draws; values left when only such classes
// remain get no difference. The caller recalculates the grid (RecalcAll).
FillResult Fill(GridModel &ad1, const entry::EntrySettings &s, double widthMm, int decimals,
                Bars counts);

}  // namespace sim

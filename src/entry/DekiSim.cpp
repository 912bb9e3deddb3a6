#include "DekiSim.h"

#include "AceLib.h"
#include "MessageService.h"
#include "UnitFactor.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace sim {

namespace {

constexpr int kLastCountedRow = 500;
constexpr int kRedrawLimit = 1000;  // draws within one class before it is given up
constexpr int kDesignColumns[] = {3, 6, 9, 12, 15};

int Sum(const Bars &b) { return std::accumulate(b.begin(), b.end(), 0); }

// Bars by share, largest first; ties keep the lower bar first.
std::array<int, kBars> ShareOrder(const Bars &shares)
{
    std::array<int, kBars> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return shares[a] > shares[b]; });
    return order;
}

}  // namespace

float Wariai(const Bars &bars, int k)
{
    const int sum = Sum(bars);
    if (k < 0 || k >= kBars || sum <= 0)
        return 0.0f;
    // Single precision, as the share labels hold it.
    return float(RoundDecimals(double(bars[size_t(k)]) / sum * 100.0, 0));
}

QStringList ShareTexts(const Bars &bars)
{
    QStringList t;
    for (int k = 0; k < kBars; ++k)
        t << FormatGeneral(Wariai(bars, k));
    return t;
}

Bars ClassCounts(const Bars &shares, int q)
{
    Bars n{};
    int total = 0;
    for (int k = 0; k < kBars; ++k) {
        n[size_t(k)] = int(RoundDecimals(double(shares[size_t(k)]) * q / 100.0, 0));
        total += n[size_t(k)];
    }
    const auto order = ShareOrder(shares);
    // Each class is off by at most a half, so a few passes settle it; the
    // passes stop as soon as nothing can move any more.
    for (bool moved = true; total != q && moved;) {
        moved = false;
        for (int k : order) {
            if (total == q)
                break;
            int &c = n[size_t(k)];
            if (total < q && shares[size_t(k)] > 0) {
                ++c;
                ++total;
                moved = true;
            } else if (total > q && c > 0) {
                --c;
                --total;
                moved = true;
            }
        }
    }
    return n;
}

int CountDesignValues(const GridModel &ad1)
{
    int q = 0;
    const int last = std::min(kLastCountedRow, ad1.rowCount() - 1);
    for (int r = 1; r <= last; ++r)
        for (int c : kDesignColumns)
            if (c < ad1.colCount() && IsFloat(ad1.cellRef(c, r)))
                ++q;
    return q;
}

QString RefusalOf(const Bars &bars, double widthMm)
{
    if (!(widthMm > 0))
        return QStringLiteral("分布には0より大きい数値を入力してください。");
    if (Sum(bars) <= 0)
        return QStringLiteral("ヒストグラムの棒がすべて0です。棒の高さを設定してください。");
    return QString();
}

FillResult Fill(GridModel &ad1, const entry::EntrySettings &s, double widthMm, int decimals,
                Bars counts)
{
    FillResult res;
    if (!(widthMm > 0))
        return res;
    const double u = UnitFactor(s.diffUnit);
    const int d = std::clamp(decimals, -9, 9);
    // Class k holds the differences within widthMm / 2 of (k - 5) x widthMm;
    // together the classes cover the draw range of +/- 5.5 class widths.
    // The bounds are read back from their range texts once.
    std::array<double, kBars> lower, upper;
    for (int k = 0; k < kBars; ++k) {
        const QString range = FormatGeneral((k - 5.5) * widthMm) + QLatin1Char('_') + FormatGeneral((k - 4.5) * widthMm);
        lower[size_t(k)] = RangeLower(range);
        upper[size_t(k)] = RangeUpper(range);
    }
    int remaining = std::accumulate(counts.begin(), counts.end(), 0);

    // A class is taken with the chance of its remaining count, and the
    // difference drawn within it. A class that the rounding to `decimals`
    // never reaches is given up after kRedrawLimit draws.
    auto drawDifference = [&](double &S) {
        while (remaining > 0) {
            double pick = RandomBetween(0, remaining);
            int k = 0;
            while (k < kBars - 1 && (counts[size_t(k)] == 0 || pick >= counts[size_t(k)])) {
                pick -= counts[size_t(k)];
                ++k;
            }
            while (counts[size_t(k)] == 0)  // a pick at the very end of the range
                --k;
            for (int tries = 0; tries < kRedrawLimit; ++tries) {
                S = RoundDecimals(RandomBetween(lower[size_t(k)], upper[size_t(k)]), d);
                if (RoundDecimals(S / widthMm, 0) + 5 == k) {
                    --counts[size_t(k)];
                    --remaining;
                    return true;
                }
            }
            remaining -= counts[size_t(k)];
            counts[size_t(k)] = 0;
        }
        return false;
    };

    // Rows 1 .. row count - 2 (499 on the entry grid) in random order: each
    // step takes one of the rows still pending with equal chance.
    std::vector<int> pending;
    for (int r = 1; r <= ad1.rowCount() - 2; ++r)
        pending.push_back(r);

    // In mm with a difference of 0..3 decimals the general text of S is a
    // decimal of at most 15 digits that reads back as S, so the cell entry
    // (TakeTypedCell) would round it to RoundedText(S, its decimals): that text is
    // written at once, and the entry only derives the rest of the row.
    const int diffDecimals = entry::PatternDecimals(s.diffDecimals);
    const bool direct = u == 1 && d >= 0 && d <= 3 && diffDecimals >= 0;

    ad1.beginUpdate();
    while (!pending.empty()) {
        const double pick = RandomBetween(0, double(pending.size()));
        const size_t i = std::min(pending.size() - 1, size_t(std::max(0.0, pick)));
        const int r = pending[i];
        pending[i] = pending.back();
        pending.pop_back();
        if (ad1.cellRef(1, r).isEmpty())
            continue;
        for (int j = 0; j < 5; ++j) {
            const int dc = 3 * j + 3, xc = 3 * j + 5;
            if (dc >= ad1.colCount() || !IsFloat(ad1.cellRef(dc, r)))
                continue;
            double S = 0;
            if (!drawDifference(S)) {
                ++res.skipped;
                continue;
            }
            ++res.drawn;
            if (xc >= ad1.colCount() - 1)
                continue;  // no difference column of the layout
            if (direct && std::fabs(S) < 1e9
                && entry::ColumnRole(entry::LayoutOf(s), xc) == entry::Role::Difference) {
                ad1.setCell(xc, r, RoundedText(S, diffDecimals).view());
                entry::CalcRowDiffs(ad1, s, xc, r);
            } else {
                ad1.setCell(xc, r, GeneralText(S / u).view());
                entry::TakeTypedCell(ad1, s, xc, r);
            }
            ++res.written;
        }
    }
    ad1.endUpdate();
    return res;
}

}  // namespace sim

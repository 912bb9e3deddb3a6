// The simulation fill without a window: shares of the bars, class counts
// and the fill of the entry grid (the SIM, OS and Shift+click handlers of
// the main window in test_simulation.cpp).
#include "AceLib.h"
#include "DekiSim.h"
#include "EntryGrid.h"
#include "GridModel.h"
#include "TestSettings.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

std::string str(const sim::Bars &b)
{
    std::string s;
    for (int v : b)
        s += std::to_string(v) + " ";
    return s;
}

TEST(SimShares, InitialBarsGiveTheDialogsShares)
{
    TempSettings settings;  // RoundON off: halves away from zero
    // 620 in all: 10/620 = 1.61 %, 20/620 = 3.23 %, 30/620 = 4.84 %, ...
    EXPECT_EQ(sim::ShareTexts(sim::kInitialBars).join(' '), QStringLiteral("2 3 5 8 16 32 16 8 5 3 2"));
    // 947 in all: 17 → 1.80 %, 33 → 3.48 %, 57 → 6.02 %, 89 → 9.40 %, 145 → 15.31 %, 265 → 27.98 %
    EXPECT_EQ(sim::ShareTexts(sim::kHistogramBars).join(' '), QStringLiteral("2 3 6 9 15 28 15 9 6 3 2"));
    EXPECT_EQ(sim::Wariai(sim::kInitialBars, -1), 0.0f);
    EXPECT_EQ(sim::Wariai(sim::kInitialBars, 11), 0.0f);
    EXPECT_EQ(sim::Wariai(sim::Bars{}, 5), 0.0f);
}

struct CountCase {
    const char *name;
    sim::Bars shares;
    int q;
    sim::Bars counts;
};

class SimCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SimCounts, AddUpToTheValues)
{
    TempSettings settings;
    const CountCase c = GetParam();
    const sim::Bars n = sim::ClassCounts(c.shares, c.q);
    EXPECT_EQ(str(n), str(c.counts));
    int sum = 0;
    for (int v : n) {
        EXPECT_GE(v, 0);
        sum += v;
    }
    EXPECT_EQ(sum, c.q);
}

constexpr sim::Bars kShares = {2, 3, 5, 8, 16, 32, 16, 8, 5, 3, 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCounts,
    ::testing::Values(
        // Rounded p x 10 / 100: 0 0 1 1 2 3 2 1 1 0 0 = 11; the largest share gives one back.
        CountCase{"TenValues", kShares, 10, {0, 0, 1, 1, 2, 2, 2, 1, 1, 0, 0}},
        // Every class rounds to 0: the one value goes to the largest share, not to bar 1.
        CountCase{"OneValue", kShares, 1, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        // 9.98 15 24.95 39.92 79.84 159.68 → 10 15 25 40 80 160 (x2 but 160) = 500.
        CountCase{"WholeGrid", kShares, 499, {10, 15, 25, 40, 80, 159, 80, 40, 25, 15, 10}},
        CountCase{"NoValues", kShares, 0, {}},
        // 1.5 and 1.5 round to 2 and 2: the first of the equal shares gives one back.
        CountCase{"TieTakesTheFirstBar", {50, 50}, 3, {1, 2}},
        // 0.3 0.3 0.4 all round to 0: the largest share takes the value.
        CountCase{"ShortfallToLargestShare", {30, 30, 40}, 1, {0, 0, 1}},
        // 1.5 1.5 2 → 2 2 2 = 6: the largest share gives one back.
        CountCase{"SurplusFromLargestShare", {30, 30, 40}, 5, {2, 2, 1}},
        // 0.6 each → 1 each = 11 for 6 values: five given back, largest shares first (ties: first bars).
        CountCase{"LargeSurplus", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10}, 6, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimRefusal, WidthAndBars)
{
    EXPECT_EQ(sim::RefusalOf(sim::kInitialBars, 1), QString());
    EXPECT_EQ(sim::RefusalOf(sim::kInitialBars, 0.001), QString());
    for (double bad : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(sim::RefusalOf(sim::kInitialBars, bad), QStringLiteral("分布には0より大きい数値を入力してください。"));
    EXPECT_EQ(sim::RefusalOf(sim::Bars{}, 1), QStringLiteral("ヒストグラムの棒がすべて0です。棒の高さを設定してください。"));
}

entry::EntrySettings threePoints()
{
    entry::EntrySettings s;
    s.valueDecimals = QStringLiteral("1");
    s.diffDecimals = QStringLiteral("1");
    return s;
}

int classOf(double diff, double width) { return int(RoundDecimals(diff / width, 0)) + 5; }

// 30 survey point rows with three design values, a row without survey point and a
// row whose numeric remark is counted and drawn but has no difference cell.
TEST(SimFill, DifferencesFollowTheCountsAndDeriveTheMeasuredValues)
{
    TempSettings settings;
    SetRandomSeed(11);
    const entry::EntrySettings s = threePoints();
    GridModel g(19, entry::kAd1Rows);
    entry::ClearAd1(g, s);
    ASSERT_EQ(g.colCount(), 13);
    for (int r = 1; r <= 30; ++r) {
        g.setCell(1, r, QStringLiteral("No.%1").arg(r));
        for (int c : {3, 6, 9})
            g.setCell(c, r, FormatFixed(100 + r + c / 10.0, 1));
    }
    g.setCell(3, 31, QStringLiteral("50.0"));          // no survey point
    g.setCell(1, 32, QStringLiteral("No.32"));
    g.setCell(12, 32, QStringLiteral("7"));            // numeric remark
    g.setCell(1, 33, QStringLiteral("No.33"));
    g.setCell(3, 33, QStringLiteral("abc"));           // no number
    const int q = sim::CountDesignValues(g);
    ASSERT_EQ(q, 92);
    const double width = 2.0;
    const sim::Bars counts = sim::ClassCounts(kShares, q);
    const sim::FillResult res = sim::Fill(g, s, width, 1, counts);
    EXPECT_EQ(res.drawn, 91);
    EXPECT_EQ(res.written, 90);
    EXPECT_EQ(res.skipped, 0);

    sim::Bars tally{};
    for (int r = 1; r <= 30; ++r)
        for (int c : {3, 6, 9}) {
            const QString diff = g.cell(c + 2, r);
            ASSERT_FALSE(diff.isEmpty()) << r << "," << c;
            const double x = diff.toDouble();
            EXPECT_EQ(diff, FormatFixed(x, 1));
            EXPECT_LE(std::abs(x), width * 5.5);
            EXPECT_EQ(g.cell(c + 1, r), FormatFixed(g.cell(c, r).toDouble() + x, 1)) << r << "," << c;
            ++tally[size_t(classOf(x, width))];
        }
    int left = 0;
    for (int k = 0; k < sim::kBars; ++k) {
        EXPECT_LE(tally[size_t(k)], counts[size_t(k)]) << "class " << k;
        left += counts[size_t(k)] - tally[size_t(k)];
    }
    EXPECT_EQ(left, 2);  // the remark's draw and the value without survey point
    EXPECT_EQ(g.cell(5, 31), QString());
    EXPECT_EQ(g.cell(4, 33), QString());
    EXPECT_EQ(g.cell(5, 33), QString());
}

// Whatever the units and decimals, a filled row is what the cell entry
// leaves: entering its difference text again changes nothing in the row.
TEST(SimFill, FilledRowsAreWhatTheCellEntryLeaves)
{
    TempSettings settings;
    struct Case { const char *diffUnit; const char *diffDecimals; int decimals; bool sagari; };
    const Case cases[] = {
        {"mm", "1", 1, false}, {"mm", "0", 2, true}, {"mm", "3", 0, false}, {"mm", "", 1, false},
        {"mm", "2", 5, false}, {"cm", "1", 1, false}, {"cm", "3", 2, true}, {"m", "2", 3, false},
        {"km", "1", 1, false}, {"", "2", 2, false},  // an unknown unit counts as millimetres
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.diffUnit) + " " + c.diffDecimals + " " + std::to_string(c.decimals));
        entry::EntrySettings s = threePoints();
        s.diffUnit = QString::fromLatin1(c.diffUnit);
        s.diffDecimals = QString::fromLatin1(c.diffDecimals);
        s.sagari = c.sagari;
        GridModel g(19, entry::kAd1Rows);
        entry::ClearAd1(g, s);
        for (int r = 1; r <= 40; ++r) {
            g.setCell(1, r, QString::number(r * 20));
            for (int col : {3, 6, 9})
                g.setCell(col, r, FormatFixed(100 + r % 7 + col / 10.0, 1));
        }
        SetRandomSeed(5);
        const sim::Bars counts = sim::ClassCounts(kShares, sim::CountDesignValues(g));
        // Whole numbers reach only some classes of 0.7: those values stay empty.
        ASSERT_GE(sim::Fill(g, s, 0.7, c.decimals, counts).written, 90);
        for (int r = 1; r <= 40; ++r)
            for (int col : {5, 8, 11}) {
                if (g.cell(col, r).isEmpty())
                    continue;
                GridModel again(19, entry::kAd1Rows);
                entry::ClearAd1(again, s);
                for (int k = 1; k < 13; ++k)
                    again.setCell(k, r, g.cell(k, r));
                again.setCell(col - 1, r, QString());  // derived again from the difference
                entry::TakeTypedCell(again, s, col, r);
                EXPECT_EQ(again.cell(col, r), g.cell(col, r)) << r << "," << col;
                EXPECT_EQ(again.cell(col - 1, r), g.cell(col - 1, r)) << r << "," << col;
            }
    }
}

// A class width below the rounding step: every draw rounds into the middle
// class, so the other classes can never be reached. The fill still ends.
TEST(SimFill, UnreachableClassesLeaveValuesWithoutDifference)
{
    TempSettings settings;
    SetRandomSeed(3);
    entry::EntrySettings s = threePoints();
    s.dataForm = 1;  // thickness: one value per row
    s.diffDecimals = QStringLiteral("0");
    GridModel g(19, entry::kAd1Rows);
    entry::ClearAd1(g, s);
    for (int r = 1; r <= 10; ++r) {
        g.setCell(1, r, QString::number(r * 20));
        g.setCell(3, r, QStringLiteral("100.0"));
    }
    const sim::Bars counts = sim::ClassCounts(kShares, 10);  // middle class: 2
    const sim::FillResult res = sim::Fill(g, s, 0.1, 0, counts);
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(res.skipped, 8);
    int zeros = 0;
    for (int r = 1; r <= 10; ++r)
        zeros += g.cell(5, r) == QStringLiteral("0") ? 1 : 0;
    EXPECT_EQ(zeros, 2);
}

}  // namespace

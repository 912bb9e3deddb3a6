// Simulation fill of the whole entry grid (499 drawn rows, one value each)
// with the recalculation after it, against a floor: a plain loop writing 499
// ready-made difference texts into the same grid model. The two sides do not
// do the same work: the floor draws no values, computes no differences,
// totals or averages and checks no limits; it only costs the grid writes any
// fill needs. The ratio says how far above that floor the simulation is, not
// how it compares with another program doing the simulation.
//
// One iteration of each side is a function of its own (SimulationStep,
// PlainWritesStep), so tools/dekisim_callgrind.sh can count its instructions.
#include "AceLib.h"
#include "BenchRatio.h"
#include "DekiSim.h"
#include "EntryGrid.h"
#include "TestSettings.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace entry;

namespace {

EntrySettings Thickness()
{
    EntrySettings s;
    s.dataForm = 1;
    s.valueDecimals = "1";
    s.diffDecimals = "1";
    s.averageDecimals = "2";
    return s;
}

void FillDesign(GridModel &ad1)
{
    for (int r = 1; r < kAd1Rows; ++r) {
        ad1.setCell(1, r, QString::number(r * 20));
        ad1.setCell(3, r, QString::number(100 + r % 7, 'f', 1));
    }
}

sim::Bars InitialShares()
{
    sim::Bars shares{};
    for (int k = 0; k < sim::kBars; ++k)
        shares[size_t(k)] = int(sim::Wariai(sim::kInitialBars, k));
    return shares;
}

// The fill of the SIM button followed by the recalculation after it.
[[gnu::noinline]] bool SimulationStep(GridModel &ad1, GridModel &ad3, const EntrySettings &s,
                                      const sim::Bars &shares)
{
    const sim::Bars counts = sim::ClassCounts(shares, sim::CountDesignValues(ad1));
    benchmark::DoNotOptimize(sim::Fill(ad1, s, 1.0, 1, counts));
    return RecalcAll(ad1, ad3, s);
}

// 499 numbers written as texts into the grid, one change notice each.
[[gnu::noinline]] void PlainWritesStep(GridModel &ad1, const std::vector<double> &v)
{
    for (int r = 1; r <= 499; ++r)
        ad1.setCell(5, r, FormatGeneral(v[size_t(r - 1)]));
}

void BM_SimulationFillWholeGrid(benchmark::State &state)
{
    TempSettings settings;
    SetRandomSeed(1);
    const EntrySettings s = Thickness();
    GridModel ad1(19, kAd1Rows), ad3(2, 3);
    ClearAd1(ad1, s);
    FillDesign(ad1);
    const sim::Bars shares = InitialShares();
    for (auto _ : state)
        benchmark::DoNotOptimize(SimulationStep(ad1, ad3, s, shares));
}
BENCHMARK(BM_SimulationFillWholeGrid)->Unit(benchmark::kMicrosecond);

// Baseline: the differences of two fills written as texts by a plain loop,
// one fill's values per iteration in turn (so every write changes a cell).
void BM_PlainLoopWrites499Values(benchmark::State &state)
{
    TempSettings settings;
    SetRandomSeed(1);
    const EntrySettings s = Thickness();
    GridModel ad1(19, kAd1Rows);
    ClearAd1(ad1, s);
    FillDesign(ad1);
    const sim::Bars shares = InitialShares();
    std::vector<double> values[2];
    for (auto &v : values) {
        sim::Fill(ad1, s, 1.0, 1, sim::ClassCounts(shares, sim::CountDesignValues(ad1)));
        for (int r = 1; r <= 499; ++r)
            v.push_back(ad1.cell(5, r).toDouble());
    }
    int turn = 0;
    for (auto _ : state)
        PlainWritesStep(ad1, values[turn ^= 1]);
}
BENCHMARK(BM_PlainLoopWrites499Values)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_SimulationFillWholeGrid", "BM_PlainLoopWrites499Values",
                           "simulation fill / floor of plain writes");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

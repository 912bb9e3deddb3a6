// The entry grid's recalculation after every Enter, and the survey point
// sort, on a full sheet: absolute costs of the program alone (no baseline).
#include "EntryGrid.h"
#include "TestSettings.h"

#include <benchmark/benchmark.h>

using namespace entry;

namespace {

void FillSheet(GridModel &ad1)
{
    for (int r = 1; r < kAd1Rows; ++r) {
        ad1.setCell(1, r, QString::number((r * 7919) % 1000));
        for (int c = 3; c < 18; c += 3) {
            ad1.setCell(c, r, QString::number(100 + r % 7, 'f', 1));
            ad1.setCell(c + 1, r, QString::number(100.3 + r % 5, 'f', 1));
        }
    }
}

void BM_RecalcAllFivePoints(benchmark::State &state)
{
    TempSettings settings;
    GridModel ad1(19, kAd1Rows), ad3(2, 3);
    EntrySettings s;
    s.points = 1;
    s.valueDecimals = "1";
    s.diffDecimals = "1";
    s.averageDecimals = "2";
    Ad1make(ad1, s);
    FillSheet(ad1);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalcAll(ad1, ad3, s));
}
BENCHMARK(BM_RecalcAllFivePoints)->Unit(benchmark::kMillisecond);

void BM_SortSokutenFullSheet(benchmark::State &state)
{
    GridModel ad1(19, kAd1Rows);
    for (auto _ : state) {
        state.PauseTiming();
        FillSheet(ad1);
        state.ResumeTiming();
        SortSokuten(ad1);
    }
}
BENCHMARK(BM_SortSokutenFullSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

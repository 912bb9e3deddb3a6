// Costs of the settings store and of the hot text/number routines: absolute
// costs of the program alone (no baseline).
#include "AceLib.h"
#include "Registry.h"
#include "TestSettings.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// Times the settings store and the text and number routines with Google Benchmark. Code ahead of a
// state loop is setup and is not timed; the loop body is. BENCHMARK registers each function, and
// main runs those registered. Functions that write settings construct a TempSettings first and
// keep it until they return.
static void BM_ReadRegString(benchmark::State &state)
{
    TempSettings settings;
    for (int i = 0; i < 60; ++i)
        WriteRegString(QStringLiteral("Value%1").arg(i), QStringLiteral("text %1").arg(i));
    const QString name = QStringLiteral("Value30");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRegString(name));
}
BENCHMARK(BM_ReadRegString);

static void BM_WriteRegString(benchmark::State &state)
{
    TempSettings settings;
    int i = 0;
    // The counter makes each written text differ from the last; building it is part of the
    // measured time.
    for (auto _ : state)
        WriteRegString(QStringLiteral("SheetTani"), QString::number(i++));
}
BENCHMARK(BM_WriteRegString);

static void BM_RoundDecimals(benchmark::State &state)
{
    TempSettings settings;
    WriteRegString(QStringLiteral("RoundON"), QStringLiteral("TRUE"));
    double x = 12.345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundDecimals(x, 2));
        // Moves the input on so that passes do not all round one constant.
        x += 0.001;
    }
}
BENCHMARK(BM_RoundDecimals);

static void BM_GetTokenRow(benchmark::State &state)
{
    QStringList fields;
    for (int i = 0; i < 20; ++i)
        fields << QStringLiteral("%1.25").arg(i);
    const QString row = fields.join(QLatin1Char('\t'));
    const QString tab = QStringLiteral("\t");
    // One iteration covers all twenty fields, so the reported time is per row, not per GetToken
    // call.
    for (auto _ : state)
        for (int n = 1; n <= 20; ++n)
            benchmark::DoNotOptimize(GetToken(row, tab, n));
}
BENCHMARK(BM_GetTokenRow);

static void BM_SafeStrToFloat(benchmark::State &state)
{
    const QString text = QStringLiteral("-1234.567");
    for (auto _ : state)
        benchmark::DoNotOptimize(SafeStrToFloat(text));
}
BENCHMARK(BM_SafeStrToFloat);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must precede the run, since it reads the benchmark flags from the command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

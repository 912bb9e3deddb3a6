// Control charts of a 500-row five-point sheet (25 pages), the Ｘ管理図 and the
// 支庁 出来形管理図表: the program recording the chart and writing its PDF,
// against the plain QPdfWriter program of BenchPlainPdf.h drawing the same
// pages (the same lines, boxes, points and text runs in the same pens and
// fonts at the same places, laid out before timing). The same work: the
// same PDF content; what the plain side leaves out is the program's
// recording and its placing of texts. Pairs/Xkanrizu and Pairs/Sicyoukanrizu
// give the ratios (goal 1.5).
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "Registry.h"
#include "Sicyoukanrizu.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "Xkanrizu.h"
#include "fbdb.h"
#include "plPrev.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchPlainPdf.h"
#include "BenchChartSheet.h"

#include <memory>

namespace {

constexpr int kRows = 500;

ChartBenchEnv gEnv;

Tdeki &sheet(const QString &kubun)
{
    if (gEnv.start())
        WriteRegString("DekigataPagePrint", "True");
    Tdeki &r = *gEnv.rec;
    fillFivePointSheet(r, kRows, 11);
    r.kubun = kubun;
    r.sokutenmei = "2";
    r.KanrizuMemori = "5";
    return r;
}

void record(TplPrev &pl, Tdeki &rec, const QString &kubun)
{
    ChartInputs in;
    in.line80 = in.line50 = in.company80 = in.company50 = true;
    const ChartSettings set = ReadChartSettings(hyoujyunStore());
    const DekiSheet sheet = SheetToDraw(rec);
    pl.BeginDoc();
    if (kubun == QLatin1String("2")) {
        const SicyouScale s = sicyoukanrizu(pl, sheet, in, set);
        sicyoukanrizuDate(pl, sheet, in, set, s);
    } else {
        const XkanrizuScale s = Xkanrizu(pl, sheet, in, set);
        XkanrizuDate(pl, sheet, in, set, s);
    }
    pl.EndDoc();
}

void recordAndPdf(benchmark::State &state, const QString &kubun)
{
    Tdeki &rec = sheet(kubun);
    const QString file = gEnv.dir->filePath("chart.pdf");
    int pages = 0;
    for (auto _ : state) {
        TplPrev pl;
        record(pl, rec, kubun);
        pl.SavePdf(file);
        pages = pl.PageCount();
    }
    if (pages != kRows / 20)
        state.SkipWithError("page count");
    state.counters["pages"] = pages;
}

// The recording alone, without the PDF.
void recordOnly(benchmark::State &state, const QString &kubun)
{
    Tdeki &rec = sheet(kubun);
    for (auto _ : state) {
        TplPrev pl;
        record(pl, rec, kubun);
        benchmark::DoNotOptimize(pl.PageCount());
    }
}

void plain(benchmark::State &state, const QString &kubun)
{
    TplPrev pl;
    record(pl, sheet(kubun), kubun);
    timePlainPdf(state, pl, gEnv.dir->filePath("plain.pdf"));
}

QString fileNamed(const char *name) { return gEnv.dir->filePath(QString::fromLatin1(name)); }

void pairs()
{
    addPdfPair("Xkanrizu", "Ｘ管理図 PDF, 25 pages", [](TplPrev &pl) { record(pl, sheet("0"), "0"); }, fileNamed);
    addPdfPair("Sicyoukanrizu", "支庁 出来形管理図表 PDF, 25 pages", [](TplPrev &pl) { record(pl, sheet("2"), "2"); },
               fileNamed);
}

void BM_XkanrizuRecordAndPdf(benchmark::State &state) { recordAndPdf(state, "0"); }
void BM_XkanrizuPlainQPdfWriter(benchmark::State &state) { plain(state, "0"); }
void BM_SicyokanrizuRecordAndPdf(benchmark::State &state) { recordAndPdf(state, "2"); }
void BM_SicyokanrizuPlainQPdfWriter(benchmark::State &state) { plain(state, "2"); }
void BM_SicyokanrizuRecordOnly(benchmark::State &state) { recordOnly(state, "2"); }

BENCHMARK(BM_XkanrizuRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XkanrizuPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SicyokanrizuRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SicyokanrizuPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SicyokanrizuRecordOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    pairs();
    benchmark::RunSpecifiedBenchmarks();
    benchpairs::printTable();
    gEnv.finish();
    benchmark::Shutdown();
    return 0;
}

// Histogram sheet and frequency table of a 500-row sheet (2,500 differences
// of a five-point sheet): the program recording the form and writing its
// PDF, against the plain QPdfWriter program of BenchPlainPdf.h drawing the
// same page (the same lines, boxes and text runs in the same pens and fonts
// at the same places, laid out before timing). The same work: the same PDF
// content; what the plain side leaves out is the program's recording and its
// placing of texts. Pairs/HistForm and Pairs/Dosuhyou give the ratios (goal
// 1.5); each run writes the page ten times.
#include "Dosuhyou.h"
#include "HistForm.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tdeki.h"
#include "TestSettings.h"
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

Tdeki &sheet()
{
    if (gEnv.start()) {
        WriteRegString("HistMemori", "False");
        WriteRegString("DekiKikakuMarumehouhou", QStringLiteral("丸めない"));
        Tdeki &r = *gEnv.rec;
        fillFivePointSheet(r, kRows, 23);
        r.goukei = "1000";
        r.sokutensu = QString::number(kRows * 5);
        r.syuturyoku2 = "1";
        r.SanoKetasu = "0";
        r.Bunpu = "2";
    }
    return *gEnv.rec;
}

void record(TplPrev &pl, Tdeki &rec, bool sicyou)
{
    const ChartInputs in{false, true, true, true, true};
    const ChartSettings set = ReadChartSettings(hyoujyunStore());
    const DekiSheet sheet = SheetToDraw(rec);
    pl.BeginDoc();
    if (sicyou)
        Dosuhyou(pl, sheet, in, set);
    else
        HistForm(pl, sheet, in, set);
    pl.EndDoc();
}

void recordAndPdf(benchmark::State &state, bool sicyou)
{
    Tdeki &rec = sheet();
    const QString file = gEnv.dir->filePath("hist.pdf");
    for (auto _ : state) {
        TplPrev pl;
        record(pl, rec, sicyou);
        pl.SavePdf(file);
        if (pl.PageCount() != 1)
            state.SkipWithError("page count");
    }
}

void plain(benchmark::State &state, bool sicyou)
{
    TplPrev pl;
    record(pl, sheet(), sicyou);
    timePlainPdf(state, pl, gEnv.dir->filePath("plain.pdf"));
}

QString fileNamed(const char *name) { return gEnv.dir->filePath(QString::fromLatin1(name)); }

void pairs()
{
    addPdfPair("HistForm", "histogram sheet PDF", [](TplPrev &pl) { record(pl, sheet(), false); }, fileNamed, 10);
    addPdfPair("Dosuhyou", "frequency table PDF", [](TplPrev &pl) { record(pl, sheet(), true); }, fileNamed, 10);
}

void BM_HistFormRecordAndPdf(benchmark::State &state) { recordAndPdf(state, false); }
void BM_HistFormPlainQPdfWriter(benchmark::State &state) { plain(state, false); }
void BM_DosuhyouRecordAndPdf(benchmark::State &state) { recordAndPdf(state, true); }
void BM_DosuhyouPlainQPdfWriter(benchmark::State &state) { plain(state, true); }

BENCHMARK(BM_HistFormRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HistFormPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DosuhyouRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DosuhyouPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

// Batch print of 20 stored sheets (data sheet, histogram and control chart
// each, every authority and data form in turn) into one PDF file, against
// the program printing the same 20 sheets one by one through its interactive
// print jobs, each document into a PDF file of its own. Both sides are the
// program and print the same documents from the same stored sheets; the
// ratio shows what printing them in one run saves. The ratio is printed at
// the end.
#include "DateAll.h"
#include "HistForm.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "SampleSheets.h"
#include "TestSettings.h"
#include "Xkanrizu.h"
#include "fbdb.h"
#include "plPrev.h"
#include "ChartJobs.h"
#include "uDekiPrinter.h"
#include "uKouku.h"
#include "NkPrinters.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <map>
#include <memory>

namespace {

constexpr int kSheets = 20;
constexpr int kRows = 30;
const QString kJob = QStringLiteral("国道改良工事");

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gDir;
QList<BatchRow> gRows;

struct Kind {
    const char *kubun;
    int points;   // 1 thickness, 3 or 5 height
};
const Kind kKinds[] = {{"0", 1}, {"0", 3}, {"0", 5}, {"1", 1}, {"1", 3}, {"1", 5}, {"2", 1}, {"2", 3}, {"2", 5}};

QString workType(int i)
{
    return QStringLiteral("工種%1").arg(i, 2, 10, QChar(u'0'));
}

void setUp()
{
    if (gSettings)
        return;
    gSettings = std::make_unique<TempSettings>();
    gDir = std::make_unique<QTemporaryDir>();
    WriteRegString("qx71passdata", gDir->path());
    WriteRegString("DekigataPagePrint", "True");
    msg::setPaceFactor(0);
    msg::setHandler([](const msg::Message &) { return msg::Answer::Yes; });
    msg::setSavingNotice([] {});
    NkPrinter().SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });
    for (int i = 1; i <= kSheets; ++i) {
        const Kind &k = kKinds[i % 9];
        testsupport::storeSampleSheet({kJob, workType(i), QString::fromLatin1(k.kubun), k.points, kRows});
        BatchRow row;
        row.row = i;
        row.kousyu = workType(i);
        row.koumoku = kKinds[i % 9].points == 1 ? QStringLiteral("厚さ") : QStringLiteral("高さ");
        row.kouku = QStringLiteral("第1工区");
        row.dataSheet = row.histogram = row.chart = row.line80 = row.line50 = true;
        gRows << row;
    }
}

// The run of 一括印刷 after the printer confirmation: one component, one PDF.
void BM_BatchToOnePdf(benchmark::State &state)
{
    setUp();
    TDateAll holder;
    int pages = 0;
    for (auto _ : state) {
        TplPdfDocument pdf(gDir->filePath(QStringLiteral("batch.pdf")), kJob);
        TplPrev PL;
        PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        PL.plSetPrinter.PdfDocument = &pdf;
        BatchRunInput in;
        in.jobName = kJob;
        in.rows = gRows;
        holder.PrintAll(PL, in);
        pdf.Close();
        pages = pdf.PageCount();
    }
    state.counters["pages"] = pages;
}

// The same sheets one by one: データシート, ヒストグラム, 管理図 of the main
// window for each, each job on its own component printing its own file.
void BM_InteractiveOneByOne(benchmark::State &state)
{
    setUp();
    Tdeki rec;
    int files = 0;
    for (auto _ : state) {
        files = 0;
        for (const BatchRow &row : gRows) {
            const Kind &k = kKinds[row.row % 9];
            auto formToDb = [&] {
                rec.Kouji->kojimei = kJob;
                rec.Kousyu->Kousyumei = row.kousyu;
                rec.Kouku->Koukumei = row.kouku;
                rec.Koumoku = row.koumoku;
                rec.SaimokuMei.clear();
            };
            auto outFile = [&](TplPrev &PL) {
                PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
                PL.plSetPrinter.OutputFile = gDir->filePath(QStringLiteral("one%1.pdf").arg(++files));
            };
            DataSheetPrintInput d;
            d.standard = &hyoujyunStore();
            d.record = &rec;
            d.jobName = kJob;
            d.authority = AuthorityOfText(QString::fromLatin1(k.kubun));
            d.yousiki = k.points == 1 ? 1 : 0;
            d.points = k.points == 5 ? 1 : 0;
            d.classWidth = "1";
            d.formToDb = formToDb;
            {
                TplPrev PL;
                outFile(PL);
                DateSheetClickPL(PL, d, 1, nullptr);
            }
            ChartJobInput c;
            c.standard = &hyoujyunStore();
            c.record = &rec;
            c.jobName = kJob;
            c.authority = d.authority;
            c.classWidth = "1";
            c.chartStep = "1";
            c.chart.line80 = c.chart.line50 = true;
            c.formToDb = formToDb;
            {
                TplPrev PL;
                outFile(PL);
                HistClickPL(PL, c, 1, nullptr);
            }
            {
                TplPrev PL;
                outFile(PL);
                XkanrizuClickPL(PL, c, 1, nullptr);
            }
        }
    }
    state.counters["documents"] = files;
}

BENCHMARK(BM_BatchToOnePdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_InteractiveOneByOne)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_BatchToOnePdf", "BM_InteractiveOneByOne", "batch to one PDF / one by one");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    NkPrinter().SetPrinterSource({}, {});
    fb::releaseIdleAttachments();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

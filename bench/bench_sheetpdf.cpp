// A 30-page 開発局 thickness data sheet (510 rows): the program recording it
// on the print-preview component and writing its pages to a PDF file,
// against the plain QPdfWriter program of BenchPlainPdf.h drawing the same
// pages (the same lines, boxes and text runs in the same pens and fonts at
// the same places, laid out before timing). The same work: the same PDF
// content; what the plain side leaves out is the program's recording and its
// placing of texts. Pairs/DataSheet gives the ratio (goal 1.5).
#include "DataSheet.h"
#include "DekiKikaku.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetDispatch.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "plPrev.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "usimei.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchPlainPdf.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 510;

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Tdeki> gRec;

void fillSheet(Tdeki &r)
{
    r.Kouji->kojimei = "国道改良工事";
    r.Kousyu->Kousyumei = "下層路盤工";
    r.Kouku->Koukumei = "第1工区";
    r.Koumoku = "厚さ";
    r.SaimokuMei = "クラッシャラン";
    r.Shimei->sokuteisya = "山田";
    r.kubun = "0";
    r.yousiki = "1";
    r.sokutenmei = "2";
    r.nyuryoku1 = "mm";
    r.nyuryoku2 = "mm";
    r.syuturyoku1 = "0";
    r.syuturyoku2 = "1";
    r.SanoKetasu = "0";
    r.jyougen1 = "30";
    r.kagen1 = "-20";
    r.sokutensu = QString::number(kRows);
    r.heikinti = "0.4";
    r.sekkeiMax = 150;
    r.SekkeiMin = 150;
    r.SaMax = 6;
    r.SaMin = -4;
    r.LineDate.clear();
    for (int i = 1; i <= kRows; ++i) {
        const int d = ((i * 7) % 11) - 4;
        r.LineDate << linedate::MakeRow(1, {QString::number(i), i % 6 ? QString() : QStringLiteral("中央"), "150",
                                            QString::number(150 + d), QString::number(d), QString()},
                                        i);
    }
}

void setUp()
{
    if (gRec)
        return;
    gSettings = std::make_unique<TempSettings>();
    gDir = std::make_unique<QTemporaryDir>();
    WriteRegString("qx71passdata", gDir->path());
    WriteRegString("DekigataPagePrint", "True");
    WriteRegString("Sheetpurasu", "True");
    msg::setPaceFactor(0);
    msg::setHandler([](const msg::Message &) { return msg::Answer::Yes; });
    msg::setSavingNotice([] {});
    gRec = std::make_unique<Tdeki>();
    fillSheet(*gRec);
}

void recordSheet(TplPrev &pl)
{
    const SheetSettings settings = ReadSheetSettings(hyoujyunStore());
    RecordDataSheet(pl, SheetToDraw(*gRec), SheetLayout::KaihatuAtusa, settings, SheetRuleGouhi(*gRec).on());
}

void BM_SheetRecordAndPdf(benchmark::State &state)
{
    setUp();
    const QString file = gDir->filePath("sheet.pdf");
    int pages = 0;
    for (auto _ : state) {
        TplPrev pl;
        recordSheet(pl);
        pl.SavePdf(file);
        pages = pl.PageCount();
    }
    state.counters["pages"] = pages;
}

// Recording alone (the share of the data-sheet code).
void BM_SheetRecordOnly(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        TplPrev pl;
        recordSheet(pl);
        benchmark::DoNotOptimize(pl.PageCount());
    }
}

void BM_PlainQPdfWriter(benchmark::State &state)
{
    setUp();
    TplPrev pl;
    recordSheet(pl);
    const PlainDoc doc = timePlainPdf(state, pl, gDir->filePath("plain.pdf"));
    size_t lines = 0, texts = 0;
    for (const PlainPage &p : doc.pages)
        for (const PlainItem &it : p.items) {
            lines += it.kind == PlainItem::Line;
            texts += it.kind == PlainItem::Run;
        }
    state.counters["lines"] = double(lines);
    state.counters["runs"] = double(texts);
}

void pairs()
{
    addPdfPair(
        "DataSheet", "data sheet PDF, 30 pages",
        [](TplPrev &pl) {
            setUp();
            recordSheet(pl);
        },
        [](const char *name) { return gDir->filePath(QString::fromLatin1(name)); });
}

BENCHMARK(BM_SheetRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SheetRecordOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    pairs();
    benchmark::RunSpecifiedBenchmarks();
    benchpairs::printTable();
    gRec.reset();
    fb::releaseIdleAttachments();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

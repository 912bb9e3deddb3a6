// Saving (header + 500 line rows) and reloading one sheet: the program
// (SaveSheetData, LoadSheetData) against a lean raw fbclient client doing the
// same work. Both sides:
//   - keep one attachment for the run and prepare the same five statements
//     (SheetStatements: key select, header update, rows' delete, row insert,
//     rows' select) once: the program's attachment and its statement cache
//     stay between calls, the raw side prepares them before the timed runs;
//   - save in one transaction: look the key up, rewrite the header (33
//     values from the record's texts, encoded to Windows-31J), delete the
//     sheet's rows, insert the 500 rows (each row's 19 texts encoded);
//   - reload in one transaction: the key's header into 32 texts and its date,
//     the 500 rows into LineDate texts (20 fields each, decoded and joined).
// The raw side binds its values by pointer into descriptor areas described
// once and reads the fetched values where the engine put them; the program's
// own checks (column widths, the overwrite question) are its work alone.
// Pairs/SaveReload gives the ratio program / raw in wall and CPU time.
#include "FbSql.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "BenchRawSheet.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRows = 500;

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Tdeki> gRec;
QStringList gRows;  // the 500 rows of the sheet

void fillSheet(Tdeki &r)
{
    r.Kouji->kojimei = "髙橋①線道路改良工事";
    r.Kouji->fCode = "R06-001";
    r.Kousyu->Kousyumei = "上層路盤工";
    r.Kouku->Koukumei = "第1工区";
    r.Koumoku = "基準高";
    r.SaimokuMei = "細目";
    r.Sokuteibi = QDate(2024, 5, 17);
    r.Shimei->sokuteisya = "髙田";
    r.koumokusu = "1";
    r.yousiki = "0";
    r.sokutenmei = "2";
    r.Sokutenkyori = "20";
    r.nyuryoku1 = "m";
    r.nyuryoku2 = "mm";
    r.syuturyoku1 = "3";
    r.syuturyoku2 = "1";
    r.omosa = "UnChecked";
    r.sagari = "UnChecked";
    r.goukei = "-12";
    r.sokutensu = "500";
    r.heikinti = "-4.0";
    r.jyougen1 = "+50";
    r.jyougen2 = "+40";
    r.kagen1 = "-50";
    r.kagen2 = "-40";
    r.kubun = "0";
    r.tekiyou = "摘要";
    r.Bunpu = "5";
    r.SanoKetasu = "0";
    r.KanrizuMemori = "10";
    r.Hiduke1 = "2024/05/01";
    r.Hiduke2 = "2024/05/31";
    // 5-point height rows: every LINE column filled.
    gRows.clear();
    for (int i = 1; i <= kRows; ++i) {
        QStringList cells{QStringLiteral("No.%1").arg(i), "0"};
        for (int p = 0; p < 5; ++p)
            cells << QString::number(10.0 + p * 0.1 + i * 0.001, 'f', 3) << QString::number(10.0 + p * 0.1, 'f', 3)
                  << QString::number((i % 21) - 10);
        cells << (i % 7 == 0 ? QStringLiteral("髙～①") : QString());
        gRows << linedate::MakeRow(0, cells, i);
    }
}

void setUp()
{
    if (gRec)
        return;
    gSettings = std::make_unique<TempSettings>();
    gDir = std::make_unique<QTemporaryDir>();
    WriteRegString("qx71passdata", gDir->path());
    msg::setPaceFactor(0);
    msg::setHandler([](const msg::Message &) { return msg::Answer::Yes; });
    gRec = std::make_unique<Tdeki>();
    fillSheet(*gRec);
    if (!SaveHeadData(*gRec))
        throw std::runtime_error("header not saved");
    gRec->LineDate = gRows;
    if (!ReplaceLineData(*gRec))
        throw std::runtime_error("rows not saved");
}

// ---- records ---------------------------------------------------------------

// One transaction to save the sheet, one to reload it (as the raw side).
void programSaveReload()
{
    Tdeki &r = *gRec;
    r.LineDate = gRows;
    if (!SaveSheetData(r))
        throw std::runtime_error("save failed");
    r.LineDate.clear();
    LoadSheetData(r);
    if (r.LineDate.size() != kRows)
        throw std::runtime_error("reload lost rows");
}

void BM_RecordsSaveReload(benchmark::State &state)
{
    setUp();
    for (auto _ : state)
        programSaveReload();
}
BENCHMARK(BM_RecordsSaveReload)->Unit(benchmark::kMillisecond);

// The step-by-step calls: header, rows, header, rows (four transactions).
void BM_RecordsSaveReloadSteps(benchmark::State &state)
{
    setUp();
    Tdeki &r = *gRec;
    for (auto _ : state) {
        r.LineDate = gRows;
        if (!SaveHeadData(r) || !ReplaceLineData(r))
            state.SkipWithError("save failed");
        r.LineDate.clear();
        LoadHeadData(r);
        LoadLineData(r);
        benchmark::DoNotOptimize(r.LineDate.size());
    }
    if (r.LineDate.size() != kRows)
        state.SkipWithError("reload lost rows");
}
BENCHMARK(BM_RecordsSaveReloadSteps)->Unit(benchmark::kMillisecond);

// ---- raw fbclient ----------------------------------------------------------

std::unique_ptr<benchraw::RawSheetStore> gRaw;

void rawSaveReload()
{
    if (!gRaw)
        gRaw = std::make_unique<benchraw::RawSheetStore>(GetDbFileName());
    gRaw->save(*gRec, gRows);
    if (!gRaw->load(*gRec) || gRaw->rows.size() != kRows)
        throw std::runtime_error("raw reload lost rows");
}

void BM_RawSaveReload(benchmark::State &state)
{
    setUp();
    for (auto _ : state)
        rawSaveReload();
}
BENCHMARK(BM_RawSaveReload)->Unit(benchmark::kMillisecond);

// Each run: five saves and reloads.
void pairs()
{
    constexpr int kPerRun = 5;
    benchpairs::add({"SaveReload",
                     "save + reload, 500 rows",
                     {"program: SaveSheetData, LoadSheetData",
                      [] {
                          setUp();
                          for (int i = 0; i < kPerRun; ++i)
                              programSaveReload();
                      }},
                     {"lean raw fbclient, same statements",
                      [] {
                          setUp();
                          for (int i = 0; i < kPerRun; ++i)
                              rawSaveReload();
                      }},
                     benchpairs::Goal::AtMost,
                     1.1,
                     true});
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    pairs();
    benchmark::RunSpecifiedBenchmarks();
    benchpairs::printTable();
    benchmark::Shutdown();
    gRaw.reset();
    gRec.reset();
    fb::releaseIdleAttachments();
    gSettings.reset();  // before the settings store's own statics go
    return 0;
}

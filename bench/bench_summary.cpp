// Summary table:
// (1) the extraction of a job of 200 stored sheets of 100 rows each
//     (ExtractSummaryRows) against the lean raw loop of BenchRawSummary.h
//     running the extraction's own two statements on the same file. The
//     same work: the same SQL on the same rows in a read-only transaction,
//     statements prepared once on a kept attachment on both sides (the
//     program's attachment and statement cache stay between runs); the
//     program then parses the values and makes the rows. Pairs/Extraction,
//     goal 1.2; each run extracts the job five times.
// (2) 200 summary rows recorded and written to PDF, against the plain
//     QPdfWriter program of BenchPlainPdf.h drawing the same pages.
//     Pairs/SummaryPdf, goal 1.5.
#include "AdvStringGrid.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "SummaryPrint.h"
#include "TestSettings.h"
#include "Torimatome.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "plPrev.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchPlainPdf.h"
#include "BenchRawSummary.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Both extraction sides check their results against these two counts: 200 summary rows, and on the
// raw side also 200 * 100 = 20000 line rows. The inserts in setUp run on the same constants, so
// changing one keeps data and checks in step but changes the load that is measured.
constexpr int kSheets = 200;
constexpr int kLinesPerSheet = 100;
// Every stored sheet carries this job name, so selecting by it must find all kSheets sheets.
const QString kJob = QStringLiteral("国道改良工事");

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gDir;

// Builds the database once per process. Every benchmark and pair calls it first, so any of them
// can run alone under a filter; later calls return at once because gDir is set.
void setUp()
{
    if (gDir)
        return;
    gSettings = std::make_unique<TempSettings>();
    gDir = std::make_unique<QTemporaryDir>();
    // The data folder has to be stored before the table and database calls below, so that they
    // work in the temporary folder.
    WriteRegString("qx71passdata", gDir->path());
    // Answers each message at once, so that no run waits for a user.
    msg::setHandler([](const msg::Message &) { return msg::Answer::Ok; });
    records::EnsureTables({"DEKIGATAHAED", "DEKIGATALINE", "KOUSYUMEI"});
    summary::EnsureSummaryTables();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql("insert into KOUSYUMEI (KOUSYU, SORTID) values (:A, :B)");
    // Ten kinds, numbered 0 to 9, to match the id % 10 of the sheets: each kind gets 20 of the 200
    // sheets, kind 0 those with id 10, 20 and so on to 200.
    for (int k = 0; k < 10; ++k) {
        q.setText("A", QStringLiteral("工種%1").arg(k));
        q.setInt("B", k);
        q.exec();
    }
    q.setSql("insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, SAIMOKUMEI, SOKUTEIKOUMOKU, KOUKUMEI, "
             "NYURYOKUTANI2, KIKAKUTI1, UEKIKAKU, KIKAKUTI2, SHITAKIKAKU, SOKUTENSYU, HEIKINTI, YOUSHIKI, "
             "KOUMOKUSU) values (:A, :B, :C, :D, :E, :F, 'mm', '-25', '30', '-20', '24', '100', '0.4', '0', '1')");
    for (int id = 1; id <= kSheets; ++id) {
        q.setInt("A", id);
        q.setText("B", kJob);
        q.setText("C", QStringLiteral("工種%1").arg(id % 10));
        q.setText("D", QStringLiteral("細目%1").arg(id));
        q.setText("E", QStringLiteral("基準高"));
        q.setText("F", QStringLiteral("第1工区"));
        q.exec();
    }
    QStringList cols{"ID"}, params{":A"};
    for (int n = 1; n <= 18; ++n) {
        cols << QStringLiteral("LINE%1").arg(n);
        params << QStringLiteral(":L%1").arg(n);
    }
    cols << "LINENO";
    params << ":N";
    // Twenty columns: ID, LINE1 to LINE18 and LINENO. The text is set once, before the loops, and
    // its 20000 executions change only the parameters.
    q.setSql(QStringLiteral("insert into DEKIGATALINE (%1) values (%2)").arg(cols.join(','), params.join(',')));
    for (int id = 1; id <= kSheets; ++id)
        for (int r = 1; r <= kLinesPerSheet; ++r) {
            q.setInt("A", id);
            q.setText("L1", QStringLiteral("No.%1").arg(r));
            q.setText("L2", QString());
            // Five points of three columns each: design, measured, difference. Point p takes
            // LINE(3+3p) to LINE(5+3p), so p = 4 ends at LINE17 and LINE18 is left for the empty
            // text below.
            for (int p = 0; p < 5; ++p) {
                // The remainder 0 to 10 less 4 gives differences from -4 to 6, the same on every
                // run. Sheet 1, row 1, p = 0: 8 % 11 - 4 = 4, stored as 150, 154 and 4.
                const int d = (r * 7 + p * 3 + id) % 11 - 4;
                q.setText(QStringLiteral("L%1").arg(3 + 3 * p), QString::number(150 + 10 * p));
                q.setText(QStringLiteral("L%1").arg(4 + 3 * p), QString::number(150 + 10 * p + d));
                q.setText(QStringLiteral("L%1").arg(5 + 3 * p), QString::number(d));
            }
            q.setText("L18", QString());
            // Padded to four digits, 0001 to 0100, so that sorting as text keeps the numeric
            // order; unpadded, 10 would come before 2.
            q.setText("N", QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
            q.exec();
        }
    // The inserts end before the index check starts its own work on the database.
    op.close();
    TdekiDm().CheckIndexAndMake();  // the lookup indexes, as at start
}

void BM_SummaryExtraction(benchmark::State &state)
{
    setUp();
    const QString path = GetDbFileName();
    for (auto _ : state) {
        const QList<summary::SummaryRow> rows = summary::ExtractSummaryRows(path, kJob);
        // One row is expected per sheet; a short result would make the time meaningless.
        if (rows.size() != kSheets)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(rows);
    }
}

std::unique_ptr<benchraw::RawSummaryLoop> gRaw;

// One raw extraction, used by the benchmark and by the pair. The first call opens gRaw and prints
// the plan, later calls reuse it. setUp must have run before, since the database path is read
// here.
void rawExtraction()
{
    if (!gRaw) {
        gRaw = std::make_unique<benchraw::RawSummaryLoop>(GetDbFileName());
        std::fprintf(stderr, "plan of the line statement: %s\n", gRaw->linePlan().c_str());
    }
    long long rows = 0;
    if (gRaw->run(kJob, &rows) != kSheets || rows != kSheets * kLinesPerSheet)
        throw std::runtime_error("row count");
}

// The same statements through the client API alone.
void BM_RawSelectsOpenAttachment(benchmark::State &state)
{
    setUp();
    for (auto _ : state)
        rawExtraction();
}

// 200 filled summary rows: ten pages of the standard layout.
struct SummaryGrid : GridModel {
    // One row more than the data: the loop fills rows from 1, and row 0 stays as MakeAd1 leaves
    // it.
    SummaryGrid() : GridModel(summary::kCols, summary::kRows + 1)
    {
        summary::MakeAd1(*this);
        for (int r = 1; r <= summary::kRows; ++r) {
            // Fifteen texts for columns 1 to 15, hence f[c - 1]. Row 8 gets kind 2, the values
            // 108, 8 and -8, and, as a multiple of 4, the remeasured mark.
            const QStringList f{QStringLiteral("工種%1").arg(r / 3), QStringLiteral("細目"), QStringLiteral("基準高"),
                                QStringLiteral("第1工区"), QString(), QStringLiteral("-25～30"),
                                QStringLiteral("-20～24"), QStringLiteral("mm"), QString::number(100 + r),
                                QString::number(r % 20), QString::number(-(r % 15)), QStringLiteral("0.4"),
                                r % 4 ? QString() : QStringLiteral("再測定"), QStringLiteral("150～190"),
                                QStringLiteral("146～194")};
            for (int c = 1; c <= 15; ++c)
                setCell(c, r, f[c - 1]);
        }
    }
};

// Shared by the program's and the plain side's measures, so that both draw pages from the same
// options and layout.
void recordSummary(TplPrev &pl, const GridModel &g)
{
    summary::SummaryPrintOptions o;
    o.kouku = true;
    summary::RecordSummary(pl, g, o, summary::SummaryLayout::Standard);
}

void BM_SummaryRecordAndPdf(benchmark::State &state)
{
    setUp();
    SummaryGrid g;
    const QString file = gDir->filePath("summary.pdf");
    int pages = 0;
    for (auto _ : state) {
        // A new component for each iteration, so that pages don't pile up from one recording to
        // the next.
        TplPrev pl;
        recordSummary(pl, g);
        pl.SavePdf(file);
        pages = pl.PageCount();
    }
    state.counters["pages"] = pages;
}

void BM_SummaryPlainQPdfWriter(benchmark::State &state)
{
    setUp();
    SummaryGrid g;
    TplPrev pl;
    // Recorded once, outside the timing: the plain writer takes its pages from this recording.
    recordSummary(pl, g);
    timePlainPdf(state, pl, gDir->filePath("plain.pdf"));
}

// Needs gDir, so setUp must have run; the pair's recording callback calls it.
QString fileNamed(const char *name) { return gDir->filePath(QString::fromLatin1(name)); }

void pairs()
{
    // Both sides must repeat equally often, or the ratio is off. Being constexpr, it can be read
    // in the lambdas without a capture.
    constexpr int kPerRun = 5;
    benchpairs::add({"Extraction",
                     "summary extraction, 200 sheets x 100 rows",
                     {"program: ExtractSummaryRows",
                      [] {
                          setUp();
                          for (int i = 0; i < kPerRun; ++i)
                              if (summary::ExtractSummaryRows(GetDbFileName(), kJob).size() != kSheets)
                                  throw std::runtime_error("row count");
                      }},
                     {"lean raw loop, same SQL",
                      [] {
                          setUp();
                          for (int i = 0; i < kPerRun; ++i)
                              rawExtraction();
                      }},
                     benchpairs::Goal::AtMost,
                     1.2});
    addPdfPair(
        "SummaryPdf", "summary PDF, 200 rows",
        [](TplPrev &pl) {
            setUp();
            // Built on the first call and kept, so that later recordings don't pay for filling the
            // grid.
            static const SummaryGrid g;
            recordSummary(pl, g);
        },
        fileNamed);
}

// These registrations run before main, so the data is made only when a benchmark calls setUp.
BENCHMARK(BM_SummaryExtraction)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSelectsOpenAttachment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SummaryRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SummaryPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    // A full QApplication, since drawing text to PDF needs Qt's fonts.
    QApplication app(argc, argv);
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    pairs();
    benchmark::RunSpecifiedBenchmarks();
    benchpairs::printTable();
    // The raw side's attachment goes first, then the program's idle ones, and only then gDir,
    // whose destructor deletes the folder with the database file.
    gRaw.reset();
    fb::releaseIdleAttachments();
    gDir.reset();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

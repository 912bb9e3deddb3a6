// Summary table: (1) extraction of a job of 200 stored sheets of 100 rows
// each, against the raw client API running the extraction's own statements
// on an attachment that is already open; (2) 200 summary rows recorded and
// written to PDF, against a plain QPdfWriter program drawing the same lines
// and texts. Both ratios are printed at the end.
#include "AdvStringGrid.h"
#include "FbSql.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "SummaryPrint.h"
#include "TestSettings.h"
#include "Torimatome.h"
#include "fbdb.h"
#include "plPrev.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchPlainPdf.h"
#include "BenchRatio.h"
#include "BenchRawFb.h"

#include <memory>

namespace {

using namespace benchraw;

constexpr int kSheets = 200;
constexpr int kLinesPerSheet = 100;
const QString kJob = QStringLiteral("国道改良工事");

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gDir;

void setUp()
{
    if (gDir)
        return;
    gSettings = std::make_unique<TempSettings>();
    gDir = std::make_unique<QTemporaryDir>();
    WriteRegString("qx71passdata", gDir->path());
    msg::setHandler([](const msg::Message &) { return msg::Answer::Ok; });
    records::EnsureTables({"DEKIGATAHAED", "DEKIGATALINE", "KOUSYUMEI"});
    summary::EnsureSummaryTables();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql("insert into KOUSYUMEI (KOUSYU, SORTID) values (:A, :B)");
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
    q.setSql(QStringLiteral("insert into DEKIGATALINE (%1) values (%2)").arg(cols.join(','), params.join(',')));
    for (int id = 1; id <= kSheets; ++id)
        for (int r = 1; r <= kLinesPerSheet; ++r) {
            q.setInt("A", id);
            q.setText("L1", QStringLiteral("No.%1").arg(r));
            q.setText("L2", QString());
            for (int p = 0; p < 5; ++p) {
                const int d = (r * 7 + p * 3 + id) % 11 - 4;
                q.setText(QStringLiteral("L%1").arg(3 + 3 * p), QString::number(150 + 10 * p));
                q.setText(QStringLiteral("L%1").arg(4 + 3 * p), QString::number(150 + 10 * p + d));
                q.setText(QStringLiteral("L%1").arg(5 + 3 * p), QString::number(d));
            }
            q.setText("L18", QString());
            q.setText("N", QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
            q.exec();
        }
    op.close();
}

void BM_SummaryExtraction(benchmark::State &state)
{
    setUp();
    const QString path = GetDbFileName();
    for (auto _ : state) {
        const QList<summary::SummaryRow> rows = summary::ExtractSummaryRows(path, kJob);
        if (rows.size() != kSheets)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(rows);
    }
}

// The extraction's statements (its named parameter as '?').
QByteArray positional(const char *sql)
{
    return fb::detail::parseNamedParameters(QString::fromLatin1(sql)).positional.toLatin1();
}

// The same statements through the client API alone.
void BM_RawSelectsOpenAttachment(benchmark::State &state)
{
    setUp();
    Raw raw(GetDbFileName());
    ISC_STATUS_ARRAY st;
    const QByteArray job = fb::toCp932(kJob);
    const QByteArray sheetSql = positional(summary::kExtractSheetSql);
    const QByteArray lineSql = positional(summary::kExtractLineSql);
    for (auto _ : state) {
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
        Sqlda hout(20), hin(1);
        isc_stmt_handle head = prepareStatement(raw.db, tr, sheetSql.constData(), hout, hin);
        short ind = 0;
        hin.da->sqlvar[0].sqltype = SQL_TEXT | 1;
        hin.da->sqlvar[0].sqllen = short(job.size());
        hin.da->sqlvar[0].sqldata = const_cast<char *>(job.constData());
        hin.da->sqlvar[0].sqlind = &ind;
        isc_dsql_execute(st, &tr, &head, 3, hin.da);
        check(st);
        std::vector<ISC_LONG> ids;
        size_t sum = 0;
        while (isc_dsql_fetch(st, &head, 3, hout.da) == 0) {
            ISC_LONG id;
            std::memcpy(&id, hout.da->sqlvar[0].sqldata, sizeof id);
            ids.push_back(id);
            sum += touchRow(hout.da);
        }
        isc_dsql_free_statement(st, &head, DSQL_drop);

        Sqlda lout(20), lin(1);
        isc_stmt_handle lines = prepareStatement(raw.db, tr, lineSql.constData(), lout, lin);
        ISC_LONG value = 0;
        bindLong(lin, 0, &value, &ind);
        int rows = 0;
        for (ISC_LONG id : ids) {
            value = id;
            isc_dsql_execute(st, &tr, &lines, 3, lin.da);
            check(st);
            while (isc_dsql_fetch(st, &lines, 3, lout.da) == 0) {
                sum += touchRow(lout.da);
                ++rows;
            }
            isc_dsql_free_statement(st, &lines, DSQL_close);
        }
        isc_dsql_free_statement(st, &lines, DSQL_drop);
        isc_commit_transaction(st, &tr);
        check(st);
        if (rows != kSheets * kLinesPerSheet)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(sum);
    }
}

// 200 filled summary rows: ten pages of the standard layout.
struct SummaryGrid : GridModel {
    SummaryGrid() : GridModel(summary::kCols, summary::kRows + 1)
    {
        summary::MakeAd1(*this);
        for (int r = 1; r <= summary::kRows; ++r) {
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
    recordSummary(pl, g);
    timePlainPdf(state, pl, gDir->filePath("plain.pdf"));
}

BENCHMARK(BM_SummaryExtraction)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSelectsOpenAttachment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SummaryRecordAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SummaryPlainQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_SummaryExtraction", "BM_RawSelectsOpenAttachment", "extraction / raw selects");
    reporter.add("BM_SummaryRecordAndPdf", "BM_SummaryPlainQPdfWriter", "summary PDF / plain QPdfWriter");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fb::releaseIdleAttachments();
    gDir.reset();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

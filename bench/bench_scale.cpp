// Years of data: a database of 50 jobs and 5,000 sheets of 100 to 500 rows
// (one job of 1,000 sheets, one of 82), stored through the sheet storage and
// kept in the build folder (bench/scale-data) for later runs, next to one of
// 200 sheets made the same way. Each run works on copies of both and
// measures, each against its baseline in the same run:
//   open / save of one sheet at 5,000 sheets against the same at 200;
//   batch print of 100 sheets into one PDF against a raw fetch of the same
//   rows plus a plain QPdfWriter drawing the same pages;
//   summary extraction of the 1,000-sheet job against raw client selects of
//   the same rows (time and peak heap);
//   export of 100 sheets and delete of the 82-sheet job against raw fetches
//   and deletes of the same rows.
// A table of every pair is printed at the end.
#include "DataLists.h"
#include "DateAll.h"
#include "ExchangeFile.h"
#include "LineDate.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "Torimatome.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "plPrev.h"
#include "udekiDM.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "BenchPlainPdf.h"
#include "BenchRawFb.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

// ---- heap in use and its peak (every malloc of the process) -----------------

extern "C" {
void *__libc_malloc(size_t);
void __libc_free(void *);
void *__libc_realloc(void *, size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace heap {
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

inline void grew(long long n)
{
    const long long now = live.fetch_add(n, std::memory_order_relaxed) + n;
    long long p = peak.load(std::memory_order_relaxed);
    while (now > p && !peak.compare_exchange_weak(p, now, std::memory_order_relaxed)) {
    }
}
inline void shrank(long long n) { live.fetch_sub(n, std::memory_order_relaxed); }
inline long long usable(void *p) { return p ? (long long)malloc_usable_size(p) : 0; }

// Starts a measurement: the peak from now on, over what is live now.
inline long long start()
{
    const long long now = live.load();
    peak.store(now);
    return now;
}
}  // namespace heap

extern "C" {
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    heap::grew(heap::usable(p));
    return p;
}
void free(void *p)
{
    heap::shrank(heap::usable(p));
    __libc_free(p);
}
void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    heap::grew(heap::usable(p));
    return p;
}
void *realloc(void *p, size_t n)
{
    const long long before = heap::usable(p);
    void *q = __libc_realloc(p, n);
    if (q) {
        heap::shrank(before);
        heap::grew(heap::usable(q));
    } else if (p && n == 0) {
        heap::shrank(before);
    }
    return q;
}
void *memalign(size_t align, size_t n)
{
    void *p = __libc_memalign(align, n);
    heap::grew(heap::usable(p));
    return p;
}
void *aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void **out, size_t align, size_t n)
{
    void *p = memalign(align, n);
    if (!p)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}
void *valloc(size_t n) { return memalign(4096, n); }
}

namespace {

using namespace benchraw;

// ---- the database ---------------------------------------------------------

constexpr int kSheets = 5000;
constexpr int kSmallEvery = 25;  // the 200-sheet file holds every 25th sheet
constexpr int kJobs = 50;
constexpr int kBigJobSheets = 1000;
constexpr int kDeleteJobSheets = 82;
constexpr int kOpenSheet = 0;    // 500 rows, five points
constexpr int kSaveSheet = 25;   // 300 rows, one point
constexpr int kBatchSheets = 100;
constexpr int kExportSheets = 100;
const char *const kDataVersion = "v1";

QString jobName(int job)
{
    if (job == 0)
        return QStringLiteral("幹線道路改良工事");
    if (job == 1)
        return QStringLiteral("河川護岸整備工事");
    return QStringLiteral("道路改良工事第%1号").arg(job, 2, 10, QLatin1Char('0'));
}

// Job of each sheet: 1,000 of job 0, 82 of job 1, the rest spread evenly
// over the others, in a fixed shuffled order.
const std::vector<int> &sheetJobs()
{
    static const std::vector<int> jobs = [] {
        std::vector<int> j;
        j.insert(j.end(), kBigJobSheets, 0);
        j.insert(j.end(), kDeleteJobSheets, 1);
        const int rest = kSheets - kBigJobSheets - kDeleteJobSheets;
        for (int k = 0; k < rest; ++k)
            j.push_back(2 + k % (kJobs - 2));
        std::mt19937 gen(20240517);
        for (size_t i = j.size() - 1; i > 0; --i)  // Fisher-Yates, same on every library
            std::swap(j[i], j[gen() % (i + 1)]);
        return j;
    }();
    return jobs;
}

int sheetRows(int i)
{
    if (i == kOpenSheet)
        return 500;
    if (i == kSaveSheet)
        return 300;
    return 100 + int((unsigned(i) * 7919u) % 401u);
}

int sheetPoints(int i)
{
    if (i == kOpenSheet)
        return 5;
    if (i == kSaveSheet)
        return 1;
    static const int points[] = {1, 3, 5};
    return points[(i / 3) % 3];
}

// The header and rows of sheet i.
void fillSheet(Tdeki &r, int i)
{
    const int points = sheetPoints(i), rows = sheetRows(i);
    r.Kouji->kojimei = jobName(sheetJobs()[size_t(i)]);
    r.Kouji->fCode = QStringLiteral("R06-%1").arg(sheetJobs()[size_t(i)], 3, 10, QLatin1Char('0'));
    r.Kousyu->Kousyumei = QStringLiteral("工種%1").arg(i % 40, 2, 10, QLatin1Char('0'));
    r.Kouku->Koukumei = QStringLiteral("第%1工区").arg(i % 3 + 1);
    r.Koumoku = points == 1 ? QStringLiteral("厚さ") : QStringLiteral("基準高");
    r.SaimokuMei = QStringLiteral("細目%1").arg(i, 4, 10, QLatin1Char('0'));
    r.Sokuteibi = QDate(2020, 4, 1).addDays(i % 1500);
    r.Shimei->sokuteisya = QStringLiteral("山田 太郎");
    r.kubun = QString::number(i % 3);
    r.yousiki = points == 1 ? "1" : "0";
    r.koumokusu = points == 5 ? "1" : "0";
    r.sokutenmei = "2";
    r.Sokutenkyori = "20";
    r.nyuryoku1 = r.nyuryoku2 = "mm";
    r.syuturyoku1 = "0";
    r.syuturyoku2 = "1";
    r.SanoKetasu = "0";
    r.jyougen1 = "30";
    r.kagen1 = "-20";
    r.jyougen2 = "24";
    r.kagen2 = "-16";
    r.omosa = r.sagari = "UnChecked";
    r.tekiyou = QStringLiteral("摘要");
    r.Bunpu = "2";
    r.KanrizuMemori = "5";
    r.Hiduke1 = "2024/05/01";
    r.Hiduke2 = "2024/05/31";
    r.LineDate.clear();
    double sum = 0;
    for (int n = 1; n <= rows; ++n) {
        QStringList cells{QStringLiteral("No.%1").arg(n), QString::number(n * 20)};
        for (int p = 0; p < points; ++p) {
            const int d = ((n * 7 + p * 3 + i) % 11) - 4;
            sum += d;
            cells << QString::number(150 + 10 * p) << QString::number(150 + 10 * p + d) << QString::number(d);
        }
        cells << (n % 9 == 0 ? QStringLiteral("再測定") : QString());
        r.LineDate << linedate::MakeRow(0, cells, n);
    }
    const int values = rows * points;
    r.sokutensu = QString::number(values);
    r.goukei = QString::number(sum);
    r.heikinti = QString::number(sum / values, 'f', 1);
}

QString dataRoot() { return QCoreApplication::applicationDirPath() + QStringLiteral("/scale-data"); }

QString masterFolder(int every)
{
    return dataRoot() + QStringLiteral("/%1-%2").arg(QString::fromLatin1(kDataVersion)).arg(kSheets / every);
}

// Makes the file of every `every`-th sheet through the program's full check
// and sheet storage (forced writes off while filling, on again after), in a
// folder that takes its final name only when complete.
void buildMaster(int every)
{
    const QString done = masterFolder(every);
    if (QFileInfo::exists(done + QStringLiteral("/QX71.FDB"))) {
        // A file kept from an earlier run gets the lookup indexes added
        // since, as the start check gives them.
        WriteRegString("qx71passdata", done);
        TdekiDm().CheckIndexAndMake();
        fb::releaseIdleAttachments();
        return;
    }
    const QString part = done + QStringLiteral(".part");
    QDir(part).removeRecursively();
    QDir().mkpath(part);
    WriteRegString("qx71passdata", part);
    const QString path = GetDbFileName();
    QElapsedTimer t;
    t.start();
    TdekiDm dm;
    dm.CheckAll();
    fb::setForcedWrites(path, false);
    Tdeki r;
    long long rows = 0;
    for (int i = 0; i < kSheets; i += every) {
        fillSheet(r, i);
        rows += r.LineDate.size();
        if (!SaveSheetData(r))
            throw std::runtime_error("sheet not saved");
        if (i % 500 == 0 && every == 1)
            std::fprintf(stderr, "building: %d sheets, %lld rows, %.0f s\n", i + 1, rows, t.elapsed() / 1000.0);
    }
    fb::setForcedWrites(path, true);
    fb::releaseIdleAttachments();
    if (!QDir().rename(part, done))
        throw std::runtime_error("data folder not renamed");
    std::fprintf(stderr, "built %s: %d sheets, %lld rows, %.1f MiB in %.0f s\n", qPrintable(done),
                 (kSheets + every - 1) / every, rows, QFileInfo(done + "/QX71.FDB").size() / 1048576.0,
                 t.elapsed() / 1000.0);
}

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gWork;  // working copies, in the build folder
QString gLarge, gSmall;                // folders of the working copies

// A fresh copy of the master file in folder.
void copyMaster(int every, const QString &folder)
{
    fb::releaseIdleAttachments();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(masterFolder(every) + "/QX71.FDB", folder + "/QX71.FDB"))
        throw std::runtime_error("copy failed");
}

void use(const QString &folder) { WriteRegString("qx71passdata", folder); }

void setUp()
{
    if (gWork)
        return;
    gSettings = std::make_unique<TempSettings>();
    msg::setPaceFactor(0);
    msg::setHandler([](const msg::Message &m) {
        if (m.kind != msg::Kind::Question)
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return msg::Answer::Yes;
    });
    msg::setSavingNotice([] {});
    NkPrinter().SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });
    QDir().mkpath(dataRoot());
    buildMaster(kSmallEvery);
    buildMaster(1);
    gWork = std::make_unique<QTemporaryDir>(dataRoot() + QStringLiteral("/run-XXXXXX"));
    gLarge = gWork->filePath("large");
    gSmall = gWork->filePath("small");
    copyMaster(1, gLarge);
    copyMaster(kSmallEvery, gSmall);
}

// ---- open and save one sheet ----------------------------------------------

void openSheet(benchmark::State &state, bool large)
{
    setUp();
    use(large ? gLarge : gSmall);
    Tdeki r;
    fillSheet(r, kOpenSheet);
    for (auto _ : state) {
        r.LineDate.clear();
        if (!LoadSheetData(r) || r.LineDate.size() != 500)
            state.SkipWithError("sheet not loaded");
    }
}

void saveSheet(benchmark::State &state, bool large)
{
    setUp();
    use(large ? gLarge : gSmall);
    Tdeki r;
    fillSheet(r, kSaveSheet);
    const QStringList rows = r.LineDate;
    for (auto _ : state) {
        r.LineDate = rows;
        if (!SaveSheetData(r))
            state.SkipWithError("sheet not saved");
    }
}

void BM_OpenSheet_5000(benchmark::State &s) { openSheet(s, true); }
void BM_OpenSheet_200(benchmark::State &s) { openSheet(s, false); }
void BM_SaveSheet_5000(benchmark::State &s) { saveSheet(s, true); }
void BM_SaveSheet_200(benchmark::State &s) { saveSheet(s, false); }

// ---- raw reads --------------------------------------------------------------

// The header and line rows of sheets by ID through the client API, every
// column's bytes kept in `keep` when given.
struct RawReader {
    Raw raw;
    isc_tr_handle tr = 0;
    Sqlda hout{40}, hin{1}, lout{20}, lin{1};
    isc_stmt_handle head = 0, lines = 0;
    ISC_LONG value = 0;
    short ind = 0;

    explicit RawReader(const QString &path) : raw(path)
    {
        ISC_STATUS_ARRAY st;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
        head = prepareStatement(raw.db, tr, "select * from DEKIGATAHAED where ID = ?", hout, hin);
        bindLong(hin, 0, &value, &ind);
        lines = prepareStatement(raw.db, tr,
                                 "select ID, LINE1, LINE2, LINE3, LINE4, LINE5, LINE6, LINE7, LINE8, LINE9, LINE10, "
                                 "LINE11, LINE12, LINE13, LINE14, LINE15, LINE16, LINE17, LINE18, LINENO "
                                 "from DEKIGATALINE where ID = ? order by LINENO",
                                 lout, lin);
        bindLong(lin, 0, &value, &ind);
    }
    ~RawReader()
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &head, DSQL_drop);
        isc_dsql_free_statement(st, &lines, DSQL_drop);
        isc_commit_transaction(st, &tr);
    }
    static void keepRow(const XSQLDA *da, QByteArray &keep)
    {
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            if (*v.sqlind < 0) {
                keep.append('\0');
            } else if ((v.sqltype & ~1) == SQL_VARYING) {
                short len;
                std::memcpy(&len, v.sqldata, 2);
                keep.append(char(len)).append(v.sqldata + 2, len);
            } else {
                keep.append(v.sqldata, v.sqllen);
            }
        }
    }
    // The row's columns as texts joined by TAB.
    static QString rowText(const XSQLDA *da)
    {
        QStringList f;
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            if (*v.sqlind < 0) {
                f << QString();
            } else if ((v.sqltype & ~1) == SQL_VARYING) {
                short len;
                std::memcpy(&len, v.sqldata, 2);
                f << fb::fromCp932(QByteArray(v.sqldata + 2, len));
            } else if ((v.sqltype & ~1) == SQL_LONG) {
                ISC_LONG x;
                std::memcpy(&x, v.sqldata, sizeof x);
                f << QString::number(x);
            } else {
                f << fb::fromCp932(QByteArray(v.sqldata, v.sqllen));
            }
        }
        return f.join(QLatin1Char('\t'));
    }
    // Returns the line rows read.
    int read(ISC_LONG id, QByteArray *keep, QStringList *rows = nullptr)
    {
        ISC_STATUS_ARRAY st;
        value = id;
        isc_dsql_execute(st, &tr, &head, 3, hin.da);
        check(st);
        size_t sum = 0;
        while (isc_dsql_fetch(st, &head, 3, hout.da) == 0) {
            sum += touchRow(hout.da);
            if (keep)
                keepRow(hout.da, *keep);
        }
        isc_dsql_free_statement(st, &head, DSQL_close);
        isc_dsql_execute(st, &tr, &lines, 3, lin.da);
        check(st);
        int n = 0;
        while (isc_dsql_fetch(st, &lines, 3, lout.da) == 0) {
            ++n;
            sum += touchRow(lout.da);
            if (keep)
                keepRow(lout.da, *keep);
            if (rows)
                *rows << rowText(lout.da);
        }
        isc_dsql_free_statement(st, &lines, DSQL_close);
        benchmark::DoNotOptimize(sum);
        return n;
    }
};

std::vector<ISC_LONG> headIds(const QString &folder, const QString &job)
{
    use(folder);
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select ID from DEKIGATAHAED where KOJIMEI=:A order by ID"));
    q.setText(QStringLiteral("A"), job);
    std::vector<ISC_LONG> ids;
    for (q.open(); !q.eof(); q.next())
        ids.push_back(ISC_LONG(q.integer(QStringLiteral("ID"))));
    q.closeCursor();
    return ids;
}

// ---- batch print of 100 sheets ---------------------------------------------

struct BatchPlan {
    QList<BatchRow> rows;
    std::vector<ISC_LONG> ids;
    std::vector<PlainPage> pages;
    std::vector<bool> landscape;  // per page
    int documents = 0;
};

BatchPlan &batchPlan()
{
    static std::unique_ptr<BatchPlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<BatchPlan>();
    use(gLarge);
    const QList<HeadListRow> sheets = StoredHeadList(jobName(0), HeadListOrder::WorkType);
    for (int k = 0; k < kBatchSheets && k < sheets.size(); ++k) {
        BatchRow row;
        row.row = k + 1;
        row.kousyu = sheets[k].kousyumei;
        row.saimoku = sheets[k].saimokumei;
        row.koumoku = sheets[k].koumoku;
        row.kouku = sheets[k].koukumei;
        row.dataSheet = row.histogram = row.chart = row.line80 = row.line50 = true;
        plan->rows << row;
        plan->ids.push_back(ISC_LONG(sheets[k].id));
    }
    // The pages the run prints, as the plain program draws them.
    TDateAll holder;
    TplPdfDocument pdf(gWork->filePath("plan.pdf"), jobName(0));
    TplPrev PL;
    PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
    PL.plSetPrinter.PdfDocument = &pdf;
    BatchRunInput in;
    in.jobName = jobName(0);
    in.rows = plan->rows;
    in.onPrinted = [&](const TplPrev &pl, const BatchDocument &doc) {
        std::vector<PlainPage> pages = plainPages(pl);
        plan->landscape.insert(plan->landscape.end(), pages.size(), doc.orientation == poLandscape);
        std::move(pages.begin(), pages.end(), std::back_inserter(plan->pages));
        ++plan->documents;
    };
    holder.PrintAll(PL, in);
    pdf.Close();
    return *plan;
}

void BM_BatchPrint100(benchmark::State &state)
{
    setUp();
    const BatchPlan &plan = batchPlan();
    use(gLarge);
    TDateAll holder;
    int pages = 0;
    for (auto _ : state) {
        TplPdfDocument pdf(gWork->filePath("batch.pdf"), jobName(0));
        TplPrev PL;
        PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        PL.plSetPrinter.PdfDocument = &pdf;
        BatchRunInput in;
        in.jobName = jobName(0);
        in.rows = plan.rows;
        holder.PrintAll(PL, in);
        pdf.Close();
        pages = pdf.PageCount();
    }
    if (pages != int(plan.pages.size()))
        state.SkipWithError("page count");
    state.counters["pages"] = pages;
    state.counters["documents"] = plan.documents;
}

void BM_BatchPrint100_RawPlain(benchmark::State &state)
{
    setUp();
    const BatchPlan &plan = batchPlan();
    use(gLarge);
    for (auto _ : state) {
        {
            RawReader reader(GetDbFileName());
            for (ISC_LONG id : plan.ids)
                reader.read(id, nullptr);
        }
        QPdfWriter writer(gWork->filePath("plain.pdf"));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageOrientation(plan.landscape.front() ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPainter painter(&writer);
        for (size_t k = 0; k < plan.pages.size(); ++k) {
            if (k > 0) {
                writer.setPageOrientation(plan.landscape[k] ? QPageLayout::Landscape : QPageLayout::Portrait);
                writer.newPage();
            }
            painter.save();
            painter.scale(1200.0 / 254.0, 1200.0 / 254.0);
            drawPlainPage(painter, plan.pages[k]);
            painter.restore();
        }
        painter.end();
    }
    state.counters["pages"] = double(plan.pages.size());
}

// ---- summary extraction of the 1,000-sheet job ------------------------------

double gPeakOurs = 0, gPeakRaw = 0;  // bytes

void BM_Summary1000(benchmark::State &state)
{
    setUp();
    use(gLarge);
    const QString path = GetDbFileName();
    long long peak = 0;
    for (auto _ : state) {
        const long long base = heap::start();
        const QList<summary::SummaryRow> rows = summary::ExtractSummaryRows(path, jobName(0));
        peak = std::max(peak, heap::peak.load() - base);
        if (rows.size() != kBigJobSheets)
            state.SkipWithError("row count");
    }
    gPeakOurs = double(peak);
    state.counters["peak_MiB"] = double(peak) / 1048576.0;
}

void BM_Summary1000_Raw(benchmark::State &state)
{
    setUp();
    const std::vector<ISC_LONG> ids = headIds(gLarge, jobName(0));
    long long peak = 0;
    for (auto _ : state) {
        const long long base = heap::start();
        {
            RawReader reader(GetDbFileName());
            std::vector<QByteArray> sheets(ids.size());  // the bytes of every row read, by sheet
            for (size_t k = 0; k < ids.size(); ++k)
                reader.read(ids[k], &sheets[k]);
            benchmark::DoNotOptimize(sheets.data());
            peak = std::max(peak, heap::peak.load() - base);
        }
    }
    gPeakRaw = double(peak);
    state.counters["peak_MiB"] = double(peak) / 1048576.0;
}

// ---- export of 100 sheets -----------------------------------------------------

void BM_Export100(benchmark::State &state)
{
    setUp();
    use(gLarge);
    const QList<HeadListRow> rows = StoredHeadList(jobName(0)).mid(0, kExportSheets);
    const QString folder = gWork->filePath("export");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        QStringList written;
        if (!ExportSheets(rows, folder, &written, nullptr) || written.size() != rows.size())
            state.SkipWithError("export failed");
    }
}

// The same rows fetched raw, written by the exchange-file writer.
void BM_Export100_Raw(benchmark::State &state)
{
    setUp();
    std::vector<ISC_LONG> ids = headIds(gLarge, jobName(0));
    const QList<HeadListRow> heads = StoredHeadList(jobName(0)).mid(0, kExportSheets);
    ids.resize(size_t(heads.size()));  // the same count; their order does not matter here
    const QString folder = gWork->filePath("export-raw");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        RawReader reader(GetDbFileName());
        int n = 0;
        for (ISC_LONG id : ids) {
            QStringList rows;
            reader.read(id, nullptr, &rows);
            QFile f(folder + QStringLiteral("/%1.dtx").arg(++n));
            if (!f.open(QIODevice::WriteOnly) || f.write(dtx::WriteDocument(rows)) < 0)
                state.SkipWithError("write failed");
        }
    }
}

// ---- delete of the 82-sheet job ----------------------------------------------

void BM_DeleteJob82(benchmark::State &state)
{
    setUp();
    const QString folder = gWork->filePath("delete");
    for (auto _ : state) {
        state.PauseTiming();
        copyMaster(1, folder);
        use(folder);
        Tdeki r;
        r.Kouji->kojimei = jobName(1);
        state.ResumeTiming();
        DeleteKojiSheets(r);
    }
    if (!headIds(folder, jobName(1)).empty())
        state.SkipWithError("sheets left");
    fb::releaseIdleAttachments();
    QDir(folder).removeRecursively();
}

void BM_DeleteJob82_Raw(benchmark::State &state)
{
    setUp();
    const QString folder = gWork->filePath("delete-raw");
    for (auto _ : state) {
        state.PauseTiming();
        copyMaster(1, folder);
        const std::vector<ISC_LONG> ids = headIds(folder, jobName(1));
        fb::releaseIdleAttachments();
        state.ResumeTiming();
        Raw raw(folder + QStringLiteral("/QX71.FDB"));
        ISC_STATUS_ARRAY st;
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
        Sqlda out(1), in1(1), in2(1);
        ISC_LONG value = 0;
        short ind = 0;
        isc_stmt_handle dh = prepareStatement(raw.db, tr, "delete from DEKIGATAHAED where ID = ?", out, in1);
        isc_stmt_handle dl = prepareStatement(raw.db, tr, "delete from DEKIGATALINE where ID = ?", out, in2);
        bindLong(in1, 0, &value, &ind);
        bindLong(in2, 0, &value, &ind);
        for (ISC_LONG id : ids) {
            value = id;
            isc_dsql_execute(st, &tr, &dh, 3, in1.da);
            check(st);
            isc_dsql_execute(st, &tr, &dl, 3, in2.da);
            check(st);
        }
        isc_dsql_free_statement(st, &dh, DSQL_drop);
        isc_dsql_free_statement(st, &dl, DSQL_drop);
        isc_commit_transaction(st, &tr);
        check(st);
    }
    QDir(folder).removeRecursively();
}

BENCHMARK(BM_OpenSheet_5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenSheet_200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveSheet_5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveSheet_200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Summary1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Summary1000_Raw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Export100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export100_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteJob82)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteJob82_Raw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchPrint100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchPrint100_RawPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// Console output, then one table of every pair with its goal.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        struct Row {
            const char *what, *ours, *base, *baseWhat;
            double goal;
        };
        const Row rows[] = {
            {"open one 500-row sheet", "BM_OpenSheet_5000", "BM_OpenSheet_200", "same at 200 sheets", 1.2},
            {"save one 300-row sheet", "BM_SaveSheet_5000", "BM_SaveSheet_200", "same at 200 sheets", 1.2},
            {"batch print, 100 sheets, one PDF", "BM_BatchPrint100", "BM_BatchPrint100_RawPlain",
             "raw fetch + plain QPdfWriter", 1.5},
            {"summary of the 1,000-sheet job", "BM_Summary1000", "BM_Summary1000_Raw", "raw fbclient", 1.2},
            {"export of 100 sheets", "BM_Export100", "BM_Export100_Raw", "raw fetch + exchange writer", 0},
            {"delete of the 82-sheet job", "BM_DeleteJob82", "BM_DeleteJob82_Raw", "raw fbclient deletes", 0},
        };
        std::printf("\n%-34s %12s %12s  %-30s %6s %6s\n", "work (5,000 sheets)", "ms", "baseline ms", "baseline",
                    "ratio", "goal");
        for (const Row &r : rows) {
            const auto a = m_times.find(r.ours), b = m_times.find(r.base);
            if (a == m_times.end() || b == m_times.end() || b->second <= 0)
                continue;
            const double ratio = a->second / b->second;
            std::printf("%-34s %12.1f %12.1f  %-30s %6.2f %6s\n", r.what, a->second, b->second, r.baseWhat, ratio,
                        r.goal > 0 ? (ratio <= r.goal ? "met" : "FAILED") : "-");
        }
        if (gPeakOurs > 0 && gPeakRaw > 0)
            std::printf("%-34s %12.1f %12.1f  %-30s %6.2f %6s\n", "summary peak heap (MiB)", gPeakOurs / 1048576.0,
                        gPeakRaw / 1048576.0, "raw fetch keeping its rows", gPeakOurs / gPeakRaw,
                        gPeakOurs / gPeakRaw <= 1.3 ? "met" : "FAILED");
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    NkPrinter().SetPrinterSource({}, {});
    fb::releaseIdleAttachments();
    gWork.reset();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

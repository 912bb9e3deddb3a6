// Years of data: a database of 50 jobs and 5,000 sheets of 100 to 500 rows
// (one job of 1,000 sheets, one of 82), stored through the sheet storage and
// kept in the build folder (bench/scale-data) for later runs, next to one of
// 200 sheets made the same way, and files made from it once: the same data
// with the line table's index as older files have it (on ID alone, so each
// sheet's lines are sorted; "before"), and the same with all 5,000 sheets in
// one job (with either index). Each run works on copies. Every measure is a
// pair of sides timed in alternating order (BenchPairs.h, Pairs/<name>):
//   OpenSheet_5000_vs_200, SaveSheet_5000_vs_200: open (20 times) / save (10
//     times) of one sheet at 5,000 sheets against the same at 200: the same
//     work on a larger file (goal 1.2);
//   OpenSheet_before_vs_after, Summary1000_before_vs_after,
//     Summary5000_before_vs_after: the same program on the file without and
//     with the (ID, LINENO) index: the speed-up (5,000-sheet job: goal 1.5);
//   Summary5000_plain_before_vs_after: the same for the lean raw loop: what
//     the index gives a program that adds nothing to the engine's work;
//   Summary1000_vs_plain, Summary5000_vs_plain: the extraction against the
//     lean raw loop of BenchRawSummary.h (the same two statements, the same
//     index, a read-only transaction, statements prepared once; goal 1.2);
//     the peak heap of both sides is printed after the table;
//   Export100_vs_raw: export of the job's first 100 sheets in key order
//     against the lean raw client of BenchRawSheet.h reading the same 100
//     sheets with the same statements (header and rows, one transaction a
//     sheet) and writing the same rows to the same files with the same
//     exchange-file writer;
//   DeleteJob82_vs_raw: the 82-sheet job deleted (on a fresh copy each run)
//     against the same statements run raw in one transaction: the job's IDs
//     selected, each sheet's header and rows deleted;
//   BatchPrint100_vs_plain: batch print of 100 sheets into one PDF against
//     the raw client reading the same 100 sheets plus the plain QPdfWriter
//     program of BenchPlainPdf.h drawing the same pages (goal 1.5).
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
#include "TestSupport.h"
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
#include "BenchRawSheet.h"
#include "BenchRawSummary.h"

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

// The 5,000-sheet job: every sheet of the file in one job.
const QString kOneJob = QStringLiteral("全線道路改良工事");

// The line table's index as files before it had it: on ID alone.
void lineIndexOnIdAlone(const QString &path)
{
    if (testsupport::countOf(QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name = :A"),
                             QStringLiteral("IX_DEKIGATALINE_ID_LINENO"), path))
        testsupport::execSql(QStringLiteral("DROP INDEX IX_DEKIGATALINE_ID_LINENO"), path);
    if (!testsupport::countOf(
            QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name = 'IX_DEKIGATALINE_ID'"),
            QString(), path))
        testsupport::execSql(QStringLiteral("CREATE INDEX IX_DEKIGATALINE_ID ON DEKIGATALINE (ID)"), path);
}

enum class Data { Small, Large, Before, OneJob, OneJobBefore };

struct DataKind {
    const char *name;
    bool oneJob, before;
};

const DataKind &kindOf(Data d)
{
    static const DataKind kinds[] = {{"small", false, false},
                                     {"large", false, false},
                                     {"before", false, true},
                                     {"onejob", true, false},
                                     {"onejob-before", true, true}};
    return kinds[int(d)];
}

// The master file of d: built, or made from the 5,000-sheet one, once.
QString masterOf(Data d)
{
    if (d == Data::Small)
        return masterFolder(kSmallEvery);
    if (d == Data::Large)
        return masterFolder(1);
    const DataKind &k = kindOf(d);
    const QString done = masterFolder(1) + QLatin1Char('-') + QLatin1String(k.name);
    const QString file = done + QStringLiteral("/QX71.FDB");
    if (QFileInfo::exists(file)) {
        if (!k.before) {
            WriteRegString("qx71passdata", done);
            TdekiDm().CheckIndexAndMake();
            fb::releaseIdleAttachments();
        }
        return done;
    }
    const QString part = done + QStringLiteral(".part");
    QDir(part).removeRecursively();
    QDir().mkpath(part);
    if (!QFile::copy(masterFolder(1) + QStringLiteral("/QX71.FDB"), part + QStringLiteral("/QX71.FDB")))
        throw std::runtime_error("copy failed");
    const QString path = part + QStringLiteral("/QX71.FDB");
    if (k.oneJob) {
        fb::DbOperation op(path);
        op.query().setSql(QStringLiteral("update DEKIGATAHAED set KOJIMEI=:A"));
        op.query().setText(QStringLiteral("A"), kOneJob);
        op.query().exec();
        op.close();
    }
    if (k.before)
        lineIndexOnIdAlone(path);
    fb::releaseIdleAttachments();
    if (!QDir().rename(part, done))
        throw std::runtime_error("data folder not renamed");
    std::fprintf(stderr, "made %s\n", qPrintable(done));
    return done;
}

std::unique_ptr<TempSettings> gSettings;
std::unique_ptr<QTemporaryDir> gWork;  // working copies, in the build folder

// A fresh copy of d's master file in folder.
void copyMaster(Data d, const QString &folder)
{
    const QString master = masterOf(d);
    fb::releaseIdleAttachments();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(master + "/QX71.FDB", folder + "/QX71.FDB"))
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
}

// The working copy of d (made on first use) as the data folder; its file.
QString useData(Data d)
{
    setUp();
    static std::map<Data, QString> made;
    QString &folder = made[d];
    if (folder.isEmpty()) {
        const QString f = gWork->filePath(QLatin1String(kindOf(d).name));
        copyMaster(d, f);
        folder = f;
    }
    use(folder);
    return GetDbFileName();
}

QString jobOf(Data d) { return kindOf(d).oneJob ? kOneJob : jobName(0); }

// ---- open and save one sheet ----------------------------------------------

void openSheets(Data d, int times)
{
    useData(d);
    Tdeki r;
    fillSheet(r, kOpenSheet);
    for (int i = 0; i < times; ++i) {
        r.LineDate.clear();
        if (!LoadSheetData(r) || r.LineDate.size() != 500)
            throw std::runtime_error("sheet not loaded");
    }
}

void saveSheets(Data d, int times)
{
    useData(d);
    Tdeki r;
    fillSheet(r, kSaveSheet);
    const QStringList rows = r.LineDate;
    for (int i = 0; i < times; ++i) {
        r.LineDate = rows;
        if (!SaveSheetData(r))
            throw std::runtime_error("sheet not saved");
    }
}

// ---- summary extraction -----------------------------------------------------

std::map<std::string, long long> gPeak;  // bytes, by side

// f's peak heap above what was live before it, kept as the largest for name.
template <typename F>
void withPeak(const std::string &name, F f)
{
    const long long base = heap::start();
    f();
    long long &p = gPeak[name];
    p = std::max(p, heap::peak.load() - base);
}

int sheetsOf(Data d) { return kindOf(d).oneJob ? kSheets : kBigJobSheets; }

void summaryOf(Data d)
{
    const QString path = useData(d);
    withPeak(std::string("program ") + kindOf(d).name, [&] {
        if (summary::ExtractSummaryRows(path, jobOf(d)).size() != sheetsOf(d))
            throw std::runtime_error("row count");
    });
}

void plainSummaryOf(Data d)
{
    static std::map<Data, std::unique_ptr<benchraw::RawSummaryLoop>> loops;
    std::unique_ptr<benchraw::RawSummaryLoop> &loop = loops[d];
    const QString path = useData(d);
    if (!loop) {
        loop = std::make_unique<benchraw::RawSummaryLoop>(path);
        std::fprintf(stderr, "plan of the line statement on %s: %s\n", kindOf(d).name, loop->linePlan().c_str());
    }
    withPeak(std::string("plain loop ") + kindOf(d).name, [&] {
        if (loop->run(jobOf(d)) != sheetsOf(d))
            throw std::runtime_error("row count");
    });
}

// ---- export of 100 sheets -----------------------------------------------------

const QList<HeadListRow> &exportRows()
{
    static QList<HeadListRow> rows;
    if (rows.isEmpty()) {
        useData(Data::Large);
        rows = StoredHeadList(jobName(0)).mid(0, kExportSheets);
    }
    return rows;
}

QString cleanFolder(const char *name)
{
    setUp();
    const QString folder = gWork->filePath(QLatin1String(name));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void exportProgram()
{
    useData(Data::Large);
    const QList<HeadListRow> &rows = exportRows();
    QStringList written;
    if (!ExportSheets(rows, gWork->filePath("export"), &written, nullptr) || written.size() != rows.size())
        throw std::runtime_error("export failed");
}

// The same sheets read raw and written by the same writer under the same names.
void exportRaw()
{
    static std::unique_ptr<benchraw::RawSheetStore> store;
    const QString path = useData(Data::Large);
    if (!store)
        store = std::make_unique<benchraw::RawSheetStore>(path);
    const QString folder = gWork->filePath("export-raw");
    Tdeki key;
    for (const HeadListRow &row : exportRows()) {
        key.Kouji->kojimei = row.kojimei;
        key.Kousyu->Kousyumei = row.kousyumei;
        key.Kouku->Koukumei = row.koukumei;
        key.Koumoku = row.koumoku;
        key.SaimokuMei = row.saimokumei;
        store->load(key);
        const QString name = dtx::SafeFileName(
            dtx::ExportName(row.kojimei, row.kousyumei, row.koukumei, row.koumoku, row.saimokumei));
        if (!dtx::SaveFile(dtx::UniqueFilePath(folder, name), store->rows))
            throw std::runtime_error("write failed");
    }
}

// ---- delete of the 82-sheet job ----------------------------------------------

void deleteProgram()
{
    use(gWork->filePath("delete"));
    Tdeki r;
    r.Kouji->kojimei = jobName(1);
    DeleteKojiSheets(r);
}

void deleteRaw()
{
    benchraw::Raw raw(gWork->filePath("delete-raw") + QStringLiteral("/QX71.FDB"));
    benchraw::Transaction t;
    t.begin(raw);
    benchraw::Statement ids(raw, t, QStringLiteral("select ID from DEKIGATAHAED where KOJIMEI=:A"));
    benchraw::Statement dh(raw, t, QStringLiteral("delete from DEKIGATAHAED where ID=:A"));
    benchraw::Statement dl(raw, t, QStringLiteral("delete from DEKIGATALINE where ID=:A"));
    const QByteArray job = fb::toCp932(jobName(1));
    ids.bindText(0, job);
    ids.execute(t);
    std::vector<ISC_LONG> list;
    while (ids.fetch())
        list.push_back(ids.integer(0));
    ids.close();
    for (ISC_LONG &id : list) {
        dh.bindInt(0, &id);
        dh.execute(t);
        dl.bindInt(0, &id);
        dl.execute(t);
    }
    t.commit();
}

// ---- batch print of 100 sheets ---------------------------------------------

struct BatchPlan {
    QList<BatchRow> rows;
    PlainDoc doc;
    int documents = 0;
};

BatchPlan &batchPlan()
{
    static std::unique_ptr<BatchPlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<BatchPlan>();
    useData(Data::Large);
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
    TplPrev all;  // every document's pages in one recording
    in.onPrinted = [&](const TplPrev &pl, const BatchDocument &) {
        PlainDoc d = plainPages(pl);
        const size_t pens = plan->doc.pens.size(), brushes = plan->doc.brushes.size(), fonts = plan->doc.fonts.size();
        plan->doc.pens.insert(plan->doc.pens.end(), d.pens.begin(), d.pens.end());
        plan->doc.brushes.insert(plan->doc.brushes.end(), d.brushes.begin(), d.brushes.end());
        plan->doc.fonts.insert(plan->doc.fonts.end(), d.fonts.begin(), d.fonts.end());
        for (PlainPage &p : d.pages) {
            for (PlainItem &it : p.items) {
                it.pen = it.pen < 0 ? -1 : it.pen + int(pens);
                it.brush = it.brush < 0 ? -1 : it.brush + int(brushes);
                it.font = it.font < 0 ? -1 : it.font + int(fonts);
            }
            plan->doc.pages.push_back(std::move(p));
        }
        ++plan->documents;
    };
    holder.PrintAll(PL, in);
    pdf.Close();
    return *plan;
}

void batchProgram()
{
    const BatchPlan &plan = batchPlan();
    useData(Data::Large);
    TDateAll holder;
    TplPdfDocument pdf(gWork->filePath("batch.pdf"), jobName(0));
    TplPrev PL;
    PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
    PL.plSetPrinter.PdfDocument = &pdf;
    BatchRunInput in;
    in.jobName = jobName(0);
    in.rows = plan.rows;
    holder.PrintAll(PL, in);
    pdf.Close();
    if (pdf.PageCount() != int(plan.doc.pages.size()))
        throw std::runtime_error("page count");
}

void batchPlain()
{
    static std::unique_ptr<benchraw::RawSheetStore> store;
    const BatchPlan &plan = batchPlan();
    const QString path = useData(Data::Large);
    if (!store)
        store = std::make_unique<benchraw::RawSheetStore>(path);
    Tdeki key;
    key.Kouji->kojimei = jobName(0);
    for (const BatchRow &row : plan.rows) {
        key.Kousyu->Kousyumei = row.kousyu;
        key.SaimokuMei = row.saimoku;
        key.Koumoku = row.koumoku;
        key.Kouku->Koukumei = row.kouku;
        if (!store->load(key))
            throw std::runtime_error("sheet not read");
    }
    writePlainPdf(gWork->filePath("plain.pdf"), plan.doc);
}

// ---- the pairs ------------------------------------------------------------------

void pairs()
{
    using benchpairs::Goal;
    benchpairs::add({"OpenSheet_5000_vs_200",
                     "open a 500-row sheet x20, 5,000 / 200 sheets",
                     {"program at 5,000 sheets", [] { openSheets(Data::Large, 20); }},
                     {"program at 200 sheets", [] { openSheets(Data::Small, 20); }},
                     Goal::AtMost,
                     1.2});
    benchpairs::add({"SaveSheet_5000_vs_200",
                     "save a 300-row sheet x10, 5,000 / 200 sheets",
                     {"program at 5,000 sheets", [] { saveSheets(Data::Large, 10); }},
                     {"program at 200 sheets", [] { saveSheets(Data::Small, 10); }},
                     Goal::AtMost,
                     1.2});
    benchpairs::add({"OpenSheet_before_vs_after",
                     "open a 500-row sheet x20, index before / after",
                     {"program, lines by the ID index and a sort", [] { openSheets(Data::Before, 20); }},
                     {"program, lines by the (ID, LINENO) index", [] { openSheets(Data::Large, 20); }}});
    benchpairs::add({"Summary1000_before_vs_after",
                     "summary of the 1,000-sheet job, before / after",
                     {"program, lines by the ID index and a sort", [] { summaryOf(Data::Before); }},
                     {"program, lines by the (ID, LINENO) index", [] { summaryOf(Data::Large); }}});
    benchpairs::add({"Summary5000_before_vs_after",
                     "summary of the 5,000-sheet job, before / after",
                     {"program, lines by the ID index and a sort", [] { summaryOf(Data::OneJobBefore); }},
                     {"program, lines by the (ID, LINENO) index", [] { summaryOf(Data::OneJob); }},
                     Goal::AtLeast,
                     1.5});
    benchpairs::add({"Summary5000_plain_before_vs_after",
                     "plain loop over the 5,000-sheet job, before / after",
                     {"lean raw loop, lines by the ID index and a sort", [] { plainSummaryOf(Data::OneJobBefore); }},
                     {"lean raw loop, lines by the (ID, LINENO) index", [] { plainSummaryOf(Data::OneJob); }}});
    benchpairs::add({"Summary1000_vs_plain",
                     "summary of the 1,000-sheet job / plain loop",
                     {"program: ExtractSummaryRows", [] { summaryOf(Data::Large); }},
                     {"lean raw loop, same SQL, same index", [] { plainSummaryOf(Data::Large); }},
                     Goal::AtMost,
                     1.2});
    benchpairs::add({"Summary5000_vs_plain",
                     "summary of the 5,000-sheet job / plain loop",
                     {"program: ExtractSummaryRows", [] { summaryOf(Data::OneJob); }},
                     {"lean raw loop, same SQL, same index", [] { plainSummaryOf(Data::OneJob); }},
                     Goal::AtMost,
                     1.2});
    benchpairs::add({"Export100_vs_raw",
                     "export of 100 sheets / raw",
                     {"program: ExportSheets", exportProgram, [] { cleanFolder("export"); }},
                     {"lean raw reads + the same writer", exportRaw, [] { cleanFolder("export-raw"); }}});
    benchpairs::add({"DeleteJob82_vs_raw",
                     "delete of the 82-sheet job / raw",
                     {"program: DeleteKojiSheets", deleteProgram,
                      [] {
                          setUp();
                          copyMaster(Data::Large, gWork->filePath("delete"));
                      }},
                     {"lean raw, same statements", deleteRaw,
                      [] {
                          setUp();
                          copyMaster(Data::Large, gWork->filePath("delete-raw"));
                      }}});
    benchpairs::add({"BatchPrint100_vs_plain",
                     "batch print of 100 sheets / raw + plain PDF",
                     {"program: PrintAll into one PDF", batchProgram},
                     {"lean raw reads + plain QPdfWriter", batchPlain},
                     Goal::AtMost,
                     1.5});
}

void printPeaks()
{
    if (gPeak.empty())
        return;
    std::printf("\npeak heap of one extraction (MiB):");
    for (const auto &[name, bytes] : gPeak)
        std::printf("  %s %.1f;", name.c_str(), double(bytes) / 1048576.0);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    pairs();
    benchmark::RunSpecifiedBenchmarks();
    benchpairs::printTable();
    printPeaks();
    NkPrinter().SetPrinterSource({}, {});
    fb::releaseIdleAttachments();
    gWork.reset();
    gSettings.reset();
    benchmark::Shutdown();
    return 0;
}

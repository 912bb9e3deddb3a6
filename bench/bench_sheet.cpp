// Saving (header + 500 line rows) and reloading one sheet through the sheet
// record's storage, next to raw fbclient calls that run the same statements
// (SheetStatements) on the same rows, on an attachment kept open for the
// whole run with the statements prepared once.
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
#include <ibase.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <variant>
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
void BM_RecordsSaveReload(benchmark::State &state)
{
    setUp();
    Tdeki &r = *gRec;
    for (auto _ : state) {
        r.LineDate = gRows;
        if (!SaveSheetData(r))
            state.SkipWithError("save failed");
        r.LineDate.clear();
        LoadSheetData(r);
        benchmark::DoNotOptimize(r.LineDate.size());
    }
    if (r.LineDate.size() != kRows)
        state.SkipWithError("reload lost rows");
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

struct Status {
    ISC_STATUS_ARRAY v{};
    void check(const char *what)
    {
        if (v[0] == 1 && v[1]) {
            char buf[512];
            const ISC_STATUS *p = v;
            std::string text = what;
            while (fb_interpret(buf, sizeof buf, &p))
                text += std::string(": ") + buf;
            throw std::runtime_error(text);
        }
    }
};

using Value = std::variant<int, QByteArray, ISC_TIMESTAMP>;

struct Sqlda {
    std::vector<char> mem;
    XSQLDA *da = nullptr;
    explicit Sqlda(int n) : mem(XSQLDA_LENGTH(n))
    {
        da = reinterpret_cast<XSQLDA *>(mem.data());
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }
};

class RawDb {
public:
    explicit RawDb(const QString &path)
    {
        const QByteArray file = path.toUtf8();
        std::vector<char> dpb{char(isc_dpb_version1)};
        auto add = [&](char tag, const char *s) {
            dpb.push_back(tag);
            dpb.push_back(char(std::strlen(s)));
            dpb.insert(dpb.end(), s, s + std::strlen(s));
        };
        add(isc_dpb_user_name, "SYSDBA");
        add(isc_dpb_lc_ctype, "SJIS_0208");
        add(isc_dpb_config, "Providers=Engine12");
        dpb.push_back(char(isc_dpb_utf8_filename));
        dpb.push_back(0);
        isc_attach_database(st.v, 0, file.constData(), &db, short(dpb.size()), dpb.data());
        st.check("attach");
    }
    ~RawDb()
    {
        for (auto &s : stmts)
            isc_dsql_free_statement(st.v, &s, DSQL_drop);
        isc_detach_database(st.v, &db);
    }
    void begin()
    {
        isc_start_transaction(st.v, &tr, 1, &db, 0, nullptr);
        st.check("start");
    }
    void commit()
    {
        isc_commit_transaction(st.v, &tr);
        st.check("commit");
    }
    // A statement prepared once and kept for the run.
    isc_stmt_handle prepare(const char *sql)
    {
        isc_stmt_handle s = 0;
        isc_dsql_allocate_statement(st.v, &db, &s);
        st.check("allocate");
        isc_dsql_prepare(st.v, &tr, &s, 0, sql, SQL_DIALECT_V6, nullptr);
        st.check(sql);
        stmts.push_back(s);
        return s;
    }
    // Binds values to the statement's parameters (as the engine describes them).
    void bind(isc_stmt_handle s, Sqlda &in, const std::vector<Value> &values, std::vector<QByteArray> &keep)
    {
        isc_dsql_describe_bind(st.v, &s, 1, in.da);
        st.check("describe bind");
        keep.assign(values.size(), QByteArray());
        static short notNull = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            XSQLVAR &v = in.da->sqlvar[i];
            v.sqlind = &notNull;
            if (const int *n = std::get_if<int>(&values[i])) {
                keep[i] = QByteArray(reinterpret_cast<const char *>(n), sizeof(int));
                v.sqltype = SQL_LONG + 1;
                v.sqllen = sizeof(int);
                v.sqlscale = 0;
            } else if (const QByteArray *b = std::get_if<QByteArray>(&values[i])) {
                keep[i] = QByteArray(2, '\0') + *b;
                const unsigned short len = (unsigned short)b->size();
                std::memcpy(keep[i].data(), &len, 2);
                v.sqltype = SQL_VARYING + 1;
                v.sqllen = short(b->size());
            } else {
                const ISC_TIMESTAMP &t = std::get<ISC_TIMESTAMP>(values[i]);
                keep[i] = QByteArray(reinterpret_cast<const char *>(&t), sizeof t);
                v.sqltype = SQL_TIMESTAMP + 1;
                v.sqllen = sizeof t;
            }
            v.sqldata = keep[i].data();
        }
    }
    void exec(isc_stmt_handle s, Sqlda &in)
    {
        isc_dsql_execute(st.v, &tr, &s, SQL_DIALECT_V6, in.da);
        st.check("execute");
    }
    // Opens a select; out is described and given buffers.
    void open(isc_stmt_handle s, Sqlda &in, Sqlda &out, std::vector<char> &buf, std::vector<short> &ind)
    {
        isc_dsql_describe(st.v, &s, 1, out.da);
        st.check("describe");
        size_t size = 0;
        for (int i = 0; i < out.da->sqld; ++i)
            size += (out.da->sqlvar[i].sqllen + 2 + 7) & ~size_t(7);
        buf.assign(size, 0);
        ind.assign(out.da->sqld, 0);
        size_t at = 0;
        for (int i = 0; i < out.da->sqld; ++i) {
            XSQLVAR &v = out.da->sqlvar[i];
            v.sqldata = buf.data() + at;
            v.sqlind = &ind[i];
            at += (v.sqllen + 2 + 7) & ~size_t(7);
        }
        isc_dsql_execute(st.v, &tr, &s, SQL_DIALECT_V6, in.da);
        st.check("open");
    }
    bool fetch(isc_stmt_handle s, Sqlda &out)
    {
        const ISC_STATUS rc = isc_dsql_fetch(st.v, &s, SQL_DIALECT_V6, out.da);
        if (rc == 100)
            return false;
        st.check("fetch");
        return true;
    }
    void closeCursor(isc_stmt_handle s)
    {
        isc_dsql_free_statement(st.v, &s, DSQL_close);
        st.check("close");
    }
    static QString text(const XSQLVAR &v)
    {
        if ((v.sqltype & 1) && *v.sqlind < 0)
            return QString();
        if ((v.sqltype & ~1) == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, v.sqldata, 2);
            return fb::fromCp932(QByteArray(v.sqldata + 2, len));
        }
        if ((v.sqltype & ~1) == SQL_TEXT)
            return fb::fromCp932(QByteArray(v.sqldata, v.sqllen));
        if ((v.sqltype & ~1) == SQL_LONG) {
            int n;
            std::memcpy(&n, v.sqldata, 4);
            return QString::number(n);
        }
        return QString();
    }

    Status st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    std::vector<isc_stmt_handle> stmts;
};

// The program's own statements (SheetStatements), prepared once.
void BM_RawSaveReload(benchmark::State &state)
{
    setUp();
    RawDb raw(GetDbFileName());
    raw.begin();
    std::vector<isc_stmt_handle> prepared;
    for (const QString &sql : SheetStatements(*gRec))
        prepared.push_back(raw.prepare(fb::detail::parseNamedParameters(sql).positional.toLatin1().constData()));
    const isc_stmt_handle sKey = prepared[0], sUpd = prepared[1], sDel = prepared[2], sIns = prepared[3],
                          sLines = prepared[4];
    raw.commit();

    Tdeki &r = *gRec;
    const std::vector<Value> key = {fb::toCp932(r.KojiMei()), fb::toCp932(r.KousyuMei()),
                                    fb::toCp932(r.KoukuMei()), fb::toCp932(r.Koumoku),
                                    fb::toCp932(r.SaimokuMei)};
    std::vector<QByteArray> keep;
    QStringList loaded;
    for (auto _ : state) {
        raw.begin();
        // Header: look the key up, rewrite the row.
        Sqlda kin(5), kout(40);
        std::vector<char> buf;
        std::vector<short> ind;
        raw.bind(sKey, kin, key, keep);
        raw.open(sKey, kin, kout, buf, ind);
        int id = 0;
        if (raw.fetch(sKey, kout))
            for (int i = 0; i < kout.da->sqld; ++i)
                if (QByteArray(kout.da->sqlvar[i].sqlname, kout.da->sqlvar[i].sqlname_length) == "ID")
                    id = RawDb::text(kout.da->sqlvar[i]).toInt();
        raw.closeCursor(sKey);

        ISC_TIMESTAMP ts;
        const QDate z(1858, 11, 17);
        ts.timestamp_date = ISC_DATE(z.daysTo(r.Sokuteibi));
        ts.timestamp_time = 0;
        std::vector<Value> head = {id};
        for (const QString &t : {r.KojiMei(), r.KousyuMei(), r.KoukuMei(), r.Koumoku})
            head.push_back(fb::toCp932(t));
        head.push_back(ts);
        for (const QString &t :
             {r.Shimei->sokuteisya, r.koumokusu, r.yousiki, r.sokutenmei, r.Sokutenkyori, r.nyuryoku1,
              r.nyuryoku2, r.syuturyoku1, r.syuturyoku2, r.jyougen1, r.jyougen2, r.kagen1, r.kagen2, r.goukei,
              r.sokutensu, r.heikinti, r.omosa, r.sagari, r.kubun, r.tekiyou, r.Bunpu, r.SaimokuMei,
              r.Kouji->Code(), r.SanoKetasu, r.KanrizuMemori, r.Hiduke1, r.Hiduke2})
            head.push_back(fb::toCp932(t));
        head.push_back(id);
        Sqlda hin(34);
        raw.bind(sUpd, hin, head, keep);
        raw.exec(sUpd, hin);

        // Lines: delete and insert the same 500 rows.
        Sqlda din(1);
        raw.bind(sDel, din, {id}, keep);
        raw.exec(sDel, din);
        Sqlda lin(20);
        for (const QString &row : gRows) {
            const QStringList f = linedate::SplitRow(row);
            std::vector<Value> vals = {id};
            for (int k = 1; k < 20; ++k)
                vals.push_back(fb::toCp932(f.at(k)));
            raw.bind(sIns, lin, vals, keep);
            raw.exec(sIns, lin);
        }
        raw.commit();

        // Reload: header fields and the rows as LineDate texts.
        raw.begin();
        Sqlda hout(40);
        raw.bind(sKey, kin, key, keep);
        raw.open(sKey, kin, hout, buf, ind);
        QStringList header;
        if (raw.fetch(sKey, hout))
            for (int i = 0; i < hout.da->sqld; ++i)
                header << RawDb::text(hout.da->sqlvar[i]);
        raw.closeCursor(sKey);
        Sqlda lout(20);
        Sqlda idin(1);
        raw.bind(sLines, idin, {id}, keep);
        raw.open(sLines, idin, lout, buf, ind);
        loaded.clear();
        QStringList f;
        while (raw.fetch(sLines, lout)) {
            f.clear();
            for (int i = 0; i < 20; ++i)
                f << RawDb::text(lout.da->sqlvar[i]);
            loaded << linedate::JoinFields(f);
        }
        raw.closeCursor(sLines);
        raw.commit();
        benchmark::DoNotOptimize(header.size());
    }
    if (loaded.size() != kRows)
        state.SkipWithError("raw reload lost rows");
}
BENCHMARK(BM_RawSaveReload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gRec.reset();
    fb::releaseIdleAttachments();
    gSettings.reset();  // before the settings store's own statics go
    return 0;
}

// Full table check of an up-to-date main database file: the check as built
// (one table listing, one listing of all columns) against the design of one
// operation a listing (1 table listing, a make attempt for each of the 4
// names without a definition, a column listing per name of the main list).
// Both sides are the program's check and reach the same result on the same
// file; the comparison shows what the one listing saves. Pairs/FullCheck
// sets the check as built against its lean floor: the raw client on an
// attachment kept open (as the program keeps its idle one), the three
// listings (tables, columns with their types, indexes with their columns)
// prepared and described once with their buffers, then each check one
// read-only transaction that executes them, fetches them whole and looks up
// every table, column and index of the definitions.
#include "BenchPairs.h"
#include "BenchRawStatement.h"
#include "Registry.h"
#include "TestSettings.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "udekiDMTables.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QString gPath;
int gDdl = 0;

// One operation per listing and per make attempt. fresh: every operation
// attaches anew (the idle attachment kept by the database layer is dropped).
void literalFullCheck(bool fresh) {
    TdekiDm dm;
    auto drop = [fresh] {
        if (fresh) fb::releaseIdleAttachments(gPath);
    };
    dm.CheckFileDB();
    dm.GetTableList();
    drop();
    for (int i = 0; i < TdekiDm::TableMeiCount(); ++i) {
        const QString name = TdekiDm::TableMei(i);
        if (name.isEmpty() || dm.TableList().contains(name)) continue;
        fb::DbOperation op(gPath);  // make attempt: attached and released
        const QString sql = TdekiDm::CreateTableSql(name);
        if (!sql.isEmpty()) {
            op.query().setSql(sql);
            op.query().exec();
        }
        op.close();
        drop();
    }
    for (int i = 0; i < TdekiDm::TableMeiCount(); ++i) {
        const QString name = TdekiDm::TableMei(i);
        if (name.isEmpty()) continue;
        dm.GetFiledList(name);
        drop();
        dm.FieldAnyMake(name);
    }
}

void currentFullCheck(bool fresh) {
    TdekiDm dm;
    if (fresh) fb::releaseIdleAttachments(gPath);
    dm.CheckFileDB();
    dm.GetTableList();
    if (fresh) fb::releaseIdleAttachments(gPath);
    dm.CheckTableAndMake();
    dm.CheckFieldAndMake();
}

// The definitions as name lists, made once: each defined table with the
// columns its upkeep keeps, and each index with its table and columns.
struct Wanted {
    QHash<QString, QStringList> columnsOf;
    struct Index {
        QString table;
        QStringList columns;
    };
    QList<Index> indexes;
};

const Wanted &wanted()
{
    static const Wanted w = [] {
        Wanted w;
        for (int i = 0; i < dekidm::kMainTableCount; ++i) {
            const dekidm::TableDef &t = dekidm::kMainTables[i];
            if (!*t.name || !t.columns) continue;
            QStringList cols;
            const QString list = QString::fromLatin1(t.upkeep ? t.upkeep : t.columns);
            for (const QString &slot : list.split(u'|', Qt::SkipEmptyParts))
                cols << slot.section(u' ', 0, 0);
            w.columnsOf.insert(QString::fromLatin1(t.name), cols);
        }
        for (int i = 0; i < dekidm::kMainIndexCount; ++i)
            w.indexes.append({QString::fromLatin1(dekidm::kMainIndexes[i].table),
                              QString::fromLatin1(dekidm::kMainIndexes[i].columns).split(u',')});
        return w;
    }();
    return w;
}

std::unique_ptr<benchraw::Raw> gRaw;

// The three listings, prepared and described once on the kept attachment
// (as the program keeps its prepared statements); each check executes them.
struct RawListings {
    benchraw::Transaction prepared;
    std::unique_ptr<benchraw::Statement> tables, columns, indexes;

    RawListings()
    {
        using benchraw::Statement;
        prepared.begin(*gRaw, true);
        tables = std::make_unique<Statement>(
            *gRaw, prepared,
            QStringLiteral("select rdb$relation_name from rdb$relations\n"
                           "where rdb$system_flag = 0 and rdb$view_blr is null"));
        columns = std::make_unique<Statement>(
            *gRaw, prepared,
            QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type\n"
                           "from rdb$relation_fields rf\n"
                           "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name\n"
                           "left join rdb$fields f on f.rdb$field_name = rf.rdb$field_source\n"
                           "where r.rdb$system_flag = 0 and r.rdb$view_blr is null\n"
                           "order by rf.rdb$relation_name, rf.rdb$field_position"));
        indexes = std::make_unique<Statement>(
            *gRaw, prepared,
            QStringLiteral("select i.rdb$index_name, i.rdb$relation_name, s.rdb$field_name,\n"
                           "i.rdb$index_inactive, s.rdb$field_position\n"
                           "from rdb$indices i left join rdb$index_segments s on "
                           "s.rdb$index_name = i.rdb$index_name\n"
                           "order by i.rdb$index_name, s.rdb$field_position"));
        prepared.commit();
    }
};
std::unique_ptr<RawListings> gListings;

void rawFullCheck()
{
    benchraw::Transaction t;
    t.begin(*gRaw, true);
    QSet<QString> tables;
    benchraw::Statement &ts = *gListings->tables;
    for (ts.execute(t); ts.fetch();) tables.insert(ts.text(0).trimmed());
    ts.close();
    QHash<QString, QSet<QString>> columns;
    long types = 0;
    benchraw::Statement &cs = *gListings->columns;
    for (cs.execute(t); cs.fetch();) {
        columns[cs.text(0).trimmed()].insert(cs.text(1).trimmed());
        types += long(cs.bytes(2).size());
    }
    cs.close();
    QHash<QString, QStringList> indexColumns;  // active indexes: table + "|" + name
    benchraw::Statement &is = *gListings->indexes;
    for (is.execute(t); is.fetch();) {
        if (is.bytes(3).size() && is.bytes(3)[0]) continue;
        indexColumns[is.text(1).trimmed() + u'|' + is.text(0).trimmed()] << is.text(2).trimmed();
    }
    is.close();
    t.commit();

    const Wanted &w = wanted();
    bool whole = types > 0;
    for (auto it = w.columnsOf.cbegin(); it != w.columnsOf.cend(); ++it) {
        whole = whole && tables.contains(it.key());
        const QSet<QString> &have = columns[it.key()];
        for (const QString &c : it.value()) whole = whole && have.contains(c);
    }
    for (const Wanted::Index &x : w.indexes) {
        bool served = false;
        for (auto it = indexColumns.cbegin(); it != indexColumns.cend() && !served; ++it)
            served = it.key().startsWith(x.table + u'|') && it.value().mid(0, x.columns.size()) == x.columns;
        whole = whole && served;
    }
    if (!whole) {
        std::fprintf(stderr, "bench_schema: the raw check finds the file incomplete\n");
        std::abort();
    }
}

void BM_FullCheck_Current(benchmark::State &state) {
    for (auto _ : state) currentFullCheck(false);
    state.counters["ddl"] = gDdl;
}
void BM_FullCheck_Current_FreshAttach(benchmark::State &state) {
    for (auto _ : state) currentFullCheck(true);
    state.counters["ddl"] = gDdl;
}
void BM_FullCheck_Literal(benchmark::State &state) {
    for (auto _ : state) literalFullCheck(false);
    state.counters["ddl"] = gDdl;
}
void BM_FullCheck_Literal_FreshAttach(benchmark::State &state) {
    for (auto _ : state) literalFullCheck(true);
    state.counters["ddl"] = gDdl;
}

BENCHMARK(BM_FullCheck_Current)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullCheck_Current_FreshAttach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullCheck_Literal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullCheck_Literal_FreshAttach)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    TempSettings settings;
    QTemporaryDir dir;
    WriteRegString("qx71passdata", dir.path());
    gPath = GetDbFileName();
    TdekiDm().CheckAll();  // up to date from here on
    TdekiDm::SetDdlObserver([](const QString &, const QString &) { ++gDdl; });
    gRaw = std::make_unique<benchraw::Raw>(gPath);
    gListings = std::make_unique<RawListings>();

    // Twenty checks a run, so a run is long enough to time.
    benchpairs::add({"FullCheck", "full check: as built / raw listings",
                     {"program", [] { for (int i = 0; i < 20; ++i) currentFullCheck(false); }},
                     {"raw", [] { for (int i = 0; i < 20; ++i) rawFullCheck(); }}});
    benchpairs::parseArgs(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchpairs::printTable();
    gListings.reset();
    gRaw.reset();
    TdekiDm::SetDdlObserver({});
    fb::releaseIdleAttachments();
    return gDdl == 0 ? 0 : 1;  // an up-to-date file must take no DDL
}

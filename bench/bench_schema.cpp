// Full table check of an up-to-date main database file: the check as built
// (one table listing, one listing of all columns) against the design of one
// operation a listing (1 table listing, a make attempt for each of the 4
// names without a definition, a column listing per name of the main list).
// Both sides are the program's check and reach the same result on the same
// file; the comparison shows what the one listing saves.
#include "Registry.h"
#include "TestSettings.h"
#include "fbdb.h"
#include "udekiDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TdekiDm::SetDdlObserver({});
    fb::releaseIdleAttachments();
    return gDdl == 0 ? 0 : 1;  // an up-to-date file must take no DDL
}

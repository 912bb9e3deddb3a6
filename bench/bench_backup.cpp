// Backup against cp of the same file, in the same run, on a database file of
// about 120 MB (3,600 sheets of 250 rows) built once into the build folder:
// (1) the consistent copy (the engine's freeze, the kernel copy, the thaw,
//     the copy's header; not waited for on the disk, as cp does not wait
//     either) / cp;
// (2) the whole backup: the same, the engine's full validation of the copy
//     while its writing to the disk begins, and the wait until the copy is
//     on the disk / cp, and / cp followed by a sync of its copy (`sync FILE`);
// (1b), (2a) the same with the progress the program reports (to show that it
//     costs nothing);
// (2b) the engine's own tools doing the same job on the same file, as
//     baseline of (2): `nbackup -B 0` (freeze, copy, thaw), the restore of
//     its file as a database (`nbackup -R`), and `gfix -v -full` of that;
// (3) 40 backups while a second process saves sheets without pause: copies
//     saved, torn (a header whose rows are not all there, or a copy that
//     fails validation) and refused as in use; the same with plain copies of
//     the file for contrast (the counters torn and damaged).
// Run as `bench_backup --sheet-writer FOLDER` it is that second process.

#include "Backup.h"
#include "BenchRatio.h"
#include "BenchRawFb.h"
#include "RecordTools.h"
#include "Registry.h"
#include "SheetWriter.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdlib>
#include <cstring>

namespace {

// The large file, made once and kept beside the benchmark program.
QString largeFile()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data");
    const QString path = folder + QStringLiteral("/backup-120MB.FDB");
    if (QFileInfo(path).size() > 100 * 1000 * 1000)
        return path;
    QDir().mkpath(folder);
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        TempSettings settings;
        WriteRegString(QStringLiteral("qx71passdata"), folder);
        const QString made = folder + QStringLiteral("/QX71.FDB");
        QFile::remove(made);
        records::EnsureTables({QStringLiteral("DEKIGATAHAED"), QStringLiteral("DEKIGATALINE")});
        fb::releaseIdleAttachments();
        QFile::rename(made, part);
    }
    {
        // PSQL variables need their colons, which the layer would take for
        // parameters: one statement through the client API.
        benchraw::Raw raw(part);
        ISC_STATUS_ARRAY st;
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        benchraw::check(st);
        const char *sql =
            "execute block as declare h integer = 1; declare n integer; begin "
            "while (h <= 3600) do begin "
            "insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, KOUKUMEI, SOKUTEIKOUMOKU, SAIMOKUMEI, SOKUTENSYU, "
            "YOUSHIKI) values (:h, 'JOB ' || (:h / 50), 'PAVING', 'SECTION 1', 'THICKNESS', 'S' || :h, '250', '1'); "
            "n = 1; while (n <= 250) do begin "
            "insert into DEKIGATALINE (ID, LINE1, LINE2, LINE3, LINE4, LINE5, LINE6, LINE7, LINE8, LINE9, LINE10, "
            "LINE11, LINE12, LINE13, LINE14, LINE15, LINE16, LINE17, LINE18, LINENO) values (:h, 'No.' || :n, '20', "
            "'150', 150 + mod(:n, 7), mod(:n, 7), '', '150.5', 151 + mod(:n, 5), mod(:n, 5), '', '', '', '', '', '', "
            "'', '', '', :n); n = n + 1; end h = h + 1; end end";
        isc_dsql_execute_immediate(st, &raw.db, &tr, 0, sql, SQL_DIALECT_V6, nullptr);
        benchraw::check(st);
        isc_commit_transaction(st, &tr);
        benchraw::check(st);
    }
    fb::releaseIdleAttachments();
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
}

QString scratch(const QString &name)
{
    static testsupport::TempDataDir dir;
    return dir.filePath(name);
}

// ------------------------------------------------ (1), (2) against cp

// Times copies of the large file, each given report.
void timeCopies(benchmark::State &state, const std::function<bool(qint64, qint64)> &report)
{
    const QString src = largeFile();
    const QString dst = scratch(QStringLiteral("copy.FDB"));
    for (auto _ : state) {
        try {
            fb::copyDatabase(src, dst, report);
        } catch (const fb::DbError &e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        fb::releaseIdleAttachments();
        QFile::remove(dst);
        state.ResumeTiming();
    }
}

void BM_ConsistentCopy(benchmark::State &state)
{
    timeCopies(state, {});
    state.counters["MB"] = double(QFileInfo(largeFile()).size()) / 1e6;
}
BENCHMARK(BM_ConsistentCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The same with the progress the program reports (chunks, each reported).
void BM_ConsistentCopyWithProgress(benchmark::State &state)
{
    qint64 reports = 0;
    timeCopies(state, [&reports](qint64, qint64) { return ++reports > 0; });
    state.counters["reports"] = benchmark::Counter(double(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConsistentCopyWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// Times validated backups of the large file, each given report.
void timeBackups(benchmark::State &state, const progress::Report &report)
{
    const QString src = largeFile();
    const QString dst = scratch(QStringLiteral("backup.FDB"));
    for (auto _ : state) {
        QString why;
        if (!backup::CopyFile(src, dst, &why, report)) {
            state.SkipWithError(why.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        fb::releaseIdleAttachments();
        QFile::remove(dst);
        state.ResumeTiming();
    }
}

void BM_BackupWithValidation(benchmark::State &state) { timeBackups(state, {}); }
BENCHMARK(BM_BackupWithValidation)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly();

// The same with the progress of the copy and of its validation reported.
void BM_BackupWithValidationAndProgress(benchmark::State &state)
{
    qint64 reports = 0;
    timeBackups(state, [&reports](qint64, qint64) { return ++reports > 0; });
    state.counters["reports"] = benchmark::Counter(double(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackupWithValidationAndProgress)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly();

// A tool of the engine's, found where its package puts it.
QString engineTool(const char *name)
{
    for (const char *dir : {"/usr/bin", "/usr/sbin", "/usr/lib/x86_64-linux-gnu/firebird/3.0/bin", "/opt/firebird/bin"}) {
        const QString path = QString::fromLatin1(dir) + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

std::string quoted(const QString &s) { return "'" + s.toStdString() + "'"; }

void BM_EngineToolsBackup(benchmark::State &state)
{
    const QString src = largeFile();
    const QString nbackup = engineTool("nbackup");
    const QString gfix = engineTool("gfix");
    if (nbackup.isEmpty() || gfix.isEmpty()) {
        state.SkipWithError("nbackup or gfix not installed (firebird3.0-utils)");
        return;
    }
    fb::releaseIdleAttachments();
    const QString level0 = scratch(QStringLiteral("level0.nbk"));
    const QString restored = scratch(QStringLiteral("restored.FDB"));
    // The tools attach through the same embedded engine and lock folder
    // (FIREBIRD_LOCK, set by this program's first attachment).
    const std::string cmd = quoted(nbackup) + " -U SYSDBA -B 0 " + quoted(src) + " " + quoted(level0) + " >/dev/null && "
                            + quoted(nbackup) + " -R " + quoted(restored) + " " + quoted(level0) + " && "
                            + quoted(gfix) + " -user SYSDBA -v -full " + quoted(restored);
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("nbackup or gfix failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(level0);
        QFile::remove(restored);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineToolsBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly();

void BM_Cp(benchmark::State &state)
{
    const QString src = largeFile();
    const QString dst = scratch(QStringLiteral("cp.FDB"));
    const std::string cmd = "cp '" + src.toStdString() + "' '" + dst.toStdString() + "'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        QFile::remove(dst);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_CpSync(benchmark::State &state)
{
    const QString src = largeFile();
    const QString dst = scratch(QStringLiteral("cp.FDB"));
    const std::string cmd =
        "cp '" + src.toStdString() + "' '" + dst.toStdString() + "' && sync '" + dst.toStdString() + "'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        QFile::remove(dst);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CpSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// ------------------------------------------- (3) while another writes

struct Outcome {
    int saved = 0, torn = 0, damaged = 0, refused = 0;
};

template <typename Copy>
Outcome backupsUnderWrites(int count, Copy copy)
{
    Outcome out;
    testsupport::TempDataDir data;
    const QString db = data.filePath(QStringLiteral("QX71.FDB"));
    testsupport::copyTablesDatabase({QStringLiteral("DEKIGATAHAED"), QStringLiteral("DEKIGATALINE")}, db);
    QProcess writer;
    if (!testsupport::startSheetWriter(writer, data.path()))
        return out;
    int waits = 0;
    fb::setInUseHandler([&waits](const QString &) {  // 再試行, for up to a few seconds
        QThread::msleep(1);
        return ++waits % 3000 != 0;
    });
    for (int i = 0; i < count; ++i) {
        const QString target = data.filePath(QStringLiteral("b%1.FDB").arg(i));
        if (!copy(db, target)) {
            ++out.refused;
            continue;
        }
        fb::releaseIdleAttachments();
        ++out.saved;
        try {
            fb::validateDatabase(target);
            if (testsupport::countSheets(target).torn > 0)
                ++out.torn;
        } catch (const fb::DbError &) {
            ++out.damaged;
        }
        fb::releaseIdleAttachments();
        QFile::remove(target);
    }
    fb::setInUseHandler({});
    writer.kill();
    writer.waitForFinished();
    return out;
}

void report(benchmark::State &state, const Outcome &o)
{
    state.counters["saved"] = o.saved;
    state.counters["torn"] = o.torn;
    state.counters["damaged"] = o.damaged;
    state.counters["refused"] = o.refused;
}

void BM_BackupsWhileAnotherSaves(benchmark::State &state)
{
    Outcome o;
    for (auto _ : state)
        o = backupsUnderWrites(40, [](const QString &db, const QString &target) {
            return backup::CopyFile(db, target);
        });
    report(state, o);
}
BENCHMARK(BM_BackupsWhileAnotherSaves)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_PlainCopiesWhileAnotherSaves(benchmark::State &state)
{
    Outcome o;
    for (auto _ : state)
        o = backupsUnderWrites(40, [](const QString &db, const QString &target) {
            return QFile::copy(db, target);
        });
    report(state, o);
}
BENCHMARK(BM_PlainCopiesWhileAnotherSaves)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], testsupport::kSheetWriterArg) == 0)
        return testsupport::runSheetWriter(QString::fromLocal8Bit(argv[2]));
    TempSettings settings;
    benchmark::Initialize(&argc, argv);
    RatioReporter ratios("BM_ConsistentCopy/", "BM_Cp/", "consistent copy / cp");
    ratios.add("BM_ConsistentCopyWithProgress", "BM_ConsistentCopy/", "consistent copy with progress / without");
    ratios.add("BM_BackupWithValidation/", "BM_Cp/", "backup with validation / cp");
    ratios.add("BM_BackupWithValidationAndProgress", "BM_BackupWithValidation/", "backup with progress / without");
    ratios.add("BM_BackupWithValidation/", "BM_CpSync", "backup with validation / cp + sync");
    ratios.add("BM_BackupWithValidation/", "BM_EngineToolsBackup", "backup with validation / nbackup -B 0, -R, gfix -v -full");
    ratios.add("BM_EngineToolsBackup", "BM_Cp/", "nbackup -B 0, -R, gfix -v -full / cp");
    benchmark::RunSpecifiedBenchmarks(&ratios);
    benchmark::Shutdown();
    return 0;
}

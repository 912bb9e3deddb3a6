// Backup against cp of the same file, in the same run, on database files of
// about 127 MB (3,600 sheets of 250 rows) and 1 GB (28,800 sheets) built once
// into the build folder:
// (1) the consistent copy (the engine's freeze, the kernel copy, the thaw,
//     the copy's header; not waited for on the disk, as cp does not wait
//     either) / cp (coreutils: one in-kernel copy_file_range, no sync): both
//     copy the same bytes into a new file; what the copy does besides
//     (attach, freeze and thaw) is a fixed cost of its own;
// (1c) BM_CopyFixedAndPerMB: that pair on both files in alternating order,
//     with every file written out before each run: the copy's three parts,
//     the per-MB cost of each side from the two sizes (goal: the copy's at
//     most 1.1 of cp's) and the copy's fixed part in ms;
// (2) the whole backup: the same, the engine's full validation of the copy
//     while its writing to the disk begins, and the wait until the copy is
//     on the disk / cp, and / cp followed by a sync of its copy (`sync FILE`);
// (1b), (2a) the same with the progress the program reports (to show that it
//     costs nothing);
// (2b) the engine's own tools doing the same job on the same file, as
//     baseline of (2): `nbackup -B 0` (freeze, copy, thaw), the restore of
//     its file as a database (`nbackup -R`), and `gfix -v -full` of that;
//     (2c) BM_BackupBesideEngineToolsWork sets the tools' work apart from
//     the start of their three processes (each starts the embedded engine,
//     which the program has running): their time on a file with no rows is
//     taken off, on both files;
// (3) 40 backups while a second process saves sheets without pause: copies
//     saved, torn (a header whose rows are not all there, or a copy that
//     fails validation) and refused as in use; the same with plain copies of
//     the file for contrast (the counters torn and damaged).
// Run as `bench_backup --sheet-writer FOLDER` it is that second process.

#include "Backup.h"
#include "BenchPairs.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file of `sheets` sheets of 250 rows (3,600: about 127 MB) in folder,
// made once and kept there. Each file is made in a data folder of its own:
// the program makes a database once at a path in a run, and a later one at a
// path whose file went missing would need the user's word.
QString dataFile(const QString &folder, int sheets, const char *name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (QFileInfo(path).size() > qint64(sheets) * 30000)
        return path;
    QDir().mkpath(folder);
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    const QString making = path + QStringLiteral(".making");
    QDir(making).removeRecursively();
    QDir().mkpath(making);
    {
        TempSettings settings;
        WriteRegString(QStringLiteral("qx71passdata"), making);
        records::EnsureTables({QStringLiteral("DEKIGATAHAED"), QStringLiteral("DEKIGATALINE")});
        fb::releaseIdleAttachments();
        QFile::rename(making + QStringLiteral("/QX71.FDB"), part);
    }
    QDir(making).removeRecursively();
    {
        // PSQL variables need their colons, which the layer would take for
        // parameters: one statement through the client API.
        benchraw::Raw raw(part);
        ISC_STATUS_ARRAY st;
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        benchraw::check(st);
        const std::string sql =
            "execute block as declare h integer = 1; declare n integer; begin "
            "while (h <= " + std::to_string(sheets) + ") do begin "
            "insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, KOUKUMEI, SOKUTEIKOUMOKU, SAIMOKUMEI, SOKUTENSYU, "
            "YOUSHIKI) values (:h, 'JOB ' || (:h / 50), 'PAVING', 'SECTION 1', 'THICKNESS', 'S' || :h, '250', '1'); "
            "n = 1; while (n <= 250) do begin "
            "insert into DEKIGATALINE (ID, LINE1, LINE2, LINE3, LINE4, LINE5, LINE6, LINE7, LINE8, LINE9, LINE10, "
            "LINE11, LINE12, LINE13, LINE14, LINE15, LINE16, LINE17, LINE18, LINENO) values (:h, 'No.' || :n, '20', "
            "'150', 150 + mod(:n, 7), mod(:n, 7), '', '150.5', 151 + mod(:n, 5), mod(:n, 5), '', '', '', '', '', '', "
            "'', '', '', :n); n = n + 1; end h = h + 1; end end";
        isc_dsql_execute_immediate(st, &raw.db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
        benchraw::check(st);
        isc_commit_transaction(st, &tr);
        benchraw::check(st);
    }
    fb::releaseIdleAttachments();
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
}

QString benchDataFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data"); }
QString largeFile() { return dataFile(benchDataFolder(), 3600, "backup-120MB.FDB"); }
QString hugeFile() { return dataFile(benchDataFolder(), 28800, "backup-1GB.FDB"); }

// --make-data=N,M: the two files made in a new folder as on a first run,
// with N and M sheets; 0 when both hold their sheets.
int makeDataOnly(const char *counts)
{
    int sheets[2] = {0, 0};
    if (std::sscanf(counts, "%d,%d", &sheets[0], &sheets[1]) != 2 || sheets[0] < 1 || sheets[1] < 1)
        return 2;
    testsupport::TempDataDir dir;
    const QString files[2] = {dataFile(dir.path(), sheets[0], "first.FDB"),
                              dataFile(dir.path(), sheets[1], "second.FDB")};
    for (int i = 0; i < 2; ++i) {
        const qint64 n = testsupport::countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED"), QString(),
                                              files[i]);
        std::printf("%s: %lld sheets\n", qPrintable(files[i]), static_cast<long long>(n));
        if (n != sheets[i])
            return 1;
    }
    fb::releaseIdleAttachments();
    return 0;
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

// The engine's tools doing the backup's job on src: `nbackup -B 0` (freeze,
// copy, thaw), `nbackup -R` (its file restored as a database) and `gfix -v
// -full` of that; "" when they are not installed. Three processes, each
// starting the embedded engine.
std::string engineToolsCommand(const QString &src)
{
    const QString nbackup = engineTool("nbackup");
    const QString gfix = engineTool("gfix");
    if (nbackup.isEmpty() || gfix.isEmpty())
        return std::string();
    const QString level0 = scratch(QStringLiteral("level0.nbk"));
    const QString restored = scratch(QStringLiteral("restored.FDB"));
    // The tools attach through the same embedded engine and lock folder
    // (FIREBIRD_LOCK, set by this program's first attachment).
    return "rm -f " + quoted(level0) + " " + quoted(restored) + " && " + quoted(nbackup) + " -U SYSDBA -B 0 "
           + quoted(src) + " " + quoted(level0) + " >/dev/null && " + quoted(nbackup) + " -R " + quoted(restored)
           + " " + quoted(level0) + " && " + quoted(gfix) + " -user SYSDBA -v -full " + quoted(restored);
}

void BM_EngineToolsBackup(benchmark::State &state)
{
    const std::string cmd = engineToolsCommand(largeFile());
    if (cmd.empty()) {
        state.SkipWithError("nbackup or gfix not installed (firebird3.0-utils)");
        return;
    }
    fb::releaseIdleAttachments();
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("nbackup or gfix failed");
            break;
        }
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

// ------------------------------- (1c), (2c) fixed and per-MB parts, in pairs

// Every file's dirty pages written out, so that no run pays for the one
// before it.
void settle()
{
    fb::releaseIdleAttachments();
    ::sync();
}

// One consistent copy of src, untimed steps apart: its total and its three
// parts (attach + BEGIN BACKUP; the kernel copy; END BACKUP, the copy's
// header, the start of its writing out), in ms.
struct CopyTimes {
    double total = 0, freeze = 0, copy = 0, thaw = 0;
};

CopyTimes timedCopy(const QString &src, const QString &dst)
{
    QFile::remove(dst);
    settle();
    double atCopy = 0, atThaw = 0;
    fb::setCopyFaultHook([&](fb::CopyStep step) {
        (step == fb::CopyStep::Copy ? atCopy : atThaw) = benchpairs::clockMs(CLOCK_MONOTONIC);
    });
    const double start = benchpairs::clockMs(CLOCK_MONOTONIC);
    fb::copyDatabase(src, dst);
    const double end = benchpairs::clockMs(CLOCK_MONOTONIC);
    fb::setCopyFaultHook({});
    return {end - start, atCopy - start, atThaw - atCopy, end - atThaw};
}

// cp of src (coreutils: one in-kernel copy_file_range, no sync), in ms.
double timedCp(const QString &src, const QString &dst)
{
    QFile::remove(dst);
    settle();
    const std::string cmd = "cp " + quoted(src) + " " + quoted(dst);
    const double start = benchpairs::clockMs(CLOCK_MONOTONIC);
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("cp failed");
    return benchpairs::clockMs(CLOCK_MONOTONIC) - start;
}

std::string spread(const std::vector<double> &v, const char *format = "%.2f")
{
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, format, benchpairs::median(v));
    std::snprintf(b, sizeof b, format, *std::min_element(v.begin(), v.end()));
    std::snprintf(c, sizeof c, format, *std::max_element(v.begin(), v.end()));
    return std::string(a) + " [" + b + "-" + c + "]";
}

// The consistent copy against cp on the 127 MB and the 1 GB file, in
// alternating order: per file the ratio and the copy's three parts; from
// the two files the per-MB cost of each side (the difference of the two
// times over the difference of the sizes), their ratio (goal 1.1), and the
// copy's fixed part (its time on the small file less its per-MB cost).
void BM_CopyFixedAndPerMB(benchmark::State &state)
{
    const QString files[2] = {largeFile(), hugeFile()};
    const double mb[2] = {QFileInfo(files[0]).size() / 1e6, QFileInfo(files[1]).size() / 1e6};
    const QString dst = scratch(QStringLiteral("copy.FDB"));
    for (auto _ : state) {
        std::vector<CopyTimes> ours[2];
        std::vector<double> cp[2];
        for (int f = 0; f < 2; ++f) {  // one untimed run of each
            timedCopy(files[f], dst);
            timedCp(files[f], dst);
        }
        for (int i = 0; i < benchpairs::pairCount(); ++i)
            for (int f = 0; f < 2; ++f) {
                if ((i + f) % 2 == 0) {
                    ours[f].push_back(timedCopy(files[f], dst));
                    cp[f].push_back(timedCp(files[f], dst));
                } else {
                    cp[f].push_back(timedCp(files[f], dst));
                    ours[f].push_back(timedCopy(files[f], dst));
                }
            }
        QFile::remove(dst);
        std::printf("\n%-34s %-22s %-22s %-18s %s\n", "consistent copy / cp", "copy ms", "cp ms", "ratio",
                    "copy parts ms: attach + freeze, kernel copy, thaw + header + write-out start");
        std::vector<double> slopeRatio, fixed, slopeOurs, slopeCp, kernelRatio;
        for (int f = 0; f < 2; ++f) {
            std::vector<double> t, c = cp[f], r, freeze, copy, thaw;
            for (size_t i = 0; i < ours[f].size(); ++i) {
                t.push_back(ours[f][i].total);
                r.push_back(ours[f][i].total / c[i]);
                freeze.push_back(ours[f][i].freeze);
                copy.push_back(ours[f][i].copy);
                thaw.push_back(ours[f][i].thaw);
            }
            char what[64];
            std::snprintf(what, sizeof what, "%.0f MB file", mb[f]);
            std::printf("%-34s %-22s %-22s %-18s %s, %s, %s\n", what, spread(t, "%.1f").c_str(),
                        spread(c, "%.1f").c_str(), spread(r).c_str(), spread(freeze, "%.1f").c_str(),
                        spread(copy, "%.1f").c_str(), spread(thaw, "%.1f").c_str());
        }
        for (size_t i = 0; i < cp[0].size(); ++i) {
            const double so = (ours[1][i].total - ours[0][i].total) / (mb[1] - mb[0]);
            const double sc = (cp[1][i] - cp[0][i]) / (mb[1] - mb[0]);
            slopeOurs.push_back(so);
            slopeCp.push_back(sc);
            slopeRatio.push_back(so / sc);
            fixed.push_back(ours[0][i].total - so * mb[0]);
            kernelRatio.push_back((ours[1][i].copy - ours[0][i].copy) / (mb[1] - mb[0]) / sc);
        }
        const double ratio = benchpairs::median(slopeRatio);
        std::printf("per MB: copy %s ms, cp %s ms; ratio %s (goal <= 1.10: %s)\n", spread(slopeOurs, "%.3f").c_str(),
                    spread(slopeCp, "%.3f").c_str(), spread(slopeRatio).c_str(), ratio <= 1.1 ? "met" : "NOT MET");
        std::printf("per MB of the kernel copy alone / cp: %s\n", spread(kernelRatio).c_str());
        std::printf("fixed part of the copy: %s ms; %d pairs\n", spread(fixed, "%.1f").c_str(),
                    benchpairs::pairCount());
        std::fflush(stdout);
        state.counters["per_MB_ratio"] = ratio;
    }
}
BENCHMARK(BM_CopyFixedAndPerMB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The validated backup (the program: the consistent copy, the engine's full
// validation of it, the wait until it is on the disk) beside the engine's
// tools doing the same job, whose three processes each start the embedded
// engine (about a second each): the tools' work is their time on the file
// less their time on a file with no rows (their start, attach and the
// validation of an empty file). Rounds in alternating order, on the 127 MB
// and the 1 GB file; ratio program / tools' work.
void BM_BackupBesideEngineToolsWork(benchmark::State &state)
{
    const QString empty = scratch(QStringLiteral("empty.FDB"));
    testsupport::copyTablesDatabase({QStringLiteral("DEKIGATAHAED"), QStringLiteral("DEKIGATALINE")}, empty);
    const QString files[2] = {largeFile(), hugeFile()};
    const std::string startOnly = engineToolsCommand(empty);
    if (startOnly.empty()) {
        state.SkipWithError("nbackup or gfix not installed (firebird3.0-utils)");
        return;
    }
    const QString dst = scratch(QStringLiteral("backup.FDB"));
    const auto program = [&](const QString &src) {
        QFile::remove(dst);
        settle();
        return benchpairs::timeOnce([&] {
                   QString why;
                   if (!backup::CopyFile(src, dst, &why))
                       throw std::runtime_error(why.toStdString());
               })
            .wall;
    };
    const auto tools = [&](const std::string &cmd) {
        settle();
        return benchpairs::timeOnce([&] {
                   if (std::system(cmd.c_str()) != 0)
                       throw std::runtime_error("nbackup or gfix failed");
               })
            .wall;
    };
    for (auto _ : state) {
        std::printf("\n%-34s %-22s %-22s %-22s %s\n", "validated backup / tools' work", "program ms",
                    "tools ms", "tools' start ms", "ratio program / (tools - start)");
        for (const QString &src : files) {
            const std::string cmd = engineToolsCommand(src);
            std::vector<double> p, t, z, r;
            program(src);
            tools(cmd);
            for (int i = 0; i < benchpairs::pairCount(); ++i) {
                if (i % 2 == 0) {
                    p.push_back(program(src));
                    t.push_back(tools(cmd));
                    z.push_back(tools(startOnly));
                } else {
                    z.push_back(tools(startOnly));
                    t.push_back(tools(cmd));
                    p.push_back(program(src));
                }
                r.push_back(p.back() / (t.back() - z.back()));
            }
            char what[64];
            std::snprintf(what, sizeof what, "%.0f MB file", QFileInfo(src).size() / 1e6);
            std::printf("%-34s %-22s %-22s %-22s %s\n", what, spread(p, "%.0f").c_str(), spread(t, "%.0f").c_str(),
                        spread(z, "%.0f").c_str(), spread(r).c_str());
        }
        std::fflush(stdout);
        QFile::remove(dst);
    }
}
BENCHMARK(BM_BackupBesideEngineToolsWork)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
    if (argc == 2 && std::strncmp(argv[1], "--make-data=", 12) == 0)
        return makeDataOnly(argv[1] + 12);
    benchpairs::parseArgs(argc, argv);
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

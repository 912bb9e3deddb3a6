// The database layer (fb::DbOperation, fb::Query) against the lean raw client
// of BenchRawFb.h on the same file, each on an attachment that is already
// open (the layer keeps its attachment and its prepared statements between
// operations; the raw side prepares its statements once before timing):
// (1) one read operation: a transaction, the header row of an ID, its 32
//     texts read as QStrings; (2) in one transaction, 500 line rows deleted
//     and written (20 values each, the texts encoded from QStrings) and read
//     back in LINENO order (19 texts a row as QStrings). The same statements
//     on the same rows; the layer's named parameters, column lookups by name
//     and checks are its own work.

#include "BenchRawStatement.h"
#include "TestSupport.h"
#include "fbdb.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchraw;

// Rows written per iteration; both write benchmarks also check the count read back against it.
// LINENO is padded to four digits, so its text order holds only up to 10000 rows.
constexpr int kLines = 500;

// The temporary database that every benchmark here uses. dir is declared before path, so the
// folder exists before the constructor body creates the file in it.
struct Files {
    testsupport::TempDataDir dir;
    QString path;

    Files()
    {
        path = testsupport::makeEmptyDatabase(dir.filePath(QStringLiteral("QX71.FDB")));
        QStringList heads{QStringLiteral("ID INTEGER")};
        // ID comes first, so in a select * the raw client finds C1 to C32 at positions 1 to 32,
        // with ID at 0.
        for (int i = 1; i <= 32; ++i)
            heads << QStringLiteral("C%1 VARCHAR(16)").arg(i);
        QStringList lines{QStringLiteral("ID INTEGER")};
        for (int i = 1; i <= 18; ++i)
            lines << QStringLiteral("LINE%1 VARCHAR(16)").arg(i);
        // LINENO is the last of the 20 columns, at position 19 behind ID and LINE1 to LINE18. The
        // raw read loop relies on this order.
        lines << QStringLiteral("LINENO VARCHAR(8)");
        for (const QString &sql : {QStringLiteral("Create Table DEKIGATAHAED (%1)").arg(heads.join(u',')),
                                   QStringLiteral("Create Table DEKIGATALINE (%1)").arg(lines.join(u','))}) {
            // Each table is created in an operation of its own, closed before the insert below
            // uses it, because Firebird makes a new table usable only once its creation is
            // committed.
            fb::DbOperation op(path);
            op.query().setSql(sql);
            op.query().exec();
            op.close();
        }
        fb::DbOperation op(path);
        QStringList cols{QStringLiteral("ID")}, params{QStringLiteral(":A")};
        for (int i = 1; i <= 32; ++i) {
            cols << QStringLiteral("C%1").arg(i);
            params << QStringLiteral(":P%1").arg(i);
        }
        op.query().setSql(QStringLiteral("insert into DEKIGATAHAED (%1) values (%2)").arg(cols.join(u','), params.join(u',')));
        // IDs 1 to 50 are stored without gaps, which the read benchmarks rely on when they cycle
        // through id % 50 + 1.
        for (int id = 1; id <= 50; ++id) {
            op.query().setInt(QStringLiteral("A"), id);
            // ID 7 gets 工事7-3 in C3. The longest value, 工事50-32, has 7 characters and fits the 16
            // of the column.
            for (int i = 1; i <= 32; ++i)
                op.query().setText(QStringLiteral("P%1").arg(i), QString::fromUtf8("工事%1-%2").arg(id).arg(i));
            op.query().exec();
        }
        op.close();
    }
};

// Builds the database on the first call and keeps it until the program ends. The benchmarks call
// it ahead of their timing loops, so the set-up is not measured.
Files &files()
{
    static Files f;
    return f;
}

// Row 2, column 3 gives 2 * 3 + 3 = 9, hence 9.3; column 12 of row 0 gives 12.2. Both write
// benchmarks take their texts from here, so they store the same data.
QString lineValue(int row, int col) { return QStringLiteral("%1.%2").arg(row * 3 + col).arg(col % 10); }

// --------------------------------------------------------------- (1) read

void BM_ReadOperation(benchmark::State &state)
{
    const QString path = files().path;
    int id = 0;
    for (auto _ : state) {
        fb::DbOperation op(path);
        op.query().setSql(QStringLiteral("select * from DEKIGATAHAED where ID = :A"));
        // The first pass reads ID 1, the 50th ID 50 and the 51st ID 1 again, so a row is always
        // found.
        op.query().setInt(QStringLiteral("A"), id++ % 50 + 1);
        op.query().open();
        qsizetype sum = 0;
        for (int i = 1; i <= 32; ++i)
            sum += op.query().text(QStringLiteral("C%1").arg(i)).size();
        benchmark::DoNotOptimize(sum);
        op.close();
    }
}
BENCHMARK(BM_ReadOperation)->Unit(benchmark::kMicrosecond);

// For scale: the same operation attaching and detaching every time.
void BM_ReadOperationAttachEachTime(benchmark::State &state)
{
    const QString path = files().path;
    // Drops an attachment kept from an earlier benchmark, so that the first iteration has to
    // attach as well.
    fb::releaseIdleAttachments();
    for (auto _ : state) {
        fb::DbOperation op(path);
        op.query().setSql(QStringLiteral("select * from DEKIGATAHAED where ID = :A"));
        op.query().setInt(QStringLiteral("A"), 7);
        op.query().open();
        benchmark::DoNotOptimize(op.query().text(QStringLiteral("C1")));
        op.close();
        // Comes after close, when the attachment is idle; without it the next iteration would
        // reuse the attachment and measure no attaching.
        fb::releaseIdleAttachments(path);
    }
}
BENCHMARK(BM_ReadOperationAttachEachTime)->Unit(benchmark::kMicrosecond);

void BM_ReadRawOpenAttachment(benchmark::State &state)
{
    fb::releaseIdleAttachments();
    Raw raw(files().path);
    // Preparing needs a running transaction. This one serves only for that: the prepared statement
    // outlives the commit and is executed in a new transaction on each pass.
    Transaction t;
    t.begin(raw);
    Statement read(raw, t, QStringLiteral("select * from DEKIGATAHAED where ID = :A"));
    t.commit();
    int id = 0;
    // bindInt receives an address, so the variable lives outside the loop and outlasts each
    // execute.
    ISC_LONG value = 0;
    for (auto _ : state) {
        t.begin(raw);
        value = id++ % 50 + 1;
        read.bindInt(0, &value);
        read.execute(t);
        qsizetype sum = 0;
        if (read.fetch())
            for (int i = 1; i <= 32; ++i)
                sum += read.text(i).size();
        benchmark::DoNotOptimize(sum);
        // The cursor is closed because the same statement is executed again in the next pass.
        read.close();
        t.commit();
    }
}
BENCHMARK(BM_ReadRawOpenAttachment)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------- (2) 500 rows written

// The insert of a line row: ID as :A, LINE1..LINE18 as :L1..:L18, LINENO as :N.
QString lineInsert()
{
    // The order of columns and parameters matters: the layer binds by name, but the raw side binds
    // by position, with ID at 0, L1 to L18 at 1 to 18 and N at 19.
    QStringList cols{QStringLiteral("ID")}, params{QStringLiteral(":A")};
    for (int i = 1; i <= 18; ++i) {
        cols << QStringLiteral("LINE%1").arg(i);
        params << QStringLiteral(":L%1").arg(i);
    }
    cols << QStringLiteral("LINENO");
    params << QStringLiteral(":N");
    return QStringLiteral("insert into DEKIGATALINE (%1) values (%2)").arg(cols.join(u','), params.join(u','));
}

void BM_Write500ReadBackOperation(benchmark::State &state)
{
    const QString path = files().path;
    const QString insert = lineInsert();
    // The names are built before timing, so the loop does not pay for formatting them on each row.
    QStringList lineNames, paramNames;
    for (int i = 1; i <= 18; ++i) {
        lineNames << QStringLiteral("LINE%1").arg(i);
        paramNames << QStringLiteral("L%1").arg(i);
    }
    for (auto _ : state) {
        fb::DbOperation op(path);
        fb::Query &q = op.query();
        // Removes the 500 rows left by the previous pass or by the raw benchmark, which also uses
        // ID 1. Without it the row count would grow and the check below would fail.
        q.setSql(QStringLiteral("delete from DEKIGATALINE where ID = :A"));
        q.setInt(QStringLiteral("A"), 1);
        q.exec();
        for (int row = 0; row < kLines; ++row) {
            // The SQL is handed over anew for each row, so the layer's handling of it is counted
            // 500 times per pass.
            q.clear();
            q.add(insert);
            q.setInt(QStringLiteral("A"), 1);
            for (int i = 0; i < 18; ++i)
                q.setText(paramNames[i], lineValue(row, i));
            // LINENO is a text column, so order by compares characters: unpadded, 10 would sort
            // before 2, while 0010 sorts after 0002.
            q.setText(QStringLiteral("N"), QStringLiteral("%1").arg(row, 4, 10, QChar(u'0')));
            q.exec();
        }
        q.clear();
        q.setSql(QStringLiteral("select * from DEKIGATALINE where ID = :A order by LINENO"));
        q.setInt(QStringLiteral("A"), 1);
        qsizetype sum = 0;
        int rows = 0;
        for (q.open(); !q.eof(); q.next(), ++rows) {
            for (const QString &c : lineNames)
                sum += q.text(c).size();
            sum += q.text(QStringLiteral("LINENO")).size();
        }
        if (rows != kLines)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(sum);
        op.close();
    }
}
BENCHMARK(BM_Write500ReadBackOperation)->Unit(benchmark::kMillisecond);

void BM_Write500ReadBackRawOpenAttachment(benchmark::State &state)
{
    fb::releaseIdleAttachments();
    Raw raw(files().path);
    Transaction t;
    t.begin(raw);
    Statement del(raw, t, QStringLiteral("delete from DEKIGATALINE where ID = :A"));
    Statement ins(raw, t, lineInsert());
    Statement sel(raw, t, QStringLiteral("select * from DEKIGATALINE where ID = :A order by LINENO"));
    t.commit();
    // One slot per parameter position; slot 0 stays empty because ID is bound as an integer. The
    // vector keeps the encoded bytes alive until execute has used them.
    std::vector<QByteArray> texts(20);
    ISC_LONG id = 1;
    for (auto _ : state) {
        t.begin(raw);
        del.bindInt(0, &id);
        del.execute(t);
        // Bound once for all 500 inserts, as the ID does not change; only positions 1 to 19 are
        // bound again for each row.
        ins.bindInt(0, &id);
        for (int row = 0; row < kLines; ++row) {
            for (int i = 1; i < 20; ++i) {
                // Position i takes column i - 1, so LINE1 gets lineValue(row, 0) as on the layer's
                // side, and position 19 takes the padded line number. Encoding stays inside the
                // timed loop because the layer also starts from QStrings.
                texts[size_t(i)] = fb::toCp932(i < 19 ? lineValue(row, i - 1)
                                                      : QStringLiteral("%1").arg(row, 4, 10, QChar(u'0')));
                ins.bindText(i, texts[size_t(i)]);
            }
            ins.execute(t);
        }
        sel.bindInt(0, &id);
        sel.execute(t);
        qsizetype sum = 0;
        int rows = 0;
        for (; sel.fetch(); ++rows)
            for (int i = 1; i < 20; ++i)
                sum += sel.text(i).size();
        sel.close();
        if (rows != kLines)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(sum);
        t.commit();
    }
}
BENCHMARK(BM_Write500ReadBackRawOpenAttachment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Database layer against the raw client API on an attachment that is already
// open: (1) one read operation, (2) writing and reading back 500 line rows.

#include "BenchRawFb.h"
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

constexpr int kLines = 500;

struct Files {
    testsupport::TempDataDir dir;
    QString path;

    Files()
    {
        path = testsupport::makeEmptyDatabase(dir.filePath(QStringLiteral("QX71.FDB")));
        QStringList heads{QStringLiteral("ID INTEGER")};
        for (int i = 1; i <= 32; ++i)
            heads << QStringLiteral("C%1 VARCHAR(16)").arg(i);
        QStringList lines{QStringLiteral("ID INTEGER")};
        for (int i = 1; i <= 18; ++i)
            lines << QStringLiteral("LINE%1 VARCHAR(16)").arg(i);
        lines << QStringLiteral("LINENO VARCHAR(8)");
        for (const QString &sql : {QStringLiteral("Create Table DEKIGATAHAED (%1)").arg(heads.join(u',')),
                                   QStringLiteral("Create Table DEKIGATALINE (%1)").arg(lines.join(u','))}) {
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
        for (int id = 1; id <= 50; ++id) {
            op.query().setInt(QStringLiteral("A"), id);
            for (int i = 1; i <= 32; ++i)
                op.query().setText(QStringLiteral("P%1").arg(i), QString::fromUtf8("工事%1-%2").arg(id).arg(i));
            op.query().exec();
        }
        op.close();
    }
};

Files &files()
{
    static Files f;
    return f;
}

QString lineValue(int row, int col) { return QStringLiteral("%1.%2").arg(row * 3 + col).arg(col % 10); }

// --------------------------------------------------------------- (1) read

void BM_ReadOperation(benchmark::State &state)
{
    const QString path = files().path;
    int id = 0;
    for (auto _ : state) {
        fb::DbOperation op(path);
        op.query().setSql(QStringLiteral("select * from DEKIGATAHAED where ID = :A"));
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
    fb::releaseIdleAttachments();
    for (auto _ : state) {
        fb::DbOperation op(path);
        op.query().setSql(QStringLiteral("select * from DEKIGATAHAED where ID = :A"));
        op.query().setInt(QStringLiteral("A"), 7);
        op.query().open();
        benchmark::DoNotOptimize(op.query().text(QStringLiteral("C1")));
        op.close();
        fb::releaseIdleAttachments(path);
    }
}
BENCHMARK(BM_ReadOperationAttachEachTime)->Unit(benchmark::kMicrosecond);

void BM_ReadRawOpenAttachment(benchmark::State &state)
{
    fb::releaseIdleAttachments();
    Raw raw(files().path);
    int id = 0;
    ISC_STATUS_ARRAY st;
    for (auto _ : state) {
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
        Sqlda out(40), in(1);
        isc_stmt_handle stmt =
            prepareStatement(raw.db, tr, "select * from DEKIGATAHAED where ID = ?", out, in);
        ISC_LONG value = id++ % 50 + 1;
        short nullInd = 0;
        bindLong(in, 0, &value, &nullInd);
        isc_dsql_execute(st, &tr, &stmt, 3, in.da);
        check(st);
        if (isc_dsql_fetch(st, &stmt, 3, out.da) == 0)
            benchmark::DoNotOptimize(touchRow(out.da));
        isc_dsql_free_statement(st, &stmt, DSQL_drop);
        isc_commit_transaction(st, &tr);
        check(st);
    }
}
BENCHMARK(BM_ReadRawOpenAttachment)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------- (2) 500 rows written

void BM_Write500ReadBackOperation(benchmark::State &state)
{
    const QString path = files().path;
    QStringList cols{QStringLiteral("ID")}, params{QStringLiteral(":A")};
    for (int i = 1; i <= 18; ++i) {
        cols << QStringLiteral("LINE%1").arg(i);
        params << QStringLiteral(":L%1").arg(i);
    }
    cols << QStringLiteral("LINENO");
    params << QStringLiteral(":N");
    const QString insert =
        QStringLiteral("insert into DEKIGATALINE (%1) values (%2)").arg(cols.join(u','), params.join(u','));
    QStringList lineNames, paramNames;
    for (int i = 1; i <= 18; ++i) {
        lineNames << QStringLiteral("LINE%1").arg(i);
        paramNames << QStringLiteral("L%1").arg(i);
    }
    for (auto _ : state) {
        fb::DbOperation op(path);
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("delete from DEKIGATALINE where ID = :A"));
        q.setInt(QStringLiteral("A"), 1);
        q.exec();
        for (int row = 0; row < kLines; ++row) {
            q.clear();
            q.add(insert);
            q.setInt(QStringLiteral("A"), 1);
            for (int i = 0; i < 18; ++i)
                q.setText(paramNames[i], lineValue(row, i));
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
    ISC_STATUS_ARRAY st;
    std::string insert = "insert into DEKIGATALINE (ID";
    for (int i = 1; i <= 18; ++i)
        insert += ",LINE" + std::to_string(i);
    insert += ",LINENO) values (?";
    for (int i = 0; i < 19; ++i)
        insert += ",?";
    insert += ")";
    for (auto _ : state) {
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
        isc_stmt_handle del = 0;
        isc_dsql_allocate_statement(st, &raw.db, &del);
        isc_dsql_prepare(st, &tr, &del, 0, "delete from DEKIGATALINE where ID = 1", 3, nullptr);
        check(st);
        isc_dsql_execute(st, &tr, &del, 3, nullptr);
        check(st);
        isc_dsql_free_statement(st, &del, DSQL_drop);

        isc_stmt_handle ins = 0;
        isc_dsql_allocate_statement(st, &raw.db, &ins);
        isc_dsql_prepare(st, &tr, &ins, 0, insert.c_str(), 3, nullptr);
        check(st);
        Sqlda in(20);
        isc_dsql_describe_bind(st, &ins, 3, in.da);
        check(st);
        std::vector<QByteArray> texts(20);
        std::vector<short> inds(20, 0);
        ISC_LONG id = 1;
        for (int row = 0; row < kLines; ++row) {
            in.da->sqlvar[0].sqltype = SQL_LONG | 1;
            in.da->sqlvar[0].sqldata = reinterpret_cast<char *>(&id);
            in.da->sqlvar[0].sqlind = &inds[0];
            for (int i = 1; i < 20; ++i) {
                texts[size_t(i)] = i < 19 ? lineValue(row, i - 1).toLatin1()
                                          : QByteArray::number(row).rightJustified(4, '0');
                XSQLVAR &v = in.da->sqlvar[i];
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = short(texts[size_t(i)].size());
                v.sqldata = texts[size_t(i)].data();
                v.sqlind = &inds[size_t(i)];
            }
            isc_dsql_execute(st, &tr, &ins, 3, in.da);
            check(st);
        }
        isc_dsql_free_statement(st, &ins, DSQL_drop);

        isc_stmt_handle sel = 0;
        isc_dsql_allocate_statement(st, &raw.db, &sel);
        Sqlda out(20);
        isc_dsql_prepare(st, &tr, &sel, 0, "select * from DEKIGATALINE where ID = 1 order by LINENO", 3, out.da);
        check(st);
        out.allocate();
        isc_dsql_execute(st, &tr, &sel, 3, nullptr);
        check(st);
        size_t sum = 0;
        int rows = 0;
        while (isc_dsql_fetch(st, &sel, 3, out.da) == 0) {
            sum += touchRow(out.da);
            ++rows;
        }
        if (rows != kLines)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(sum);
        isc_dsql_free_statement(st, &sel, DSQL_drop);
        isc_commit_transaction(st, &tr);
        check(st);
    }
}
BENCHMARK(BM_Write500ReadBackRawOpenAttachment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

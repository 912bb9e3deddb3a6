// Firebird access layer: text bytes, parameters, types, operations and
// their failures, file creation, another client's bytes, reused attachments.

#include "FbSql.h"
#include "TestSupport.h"
#include "MessageService.h"
#include "fbdb.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ibase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstring>

using fb::DbError;
using fb::DbOperation;
using testsupport::TempDataDir;

namespace {

// A temporary folder with an empty database file in it.
class FbFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = testsupport::makeEmptyDatabase(dir.filePath(QStringLiteral("QX71.FDB")));
    }

    // One operation per statement: the engine applies DDL at commit.
    void run(const QStringList &statements)
    {
        for (const QString &sql : statements) {
            DbOperation op(file);
            op.query().setSql(sql);
            op.query().exec();
            op.close();
        }
    }

    // A text under id in T (ID, V), in an operation of its own.
    void saveText(int id, const QString &text)
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("update or insert into T (ID, V) values (:A, :B) matching (ID)"));
        op.query().setInt(QStringLiteral("A"), id);
        op.query().setText(QStringLiteral("B"), text);
        op.query().exec();
        op.close();
    }

    qint64 count(const QString &table)
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("select count(*) as N from ") + table);
        op.query().open();
        const qint64 n = op.query().integer(QStringLiteral("N"));
        op.close();
        return n;
    }

    QStringList column(const QString &sql, const QString &name)
    {
        DbOperation op(file);
        op.query().setSql(sql);
        QStringList values;
        for (op.query().open(); !op.query().eof(); op.query().next())
            values << op.query().text(name);
        op.close();
        return values;
    }

    TempDataDir dir;
    QString file;
};

QString u8(const char *s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------ text bytes

TEST(FbText, Cp932BytesOfTheTextsAJapaneseWindowsClientWrites)
{
    const struct {
        const char *text;
        QByteArray hex;
    } cases[] = {
        {"～", "8160"},  // FULLWIDTH TILDE, not WAVE DASH
        {"－", "817c"},  // FULLWIDTH HYPHEN-MINUS
        {"①", "8740"},  // NEC special character
        {"髙", "fbfc"},  // IBM extension
        {"UnChecked", "556e436865636b6564"},
        {"工事", "8d488e96"},
        {"\\", "5c"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const QByteArray bytes = fb::toCp932(u8(c.text), &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(bytes.toHex(), c.hex) << c.text;
        EXPECT_EQ(fb::fromCp932(bytes), u8(c.text)) << c.text;
    }
    // JIS forms typed outside Windows are stored as their Windows forms.
    const struct {
        const char *typed, *stored;
    } forms[] = {
        {"No.0〜No.3", "No.0～No.3"}, {"−5", "－5"}, {"‖—", "∥―"}, {"¢£¬¦", "￠￡￢￤"},
    };
    for (const auto &f : forms) {
        bool ok = false;
        const QByteArray bytes = fb::toCp932(u8(f.typed), &ok);
        EXPECT_TRUE(ok) << f.typed;
        EXPECT_EQ(fb::fromCp932(bytes), u8(f.stored)) << f.typed;
    }
    for (const char *bad : {"🙂", "a€b", "한"}) {
        bool ok = true;
        fb::toCp932(u8(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

// ------------------------------------------------------ parameter names

TEST(FbSqlParse, NamesAndTargetColumns)
{
    const struct {
        const char *sql;
        const char *positional;
        QStringList names;
        QStringList columns;
    } cases[] = {
        {"update KOUSYUMEI set KOUSYU=:A,SORTID=:B where KOUSYU=:A",
         "update KOUSYUMEI set KOUSYU=?,SORTID=? where KOUSYU=?",
         {"A", "B", "A"}, {"KOUSYU", "SORTID", "KOUSYU"}},
        {"insert into T (ID, NAME, NOTE) values (:A, :B, upper(:C))",
         "insert into T (ID, NAME, NOTE) values (?, ?, upper(?))",
         {"A", "B", "C"}, {"ID", "NAME", ""}},
        {"select ':X', \"a:b\" from rdb$relations where rdb$relation_name = :A -- :Q\n and 1 = /* :R */ 1",
         "select ':X', \"a:b\" from rdb$relations where rdb$relation_name = ? -- :Q\n and 1 = /* :R */ 1",
         {"A"}, {"RDB$RELATION_NAME"}},
        {"select * from T where t.NAME not like :aa and X = 'it''s :B' and CODE starting with :AB",
         "select * from T where t.NAME not like ? and X = 'it''s :B' and CODE starting with ?",
         {"AA", "AB"}, {"NAME", "CODE"}},
        {"select a[1:2] from T", "select a[1:2] from T", {}, {}},
    };
    for (const auto &c : cases) {
        const fb::detail::ParsedSql p = fb::detail::parseNamedParameters(u8(c.sql));
        EXPECT_EQ(p.positional, u8(c.positional)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
        EXPECT_EQ(p.columns, c.columns) << c.sql;
    }
}

// ------------------------------------------------------- round trips

TEST_F(FbFile, TextsStoreTheirCp932BytesAndReadBackExactly)
{
    run({QStringLiteral("create table T (ID integer, C8 varchar(8), C64 varchar(64))")});
    const QStringList texts{u8("～"), u8("①"), u8("髙"), u8("－"), QStringLiteral("UnChecked"),
                            u8("髙橋～①－ｱｲｳ"), QString(), QStringLiteral("a'b\"c:D")};
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T (ID, C8, C64) values (:A, :B, :C)"));
        for (int i = 0; i < texts.size(); ++i) {
            op.query().setInt(QStringLiteral("A"), i);
            op.query().setText(QStringLiteral("B"), texts[i].left(8));
            op.query().setText(QStringLiteral("C"), texts[i]);
            op.query().exec();
        }
        op.close();
    }
    DbOperation op(file);
    op.query().setSql(QStringLiteral(
        "select ID, C8, C64, cast(C64 as varchar(128) character set octets) as RAW from T order by ID"));
    int i = 0;
    for (op.query().open(); !op.query().eof(); op.query().next(), ++i) {
        ASSERT_LT(i, texts.size());
        EXPECT_EQ(op.query().integer(QStringLiteral("id")), i);
        EXPECT_EQ(op.query().text(QStringLiteral("C8")), texts[i].left(8));
        EXPECT_EQ(op.query().text(QStringLiteral("c64")), texts[i]);
        EXPECT_EQ(op.query().blob(QStringLiteral("Raw")), fb::toCp932(texts[i])) << i;
    }
    EXPECT_EQ(i, texts.size());
    op.close();
}

// The single bytes beyond the system's table and the user-defined
// characters: stored, read and stored again as the same bytes. (0x80 and
// a user-defined code the engine reads into the end of a text are refused
// before the save.)
TEST_F(FbFile, WindowsSingleBytesStayTheSameBytesThroughReadAndSave)
{
    run({QStringLiteral("create table T (ID integer, V varchar(16))")});
    const QList<QByteArray> stored{"\xa0", "\xa0\xfd\xfe\xff", "\x8d\x48\xfd\x8e\x96\xa0", "\xf0\x40\xf9\xfc",
                                   "No\xfd" "1\x87\x82"};
    auto raw = [&](int id) {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("select V, cast(V as varchar(32) character set octets) as RAW from T where ID = ")
                          + QString::number(id));
        op.query().open();
        const std::pair<QString, QByteArray> r{op.query().text(QStringLiteral("V")), op.query().blob(QStringLiteral("RAW"))};
        op.close();
        return r;
    };
    for (int i = 0; i < stored.size(); ++i) {
        saveText(i, fb::fromCp932(stored[i]));
        const auto [text, bytes] = raw(i);
        EXPECT_EQ(bytes.toHex(), stored[i].toHex()) << i;
        saveText(i, text);  // the sheet saved again
        EXPECT_EQ(raw(i).second.toHex(), stored[i].toHex()) << i;
        EXPECT_EQ(raw(i).first, fb::fromCp932(stored[i])) << i;
    }
    EXPECT_EQ(raw(0).first, QStringLiteral("\uF8F0"));
    EXPECT_EQ(raw(1).first, QStringLiteral("\uF8F0\uF8F1\uF8F2\uF8F3"));

    // A character Windows cannot store is refused by name, nothing written.
    try {
        saveText(0, QStringLiteral("No\uF86F1"));
        ADD_FAILURE() << "U+F86F stored";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("に保存できない文字があります: U+F86F"))) << e.what();
    }
    EXPECT_EQ(raw(0).second, QByteArray("\xa0"));
}

TEST_F(FbFile, BlobKeepsEveryByte)
{
    run({QStringLiteral("create table K (ID integer, GOZAILIST blob sub_type 0)")});
    QByteArray bytes;
    for (int i = 0; i < 1935; ++i)
        bytes.append(char((i * 7 + 3) % 256));
    for (int v = 0; v < 256; ++v)
        ASSERT_TRUE(bytes.contains(char(v)));
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into K (ID, GOZAILIST) values (:A, :B)"));
        op.query().setInt(QStringLiteral("A"), 1);
        op.query().setBlob(QStringLiteral("B"), bytes);
        op.query().exec();
        op.query().setInt(QStringLiteral("A"), 2);
        op.query().setBlob(QStringLiteral("B"), QByteArray(200000, '\xfe'));
        op.query().exec();
        op.close();
    }
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select GOZAILIST, octet_length(GOZAILIST) as N from K order by ID"));
    op.query().open();
    EXPECT_EQ(op.query().integer(QStringLiteral("N")), 1935);
    EXPECT_EQ(op.query().blob(QStringLiteral("GOZAILIST")), bytes);
    op.query().next();
    EXPECT_EQ(op.query().blob(QStringLiteral("GOZAILIST")), QByteArray(200000, '\xfe'));
    op.close();
}

TEST_F(FbFile, NumbersAndTimestampsRoundTrip)
{
    run({QStringLiteral("create table N (I integer, F float, D double precision, T timestamp, V varchar(16), "
                        "M numeric(9,2))")});
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 5, 7, 250));
    {
        DbOperation op(file);
        op.query().add(QStringLiteral("insert into N (I, F, D, T, V, M)"));
        op.query().add(QStringLiteral("values (:A, :B, :C, :D, :E, :F)"));
        op.query().setInt(QStringLiteral("A"), -42);
        op.query().setDouble(QStringLiteral("B"), 1.5);
        op.query().setDouble(QStringLiteral("C"), 12345.678901);
        op.query().setTimestamp(QStringLiteral("D"), when);
        op.query().setInt(QStringLiteral("E"), 77);  // a number into a text column
        op.query().setText(QStringLiteral("F"), QStringLiteral("-3.25"));  // a text into a number column
        op.query().exec();
        op.close();
    }
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select * from N"));
    op.query().open();
    ASSERT_FALSE(op.query().eof());
    EXPECT_EQ(op.query().integer(QStringLiteral("I")), -42);
    EXPECT_EQ(op.query().text(QStringLiteral("I")), QStringLiteral("-42"));
    EXPECT_DOUBLE_EQ(op.query().number(QStringLiteral("F")), 1.5);
    EXPECT_DOUBLE_EQ(op.query().number(QStringLiteral("D")), 12345.678901);
    EXPECT_EQ(op.query().timestamp(QStringLiteral("T")), when);
    EXPECT_EQ(op.query().text(QStringLiteral("V")), QStringLiteral("77"));
    EXPECT_EQ(op.query().integer(QStringLiteral("V")), 77);
    EXPECT_EQ(op.query().text(QStringLiteral("M")), QStringLiteral("-3.25"));
    EXPECT_DOUBLE_EQ(op.query().number(QStringLiteral("M")), -3.25);
    EXPECT_EQ(op.query().columnNames(), (QStringList{"I", "F", "D", "T", "V", "M"}));
    EXPECT_THROW(op.query().text(QStringLiteral("NOPE")), DbError);
    op.query().next();
    EXPECT_TRUE(op.query().eof());
    op.close();
}

TEST_F(FbFile, NullColumnsReadAsEmptyOrZero)
{
    run({QStringLiteral("create table N (ID integer, I integer, V varchar(16), T timestamp, B blob sub_type 0)"),
         QStringLiteral("insert into N (ID) values (1)")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into N (ID, I, V) values (2, :A, :B)"));
        op.query().setNull(QStringLiteral("A"));  // :B never set: NULL as well
        op.query().exec();
        op.close();
    }
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select * from N order by ID"));
    int rows = 0;
    for (op.query().open(); !op.query().eof(); op.query().next(), ++rows) {
        EXPECT_TRUE(op.query().isNull(QStringLiteral("V")));
        EXPECT_EQ(op.query().text(QStringLiteral("V")), QString());
        EXPECT_EQ(op.query().integer(QStringLiteral("I")), 0);
        EXPECT_EQ(op.query().text(QStringLiteral("I")), QString());
        EXPECT_EQ(op.query().number(QStringLiteral("I")), 0.0);
        EXPECT_FALSE(op.query().timestamp(QStringLiteral("T")).isValid());
        EXPECT_TRUE(op.query().blob(QStringLiteral("B")).isEmpty());
        EXPECT_FALSE(op.query().isNull(QStringLiteral("ID")));
    }
    EXPECT_EQ(rows, 2);
    op.close();
}

TEST_F(FbFile, NamedParametersRepeatedAndBeyondZ)
{
    // 28 columns: parameters :A … :Z, :AA, :AB.
    QStringList names, defs, cols, params;
    for (int i = 0; i < 28; ++i) {
        const QString p = i < 26 ? QString(QChar(u'A' + i)) : QStringLiteral("A") + QChar(u'A' + i - 26);
        names << p;
        cols << QStringLiteral("C%1").arg(i + 1);
        defs << cols.last() + QStringLiteral(" varchar(16)");
        params << u':' + p;
    }
    run({QStringLiteral("create table W (%1)").arg(defs.join(u',')),
         QStringLiteral("create table KOUSYUMEI (KOUSYU varchar(64), SORTID integer)"),
         QStringLiteral("insert into KOUSYUMEI values ('x', 1)")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into W (%1) values (%2)").arg(cols.join(u','), params.join(u',')));
        for (int i = 0; i < 28; ++i)
            op.query().setText(names[i], QStringLiteral("v") + names[i]);
        op.query().exec();

        op.query().clear();
        op.query().setSql(QStringLiteral("update KOUSYUMEI set KOUSYU=:A,SORTID=:B where KOUSYU=:A"));
        op.query().setText(QStringLiteral("A"), QStringLiteral("x"));
        op.query().setInt(QStringLiteral("B"), 5);
        op.query().exec();
        op.close();
    }
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select * from W"));
    op.query().open();
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(op.query().text(cols[i]), QStringLiteral("v") + names[i]);
    op.query().clear();
    op.query().setSql(QStringLiteral("select SORTID from KOUSYUMEI where KOUSYU = :a and ':B' = ':B'"));
    op.query().setText(QStringLiteral(":A"), QStringLiteral("x"));  // names are case-insensitive, ':' optional
    op.query().open();
    ASSERT_FALSE(op.query().eof());
    EXPECT_EQ(op.query().integer(QStringLiteral("sortid")), 5);
    op.close();
}

// --------------------------------------------------------- operations

TEST_F(FbFile, CommittedRowsAreSeenByTheNextOperation)
{
    run({QStringLiteral("create table T (ID integer)")});
    for (int i = 1; i <= 3; ++i) {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T (ID) values (:A)"));
        op.query().setInt(QStringLiteral("A"), i);
        op.query().exec();
        op.close();
        EXPECT_EQ(count(QStringLiteral("T")), i);
    }
    {
        // Not closed: rolled back.
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T (ID) values (99)"));
        op.query().exec();
    }
    EXPECT_EQ(count(QStringLiteral("T")), 3);
    // A read-only operation commits its empty transaction without error.
    DbOperation op(file);
    EXPECT_NO_THROW(op.close());
}

// A routine that asks for a new ID opens an operation of its own while its
// caller's operation is still open.
TEST_F(FbFile, OperationInsideAnotherOnTheSameFile)
{
    run({QStringLiteral("create table T (ID integer)"), QStringLiteral("insert into T (ID) values (1)")});
    for (int round = 0; round < 3; ++round) {
        DbOperation outer(file);
        outer.query().setSql(QStringLiteral("select max(ID) as M from T"));
        outer.query().open();
        const qint64 next = outer.query().integer(QStringLiteral("M")) + 1;
        {
            DbOperation inner(file);
            inner.query().setSql(QStringLiteral("select count(*) as N from T"));
            inner.query().open();
            EXPECT_EQ(inner.query().integer(QStringLiteral("N")), round + 1);
            inner.close();
        }
        outer.query().setSql(QStringLiteral("insert into T (ID) values (:A)"));
        outer.query().setInt(QStringLiteral("A"), next);
        outer.query().exec();
        outer.close();
    }
    EXPECT_EQ(column(QStringLiteral("select ID from T order by ID"), QStringLiteral("ID")),
              (QStringList{"1", "2", "3", "4"}));
}

TEST_F(FbFile, FailingOperationCommitsNothing)
{
    run({QStringLiteral("create table T (ID integer, V varchar(16))"),
         QStringLiteral("insert into T (ID, V) values (1, 'kept')")});

    // The error escapes the operation.
    try {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("update T set V = 'changed'"));
        op.query().exec();
        op.query().setSql(QStringLiteral("insert into T (ID, V) values (2, 'new')"));
        op.query().exec();
        op.query().setSql(QStringLiteral("insert into NO_SUCH_TABLE values (1)"));
        op.query().exec();
        op.close();
        FAIL() << "bad statement accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.what();
    }

    // The caller catches the error and closes anyway.
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T (ID, V) values (3, 'new')"));
        op.query().exec();
        op.query().setSql(QStringLiteral("insert into T (ID) values ('not a number')"));
        EXPECT_THROW(op.query().exec(), DbError);
        EXPECT_TRUE(op.hasFailed());
        op.query().setSql(QStringLiteral("insert into T (ID, V) values (4, 'new')"));
        EXPECT_THROW(op.query().exec(), DbError);
        EXPECT_NO_THROW(op.close());
    }

    EXPECT_EQ(column(QStringLiteral("select ID, V from T order by ID"), QStringLiteral("V")),
              QStringList{QStringLiteral("kept")});
}

TEST_F(FbFile, TextThatDoesNotFitIsRefusedNamingTheColumn)
{
    run({QStringLiteral("create table DEKIGATAHAED (ID integer, OMOSA varchar(8), KOJIMEI varchar(128))"),
         QStringLiteral("insert into DEKIGATAHAED (ID, OMOSA, KOJIMEI) values (1, 'Checked', 'old')")});
    const struct {
        const char *sql;
        const char *value;
        const char *column;
    } cases[] = {
        {"insert into DEKIGATAHAED (ID, OMOSA, KOJIMEI) values (2, :A, 'x')", "あいうえおかきくけ", "OMOSA"},  // 18 bytes
        {"insert into DEKIGATAHAED (ID, OMOSA, KOJIMEI) values (2, 'x', :A)", "工事🙂", "KOJIMEI"},
        {"update DEKIGATAHAED set KOJIMEI = 'new', OMOSA=:A where ID = 1", "12345678901234567", "OMOSA"},
        {"update DEKIGATAHAED set KOJIMEI=:A where ID = 1", "한국", "KOJIMEI"},
    };
    for (const auto &c : cases) {
        try {
            DbOperation op(file);
            op.query().setSql(QStringLiteral("update DEKIGATAHAED set OMOSA = 'changed'"));
            op.query().exec();
            op.query().setSql(u8(c.sql));
            op.query().setText(QStringLiteral("A"), u8(c.value));
            op.query().exec();
            op.close();
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(u8(c.column))) << c.sql << " / " << e.what();
        }
        EXPECT_EQ(column(QStringLiteral("select OMOSA from DEKIGATAHAED"), QStringLiteral("OMOSA")),
                  QStringList{QStringLiteral("Checked")})
            << c.sql;
        EXPECT_EQ(column(QStringLiteral("select KOJIMEI from DEKIGATAHAED"), QStringLiteral("KOJIMEI")),
                  QStringList{QStringLiteral("old")})
            << c.sql;
    }

    // Refused before it runs: the operation stays usable for the caller.
    DbOperation op(file);
    op.query().setSql(QStringLiteral("update DEKIGATAHAED set OMOSA=:A"));
    op.query().setText(QStringLiteral("A"), u8("🙂"));
    EXPECT_THROW(op.query().exec(), DbError);
    EXPECT_FALSE(op.hasFailed());
    op.query().setText(QStringLiteral("A"), QStringLiteral("UnChecked"));  // 9 bytes fit 8 characters
    op.query().exec();
    op.close();
    EXPECT_EQ(column(QStringLiteral("select OMOSA from DEKIGATAHAED"), QStringLiteral("OMOSA")),
              QStringList{QStringLiteral("UnChecked")});
}

TEST_F(FbFile, OneStatementTextExecutedPerRow)
{
    run({QStringLiteral("create table L (ID integer, LINE1 varchar(16), LINENO varchar(8))")});
    {
        DbOperation op(file);
        for (int i = 0; i < 500; ++i) {
            op.query().clear();
            op.query().add(QStringLiteral("insert into L (ID, LINE1, LINENO)"));
            op.query().add(QStringLiteral("values (:A, :B, :C)"));
            op.query().setInt(QStringLiteral("A"), 7);
            op.query().setText(QStringLiteral("B"), u8("測点%1").arg(i));
            op.query().setText(QStringLiteral("C"), QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')));
            op.query().exec();
            if (i % 100 == 0) {  // another text in between
                op.query().setSql(QStringLiteral("select count(*) as N from L"));
                op.query().open();
                EXPECT_EQ(op.query().integer(QStringLiteral("N")), i + 1);
            }
        }
        op.close();
    }
    const QStringList lines = column(QStringLiteral("select LINE1 from L order by LINENO"), QStringLiteral("LINE1"));
    ASSERT_EQ(lines.size(), 500);
    EXPECT_EQ(lines.last(), u8("測点499"));
}

// The schema module creates tables and adds columns in one operation each and
// then uses them in the next ones, all through the kept attachment.
TEST_F(FbFile, DdlIsSeenByLaterOperationsOnTheKeptAttachment)
{
    auto fields = [&] {
        DbOperation op(file);
        op.query().setSql(QStringLiteral(
            "SELECT RDB$FIELD_NAME From RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:A order by RDB$FIELD_POSITION"));
        op.query().setText(QStringLiteral("A"), QStringLiteral("SIMEI"));
        QStringList names;
        for (op.query().open(); !op.query().eof(); op.query().next())
            names << op.query().text(QStringLiteral("RDB$FIELD_NAME")).trimmed();
        op.close();
        return names;
    };
    run({QStringLiteral("Create Table SIMEI\n(\nSOKUTEISYA VARCHAR(16)\n);")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into SIMEI (SOKUTEISYA) values (:A)"));
        op.query().setText(QStringLiteral("A"), u8("髙橋"));
        op.query().exec();
        op.close();
    }
    EXPECT_EQ(fields(), QStringList{QStringLiteral("SOKUTEISYA")});
    run({QStringLiteral("ALTER TABLE SIMEI ADD\nSORTID INTEGER")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("update SIMEI set SORTID=:A where SOKUTEISYA=:B"));
        op.query().setInt(QStringLiteral("A"), 3);
        op.query().setText(QStringLiteral("B"), u8("髙橋"));
        op.query().exec();
        op.close();
    }
    EXPECT_EQ(fields(), (QStringList{QStringLiteral("SOKUTEISYA"), QStringLiteral("SORTID")}));
    EXPECT_EQ(column(QStringLiteral("select SOKUTEISYA || '/' || SORTID as X from SIMEI"), QStringLiteral("X")),
              QStringList{u8("髙橋/3")});
}

TEST_F(FbFile, ReleasedAttachmentsLetTheFileGo)
{
    run({QStringLiteral("create table T (ID integer)")});
    fb::releaseIdleAttachments(file);
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_THROW(DbOperation{file}, DbError);  // no stale attachment to the removed file
    testsupport::makeEmptyDatabase(file);
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select count(*) as N from rdb$relations where rdb$relation_name = 'T'"));
    op.query().open();
    EXPECT_EQ(op.query().integer(QStringLiteral("N")), 0);
    op.close();
}

// A caller that forgets to release: the kept attachment still holds the old
// file, and must not be used for the file now at the path.
TEST_F(FbFile, ReplacedFileIsNotReachedThroughAKeptAttachment)
{
    run({QStringLiteral("create table T (ID integer)")});
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_THROW(DbOperation{file}, DbError);
    testsupport::makeEmptyDatabase(file);
    run({QStringLiteral("create table T (ID integer)"), QStringLiteral("insert into T (ID) values (5)")});
    const QString other = dir.filePath(QStringLiteral("other.FDB"));
    testsupport::makeEmptyDatabase(other);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(other, file));
    EXPECT_THROW(count(QStringLiteral("T")), DbError);  // the new file has no table T
}

// A file is merged when the engine says it is frozen: after BEGIN BACKUP
// (rows written since come back from the delta file), not when it is
// ordinary, nor for a stray delta file beside an ordinary one, which the
// engine ignores and replaces at its next freeze.
TEST_F(FbFile, EndFrozenBackupMergesOnlyAFrozenFile)
{
    run({QStringLiteral("create table T (ID integer)")});
    const QString delta = file + QStringLiteral(".delta");
    struct Case {
        const char *name;
        bool freeze, strayDelta;
    } cases[] = {{"ordinary", false, false}, {"frozen", true, false}, {"stray delta file", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.freeze)
            run({QStringLiteral("ALTER DATABASE BEGIN BACKUP")});
        run({QStringLiteral("insert into T (ID) values (1)")});
        fb::releaseIdleAttachments();
        if (c.strayDelta) {
            QFile f(delta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        const qint64 rows = count(QStringLiteral("T"));
        EXPECT_EQ(fb::endFrozenBackup(file), c.freeze);
        EXPECT_EQ(QFileInfo::exists(delta), c.strayDelta);
        DbOperation op(file);
        op.query().setSql(QStringLiteral("select MON$BACKUP_STATE as S from MON$DATABASE"));
        op.query().open();
        EXPECT_EQ(op.query().integer(QStringLiteral("S")), 0);
        op.close();
        EXPECT_EQ(count(QStringLiteral("T")), rows);
        fb::releaseIdleAttachments();
        QFile::remove(delta);
    }
}

// Statements stay prepared with their attachment: a text run again, in the
// same operation or a later one, is not prepared again.
TEST_F(FbFile, SameStatementRunTwicePreparesOnce)
{
    run({QStringLiteral("create table T (ID integer, NAME varchar(16))")});
    const QString insert = QStringLiteral("insert into T (ID, NAME) values (:A, :B)");
    const QString select = QStringLiteral("select NAME from T where ID = :A");
    const quint64 before = fb::preparedStatementCount();
    for (int round = 0; round < 3; ++round) {
        DbOperation op(file);
        fb::Query &q = op.query();
        for (int i = 0; i < 2; ++i) {  // two texts taking turns
            q.clear();
            q.setSql(insert);
            q.setInt(QStringLiteral("A"), round * 2 + i);
            q.setText(QStringLiteral("B"), u8("名%1").arg(round * 2 + i));
            q.exec();
            q.clear();
            q.setSql(select);
            q.setInt(QStringLiteral("A"), round * 2 + i);
            q.open();
            EXPECT_EQ(q.text(QStringLiteral("NAME")), u8("名%1").arg(round * 2 + i));
        }
        op.close();
    }
    EXPECT_EQ(fb::preparedStatementCount() - before, 2u);

    // A released attachment takes its statements along: prepared anew.
    fb::releaseIdleAttachments(file);
    DbOperation op(file);
    op.query().setSql(select);
    op.query().setInt(QStringLiteral("A"), 5);
    op.query().open();
    EXPECT_EQ(op.query().text(QStringLiteral("NAME")), u8("名5"));
    op.close();
    EXPECT_EQ(fb::preparedStatementCount() - before, 3u);
}

// A statement kept for one file is never run on another one at the same
// path: after a release, and when the file was replaced on disk meanwhile.
TEST_F(FbFile, StatementCacheDoesNotOutliveItsAttachment)
{
    const QString select = QStringLiteral("select * from T order by 1");
    auto replaceWith = [&](const QString &table, const QString &row) {
        const QString other = dir.filePath(QStringLiteral("other.FDB"));
        testsupport::makeEmptyDatabase(other);
        for (const QString &sql : {table, row}) {
            DbOperation op(other);
            op.query().setSql(sql);
            op.query().exec();
            op.close();
        }
        fb::releaseIdleAttachments(other);
        EXPECT_TRUE(QFile::remove(file));
        EXPECT_TRUE(QFile::rename(other, file));
    };
    auto read = [&] {
        DbOperation op(file);
        op.query().setSql(select);
        QStringList rows;
        for (op.query().open(); !op.query().eof(); op.query().next())
            rows << op.query().columnNames().join(u',') + u'=' + op.query().text(0);
        op.close();
        return rows;
    };
    run({QStringLiteral("create table T (ID integer)"), QStringLiteral("insert into T (ID) values (1)")});
    EXPECT_EQ(read(), QStringList{QStringLiteral("ID=1")});

    fb::releaseIdleAttachments(file);
    replaceWith(QStringLiteral("create table T (NAME varchar(8), ID integer)"),
                QStringLiteral("insert into T (NAME, ID) values ('b', 2)"));
    EXPECT_EQ(read(), QStringList{QStringLiteral("NAME,ID=b")});

    // Replaced without a release: the kept attachment and its statements go.
    replaceWith(QStringLiteral("create table T (CODE varchar(8))"),
                QStringLiteral("insert into T (CODE) values ('c')"));
    EXPECT_EQ(read(), QStringList{QStringLiteral("CODE=c")});
}

// A schema change leaves no statement prepared before it: a kept select
// sees an added column, and a table a kept statement used can be dropped.
TEST_F(FbFile, SchemaChangeDropsTheKeptStatements)
{
    run({QStringLiteral("create table T (ID integer)"), QStringLiteral("insert into T (ID) values (1)"),
         QStringLiteral("create table U (ID integer)")});
    const QString select = QStringLiteral("select * from T");
    EXPECT_EQ(column(select, QStringLiteral("ID")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(count(QStringLiteral("U")), 0);
    run({QStringLiteral("alter table T add NAME varchar(8)"), QStringLiteral("update T set NAME = 'x'")});
    EXPECT_EQ(column(select, QStringLiteral("NAME")), QStringList{QStringLiteral("x")});
    EXPECT_EQ(count(QStringLiteral("U")), 0);
    fb::releaseIdleAttachments(file);
    EXPECT_EQ(count(QStringLiteral("U")), 0);  // one attachment, keeping a statement on U
    {
        // Around the change an operation runs on that attachment, reading T.
        DbOperation outer(file);
        outer.query().setSql(select);
        outer.query().open();
        EXPECT_NO_THROW(run({QStringLiteral("drop table U")}));
        EXPECT_EQ(outer.query().text(QStringLiteral("NAME")), QStringLiteral("x"));
        outer.close();
    }
    EXPECT_THROW(count(QStringLiteral("U")), DbError);
}

// Columns by position: found once by name, read per row.
TEST_F(FbFile, ColumnsReadByPosition)
{
    run({QStringLiteral("create table T (ID integer, NAME varchar(8), X double precision, W timestamp)"),
         QStringLiteral("insert into T values (7, 'abc', 1.5, '2024-05-17 10:20:30')"),
         QStringLiteral("insert into T (ID) values (8)")});
    DbOperation op(file);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select W, X, NAME, ID from T order by ID"));
    q.open();
    const int id = q.column(QStringLiteral("id")), name = q.column(QStringLiteral("NAME"));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(name, 2);
    EXPECT_EQ(q.integer(id), 7);
    EXPECT_EQ(q.text(name), QStringLiteral("abc"));
    EXPECT_EQ(q.number(1), 1.5);
    EXPECT_EQ(q.timestamp(0), QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30)));
    q.next();
    EXPECT_EQ(q.integer(id), 8);
    EXPECT_TRUE(q.isNull(name));
    EXPECT_EQ(q.text(name), QString());
    EXPECT_THROW(q.column(QStringLiteral("NONE")), DbError);
    EXPECT_THROW(q.text(4), DbError);
    EXPECT_THROW(q.text(-1), DbError);
    op.close();
}

// The fetched bytes of text columns, read without a QString.
TEST_F(FbFile, TextBytesAreTheFetchedBytes)
{
    run({QStringLiteral("create table T (ID integer, C char(4), V varchar(8))")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T values (1, 'ab', :A)"));
        op.query().setText(QStringLiteral("A"), QStringLiteral("ｱ漢\n"));
        op.query().exec();
        op.query().setSql(QStringLiteral("insert into T (ID, V) values (2, '')"));
        op.query().exec();
        op.close();
    }
    DbOperation op(file);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select ID, C, V from T order by ID"));
    q.open();
    QByteArrayView b;
    ASSERT_TRUE(q.textBytes(1, &b));
    EXPECT_TRUE(b.startsWith("ab  "));  // padded to the column's byte length
    EXPECT_EQ(b, fb::toCp932(q.text(1)));
    ASSERT_TRUE(q.textBytes(2, &b));
    EXPECT_EQ(b, fb::toCp932(QStringLiteral("ｱ漢\n")));
    EXPECT_EQ(fb::fromCp932(b), q.text(2));
    EXPECT_FALSE(q.textBytes(0, &b));  // an integer: read by text()
    q.next();
    b = "x";
    ASSERT_TRUE(q.textBytes(1, &b));  // NULL
    EXPECT_TRUE(b.isEmpty());
    b = "x";
    ASSERT_TRUE(q.textBytes(2, &b));
    EXPECT_TRUE(b.isEmpty());
    EXPECT_THROW(q.textBytes(3, &b), DbError);
    op.close();
}

// ------------------------------------------------------------- files

TEST(FbCreate, NewFileInFoldersWithQuotesAndJapaneseNames)
{
    TempDataDir dir;
    for (const QString &folder : {QStringLiteral("o'brien"), u8("データ 保存"), QStringLiteral("a\"b")}) {
        const QString path = dir.filePath(folder) + QStringLiteral("/QX71.FDB");
        ASSERT_TRUE(QDir().mkpath(dir.filePath(folder)));
        fb::createDatabase(path);
        ASSERT_TRUE(QFile::exists(path)) << qPrintable(path);

        DbOperation op(path);
        op.query().setSql(QStringLiteral(
            "select d.RDB$CHARACTER_SET_NAME as CS, m.MON$PAGE_SIZE as PS, m.MON$SQL_DIALECT as DIA "
            "from RDB$DATABASE d cross join MON$DATABASE m"));
        op.query().open();
        EXPECT_EQ(op.query().text(QStringLiteral("CS")).trimmed(), QStringLiteral("SJIS_0208"));
        EXPECT_EQ(op.query().integer(QStringLiteral("PS")), 4096);
        EXPECT_EQ(op.query().integer(QStringLiteral("DIA")), 3);
        op.query().setSql(QStringLiteral("select count(*) as N from rdb$relations where rdb$system_flag = 0"));
        op.query().open();
        EXPECT_EQ(op.query().integer(QStringLiteral("N")), 0);
        op.close();
    }
    // An existing file is never overwritten.
    const QString existing = dir.filePath(QStringLiteral("o'brien/QX71.FDB"));
    const qint64 size = QFileInfo(existing).size();
    fb::releaseIdleAttachments();
    EXPECT_THROW(fb::createDatabase(existing), DbError);
    EXPECT_EQ(QFileInfo(existing).size(), size);
    EXPECT_THROW(fb::createDatabase(dir.filePath(QStringLiteral("missing/QX71.FDB"))), DbError);
    EXPECT_THROW(DbOperation{dir.filePath(QStringLiteral("none.FDB"))}, DbError);
}

// Another client (isql-fb, embedded, connection character set SJIS_0208)
// writes and reads CP932 bytes in the same file.
TEST_F(FbFile, BytesOfAnotherClientReadBackAsTheSameText)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb not installed";
    const QStringList texts{u8("～"), u8("①"), u8("髙"), u8("－"), QStringLiteral("UnChecked")};
    run({QStringLiteral("create table S (ID integer, V varchar(8))")});
    {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into S (ID, V) values (100, :A)"));
        op.query().setText(QStringLiteral("A"), u8("髙①～－"));
        op.query().exec();
        op.close();
    }
    fb::releaseIdleAttachments(file);  // the embedded engine holds the file exclusively

    QString script = QStringLiteral("SET NAMES SJIS_0208;\nCONNECT '%1' USER SYSDBA PASSWORD plowbirch;\n")
                         .arg(QString(file).replace(u'\'', QStringLiteral("''")));
    for (int i = 0; i < texts.size(); ++i)
        script += QStringLiteral("insert into S (ID, V) values (%1, '%2');\n").arg(i).arg(texts[i]);
    script += QStringLiteral("commit;\nselect '[' || V || ']' from S where ID = 100;\n");
    const QString scriptPath = dir.filePath(QStringLiteral("in.sql"));
    {
        QFile f(scriptPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        bool ok = false;
        QByteArray bytes = fb::toCp932(script, &ok);
        ASSERT_TRUE(ok);
        // The engine reads SQL text through its own SJIS table, which knows
        // 髙 only in its NEC-selected form EEE0 (Windows writes FBFC).
        bytes.replace(QByteArray("\xfb\xfc"), QByteArray("\xee\xe0"));
        f.write(bytes);
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString output = fb::fromCp932(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(u8("[髙①～－]"))) << qPrintable(output);

    DbOperation op(file);
    op.query().setSql(QStringLiteral("select V from S where ID < 100 order by ID"));
    int i = 0;
    for (op.query().open(); !op.query().eof(); op.query().next(), ++i) {
        ASSERT_LT(i, texts.size());
        EXPECT_EQ(op.query().text(QStringLiteral("V")), texts[i]);
    }
    EXPECT_EQ(i, texts.size());
    op.close();
}

// isql-fb, another program with the same embedded engine, connects to the
// file and reads; false when it cannot get in.
bool otherProgramConnects(const QString &isql, const QString &file, const QString &scriptPath)
{
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral("CONNECT '%1' USER SYSDBA PASSWORD plowbirch;\nselect 1 from rdb$database;\n")
                    .arg(QString(file).replace(u'\'', QStringLiteral("''")))
                    .toUtf8());
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Whether an engine (of this or another process) holds the file: the
// embedded engine locks an attached file exclusively.
bool fileHeld(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Runs the event loop until it has waited for events once.
void letTheLoopWait(int milliseconds = 20)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Another program can open the file again once this one has been idle.
TEST_F(FbFile, IdleAttachmentsAreDroppedByTheEventLoop)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb not installed";
    const QString script = dir.filePath(QStringLiteral("connect.sql"));
    fb::setIdleReleaseDelay(100);
    run({QStringLiteral("create table T (ID integer)")});
    EXPECT_FALSE(otherProgramConnects(isql, file, script));  // held by the kept attachment
    QTest::qWait(400);
    EXPECT_TRUE(otherProgramConnects(isql, file, script));
    fb::setIdleReleaseDelay(0);
    EXPECT_EQ(count(QStringLiteral("T")), 0);
}

// By default the file is let go as soon as the action that used it is over
// and the loop waits for the user, not seconds later; event processing
// inside a running action keeps the attachment for the action's next step.
TEST_F(FbFile, FileIsLetGoOnceTheActionHasFinished)
{
    run({QStringLiteral("create table T (ID integer)")});
    EXPECT_TRUE(fileHeld(file));
    QCoreApplication::processEvents();  // as a long action repainting does
    EXPECT_TRUE(fileHeld(file));
    QElapsedTimer clock;
    clock.start();
    letTheLoopWait();
    EXPECT_FALSE(fileHeld(file));
    EXPECT_LT(clock.elapsed(), 1000);

    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb not installed";
    // A second program gets in between two saves of this one.
    const QString script = dir.filePath(QStringLiteral("connect.sql"));
    run({QStringLiteral("insert into T (ID) values (1)")});
    EXPECT_FALSE(otherProgramConnects(isql, file, script));
    letTheLoopWait();
    EXPECT_TRUE(otherProgramConnects(isql, file, script));
    run({QStringLiteral("insert into T (ID) values (2)")});
    EXPECT_EQ(count(QStringLiteral("T")), 2);
}

// A new process's first attachment loads the system's ICU without searching
// the library path for the names of other ICU versions: in the loader's own
// report (LD_DEBUG) every ICU library loaded at run time is named by its path.
TEST_F(FbFile, FirstAttachmentSearchesTheLibraryPathForNoIcu)
{
    fb::releaseIdleAttachments(file);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files,libs"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--attach-once"), file});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << qPrintable(log.right(2000));
    const QRegularExpression bare(QStringLiteral("file=libicu\\S* \\[0\\];\\s+dynamically loaded"));
    const QRegularExpression byPath(QStringLiteral("file=/\\S*/libicuuc\\.so\\.\\d+ \\[0\\];\\s+dynamically loaded"));
    EXPECT_EQ(log.count(bare), 0);
    EXPECT_TRUE(log.contains(byPath)) << "the engine loaded no ICU";
}

// A program whose objects release the attachments as it ends (a data folder
// kept for the whole run) ends cleanly, whatever was made first.
TEST_F(FbFile, AttachmentsReleasedAsTheProgramEndsEndItCleanly)
{
    fb::releaseIdleAttachments(file);
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--attach-and-exit"), file});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << run;
        EXPECT_EQ(p.exitCode(), 0) << run << qPrintable(QString::fromLocal8Bit(p.readAllStandardError()).right(2000));
    }
}

}  // namespace

TEST(Cp932, AsciiIsTheSameBytesWhateverTheRestOfTheText)
{
    for (int c = 0; c < 0x80; ++c) {
        const QString alone{QChar(char16_t(c))};
        const QString mixed = alone + QStringLiteral("あ") + alone;
        EXPECT_EQ(fb::toCp932(alone), QByteArray(1, char(c))) << c;
        EXPECT_EQ(fb::toCp932(mixed), QByteArray(1, char(c)) + "\x82\xa0" + QByteArray(1, char(c))) << c;
        EXPECT_EQ(fb::fromCp932(QByteArray(1, char(c)) + "\x82\xa0" + QByteArray(1, char(c))), mixed) << c;
        EXPECT_EQ(fb::fromCp932(QByteArray(1, char(c))), alone) << c;
    }
    // Second bytes in the ASCII range stay part of their character.
    EXPECT_EQ(fb::fromCp932(fb::toCp932(QStringLiteral("ソ表\x7f能"))), QStringLiteral("ソ表\x7f能"));
}

namespace {

// The double bytes of Windows' table, row by row (a first byte and its 188
// second bytes 40–7E, 80–FC), each read as one character, U+FFFD where the
// table has none.
const struct {
    unsigned char lead;
    const char *sha256;  // first 16 hex digits of the row's UTF-16 text
} kWindowsRows[] = {
    {0x81, "c6a7ed76da87b877"}, {0x82, "fa22bd6f09a8c4bf"}, {0x83, "f68fc5548f0fd47a"}, {0x84, "e69bcb6e1a7619f9"},
    {0x87, "896802d5a26bdd13"}, {0x88, "04bbaf86cbe50dfd"}, {0x89, "deb349f1432ffe8c"}, {0x8A, "c730a9c779943671"},
    {0x8B, "edbc7dd04467634a"}, {0x8C, "6afdf20b9058f754"}, {0x8D, "6bf8f948ce5e29ca"}, {0x8E, "f346571fce97c472"},
    {0x8F, "188e2dfd90a47c10"}, {0x90, "f4be8a7c12164219"}, {0x91, "a17c07149128f78c"}, {0x92, "acaf0c9eb5c757a1"},
    {0x93, "0c67270d80a134c5"}, {0x94, "d4ea9b18d942124c"}, {0x95, "e6cba31da49e144d"}, {0x96, "b3570a8ca8f261bc"},
    {0x97, "431c9cb1a301051c"}, {0x98, "cdbe6d2148cea9a0"}, {0x99, "80ce81c1d31a3bb1"}, {0x9A, "7b45368723cf2c3a"},
    {0x9B, "511d9e697bbe588c"}, {0x9C, "fdce85f2e8204e89"}, {0x9D, "1bf217af514cfc8f"}, {0x9E, "1917de7637e0bfc5"},
    {0x9F, "e897aa2ca9ad38c4"}, {0xE0, "bc5d2cf3118f355f"}, {0xE1, "e88180d3cef3efa8"}, {0xE2, "7b35e6542692841a"},
    {0xE3, "dddfa871ebd9c7ff"}, {0xE4, "c72aaf321e24750e"}, {0xE5, "d310df79c7505f05"}, {0xE6, "baf84e764ee00cf0"},
    {0xE7, "7f4ccebdb0b9c0f1"}, {0xE8, "d206d168b4e2d0e2"}, {0xE9, "58397f03da8c649b"}, {0xEA, "df31831421dfd977"},
    {0xED, "a40e4956c0882e45"}, {0xEE, "21e7a28425c83b10"}, {0xFA, "f8e45a9d0425c0e5"}, {0xFB, "5adeee9de15e8f2a"},
    {0xFC, "9f4c9a887180440b"},
};
// Rows without a character; F0–F9 are the user-defined characters U+E000–U+E757 in order.
constexpr unsigned char kEmptyRows[] = {0x85, 0x86, 0xEB, 0xEC, 0xEF};

QList<unsigned char> secondBytes()
{
    QList<unsigned char> trails;
    for (int t = 0x40; t <= 0xFC; ++t)
        if (t != 0x7F)
            trails << static_cast<unsigned char>(t);
    return trails;
}

QByteArray pair(unsigned char lead, unsigned char trail)
{
    return QByteArray{} + char(lead) + char(trail);
}

// The Windows-31J codes the engine's SJIS_0208 refuses in a text column, as
// the engine answers: every code that reads as a character is stored as its
// bytes, alone and before 亜 (88 9F: a code the engine reads across into the
// next character leaves 9F alone at the end). Asked once per test program.
const QSet<QByteArray> &codesTheEngineRefuses()
{
    static const QSet<QByteArray> refused = [] {
        QSet<QByteArray> out;
        QTemporaryDir dir;
        const QString file = testsupport::makeEmptyDatabase(dir.filePath(QStringLiteral("CODES.FDB")));
        {
            DbOperation op(file);
            op.query().setSql(QStringLiteral("create table T (V varchar(2))"));
            op.query().exec();
            op.close();
        }
        QList<QByteArray> codes;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const auto lead = static_cast<unsigned char>(b);
            if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
                for (unsigned char t : secondBytes())
                    codes << pair(lead, t);
            } else {
                codes << QByteArray(1, char(lead));
            }
        }
        std::optional<DbOperation> op;  // a refusal rolls its operation back
        for (const QByteArray &code : codes) {
            if (fb::fromCp932(code).contains(QChar::ReplacementCharacter))
                continue;
            for (const QByteArray &text : {code, code + "\x88\x9f"}) {
                if (!op) {
                    op.emplace(file);
                    op->query().setSql(QStringLiteral("insert into T (V) values (:A)"));
                }
                try {
                    op->query().setBlob(QStringLiteral("A"), text);  // the bytes as they are
                    op->query().exec();
                } catch (const DbError &e) {
                    EXPECT_TRUE(e.detail().contains(QStringLiteral("Malformed string"))) << e.what();
                    out << code;
                    op.reset();
                    break;
                }
            }
        }
        op.reset();
        fb::releaseIdleAttachments(file);
        return out;
    }();
    return refused;
}

}  // namespace

TEST(Cp932, EverySingleByteReadsAndWritesAsWindowsDoes)
{
    // The bytes outside the ASCII and half-width katakana ranges.
    const std::pair<unsigned char, char16_t> windows[] = {
        {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
    };
    for (int b = 0; b < 0x100; ++b) {
        char16_t c = 0;
        if (b < 0x80)
            c = char16_t(b);
        else if (b >= 0xA1 && b <= 0xDF)
            c = char16_t(0xFF61 + b - 0xA1);
        for (const auto &[byte, ch] : windows)
            if (b == byte)
                c = ch;
        if (c == 0 && b != 0)
            continue;  // a first byte of two
        const QByteArray one(1, char(b));
        const QString text{QChar(c)};
        EXPECT_EQ(fb::fromCp932(one), text) << b;
        EXPECT_EQ(fb::fromCp932("\x8d\x48" + one + "\x8e\x96"), u8("工") + text + u8("事")) << b;
        // Storable unless the engine refuses the byte (0x80).
        const bool storable = !codesTheEngineRefuses().contains(one);
        bool ok = false;
        EXPECT_EQ(fb::toCp932(text, &ok), one) << b;
        EXPECT_EQ(ok, storable) << b;
        EXPECT_EQ(fb::toCp932(u8("工") + text, &ok), "\x8d\x48" + one) << b;
        EXPECT_EQ(ok, storable) << b;
    }
    // A first byte with no second is no character: read as U+FFFD, which no
    // save takes; the byte after it is read as itself.
    const struct {
        QByteArray bytes;
        QString text;
    } lone[] = {
        {"\x96", QStringLiteral("\uFFFD")},
        {"A\x92\x7f", QStringLiteral("A\uFFFD\x7f")},
        {"\x81\xfd\xe0", QStringLiteral("\uFFFD\uF8F1\uFFFD")},
    };
    for (const auto &l : lone) {
        EXPECT_EQ(fb::fromCp932(l.bytes), l.text) << l.bytes.toHex().constData();
        bool ok = true;
        fb::toCp932(l.text, &ok);
        EXPECT_FALSE(ok) << l.bytes.toHex().constData();
    }
}

TEST(Cp932, EveryDoubleByteReadsAndWritesAsWindowsTableDoes)
{
    const QList<unsigned char> trails = secondBytes();
    ASSERT_EQ(trails.size(), 188);
    auto row = [&](unsigned char lead) {
        QString text;
        for (unsigned char t : trails) {
            const QString c = fb::fromCp932(pair(lead, t));
            EXPECT_EQ(c.size(), 1) << std::hex << int(lead) << int(t);
            text += c;
        }
        return text;
    };
    QMap<char16_t, QList<QByteArray>> codes;  // each character and its codes, in order
    for (const auto &r : kWindowsRows) {
        const QString text = row(r.lead);
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2), QCryptographicHash::Sha256);
        EXPECT_EQ(digest.toHex().left(16), r.sha256) << "row " << std::hex << int(r.lead);
        for (int i = 0; i < trails.size(); ++i)
            if (text.at(i) != QChar::ReplacementCharacter)
                codes[text.at(i).unicode()] << pair(r.lead, trails[i]);
    }
    for (unsigned char lead : kEmptyRows)
        EXPECT_EQ(row(lead), QString(188, QChar::ReplacementCharacter)) << std::hex << int(lead);
    for (unsigned char lead = 0xF0; lead <= 0xF9; ++lead) {
        const QString text = row(lead);
        for (int i = 0; i < trails.size(); ++i) {
            const auto c = char16_t(0xE000 + (lead - 0xF0) * 188 + i);
            EXPECT_EQ(text.at(i), QChar(c)) << std::hex << int(lead) << int(trails[i]);
            codes[c] << pair(lead, trails[i]);
        }
    }
    EXPECT_EQ(codes.size(), 9206);  // 9604 double bytes, 398 of them second codes

    // Written back, a character takes its lowest code, but the NEC-selected
    // IBM extension (ED40–EEFC) gives way to the IBM extension (FA40–FC4B).
    auto nec = [](const QByteArray &b) { return b >= QByteArray("\xed\x40") && b <= QByteArray("\xee\xfc"); };
    int changed = 0;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QList<QByteArray> order = it.value();
        std::stable_partition(order.begin(), order.end(), [&](const QByteArray &b) { return !nec(b); });
        // Before an ASCII letter every code is stored.
        bool ok = false;
        const QString c{QChar(it.key())};
        const QByteArray written = fb::toCp932(c + u'A', &ok).chopped(1);
        EXPECT_TRUE(ok) << std::hex << int(it.key());
        EXPECT_EQ(written.toHex(), order.first().toHex()) << std::hex << int(it.key());
        // Alone, a code the engine refuses gives way to a NEC-selected one
        // it takes, else the character is refused.
        const QByteArray alone = fb::toCp932(c, &ok);
        const auto necCode = std::find_if(it.value().cbegin(), it.value().cend(), nec);
        if (!codesTheEngineRefuses().contains(written)) {
            EXPECT_TRUE(ok && alone == written) << std::hex << int(it.key());
        } else if (necCode != it.value().cend() && !codesTheEngineRefuses().contains(*necCode)) {
            EXPECT_TRUE(ok) << std::hex << int(it.key());
            EXPECT_EQ(alone.toHex(), necCode->toHex()) << std::hex << int(it.key());
        } else {
            EXPECT_FALSE(ok) << std::hex << int(it.key());
        }
        changed += int(it.value().size()) - 1;
    }
    EXPECT_EQ(changed, 398);
    const struct {
        const char *read, *written;
    } duplicates[] = {
        {"eeef", "fa40"},  // ⅰ
        {"ed40", "fa5c"},  // 纊
        {"8790", "81e0"},  // ≒
        {"fa4a", "8754"},  // Ⅰ
        {"fa54", "81ca"},  // ￢
        {"fa59", "8782"},  // №
        {"fbfc", "fbfc"},  // 髙
    };
    for (const auto &d : duplicates)
        EXPECT_EQ(fb::toCp932(fb::fromCp932(QByteArray::fromHex(d.read))).toHex(), d.written) << d.read;
}

// Every character stores in one text where the engine takes the bytes; one
// whose code the engine reads across into what follows, with no other code,
// is refused by name before the statement runs at the end of a text, where
// the engine refuses it.
TEST_F(FbFile, StorableCharactersStoreTogetherAndTheOthersAreRefusedByName)
{
    run({QStringLiteral("create table T (ID integer, V varchar(10000))")});
    QString all, refused;
    QSet<QString> seen;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QList<unsigned char> trails =
            (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? secondBytes() : QList<unsigned char>{0};
        for (unsigned char t : trails) {
            const QByteArray code = t ? pair(static_cast<unsigned char>(b), t) : QByteArray(1, char(b));
            const QString c = fb::fromCp932(code);
            if (c.contains(QChar::ReplacementCharacter) || seen.contains(c))
                continue;
            seen << c;
            (codesTheEngineRefuses().contains(fb::toCp932(c)) ? refused : all) += c;
        }
    }
    EXPECT_EQ(refused.size(), 481);  // 0x80 and the user-defined characters F080–F9EF that reach across
    refused += QChar(0xFEFF);
    saveText(1, all);
    EXPECT_EQ(column(QStringLiteral("select V from T"), QStringLiteral("V")), QStringList{all});
    for (QChar c : refused) {
        try {
            saveText(2, QStringLiteral("前") + c);
            ADD_FAILURE() << "stored U+" << std::hex << int(c.unicode());
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("に保存できない文字があります: ") + fb::charForMessage(c)))
                << e.what();
        }
    }
    EXPECT_EQ(count(QStringLiteral("T")), 1);
}

// Whether the engine takes these bytes in a text column, asked with the
// bytes as they are.
bool engineTakes(const QString &file, const char *column, const QByteArray &bytes)
{
    try {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("insert into T (ID, %1) values (99, :A)").arg(QLatin1String(column)));
        op.query().setBlob(QStringLiteral("A"), bytes);
        op.query().exec();  // rolled back: never closed
        return true;
    } catch (const DbError &e) {
        EXPECT_TRUE(e.detail().contains(QStringLiteral("Malformed string"))) << e.what();
        return false;
    }
}

// A text is refused exactly when the engine refuses its bytes; a character
// whose Windows code would leave the text refused is written in another code
// of it (an IBM extension in its NEC-selected ED/EE code, an NEC sign in its
// IBM code). The engine reads 80–9F and E0–EF as first bytes of two (so
// F080, FA80 and 0x80 reach into what follows).
TEST_F(FbFile, TextsAreRefusedExactlyWhenTheEngineRefusesTheirBytes)
{
    run({QStringLiteral("create table T (ID integer, V varchar(8), C char(4))")});
    // A CHAR parameter is checked before its padding: no space saves it.
    EXPECT_FALSE(engineTakes(file, "C", "A\x80"));
    EXPECT_TRUE(engineTakes(file, "C", "A\x80 "));
    const QString kan = u8("兤");  // FA80 (Windows), ED63 (NEC-selected)
    const QString udc = QStringLiteral("\uE03F");  // F080, user-defined
    const struct {
        QString text;
        const char *stored;  // hex, or nullptr: refused
        const char *named;   // what the message names
    } cases[] = {
        {u8("No") + udc + u8("A"), "4e6ff08041", nullptr},
        {udc + u8(" "), "f08020", nullptr},
        {udc + u8("ｱ"), "f080b1", nullptr},
        {udc + QStringLiteral("\uE000"), "f080f040", nullptr},
        {kan + u8("A"), "fa8041", nullptr},
        {QStringLiteral("\u0080A"), "8041", nullptr},
        {kan, "ed63", nullptr},
        {u8("前") + kan, "914fed63", nullptr},
        {kan + u8("亜"), "ed63889f", nullptr},
        {kan + kan, "fa80ed63", nullptr},
        {kan + QStringLiteral("\u0080"), "fa8080", nullptr},
        {QStringLiteral("\u0080") + u8("髙") + QStringLiteral("\u0080"), "80eee080", nullptr},  // FBFC read apart
        {QStringLiteral("\u0080") + u8("№"), "80fa59", nullptr},  // 8782 read across: its IBM code
        {QStringLiteral("\u0080") + u8("∵"), "80fa5b", nullptr},  // 81E6 and 879A read across
        {QStringLiteral("\u0080") + u8("Ⅰ"), "808754", nullptr},
        {QStringLiteral("\u0080") + u8("≒"), nullptr, "U+0080"},  // 81E0 and 8790 both read across
        {u8("No") + udc, nullptr, "U+E03F"},
        {udc + u8("亜"), nullptr, "U+E03F"},
        {QStringLiteral("A\u0080"), nullptr, "U+0080"},
        {kan + udc, nullptr, "U+E03F"},
    };
    int id = 0;
    for (const auto &c : cases) {
        {
            const char *column = "V";
            const QString where = fb::charForMessage(c.text);
            ++id;
            bool ok = false;
            const QByteArray bytes = fb::toCp932(c.text, &ok);
            EXPECT_EQ(ok, c.stored != nullptr) << qPrintable(where);
            // The engine answers the same for the bytes written.
            EXPECT_EQ(engineTakes(file, column, bytes), ok) << qPrintable(where);
            try {
                DbOperation op(file);
                op.query().setSql(QStringLiteral("insert into T (ID, %1) values (:A, :B)").arg(QLatin1String(column)));
                op.query().setInt(QStringLiteral("A"), id);
                op.query().setText(QStringLiteral("B"), c.text);
                op.query().exec();
                op.close();
                ASSERT_TRUE(c.stored) << qPrintable(where);
            } catch (const DbError &e) {
                ASSERT_FALSE(c.stored) << qPrintable(where) << ' ' << e.what();
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("に保存できない文字があります: ") + QLatin1String(c.named)))
                    << e.what();
                continue;
            }
            DbOperation op(file);
            op.query().setSql(QStringLiteral("select %1 as X, cast(%1 as varchar(8) character set octets) as RAW from T where ID = %2")
                                  .arg(QLatin1String(column))
                                  .arg(id));
            op.query().open();
            EXPECT_EQ(op.query().blob(QStringLiteral("RAW")).toHex(), c.stored) << qPrintable(where);
            EXPECT_EQ(op.query().text(QStringLiteral("X")), c.text) << qPrintable(where);
            op.close();
        }
    }
}

// Bytes another client stored, in any code the engine took there, read as
// their characters and save again byte for byte (but for a second code
// written in the code Windows writes, the same character to every reader).
TEST_F(FbFile, BytesAnotherClientStoredSaveAgainUnchanged)
{
    run({QStringLiteral("create table T (ID integer, V varchar(16))")});
    const struct {
        QByteArray stored, saved;
    } cases[] = {
        {"No\xf0\x80" "A", "No\xf0\x80" "A"},
        {"\xfa\x80" "A", "\xfa\x80" "A"},
        {"\xed\x63", "\xed\x63"},                  // 兤 in its NEC-selected code, alone
        {"\x8d\x48\xed\x63", "\x8d\x48\xed\x63"},  // and at the end
        {"\xed\x63" "A", "\xfa\x80" "A"},          // where Windows' code is taken
        {"\xfa\x80\xfa\x80\x80", "\xfa\x80\xfa\x80\x80"},
        {"\x80 \xf9\xef" "1", "\x80 \xf9\xef" "1"},
    };
    auto raw = [&](int id) {
        DbOperation op(file);
        op.query().setSql(QStringLiteral("select V, cast(V as varchar(16) character set octets) as RAW from T where ID = ")
                          + QString::number(id));
        op.query().open();
        const std::pair<QString, QByteArray> r{op.query().text(QStringLiteral("V")), op.query().blob(QStringLiteral("RAW"))};
        op.close();
        return r;
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        {
            DbOperation op(file);  // the bytes as they are
            op.query().setSql(QStringLiteral("insert into T (ID, V) values (:A, :B)"));
            op.query().setInt(QStringLiteral("A"), i);
            op.query().setBlob(QStringLiteral("B"), cases[i].stored);
            op.query().exec();
            op.close();
        }
        const QString text = raw(i).first;
        EXPECT_EQ(text, fb::fromCp932(cases[i].stored)) << i;
        saveText(i, text);
        EXPECT_EQ(raw(i).second.toHex(), cases[i].saved.toHex()) << i;
    }
}

// A message shows a character as itself, or as U+XXXX when it shows
// nothing: controls, formats, private use, separators, lone surrogates.
TEST(Cp932, MessagesNameInvisibleCharactersByCode)
{
    const struct {
        QString character;
        const char *named;
    } cases[] = {
        {QStringLiteral("\u0080"), "U+0080"}, {QStringLiteral("\uFEFF"), "U+FEFF"},
        {QStringLiteral("\uE03F"), "U+E03F"}, {QStringLiteral("\uE758"), "U+E758"},
        {QStringLiteral("\uF86F"), "U+F86F"}, {QStringLiteral("\u00A0"), "U+00A0"},
        {QStringLiteral("\u200B"), "U+200B"}, {QStringLiteral("\u2028"), "U+2028"},
        {QString(QChar(0xD800)), "U+D800"},   {QStringLiteral("\U000F0000"), "U+F0000"},
        {QStringLiteral("\u20AC"), "\u20AC"}, {QStringLiteral("\U0001F600"), "\U0001F600"},
        {QStringLiteral("\u00A5"), "\u00A5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fb::charForMessage(c.character), QString::fromUtf8(c.named)) << c.named;
}

TEST(Cp932, CharactersWindowsCannotStoreAreRefused)
{
    // U+F86F is no Windows-31J character (№ is U+2116), U+FFFD stands for
    // bytes that were none, and U+FEFF (a byte-order mark) is none either.
    for (const QString &bad : {QStringLiteral("\uF86F"), QStringLiteral("No\uF86F1"), QStringLiteral("\uFFFD"),
                               QStringLiteral("\u00A5"), QStringLiteral("\uE758"), QStringLiteral("\uFEFF"),
                               QStringLiteral("A\uFEFF"), QStringLiteral("\uFEFFあ")}) {
        bool ok = true;
        fb::toCp932(bad, &ok);
        EXPECT_FALSE(ok) << qPrintable(bad);
    }
}

// One attachment and a query, left idle; 0 when the query answered.
int queryOnce(const char *path)
{
    try {
        DbOperation op(QFile::decodeName(path));
        op.query().setSql(QStringLiteral("select 1 as N from RDB$DATABASE"));
        op.query().open();
        const bool ok = op.query().integer(QStringLiteral("N")) == 1;
        op.close();
        return ok ? 0 : 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}

// "--attach-once FILE": one attachment and a query, as a child process.
int attachOnce(const char *path)
{
    const int code = queryOnce(path);
    fb::releaseIdleAttachments();
    return code;
}

// Released at the exit, as a temporary data folder kept for the whole run
// releases the attachments to its files.
struct ReleasesAtExit {
    ~ReleasesAtExit() { fb::releaseIdleAttachments(); }
};

// "--attach-and-exit FILE": made before the program's first attachment, an
// object that releases the attachments when the program ends; then one
// attachment left idle, and the end of the program.
int attachAndExit(const char *path)
{
    static ReleasesAtExit releases;
    return queryOnce(path);
}

// ------------------------------------------------------- engine errors

TEST(FbErrors, EngineErrorsAreSaidInJapaneseWithTheEngineTextAfter)
{
    const struct {
        const char *name;
        QList<long> codes;
        int systemError;
        fb::ErrorKind kind;
        const char *cause;
    } cases[] = {
        {"file held by another process", {isc_io_error, isc_already_opened}, 0, fb::ErrorKind::InUse, "他のプログラムが使用中"},
        {"lock conflict", {isc_lock_conflict, isc_concurrent_transaction}, 0, fb::ErrorKind::LockConflict, "他の処理が使用中"},
        {"deadlock", {isc_deadlock, isc_update_conflict}, 0, fb::ErrorKind::LockConflict, "他の処理が使用中"},
        {"lock time-out", {isc_lock_timeout}, 0, fb::ErrorKind::LockConflict, "他の処理が使用中"},
        {"no permission to open", {isc_io_error, isc_io_open_err}, EACCES, fb::ErrorKind::NoPermission, "権限がありません"},
        {"read-write access refused", {isc_no_priv}, 0, fb::ErrorKind::ReadOnly, "読み取り専用"},
        {"read-only database", {isc_read_only_database}, 0, fb::ErrorKind::ReadOnly, "読み取り専用"},
        {"read-only medium", {isc_io_error, isc_io_open_err}, EROFS, fb::ErrorKind::ReadOnly, "読み取り専用"},
        {"not a database", {isc_bad_db_format}, 0, fb::ErrorKind::Damaged, "壊れています"},
        {"consistency check", {isc_bug_check}, 0, fb::ErrorKind::Damaged, "壊れています"},
        {"bad checksum", {isc_bad_checksum}, 0, fb::ErrorKind::Damaged, "壊れています"},
        {"read cut short", {isc_io_error, isc_io_read_err}, 0, fb::ErrorKind::Damaged, "壊れています"},
        {"disk full on write", {isc_io_error, isc_io_write_err}, ENOSPC, fb::ErrorKind::DiskFull, "ディスクの空きが足りません"},
        {"quota exceeded", {isc_io_error, isc_io_write_err}, EDQUOT, fb::ErrorKind::DiskFull, "ディスクの空きが足りません"},
        {"lost connection", {isc_lost_db_connection}, 0, fb::ErrorKind::ConnectionLost, "接続が切れました"},
        {"shut down", {isc_att_shutdown}, 0, fb::ErrorKind::ConnectionLost, "接続が切れました"},
        {"medium gone", {isc_io_error, isc_io_read_err}, EIO, fb::ErrorKind::ConnectionLost, "接続が切れました"},
        {"no such file", {isc_io_error, isc_io_open_err}, ENOENT, fb::ErrorKind::NotFound, "ありません"},
        {"a statement refused", {isc_dsql_error, isc_dsql_relation_err}, 0, fb::ErrorKind::Other, "データベースの処理でエラーが起きました"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fb::ErrorKind kind = fb::errorKindOf(c.codes, c.systemError);
        EXPECT_EQ(kind, c.kind);
        const DbError e = DbError::fromEngine(kind, QStringLiteral("engine text"));
        EXPECT_TRUE(e.message().startsWith(fb::causeText(kind))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u8(c.cause))) << e.message().toStdString();
        // Shown, the box says the cause; the engine's text is its details.
        const msg::TextParts shown = msg::splitDetails(e.message());
        EXPECT_EQ(shown.text, fb::causeText(kind));
        EXPECT_EQ(shown.details, QStringLiteral("engine text"));
        EXPECT_EQ(e.detail(), QStringLiteral("engine text"));
        // Without a text of the engine the cause stands alone.
        EXPECT_EQ(DbError::fromEngine(kind, QString()).message(), fb::causeText(kind));
    }
}

TEST(FbErrors, RealFailuresNameTheirCauseInJapanese)
{
    TempDataDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone/QX71.FDB"));
    const QString junk = dir.filePath(QStringLiteral("junk.FDB"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 70000; ++i)
            f.putChar(char((i * 7919 + 13) % 251));
    }
    const struct {
        const char *name;
        QString file;
        fb::ErrorKind kind;
    } cases[] = {
        {"no such file", missing, fb::ErrorKind::NotFound},
        {"not a database", junk, fb::ErrorKind::Damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DbOperation op(c.file);
            ADD_FAILURE() << "attached";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_TRUE(e.message().startsWith(fb::causeText(c.kind))) << e.message().toStdString();
            EXPECT_FALSE(e.detail().isEmpty());  // the engine's own text follows
            EXPECT_TRUE(e.message().contains(e.detail()));
        }
    }
    // A column the file does not have.
    const QString file = testsupport::makeEmptyDatabase(dir.filePath(QStringLiteral("QX71.FDB")));
    DbOperation op(file);
    op.query().setSql(QStringLiteral("select 1 as ONE from rdb$database"));
    op.query().open();
    try {
        op.query().text(QStringLiteral("KOJIMEI"));
        ADD_FAILURE() << "read a column that is not there";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("データベースのファイルに項目 KOJIMEI がありません。"));
    }
    op.close();
}

// The child process of the attachment tests, else the tests.
static testsupport::TestStart fbdbTestStart()
{
    testsupport::TestStart start;
    start.app = testsupport::AppKind::Core;
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc != 3)
            return std::nullopt;
        if (std::strcmp(argv[1], "--attach-and-exit") == 0) {
            QCoreApplication app(argc, argv);
            return attachAndExit(argv[2]);
        }
        if (std::strcmp(argv[1], "--attach-once") != 0)
            return std::nullopt;
        QCoreApplication app(argc, argv);
        return attachOnce(argv[2]);
    };
    return start;
}

static const testsupport::TestProgram program(fbdbTestStart());

// Schema module against real embedded Firebird files in temporary folders.
#include "Registry.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "udekiDMTables.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Names that stand in the main table list but are never created, as they have no CREATE statement.
// They explain the counts used below: 103 names in the list less these 4 leave 99 tables.
const QStringList kUndefined = {"INJICOLOM", "INJIGOUZAI", "INJIKOKYAKU", "INJIKOUJI"};

// The 33 columns in the order of their position in the table. The order matters: tests compare
// whole lists, and the upgrade test below uses the indexes, with 0 to 19 taken as an older table's
// columns and 20 to 32 as those to be added.
const QStringList kHaedColumns = {
    "ID",           "KOJIMEI",       "KOUSYUMEI",      "KOUKUMEI",        "SOKUTEIKOUMOKU",
    "SOKUTEIBI",    "SOKUTEISYA",    "KOUMOKUSU",      "YOUSHIKI",        "SOKUTENMEI",
    "SOKUTENKYORI", "NYURYOKUTANI1", "NYURYOKUTANI2",  "SYUTURYOKUTANI1", "SYUTURYOKUTANI2",
    "UEKIKAKU",     "SHITAKIKAKU",   "KIKAKUTI1",      "KIKAKUTI2",       "GOUKEI",
    "SOKUTENSYU",   "HEIKINTI",      "OMOSA",          "SAGARI",          "KUBUN",
    "TEKIYOU",      "SAIMOKUMEI",    "KOJIID",         "BUNPU",           "SANOKETASU",
    "KANRIZUMEMORI", "HIDUKE1",      "HIDUKE2"};

// Sorted so that it can be compared with an expected list whatever order the tables were created
// in. Capitals sort before small letters, so "KOJI" comes before "koji".
QStringList userTables(const QString &path) {
    QStringList out = testsupport::userTables(path);
    out.sort();
    return out;
}

// Reads the columns in position order from Firebird's system tables, whose names come padded with
// blanks and so are trimmed. The table name is compared exactly as stored, in capitals unless it
// was quoted when created; an unknown table gives an empty list.
QStringList columnsOf(const QString &path, const QString &table) {
    QStringList out;
    fb::DbOperation op(path);
    fb::Query &q = op.query();
    q.setSql("select rdb$field_name as N from rdb$relation_fields "
             "where rdb$relation_name = :A order by rdb$field_position");
    q.setText("A", table);
    for (q.open(); !q.eof(); q.next()) out << q.text("N").trimmed();
    op.close();
    return out;
}

// "VARCHAR(128) SJIS_0208", "INTEGER", "TIMESTAMP", "FLOAT", "BLOB 0", or "?"
// for a column that does not exist.
QString typeOf(const QString &path, const QString &table, const QString &column) {
    fb::DbOperation op(path);
    fb::Query &q = op.query();
    // A column's type is held by the field definition that rdb$field_source names, hence the join.
    // The character set is a left join because numbers, dates and binary blobs have none, and an
    // inner join would drop their rows. The length is counted in characters, not bytes, so it
    // equals the n of VARCHAR(n).
    q.setSql("select f.rdb$field_type as T, f.rdb$field_sub_type as S, "
             "f.rdb$character_length as L, cs.rdb$character_set_name as CS "
             "from rdb$relation_fields rf "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
             "where rf.rdb$relation_name = :A and rf.rdb$field_name = :B");
    q.setText("A", table);
    q.setText("B", column);
    q.open();
    QString out = "?";
    if (!q.eof()) {
        switch (q.integer("T")) {
        case 37: out = QString("VARCHAR(%1) %2").arg(q.integer("L")).arg(q.text("CS").trimmed()); break;
        case 8: out = "INTEGER"; break;
        case 35: out = "TIMESTAMP"; break;
        case 10: out = "FLOAT"; break;
        case 261: out = QString("BLOB %1").arg(q.integer("S")); break;
        default: out = QString("type %1").arg(q.integer("T"));
        }
    }
    op.close();
    return out;
}

// Column names of a definition, read from its CREATE statement.
QStringList definitionColumns(const QString &createSql) {
    QStringList out;
    const QStringList lines = createSql.split('\n');
    // The first two lines are "Create Table NAME" and "(", and the last is ");", so only what lies
    // between is a column. For SIMEI the text has 4 lines and only i = 2 is visited, giving
    // SOKUTEISYA. An empty statement splits into one line and gives no columns.
    for (int i = 2; i < lines.size() - 1; ++i) out << lines[i].section(' ', 0, 0).toUpper();
    return out;
}

// What the upkeep executed, as collected by the fixture's observer. Clearing it between steps lets
// a test prove that a later check changes nothing. The index tests expect count() to stay 0 while
// indexes are made, so it covers tables and columns only.
struct Ddl {
    QStringList creates;  // created table names, in order
    QStringList alters;   // whole ALTER statements, in order
    void clear() { creates.clear(), alters.clear(); }
    int count() const { return int(creates.size() + alters.size()); }
};

// Gives each test its own settings file, an empty data folder and a TdekiDm, with statements
// recorded in ddl. The main file is not made here; a test makes it through fullCheck, or through
// makeEmptyDatabase with hand-written older tables. The observer is static and captures this
// fixture, so TearDown has to remove it before the members are destroyed.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid());
        WriteRegString("qx71passdata", dataDir.path());
        TdekiDm::SetDdlObserver([this](const QString &, const QString &sql) {
            // "Create Table " is 13 characters long, so mid(13) of the first line leaves the table
            // name alone. Anything else is kept whole as an ALTER, so an unexpected statement also
            // shows up in the comparisons.
            if (sql.startsWith("Create Table "))
                ddl.creates << sql.section('\n', 0, 0).mid(13);
            else
                ddl.alters << sql;
        });
    }
    void TearDown() override {
        TdekiDm::SetDdlObserver({});
        // TearDown runs before the members are destroyed, so idle connections are let go before
        // dataDir removes the folder with the database in it.
        fb::releaseIdleAttachments();
    }
    // Worked out from the settings on every call, so it follows a test that changes qx71passdata
    // halfway. Tests that need to keep hold of a path copy it first.
    QString mainPath() const { return GetDbFileName(); }
    // The whole upkeep of the main file, in order: make the file if there is none, list its
    // tables, create missing tables, add missing columns. Columns come last because a table
    // created a step earlier may itself lack one. The index tests expect missing indexes to be
    // made along the way too.
    void fullCheck() {
        dm.CheckFileDB();
        dm.GetTableList();
        dm.CheckTableAndMake();
        dm.CheckFieldAndMake();
    }

    TempSettings settings;
    QTemporaryDir dataDir;
    TdekiDm dm;
    Ddl ddl;
};

TEST_F(SchemaTest, FullCheckOfNewMainFileCreatesEveryDefinedTable) {
    fullCheck();
    ASSERT_TRUE(QFileInfo::exists(dataDir.filePath("QX71.FDB")));

    QStringList expected;
    for (int i = 0; i < TdekiDm::TableMeiCount(); ++i)
        if (!kUndefined.contains(TdekiDm::TableMei(i))) expected << TdekiDm::TableMei(i);
    // Pins the number, so a table lost from the list by accident fails here even though `expected`
    // is built from that same list.
    ASSERT_EQ(expected.size(), 99);
    EXPECT_EQ(ddl.creates, expected);  // in the order of the main list
    // The CREATE text of this one table has no ID, so the column step adds it right after the
    // table is made. That is why ID stands last in its columns, and why the table is skipped in
    // the comparison with the definitions below.
    EXPECT_EQ(ddl.alters, QStringList{"ALTER TABLE TSDEKIGATAKIKAKU ADD\nID INTEGER"});

    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(userTables(mainPath()), sorted);

    EXPECT_EQ(columnsOf(mainPath(), "DEKIGATAHAED"), kHaedColumns);
    EXPECT_EQ(columnsOf(mainPath(), "TSDEKIGATAKIKAKU"),
              (QStringList{"KOUSYUMEI", "SOKUTEIKOUMOKU", "DATA", "KUBUN", "ID"}));
    EXPECT_EQ(columnsOf(mainPath(), "HACYU"), (QStringList{"HACYUNAME", "SYOKUSI"}));
    for (const QString &t : expected) {
        if (t == "TSDEKIGATAKIKAKU") continue;
        EXPECT_EQ(columnsOf(mainPath(), t), definitionColumns(TdekiDm::CreateTableSql(t))) << t.toStdString();
    }

    struct Case { const char *table, *column, *type; };
    // Types as the CREATE statements give them. Some differ from what upkeep adds to an older
    // table: KOJI.YOUSIKI is INTEGER here but VARCHAR(128) when added later, and
    // VERDANOTORIMATOME.TANI has 16 characters here but 64 there.
    const Case cases[] = {
        {"KOJI", "YOUSIKI", "INTEGER"},
        {"KOJI", "GOZAILIST", "BLOB 0"},
        {"DEKIGATAHAED", "SOKUTEIBI", "TIMESTAMP"},
        {"DEKIGATAHAED", "KOJIMEI", "VARCHAR(128) SJIS_0208"},
        {"VERDANOTORIMATOME", "TANI", "VARCHAR(16) SJIS_0208"},
        {"TSDEKIGATAHAED", "KOUJIID", "VARCHAR(32) SJIS_0208"},
        {"TSROMENKEIKAKU", "DATA", "BLOB 0"},
        {"GENBAMITUDOSIKENTIKAN", "KIKAKUTI", "FLOAT"},
        {"COREKIKAKUDATA", "NAME", "VARCHAR(16) SJIS_0208"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typeOf(mainPath(), c.table, c.column), c.type) << c.table << "." << c.column;

    // Up to date now: a second check executes nothing.
    ddl.clear();
    fullCheck();
    EXPECT_EQ(ddl.count(), 0) << ddl.creates.join(",").toStdString() << ddl.alters.join(";").toStdString();
    EXPECT_EQ(dm.TableList().size(), 99);
}

// The widths the save checks take from the definitions are those of the
// columns a new file has; anything else is no VARCHAR and has none.
TEST_F(SchemaTest, VarcharWidthsAreThoseOfTheCreatedColumns) {
    fullCheck();
    fb::DbOperation op(mainPath());
    fb::Query &q = op.query();
    // Reads every column of the user tables in one query; the system flag, null or 0 for tables of
    // our own, keeps Firebird's own tables out.
    q.setSql("select rf.rdb$relation_name as R, rf.rdb$field_name as C, f.rdb$field_type as T, "
             "f.rdb$character_length as L from rdb$relation_fields rf "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
             "where coalesce(r.rdb$system_flag, 0) = 0");
    int varchars = 0;
    for (q.open(); !q.eof(); q.next()) {
        // Held in variables because the const char pointers passed on below are valid only as long
        // as these arrays live.
        const QByteArray table = q.text("R").trimmed().toLatin1(), column = q.text("C").trimmed().toLatin1();
        const int declared = dekidm::VarcharChars(table.constData(), column.constData());
        if (q.integer("T") == 37) {  // VARCHAR
            ++varchars;
            EXPECT_EQ(declared, q.integer("L")) << table.constData() << "." << column.constData();
        } else {
            EXPECT_EQ(declared, 0) << table.constData() << "." << column.constData();
        }
    }
    op.close();
    // Guards against a query that returns nothing, in which case the loop would pass without
    // checking a single width.
    EXPECT_GT(varchars, 100);
    // The last four cases fix the result for unknown or empty names: 0, the same as for a column
    // that is no VARCHAR, and no error.
    const struct { const char *table, *column; int chars; } cases[] = {
        {"KOJI", "KOJIMEI", 128}, {"DEKIGATALINE", "LINE18", 16}, {"DEKIGATALINE", "LINENO", 8},
        {"DEKIGATAHAED", "ID", 0}, {"DEKIGATAHAED", "SOKUTEIBI", 0}, {"KOUSYUMEI", "KOUSYU", 64},
        {"VERDANOTORIMATOME", "TANI", 16}, {"NOTABLE", "KOJIMEI", 0}, {"KOJI", "NOCOLUMN", 0},
        {"KOJI", "", 0}, {"", "", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dekidm::VarcharChars(c.table, c.column), c.chars) << c.table << "." << c.column;
}

TEST_F(SchemaTest, OlderFileGainsMissingColumnsAtTheEndWithUpkeepTypes) {
    testsupport::makeEmptyDatabase(mainPath());
    const QString p = mainPath();
    // Nine tables are made by hand, each with fewer columns than the program needs. KOJI has the
    // first 5 of its 7.
    testsupport::execSql("create table KOJI (CODE VARCHAR(16), KOJIMEI VARCHAR(128), TANTOUSYA VARCHAR(16), "
               "HACYU VARCHAR(128), UKEOI VARCHAR(128))", p);
    // Skips the two opening lines of the CREATE text and takes the first 20 column lines. The
    // twentieth is not the last in the full definition and so ends in a comma, which has to go
    // before the closing bracket is added.
    QStringList haed = TdekiDm::CreateTableSql("DEKIGATAHAED").split('\n').mid(2, 20);
    haed.last().chop(1);  // trailing comma
    testsupport::execSql("create table DEKIGATAHAED (" + haed.join(' ') + ")", p);
    testsupport::execSql("create table KOUKUMEI (KOUKU VARCHAR(64), KOJIMEI VARCHAR(128))", p);
    testsupport::execSql("create table VERDANOTORIMATOME (KOJIMEI VARCHAR(128), KOUSYUMEI VARCHAR(64))", p);
    testsupport::execSql("create table COREMITUDOSIKEN (KOUJIID VARCHAR(16), KOUJIMEI VARCHAR(128), "
               "KOUSYUMEI VARCHAR(128), SIRYOUMEI VARCHAR(128), KUBUN VARCHAR(16), DATA BLOB SUB_TYPE 0)", p);
    testsupport::execSql("create table TSROMENKEIKAKU (KOUJICODE VARCHAR(16))", p);
    testsupport::execSql("create table COREKIKAKUDATA (DATA BLOB SUB_TYPE 0)", p);
    testsupport::execSql("create table GENBAMITUDOSIKENTIKAN (CODE VARCHAR(32), KOUJIMEI VARCHAR(128), "
               "KOUSYUMEI VARCHAR(128), KUBUN VARCHAR(16), DATA BLOB SUB_TYPE 0, SOKUTEN FLOAT)", p);
    testsupport::execSql("create table GENBAMITUDOSIKENTIKANNEW (CODE VARCHAR(32), KOUJIMEI VARCHAR(128), "
               "KOUSYUMEI VARCHAR(128), KOUKUMEI VARCHAR(128), KUBUN VARCHAR(16), "
               "DATA BLOB SUB_TYPE 0, SOKUTEN FLOAT, KIKAKUTI VARCHAR(32), SUNAMITUDOHEIKIN VARCHAR(32))", p);

    // The record-class sequence for two tables.
    dm.EnsureTables({"KOJI", "DEKIGATAHAED"});
    // Both tables are there already, so only columns may be added, and the tables not named in the
    // call stay as they are.
    EXPECT_TRUE(ddl.creates.isEmpty());
    QStringList expectedAlters = {
        "ALTER TABLE KOJI ADD\nYOUSIKI VARCHAR(128) CHARACTER SET SJIS_0208",
        "ALTER TABLE KOJI ADD\nGOZAILIST Blob Sub_Type 0"};
    // The 13 columns missing from the header table, in order. Upkeep adds them all as text, with
    // 128 characters for TEKIYOU and SAIMOKUMEI, 16 for KOJIID and for indexes 29 to 32, and 8 for
    // the remaining six. ID or SOKUTEIBI, which are no text in a new file, are not among them.
    for (int i = 20; i < 33; ++i) {
        const QString type = kHaedColumns[i] == "TEKIYOU" || kHaedColumns[i] == "SAIMOKUMEI" ? "128"
                             : kHaedColumns[i] == "KOJIID" || i >= 29                        ? "16"
                                                                                             : "8";
        expectedAlters << "ALTER TABLE DEKIGATAHAED ADD\n" + kHaedColumns[i] + " VARCHAR(" + type +
                              ") CHARACTER SET SJIS_0208";
    }
    EXPECT_EQ(ddl.alters, expectedAlters);
    EXPECT_EQ(columnsOf(p, "DEKIGATAHAED"), kHaedColumns);

    // The full check upgrades the rest; two slots naming one column add it once.
    ddl.clear();
    dm.GetTableList();
    dm.CheckTableAndMake();
    dm.CheckFieldAndMake();
    // Of the 99 tables, the 9 made by hand above exist, so 90 are created.
    EXPECT_EQ(ddl.creates.size(), 99 - 9);

    struct Case { const char *table; QStringList columns; const char *column, *type; };
    // Types as upkeep gives them, which need not be those of a new file: TSROMENKEIKAKU.DATA is
    // added as VARCHAR(8), while the CREATE statement makes it a blob. Changing either side to
    // match the other would break one of the two tests. An empty column list means that only the
    // type is checked.
    const Case cases[] = {
        {"KOJI", {"CODE", "KOJIMEI", "TANTOUSYA", "HACYU", "UKEOI", "YOUSIKI", "GOZAILIST"},
         "YOUSIKI", "VARCHAR(128) SJIS_0208"},
        {"KOJI", {}, "GOZAILIST", "BLOB 0"},
        {"DEKIGATAHAED", {}, "HIDUKE2", "VARCHAR(16) SJIS_0208"},
        {"KOUKUMEI", {"KOUKU", "KOJIMEI", "SORTID", "KOUJIID"}, "KOUJIID", "VARCHAR(64) SJIS_0208"},
        {"VERDANOTORIMATOME", {}, "TANI", "VARCHAR(64) SJIS_0208"},
        {"COREMITUDOSIKEN",
         {"KOUJIID", "KOUJIMEI", "KOUSYUMEI", "SIRYOUMEI", "KUBUN", "DATA", "KOUKUMEI", "SYANAIKIKAKU"},
         "SYANAIKIKAKU", "VARCHAR(32) SJIS_0208"},
        {"TSROMENKEIKAKU", {"KOUJICODE", "KOUJIMEI", "DATA"}, "DATA", "VARCHAR(8) SJIS_0208"},
        {"COREKIKAKUDATA", {"DATA", "NAME"}, "NAME", "VARCHAR(16) SJIS_0208"},
        {"GENBAMITUDOSIKENTIKAN",
         {"CODE", "KOUJIMEI", "KOUSYUMEI", "KUBUN", "DATA", "SOKUTEN", "KIKAKUTI", "KOUKUMEI"},
         "KIKAKUTI", "FLOAT"},
        {"GENBAMITUDOSIKENTIKANNEW",
         {"CODE", "KOUJIMEI", "KOUSYUMEI", "KOUKUMEI", "KUBUN", "DATA", "SOKUTEN", "KIKAKUTI",
          "SUNAMITUDOHEIKIN", "PMHEIKIN", "SITUJUNHEIKIN", "KANSOUHEIKIN", "SIMEKATAMEHEIKIN"},
         "PMHEIKIN", "VARCHAR(32) SJIS_0208"},
    };
    for (const Case &c : cases) {
        if (!c.columns.isEmpty()) { EXPECT_EQ(columnsOf(p, c.table), c.columns) << c.table; }
        EXPECT_EQ(typeOf(p, c.table, c.column), c.type) << c.table << "." << c.column;
    }
    // KOJI got its columns from EnsureTables before ddl was cleared, so nothing is left for the
    // full check. The blank at the end of the filter keeps out tables whose names merely start
    // with KOJI.
    EXPECT_EQ(ddl.alters.filter("ALTER TABLE KOJI ").size(), 0);
    EXPECT_EQ(ddl.alters.filter("ALTER TABLE TSROMENKEIKAKU ").size(), 2);

    ddl.clear();
    fullCheck();
    // Nothing runs although some column types differ from the definitions, so a column that is
    // present is left alone and never converted.
    EXPECT_EQ(ddl.count(), 0) << ddl.alters.join(";").toStdString();
}

TEST_F(SchemaTest, BlobColumnAddedByUpkeepIsBinary) {
    testsupport::makeEmptyDatabase(mainPath());
    testsupport::execSql("create table KOJI (CODE VARCHAR(16), KOJIMEI VARCHAR(128), "
                         "TANTOUSYA VARCHAR(16), HACYU VARCHAR(128), UKEOI VARCHAR(128))",
                         mainPath());
    dm.EnsureTables({"KOJI"});
    ASSERT_EQ(typeOf(mainPath(), "KOJI", "GOZAILIST"), "BLOB 0");

    QByteArray bytes;
    // Every byte value once, zero included. A blob treated as text could be cut short or converted
    // between character sets, and the comparison below would then fail.
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    {
        // The insert has an operation of its own, closed before the read starts, so what is read
        // back is the stored blob and not the buffer passed in.
        fb::DbOperation op(mainPath());
        op.query().setSql("insert into KOJI (KOJIMEI, GOZAILIST) values (:A, :B)");
        op.query().setText("A", "ブロブ");
        op.query().setBlob("B", bytes);
        op.query().exec();
        op.close();
    }
    fb::DbOperation op(mainPath());
    op.query().setSql("select GOZAILIST from KOJI where KOJIMEI = :A");
    op.query().setText("A", "ブロブ");
    op.query().open();
    ASSERT_FALSE(op.query().eof());
    EXPECT_EQ(op.query().blob("GOZAILIST"), bytes);
    op.close();
}

TEST_F(SchemaTest, UpkeepInFolderWithApostrophe) {
    // An apostrophe would end a quoted SQL string early wherever the path is put into a statement
    // without doubling it.
    const QString folder = dataDir.filePath("o'brien");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteRegString("qx71passdata", folder);
    testsupport::makeEmptyDatabase(mainPath());
    ASSERT_TRUE(QFileInfo::exists(folder + "/QX71.FDB"));
    testsupport::execSql("create table KOJI (CODE VARCHAR(16), KOJIMEI VARCHAR(128))", mainPath());
    dm.EnsureTables({"KOJI", "SIMEI"});
    // SIMEI is the only named table that is missing. KOJI exists with 2 columns and gains the
    // other 5, which the list below shows.
    EXPECT_EQ(ddl.creates, QStringList{"SIMEI"});
    EXPECT_EQ(columnsOf(mainPath(), "KOJI"),
              (QStringList{"CODE", "KOJIMEI", "TANTOUSYA", "HACYU", "UKEOI", "YOUSIKI", "GOZAILIST"}));
}

// A file of another program that has a table of one of our names: every
// upkeep path refuses it, naming the file, the table and the column, before
// any statement changes it. A column that our definition and our upkeep give
// two kinds (KOJI.YOUSIKI) is ours in either.
TEST_F(SchemaTest, FileOfAnotherProgramIsRefusedBeforeAnyChange) {
    // Kinds are compared, not exact types: CODE as CHAR(16) still counts as text, so that file is
    // ours. A table whose name is not in our lists is not looked into, so its unknown column X
    // does no harm.
    const struct {
        const char *name;
        const char *table;  // the one table in the file
        const char *reason; // empty: the file is ours
    } cases[] = {
        {"column we never define", "DEKIGATAHAED (X INTEGER)", "表 DEKIGATAHAED に、このプログラムにない列 X があります"},
        {"text column holding numbers", "KOJI (CODE INTEGER, KOJIMEI VARCHAR(128))",
         "表 KOJI の列 CODE が数値の列です（このプログラムでは文字）"},
        {"number column holding dates", "DEKIGATALINE (ID TIMESTAMP)",
         "表 DEKIGATALINE の列 ID が日付の列です（このプログラムでは数値）"},
        {"binary column holding text", "KOJI (CODE VARCHAR(16), GOZAILIST VARCHAR(64))",
         "表 KOJI の列 GOZAILIST が文字の列です（このプログラムではバイナリ）"},
        {"upkeep kind of KOJI.YOUSIKI", "KOJI (CODE VARCHAR(16), YOUSIKI VARCHAR(128))", ""},
        {"definition kind of KOJI.YOUSIKI", "KOJI (CODE CHAR(16), YOUSIKI INTEGER)", ""},
        {"a table of another name", "OTHERPROGRAM (X BLOB)", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mainPath());
        testsupport::makeEmptyDatabase(mainPath());
        testsupport::execSql(QStringLiteral("create table %1").arg(QLatin1String(c.table)), mainPath());
        const QString table = QString::fromLatin1(c.table).section(' ', 0, 0);
        // The state before any upkeep, compared again after all four paths have been tried.
        const QStringList columns = columnsOf(mainPath(), table);
        const QStringList tables = userTables(mainPath());
        EXPECT_EQ(TdekiDm::ForeignReason(mainPath()), QString::fromUtf8(c.reason));
        // A file that counts as ours has no refusal to test, so the case ends here.
        if (*c.reason == 0)
            continue;
        ddl.clear();
        // Every way into the upkeep, from the full check down to the column step alone. SIMEI is
        // missing from the file, so a path that created tables before looking at the existing ones
        // would leave a trace in ddl and in the table list.
        const std::function<void()> paths[] = {
            [&] { dm.CheckAll(); },
            [&] { dm.EnsureTables({table, "SIMEI"}); },
            [&] { fullCheck(); },
            [&] { dm.CheckFieldAndMake(); },
        };
        // The paths run one after another on the same file, without a reset. A change made by any
        // of them is therefore still there for the checks after the loop.
        for (const auto &run : paths) {
            try {
                run();
                // Reached only when the path did not throw; the test then goes on with the next
                // path instead of stopping.
                ADD_FAILURE() << "not refused";
            } catch (const fb::DbError &e) {
                // The message shows the path with the separators of the platform, so the expected
                // path has to be converted in the same way.
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(mainPath()))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(ddl.count(), 0) << ddl.alters.join(";").toStdString() << ddl.creates.join(";").toStdString();
        EXPECT_EQ(columnsOf(mainPath(), table), columns);
        EXPECT_EQ(userTables(mainPath()), tables);
        fb::releaseIdleAttachments();
    }
}

// An older file of ours: a table missing two of its columns is ours and
// gains them from the full check.
TEST_F(SchemaTest, OlderFileMissingTwoColumnsIsOursAndUpgraded) {
    fullCheck();
    testsupport::execSql("alter table DEKIGATAHAED drop HIDUKE1, drop HIDUKE2", mainPath());
    fb::releaseIdleAttachments();
    ASSERT_EQ(columnsOf(mainPath(), "DEKIGATAHAED").size(), kHaedColumns.size() - 2);
    // Missing columns do not make a file foreign; only an unknown column or one of another kind
    // does.
    EXPECT_EQ(TdekiDm::ForeignReason(mainPath()), QString());
    ddl.clear();
    dm.CheckAll();
    EXPECT_EQ(ddl.alters.size(), 2);
    // New columns go to the end of the table, and the two dropped ones were the last two, so the
    // original order comes back exactly.
    EXPECT_EQ(columnsOf(mainPath(), "DEKIGATAHAED"), kHaedColumns);
}

TEST_F(SchemaTest, NewMixDesignFileHoldsItsTablesAndUpgradesOldOnes) {
    QTemporaryDir mixDir;
    WriteRegString("HaigoDataPath09", mixDir.path());
    // Taken after the setting is written, as the path is derived from HaigoDataPath09.
    const QString p = GetDbFileNameHaigou();
    testsupport::makeEmptyDatabase(p);
    testsupport::execSql("create table GHSIM (DATA BLOB SUB_TYPE 0)", p);
    testsupport::execSql("create table SINKOTUZAIHAIGOU (ZAIRYONAME VARCHAR(128), SHIKENBI TIMESTAMP)", p);
    testsupport::execSql("create table SAISEIKOTUZAIHAIGOU (ZAIRYONAME VARCHAR(128))", p);
    testsupport::execSql("create table REKISEIZAIHAIGOU (ZAIRYONAME VARCHAR(128), SHIKENBI TIMESTAMP, "
               "DATA BLOB SUB_TYPE 0)", p);

    // The same sequence as for the main file, but without the file step, as the database was made
    // by hand above.
    dm.GetTableListHaigou();
    dm.CheckTableAndMakeHaigou();
    dm.CheckFieldAndMakeHaigou();

    QStringList names;
    // The mix list has empty slots between its names, and TENKAZAIHAIGOU has no CREATE statement;
    // neither stands for a table in the file.
    for (int i = 0; i < TdekiDm::TableMeiHaigouCount(); ++i)
        if (!TdekiDm::TableMeiHaigou(i).isEmpty() && TdekiDm::TableMeiHaigou(i) != "TENKAZAIHAIGOU")
            names << TdekiDm::TableMeiHaigou(i);
    ASSERT_EQ(names.size(), 17);
    // 17 tables less the 4 made by hand leave 13 to be created, in the order of the list. Only
    // these are compared with the definitions, since the older four have their added columns at
    // the end.
    QStringList made = names;
    for (const char *old : {"GHSIM", "SINKOTUZAIHAIGOU", "SAISEIKOTUZAIHAIGOU", "REKISEIZAIHAIGOU"})
        made.removeAll(old);
    EXPECT_EQ(ddl.creates, made);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(userTables(p), sorted);
    for (const QString &t : made)
        EXPECT_EQ(columnsOf(p, t), definitionColumns(TdekiDm::CreateTableSqlHaigou(t))) << t.toStdString();

    struct Case { const char *table; QStringList columns; const char *column, *type; };
    const Case cases[] = {
        {"GHSIM", {"DATA", "DATANAME"}, "DATANAME", "VARCHAR(128) SJIS_0208"},
        {"SINKOTUZAIHAIGOU", {"ZAIRYONAME", "SHIKENBI", "DATA", "RYUDONAME", "KUBUN"}, "KUBUN", "INTEGER"},
        {"SAISEIKOTUZAIHAIGOU", {"ZAIRYONAME", "SHIKENBI", "DATA", "RYUDONAME", "KIKAKU"},
         "SHIKENBI", "TIMESTAMP"},
        {"SAISEIKOTUZAIHAIGOU", {}, "KIKAKU", "BLOB 0"},
        {"REKISEIZAIHAIGOU", {"ZAIRYONAME", "SHIKENBI", "DATA", "KIKAKU"}, "KIKAKU", "BLOB 0"},
        {"HAIGOUPRINT", {"DATA"}, "DATA", "BLOB 0"},
    };
    for (const Case &c : cases) {
        if (!c.columns.isEmpty()) { EXPECT_EQ(columnsOf(p, c.table), c.columns) << c.table; }
        EXPECT_EQ(typeOf(p, c.table, c.column), c.type) << c.table << "." << c.column;
    }

    ddl.clear();
    // The combined check returns true when there is a mix-design file to check, and finds nothing
    // left to do.
    EXPECT_TRUE(dm.CheckAllHaigou());
    EXPECT_EQ(ddl.count(), 0);
}

TEST_F(SchemaTest, EmptyMixDesignFolderIsSkippedAndTheCheckGoesOn) {
    // The storage-location sequence for a folder without a main file.
    dm.CheckFileDB();
    // HaigoDataPath09 is never written in this test, so the mix-design path is empty while the
    // main file is made as usual.
    dm.GetTableList();
    dm.CheckTableAndMake();
    dm.CheckFieldAndMake();
    ddl.clear();
    // Each step has to pass quietly without a path. The listing step also has to empty TableList,
    // otherwise the main file's tables would be taken for those of the mix-design file.
    EXPECT_NO_THROW({
        dm.CheckFileDBHaigou();
        dm.GetTableListHaigou();
        EXPECT_TRUE(dm.TableList().isEmpty());
        dm.CheckTableAndMakeHaigou();
        dm.CheckFieldAndMakeHaigou();
    });
    EXPECT_EQ(ddl.count(), 0);
    // False tells the caller that there was no mix-design file to check; it is no error.
    EXPECT_FALSE(dm.CheckAllHaigou());
    dm.CheckFileDB();
    dm.GetTableList();
    // The main file was listed again just above, because the mix-design steps had left the list
    // empty. All these tables exist, so nothing runs, and the name that appears twice shows that
    // repeating a check is harmless.
    for (const char *t : {"SIKENNARABI", "ENSHINASCYUSYUTUSIKENSIM", "HINKANPRINTOFFSETDATA",
                          "ENSHINASCYUSYUTUSIKEN", "ENSHINASCYUSYUTUSIKENHURUISIM", "GOUZAITOUROKU",
                          "HINKANPRINTOFFSETDATA"}) {
        dm.CheckTableAndOneMake(t);
        dm.CheckFieldAndOneMake(t);
    }
    EXPECT_EQ(ddl.count(), 0);
    // No mix-design file may have been made beside the main one for want of a folder.
    EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files), QStringList{"QX71.FDB"});
}

TEST_F(SchemaTest, ListingsGrowPastTheOldCapacities) {
    testsupport::makeEmptyDatabase(mainPath());
    const QString p = mainPath();
    {
        // 60 extra tables (99 + 60 > 151) and a table wider than 33 columns
        // whose extra columns come first (under a name of its own: in a
        // table of ours they would make the file another program's).
        fb::DbOperation op(p);
        for (int i = 0; i < 60; ++i) {
            op.query().setSql(QString("create table XTRA%1 (A INTEGER)").arg(i));
            op.query().exec();
        }
        QStringList haed = TdekiDm::CreateTableSql("DEKIGATAHAED").split('\n');
        // Of all the lines, the two opening ones and the closing one go, which leaves the 33
        // column lines. The last of them has no comma, so the joined text fits straight between
        // the brackets.
        haed = haed.mid(2, haed.size() - 3);
        // Counts down because each column is put in front of the others, so the table starts with
        // X0 to X9 and has 10 + 33 = 43 columns.
        for (int i = 9; i >= 0; --i) haed.prepend(QString("X%1 INTEGER,").arg(i));
        op.query().setSql("create table XWIDE (" + haed.join(' ') + ")");
        op.query().exec();
        op.close();
    }
    fullCheck();
    ddl.clear();
    fullCheck();
    EXPECT_EQ(ddl.count(), 0);
    // Our 99 tables, the 60 extra ones and XWIDE: 160 names, so the listing holds tables of other
    // names as well.
    EXPECT_EQ(dm.TableList().size(), 99 + 60 + 1);
    dm.GetFiledList("XWIDE");
    EXPECT_EQ(dm.FieldList().size(), 43);
    // The listing replaces the one of XWIDE; with columns left over from it, the comparison with
    // the 33 names would fail.
    dm.GetFiledList("DEKIGATAHAED");
    EXPECT_EQ(dm.FieldList(), kHaedColumns);
    dm.CheckFieldAndOneMake("DEKIGATAHAED");
    EXPECT_EQ(ddl.count(), 0);
}

TEST_F(SchemaTest, ListingFollowsTheFileAndComparesNamesExactly) {
    // Leaves 99 names in TableList, so the listing further down has to replace them and not add to
    // them.
    fullCheck();
    QTemporaryDir other;
    WriteRegString("qx71passdata", other.path());
    testsupport::makeEmptyDatabase(mainPath());
    // A quoted lower-case name is another table.
    testsupport::execSql("create table \"koji\" (CODE VARCHAR(16))", mainPath());
    dm.GetTableList();
    EXPECT_EQ(dm.TableList(), QStringList{"koji"});
    ddl.clear();
    dm.CheckTableAndOneMake("KOJI");
    // INJIKOUJI is in the main list but has no CREATE statement, so the check passes over it
    // without an error.
    dm.CheckTableAndOneMake("INJIKOUJI");
    // "koji" is not taken for KOJI, so the table is created; a comparison that ignored case would
    // have found it present.
    EXPECT_EQ(ddl.creates, QStringList{"KOJI"});
    EXPECT_EQ(userTables(mainPath()), (QStringList{"KOJI", "koji"}));
}

TEST_F(SchemaTest, FailuresRaiseTheDatabaseError) {
    testsupport::makeEmptyDatabase(mainPath());
    // MakeTable and AddMissingField do not look first whether the table or column exists; the
    // database refuses the second attempt and the error reaches the caller. The CheckAndMake
    // methods are the ones that can be repeated.
    dm.MakeTable("SIMEI");
    EXPECT_THROW(dm.MakeTable("SIMEI"), fb::DbError);  // exists already
    EXPECT_THROW(dm.AddMissingField("SIMEI", "SOKUTEISYA", "VARCHAR(16)"), fb::DbError);
    // The failed statements left the table with its single column.
    EXPECT_EQ(columnsOf(mainPath(), "SIMEI"), QStringList{"SOKUTEISYA"});

    WriteRegString("qx71passdata", dataDir.filePath("no/such/folder"));
    // The file step makes a database but not the folders above it, unlike the settings store,
    // which creates its own. An empty setting gives an empty path and fails in the same way.
    EXPECT_THROW(dm.CheckFileDB(), fb::DbError);
    WriteRegString("qx71passdata", "");
    EXPECT_THROW(dm.CheckFileDB(), fb::DbError);
}

TEST(SchemaNames, TableListsAndStatementTexts) {
    struct Name { int index; const char *main, *mix; };
    // Indexes outside the list, here -1 and 103, give an empty name and no error. An empty mix
    // name inside the range, as at 5 and 9, is a slot without a table.
    const Name names[] = {{-1, "", ""},          {0, "KOJI", "REKISEIZAIHAIGOU"},
                          {5, "COREMITUDOSIKEN", ""}, {9, "DEKIGATAHAED", ""},
                          {19, "HOTBINHAIGORITU", "GHSIM"}, {20, "HOTBINKANRI", ""},
                          {102, "GENMITUGANSUIHIDATANEW", ""}, {103, "", ""}};
    for (const Name &n : names) {
        EXPECT_EQ(TdekiDm::TableMei(n.index), n.main) << n.index;
        EXPECT_EQ(TdekiDm::TableMeiHaigou(n.index), n.mix) << n.index;
    }

    EXPECT_EQ(TdekiDm::CreateTableSql("SIMEI"), "Create Table SIMEI\n(\nSOKUTEISYA VARCHAR(16)\n);");
    EXPECT_EQ(TdekiDm::CreateTableSql("INJICOLOM"), "");
    EXPECT_EQ(TdekiDm::CreateTableSqlHaigou("TENKAZAIHAIGOU"), "");

    // SqlTypeOfCode changes the text it is given, so each case states what was there before. A
    // code it does not know leaves that text alone: "12" is no width it accepts and INTEGER stays,
    // and "A" leaves an empty text empty.
    struct Code { const char *before, *code, *after; };
    const Code codes[] = {{"", "8", "VARCHAR(8)"},       {"", "255", "VARCHAR(255)"},
                          {"", "B", "Blob Sub_Type 0"},  {"", "BK", "Blob Sub_Type 0"},
                          {"", "T", "Timestamp"},        {"", "I", "INTEGER"},
                          {"", "F", "Float"},            {"Float", "FLOAT", "Float"},
                          {"Blob Sub_Type 0", "Bk", "Blob Sub_Type 0"}, {"", "A", ""},
                          {"INTEGER", "12", "INTEGER"}};
    for (const Code &c : codes) {
        QString y = c.before;
        TdekiDm::SqlTypeOfCode(c.code, y);
        EXPECT_EQ(y, c.after) << c.code;
    }

    // Only text columns get the character set clause; it would make no sense on a date or a binary
    // blob.
    EXPECT_EQ(TdekiDm::AlterSql("DEKIGATAHAED", "SOKUTEIBI", "Timestamp"),
              "ALTER TABLE DEKIGATAHAED ADD\nSOKUTEIBI Timestamp");
    EXPECT_EQ(TdekiDm::AlterSql("DEKIGATAHAED", "HIDUKE2", "VARCHAR(16)"),
              "ALTER TABLE DEKIGATAHAED ADD\nHIDUKE2 VARCHAR(16) CHARACTER SET SJIS_0208");
    EXPECT_EQ(TdekiDm::AlterSql("KOJI", "GOZAILIST", "Blob Sub_Type 0"),
              "ALTER TABLE KOJI ADD\nGOZAILIST Blob Sub_Type 0");
}

// Index names on a table with their leading column, "NAME:COLUMN", sorted.
QStringList indexesOf(const QString &path, const QString &table) {
    QStringList out;
    fb::DbOperation op(path);
    fb::Query &q = op.query();
    // Position 0 is the first column of an index, so an index over several columns gives one row.
    // Inactive indexes are listed as well, which the last test relies on.
    q.setSql("select i.rdb$index_name as N, s.rdb$field_name as C from rdb$indices i "
             "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
             "where i.rdb$relation_name = :A and s.rdb$field_position = 0");
    q.setText("A", table);
    for (q.open(); !q.eof(); q.next()) out << q.text("N").trimmed() + ":" + q.text("C").trimmed();
    op.close();
    out.sort();
    return out;
}

const QStringList kLineIndexes = {"IX_DEKIGATALINE_ID_LINENO:ID"};
// Two of these lead with KOJIMEI: one on that column for the lookups by job, the other starting
// with it for the longer key. Only the leading column is shown, so the names tell them apart.
const QStringList kHaedIndexes = {"IX_DEKIGATAHAED_ID:ID", "IX_DEKIGATAHAED_KEY:KOJIMEI",
                                  "IX_DEKIGATAHAED_KOJIMEI:KOJIMEI"};

TEST_F(SchemaTest, NewMainFileHasTheLookupIndexes) {
    fullCheck();
    EXPECT_EQ(indexesOf(mainPath(), "DEKIGATALINE"), kLineIndexes);
    EXPECT_EQ(indexesOf(mainPath(), "DEKIGATAHAED"), kHaedIndexes);
    EXPECT_TRUE(TdekiDm::MissingIndexes().isEmpty());
}

// A file of an older version (same tables, no indexes) gets them from the
// full check, its columns and rows untouched; a second check adds nothing.
TEST_F(SchemaTest, FullCheckAddsMissingIndexesOnceAndKeepsColumnsAndRows) {
    fullCheck();
    const QString p = mainPath();
    // Dropping all four turns the new file into one of an older version, with the same tables and
    // columns but no lookup indexes.
    for (const char *name : {"IX_DEKIGATALINE_ID_LINENO", "IX_DEKIGATAHAED_ID", "IX_DEKIGATAHAED_KOJIMEI", "IX_DEKIGATAHAED_KEY"})
        testsupport::execSql(QString("DROP INDEX %1").arg(name), p);
    testsupport::execSql("insert into DEKIGATAHAED (ID, KOJIMEI) values (7, 'A')", p);
    testsupport::execSql("insert into DEKIGATALINE (ID, LINE1) values (7, '1')", p);
    const QStringList haed = columnsOf(p, "DEKIGATAHAED"), line = columnsOf(p, "DEKIGATALINE");
    // The names come in the fixed order in which the indexes are defined, not sorted as indexesOf
    // gives them.
    EXPECT_EQ(TdekiDm::MissingIndexes(), QStringList({"IX_DEKIGATALINE_ID_LINENO", "IX_DEKIGATAHAED_ID",
                                                      "IX_DEKIGATAHAED_KOJIMEI", "IX_DEKIGATAHAED_KEY"}));

    ddl.clear();
    fullCheck();
    EXPECT_EQ(ddl.count(), 0);  // no table or column changed
    EXPECT_EQ(indexesOf(p, "DEKIGATALINE"), kLineIndexes);
    EXPECT_EQ(indexesOf(p, "DEKIGATAHAED"), kHaedIndexes);
    EXPECT_EQ(columnsOf(p, "DEKIGATAHAED"), haed);
    EXPECT_EQ(columnsOf(p, "DEKIGATALINE"), line);
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATALINE where ID=7", {}, p), 1);

    // The return value is the number of indexes made, so 0 means that there was nothing to do.
    EXPECT_EQ(dm.CheckIndexAndMake(), 0);
    EXPECT_EQ(indexesOf(p, "DEKIGATAHAED"), kHaedIndexes);
}

// A file from elsewhere with its own index that leads with the key columns
// keeps it and gets no second one; an inactive index, or one with the
// columns in another order, does not count.
TEST_F(SchemaTest, IndexOfAnotherNameOnTheColumnsCounts) {
    struct Case {
        const char *name;
        QStringList own;  // CREATE INDEX statements, then ALTER INDEX ones
        QStringList missing;
        QStringList haed;  // the header table's indexes afterwards
    };
    // An index serves a lookup when its first columns are the lookup's columns in the same order.
    // HAED_BY_KEY in the first case therefore serves both the key and KOJIMEI alone, but not ID,
    // which stands last in it. In the third case KOJIMEI and KOUSYUMEI cover the job but only part
    // of the key, so the key's index is still made.
    const Case cases[] = {
        {"OwnIndexes",
         {"CREATE INDEX LINE_BY_ID ON DEKIGATALINE (ID, LINENO)",
          "CREATE INDEX HAED_BY_KEY ON DEKIGATAHAED (KOJIMEI, KOUSYUMEI, KOUKUMEI, SOKUTEIKOUMOKU, SAIMOKUMEI, ID)"},
         {"IX_DEKIGATAHAED_ID"},  // the key's index serves the job's lookups too
         {"HAED_BY_KEY:KOJIMEI", "IX_DEKIGATAHAED_ID:ID"}},
        {"InactiveOrOtherOrder",
         {"CREATE INDEX LINE_BY_ID ON DEKIGATALINE (ID, LINENO)", "CREATE INDEX HAED_JOB ON DEKIGATAHAED (KOJIMEI)",
          "CREATE INDEX HAED_BY_KEY ON DEKIGATAHAED (KOUSYUMEI, KOJIMEI, KOUKUMEI, SOKUTEIKOUMOKU, SAIMOKUMEI)",
          "ALTER INDEX HAED_JOB INACTIVE"},
         {"IX_DEKIGATAHAED_ID", "IX_DEKIGATAHAED_KOJIMEI", "IX_DEKIGATAHAED_KEY"},
         {"HAED_BY_KEY:KOUSYUMEI", "HAED_JOB:KOJIMEI", "IX_DEKIGATAHAED_ID:ID", "IX_DEKIGATAHAED_KEY:KOJIMEI",
          "IX_DEKIGATAHAED_KOJIMEI:KOJIMEI"}},
        {"PartOfTheKey",
         {"CREATE INDEX LINE_BY_ID ON DEKIGATALINE (ID, LINENO)",
          "CREATE INDEX HAED_JOB_KIND ON DEKIGATAHAED (KOJIMEI, KOUSYUMEI)"},
         {"IX_DEKIGATAHAED_ID", "IX_DEKIGATAHAED_KEY"},  // the job is served
         {"HAED_JOB_KIND:KOJIMEI", "IX_DEKIGATAHAED_ID:ID", "IX_DEKIGATAHAED_KEY:KOJIMEI"}},
    };
    for (const Case &c : cases) {
        fullCheck();
        const QString p = mainPath();
        for (const char *name : {"IX_DEKIGATALINE_ID_LINENO", "IX_DEKIGATAHAED_ID", "IX_DEKIGATAHAED_KOJIMEI",
                                 "IX_DEKIGATAHAED_KEY"})
            testsupport::execSql(QString("DROP INDEX %1").arg(name), p);
        for (const QString &sql : c.own)
            testsupport::execSql(sql, p);
        EXPECT_EQ(TdekiDm::MissingIndexes(), c.missing) << c.name;
        // One index is made for each missing name, and the user's own indexes stay, so the second
        // case ends with 2 + 3 = 5 on the header table.
        EXPECT_EQ(dm.CheckIndexAndMake(), c.missing.size()) << c.name;
        EXPECT_EQ(indexesOf(p, "DEKIGATALINE"), QStringList({"LINE_BY_ID:ID"})) << c.name;
        EXPECT_EQ(indexesOf(p, "DEKIGATAHAED"), c.haed) << c.name;
        EXPECT_TRUE(TdekiDm::MissingIndexes().isEmpty()) << c.name;
        // Idle connections are let go before the file is removed, so the next case does not meet
        // one that still belongs to the deleted database.
        fb::releaseIdleAttachments();
        QFile::remove(p);
        TdekiDm::AllowNewFile(p);  // the next case starts on a new file
    }
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

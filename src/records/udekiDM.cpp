/*
 * Brings a database file up to the schema tables of dekidm by adding what is missing: the file,
 * tables, columns and, for the main database, indexes. The main and the Haigou database share the
 * private code, chosen by Db or a haigou flag. The steps must run in the order file, table list,
 * tables, columns, because table making trusts the last list read and columns need their table.
 * Stored columns are compared with the definitions before the table and column steps change
 * anything, and a mismatch raises an error. The record of seen files belongs to the application
 * object and is shared by all instances.
 */
#include "udekiDM.h"

#include "AppOwned.h"
#include "DbFiles.h"
#include "Registry.h"
#include "fbdb.h"
#include "udekiDMTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>

namespace dekidm {
// What the schema keeps for the run, owned by the application object: the
// files this run has found or made (one that goes missing afterwards is not
// made anew without the user's word), and the seams of the tests.
struct SchemaRunState {
    // Entries are QDir::cleanPath forms; insert, look up and remove with the same form, or one
    // file counts as two.
    QSet<QString> seenFiles;
    // Runs after the temporary database is made and before its first table; an exception from it
    // takes the normal cleanup path of createFile.
    std::function<void(const QString &)> creationFault;
    // Called by execDdl with the path and the statement, just before the statement runs.
    TdekiDm::DdlObserver observer;
};
}  // namespace dekidm
using dekidm::SchemaRunState;

namespace {

struct Column {
    QString name;
    QString type;
};
// One column to be kept in existence, with the code that SqlTypeOfCode turns into a type. A slot
// may name a column that the create definition lacks, or give it another type.
struct Slot {
    QString column;
    QString code;
};
struct Table {
    QString name;
    // False for an entry that has only a name; such a table is neither created, nor given columns,
    // nor checked for foreign ones.
    bool defined = false;
    std::vector<Column> columns;
    std::vector<Slot> upkeep;

    // Gives an empty string when the definition lacks the column; the comparison is case
    // sensitive.
    QString typeOf(const QString &column) const
    {
        for (const Column &c : columns)
            if (c.name == column) return c.type;
        return {};
    }
};

// Code of the upkeep list for a definition type ("VARCHAR(16)" -> "16").
QString codeOfType(const QString &type)
{
    // The prefix is 8 characters long and the closing bracket is one more, hence size - 9:
    // "VARCHAR(128)" has 12 characters, so 3 are taken from position 8, giving "128".
    if (type.startsWith(QLatin1String("VARCHAR(")))
        return type.mid(8, type.size() - 9);
    if (type == QLatin1String("INTEGER")) return QStringLiteral("I");
    if (type == QLatin1String("TIMESTAMP")) return QStringLiteral("T");
    if (type == QLatin1String("FLOAT")) return QStringLiteral("F");
    if (type.startsWith(QLatin1String("BLOB"))) return QStringLiteral("B");
    return {};
}

// Definitions are "NAME TYPE" entries joined by '|'. The split is at the first space, so a type
// containing spaces stays whole: "X BLOB SUB_TYPE 0" gives X and "BLOB SUB_TYPE 0".
std::vector<Table> parse(const dekidm::TableDef *defs, int count)
{
    std::vector<Table> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Table t;
        t.name = QString::fromLatin1(defs[i].name);
        if (defs[i].columns) {
            t.defined = true;
            const QStringList cols = QString::fromLatin1(defs[i].columns).split(u'|');
            for (const QString &c : cols) {
                const int sp = c.indexOf(u' ');
                t.columns.push_back({c.left(sp), c.mid(sp + 1)});
            }
            if (defs[i].upkeep) {
                const QStringList entries = QString::fromLatin1(defs[i].upkeep).split(u'|');
                for (const QString &s : entries) {
                    const int sp = s.indexOf(u' ');
                    // Without a space indexOf gives -1; left(-1) then returns the whole entry as
                    // the column name, and the code is empty.
                    t.upkeep.push_back({s.left(sp), sp < 0 ? QString() : s.mid(sp + 1)});
                }
            } else {
                // Without an upkeep list of its own, a table is kept up to exactly the columns of
                // its definition.
                for (const Column &c : t.columns) t.upkeep.push_back({c.name, codeOfType(c.type)});
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Both lists are parsed once, on the first call, and never change afterwards, so the pointers
// handed out by findTable stay valid for the run.
const std::vector<Table> &tables(bool haigou)
{
    static const std::vector<Table> main = parse(dekidm::kMainTables, dekidm::kMainTableCount);
    static const std::vector<Table> mix = parse(dekidm::kHaigouTables, dekidm::kHaigouTableCount);
    return haigou ? mix : main;
}

const Table *findTable(bool haigou, const QString &name)
{
    if (name.isEmpty()) return nullptr;
    for (const Table &t : tables(haigou))
        if (t.name == name) return &t;
    return nullptr;
}

// Kinds of stored values; a column of ours may take more than one where its
// definition and its upkeep slot differ (KOJI.YOUSIKI).
enum ValueKind : unsigned { kText = 1, kNumber = 2, kDate = 4, kBinary = 8 };

unsigned kindOfType(const QString &type)
{
    // Upper case is needed because SqlTypeOfCode writes "Timestamp" and "Float" while the
    // definitions are compared in capitals.
    const QString t = type.toUpper();
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))) return kText;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("FLOAT")) return kNumber;
    if (t == QLatin1String("TIMESTAMP")) return kDate;
    if (t.startsWith(QLatin1String("BLOB"))) return kBinary;
    return 0;
}

// rdb$fields.rdb$field_type to its kind; 0 for a kind we never store.
unsigned kindOfStored(int fieldType)
{
    // Several stored types fall into one kind, so only the kind is compared: a text column with
    // another width than the definition still counts as ours.
    switch (fieldType) {
    case 14: case 37: case 40: return kText;
    case 7: case 8: case 9: case 10: case 11: case 16: case 27: return kNumber;
    case 12: case 13: case 35: return kDate;
    case 261: return kBinary;
    default: return 0;
    }
}

QString kindName(unsigned kind)
{
    // A mask may hold several kinds; the first match names it, so text together with number is
    // shown as text.
    if (kind & kText) return QStringLiteral("文字");
    if (kind & kNumber) return QStringLiteral("数値");
    if (kind & kDate) return QStringLiteral("日付");
    if (kind & kBinary) return QStringLiteral("バイナリ");
    return QStringLiteral("その他");
}

// The kinds column C of t may have; 0 when t never defines it.
unsigned kindsOf(const Table &t, const QString &column)
{
    // The definition and every slot of the column add their kinds. A column defined as VARCHAR
    // with the upkeep code "I" gives 1 | 2 = 3, and either stored kind is accepted.
    unsigned kinds = kindOfType(t.typeOf(column));
    for (const Slot &slot : t.upkeep) {
        if (slot.column != column) continue;
        QString Y;
        TdekiDm::SqlTypeOfCode(slot.code, Y);
        kinds |= kindOfType(Y.isEmpty() ? t.typeOf(column) : Y);
    }
    return kinds;
}

struct StoredColumn {
    QString name;
    int type = 0;
};
using StoredColumns = QHash<QString, QList<StoredColumn>>;

// The columns of every user table with their types, in one query; or of
// the named tables only, one query each.
StoredColumns storedColumns(fb::Query &q, const QStringList *only = nullptr)
{
    StoredColumns columns;
    const QString select = QStringLiteral(
        "select rf.rdb$relation_name as RNAME, rf.rdb$field_name as FNAME, f.rdb$field_type as FTYPE\n"
        "from rdb$relation_fields rf\n"
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name\n"
        "left join rdb$fields f on f.rdb$field_name = rf.rdb$field_source\n"
        "where r.rdb$system_flag = 0 and r.rdb$view_blr is null\n");
    const QString order = QStringLiteral("order by rf.rdb$relation_name, rf.rdb$field_position");
    // Runs whatever SQL q holds and appends the rows under their table name. Names are trimmed
    // because the system tables pad them with blanks, and untrimmed they would not match the
    // definitions. Closing the cursor lets the same statement run again with the next name.
    auto read = [&] {
        for (q.open(); !q.eof(); q.next())
            columns[q.text(QStringLiteral("RNAME")).trimmed()].append(
                {q.text(QStringLiteral("FNAME")).trimmed(), int(q.integer(QStringLiteral("FTYPE")))});
        q.closeCursor();
    };
    if (!only) {
        q.setSql(select + order);
        read();
        return columns;
    }
    // The statement is set once and only :A changes for each table. A name that is not in the file
    // adds no entry, and an empty list runs no query.
    q.setSql(select + QStringLiteral("and rf.rdb$relation_name = :A\n") + order);
    for (const QString &name : *only) {
        q.setText(QStringLiteral("A"), name);
        read();
    }
    return columns;
}

StoredColumns storedColumns(const QString &path)
{
    fb::DbOperation op(path, fb::Access::ReadOnly);
    StoredColumns columns = storedColumns(op.query());
    op.close();
    return columns;
}

// Why tables of ours in a file are not ours: a column we never define, or
// one of another kind; empty when every defined table there is ours.
QString foreignReason(bool haigou, const StoredColumns &columns)
{
    // Only tables that we define and that exist in the file are compared. Unknown tables and
    // missing columns are no reason for refusal; missing columns are added later.
    for (const Table &t : tables(haigou)) {
        if (!t.defined) continue;
        const auto it = columns.constFind(t.name);
        if (it == columns.cend()) continue;
        for (const StoredColumn &c : *it) {
            const unsigned ours = kindsOf(t, c.name);
            if (ours == 0)
                return QStringLiteral("表 %1 に、このプログラムにない列 %2 があります").arg(t.name, c.name);
            const unsigned stored = kindOfStored(c.type);
            // One common bit is enough: ours 3 against stored 2 passes, ours 1 against stored 4 is
            // refused. A stored type of kind 0 shares no bit with anything and is always refused.
            if (!(ours & stored))
                return QStringLiteral("表 %1 の列 %2 が%3の列です（このプログラムでは%4）")
                    .arg(t.name, c.name, kindName(stored), kindName(ours));
        }
    }
    return {};
}

// Raises before anything is changed in a file that is not ours.
void refuseForeign(const QString &path, bool haigou, const StoredColumns &columns)
{
    const QString why = foreignReason(haigou, columns);
    if (!why.isEmpty()) throw fb::DbError(TdekiDm::NotOursMessage(path, why));
}

// Every statement has an operation of its own, so its change is finished before the next statement
// or listing looks at the file. If a later step fails, the earlier ones stay, and the next run
// adds just what is still missing.
void execDdl(const QString &path, const QString &sql)
{
    if (const SchemaRunState *run = appowned::get<SchemaRunState>(); run && run->observer)
        run->observer(path, sql);
    fb::DbOperation op(path);
    fb::Query &q = op.query();
    q.setSql(sql);
    q.exec();
    op.close();
}

QStringList readNames(const QString &path, const QString &sql, const QString &column,
                      const QString &param = QString())
{
    QStringList names;
    fb::DbOperation op(path);
    fb::Query &q = op.query();
    q.setSql(sql);
    // A null param means that the statement has no :A. An empty but non-null text is still bound.
    if (!param.isNull()) q.setText(QStringLiteral("A"), param);
    for (q.open(); !q.eof(); q.next()) names << q.text(column).trimmed();
    q.closeCursor();
    op.close();
    return names;
}

}  // namespace

// ---- paths and files -------------------------------------------------------

bool TdekiDm::HaigouConfigured()
{
    return !GetDbFileNameHaigou().isEmpty();
}

// Lifts the refusal in createFile for this path, so a file that has gone missing may be made anew.
void TdekiDm::AllowNewFile(const QString &path)
{
    if (SchemaRunState *run = appowned::get<SchemaRunState>())
        run->seenFiles.remove(QDir::cleanPath(path));
}

void TdekiDm::SetCreationFault(std::function<void(const QString &temp)> fault)
{
    if (SchemaRunState *run = appowned::get<SchemaRunState>())
        run->creationFault = std::move(fault);
}

QString TdekiDm::pathOf(Db db) const
{
    // While createFile is building, the override points at the temporary file. Code that runs
    // during a creation must take its path from here; asking for the configured name would reach
    // for the final file, which does not exist yet.
    const QString &over = m_pathOverride[db == Db::Main ? 0 : 1];
    if (!over.isEmpty()) return over;
    return db == Db::Main ? GetDbFileName() : GetDbFileNameHaigou();
}

// A new file is made under a temporary name beside the final one, given
// every table and column, and renamed only then: a file at the final path is
// always complete. Temporary files of creations that were cut short (their
// process is gone) are removed.
void TdekiDm::createFile(Db db)
{
    const QString path = pathOf(db);
    if (path.isEmpty())
        throw fb::DbError(QStringLiteral("データベースの保存場所が設定されていません。"));
    const QString key = QDir::cleanPath(path);
    SchemaRunState *run = appowned::get<SchemaRunState>();
    // An existing file is only noted as seen; its tables and columns are left to the later steps.
    if (QFileInfo::exists(path)) {
        if (run)
            run->seenFiles.insert(key);
        return;
    }
    // The file was there earlier in this run and is gone now, perhaps with an unplugged drive.
    // Making an empty one would hide the loss of data, so an error is raised until AllowNewFile is
    // called for the path.
    if (run && run->seenFiles.contains(key))
        throw fb::DbError::fromEngine(fb::ErrorKind::NotFound, QDir::toNativeSeparators(path));
    dbfiles::RemoveStaleCreations(path);
    const QString temp = dbfiles::CreationPath(path);
    QFile::remove(temp);
    try {
        fb::createDatabase(temp, false);
        if (run && run->creationFault) run->creationFault(temp);
        QString &over = m_pathOverride[db == Db::Main ? 0 : 1];
        over = temp;
        // Clears the override on every way out of the try block. On an exception this happens
        // before the catch body runs, so pathOf gives the configured path again in both cases.
        struct Reset {
            QString &s;
            ~Reset() { s.clear(); }
        } reset{over};
        // The new file has no user tables, so the list comes back empty and every defined table is
        // made. The column step then adds upkeep columns that the definitions lack and, for the
        // main database, the indexes.
        listTables(db);
        checkTableAndMake(db);
        checkFieldAndMake(db);
        // Set last, once the whole schema is in place, and before the rename, so the file at the
        // final path has it from the start.
        fb::setForcedWrites(temp, true);
    } catch (...) {
        // Idle attachments are let go before the file is removed here or renamed below, since some
        // systems refuse both for a file that is still open.
        fb::releaseIdleAttachments(temp);
        QFile::remove(temp);
        throw;
    }
    fb::releaseIdleAttachments(temp);
    dbfiles::PublishCreation(temp, path);
    // Noted only after the rename has worked: a failed creation leaves the path unseen, and the
    // next call may try again.
    if (run)
        run->seenFiles.insert(key);
}

void TdekiDm::CheckFileDB() { createFile(Db::Main); }

void TdekiDm::CheckFileDBHaigou()
{
    // The test is needed because createFile raises an error on an empty path, whereas having no
    // Haigou database is a normal state.
    if (HaigouConfigured()) createFile(Db::Haigou);
}

// ---- listings --------------------------------------------------------------

void TdekiDm::listTables(Db db)
{
    // Both databases share this one list, so the listing has to be the one for the database whose
    // tables are checked next. Clearing it first means a failed read leaves no names of an earlier
    // file behind.
    m_tableList.clear();
    m_tableList = readNames(pathOf(db),
                           QStringLiteral("select rdb$relation_name\n"
                                          "from rdb$relations\n"
                                          "where rdb$system_flag = 0\n"
                                          "and rdb$view_blr is null"),
                           QStringLiteral("rdb$relation_name"));
}

void TdekiDm::GetTableList() { listTables(Db::Main); }

void TdekiDm::GetTableListHaigou()
{
    if (!HaigouConfigured()) {
        // Names left from the main database would otherwise pass for Haigou tables.
        m_tableList.clear();
        return;
    }
    listTables(Db::Haigou);
}

void TdekiDm::listFields(Db db, const QString &S)
{
    // Shared in the same way as the table list: it describes the last table listed, whichever
    // database that came from.
    m_fieldList.clear();
    m_fieldList = readNames(
        pathOf(db),
        QStringLiteral("SELECT RDB$FIELD_NAME From RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:A"),
        QStringLiteral("RDB$FIELD_NAME"), S);
}

void TdekiDm::GetFiledList(const QString &S) { listFields(Db::Main, S); }

const QStringList &TdekiDm::TableList() const { return m_tableList; }
const QStringList &TdekiDm::FieldList() const { return m_fieldList; }

QString TdekiDm::TableMei(int i)
{
    // An index outside 0 to TableMeiCount() - 1 gives a null string instead of reading past the
    // array.
    return i >= 0 && i < dekidm::kMainTableCount ? QString::fromLatin1(dekidm::kMainTables[i].name)
                                                 : QString();
}

QString TdekiDm::TableMeiHaigou(int i)
{
    return i >= 0 && i < dekidm::kHaigouTableCount
               ? QString::fromLatin1(dekidm::kHaigouTables[i].name)
               : QString();
}

int TdekiDm::TableMeiCount() { return dekidm::kMainTableCount; }
int TdekiDm::TableMeiHaigouCount() { return dekidm::kHaigouTableCount; }

// ---- tables ----------------------------------------------------------------

static QString createSql(bool haigou, const QString &S)
{
    const Table *t = findTable(haigou, S);
    // An empty result means there is nothing to create, and makeTable then leaves the database
    // alone.
    if (!t || !t->defined) return {};
    QStringList lines;
    lines << QStringLiteral("Create Table ") + t->name << QStringLiteral("(");
    // The comma follows every column but the last. Columns A INTEGER and B VARCHAR(16) give the
    // lines "A INTEGER," and "B VARCHAR(16)" between the brackets.
    for (size_t i = 0; i < t->columns.size(); ++i)
        lines << t->columns[i].name + u' ' + t->columns[i].type +
                     (i + 1 < t->columns.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral(");");
    return lines.join(u'\n');
}

QString TdekiDm::CreateTableSql(const QString &S) { return createSql(false, S); }
QString TdekiDm::CreateTableSqlHaigou(const QString &S) { return createSql(true, S); }

void TdekiDm::makeTable(Db db, const QString &S)
{
    // A name without a definition needs no connection at all.
    const QString sql = createSql(db == Db::Haigou, S);
    if (!sql.isEmpty()) execDdl(pathOf(db), sql);
}

void TdekiDm::MakeTable(const QString &S) { makeTable(Db::Main, S); }

void TdekiDm::CheckTableAndOneMake(const QString &S)
{
    // Relies on an earlier GetTableList. The list is not extended after making the table, so read
    // it again before asking for the same name twice.
    if (!m_tableList.contains(S)) MakeTable(S);
}

void TdekiDm::checkTableAndMake(Db db)
{
    const bool haigou = db == Db::Haigou;
    // The comparison comes before the first create, so a refused file gains no table from this
    // step.
    refuseForeign(pathOf(db), haigou, storedColumns(pathOf(db)));
    for (const Table &t : tables(haigou))
        if (!t.name.isEmpty() && !m_tableList.contains(t.name)) makeTable(db, t.name);
}

void TdekiDm::CheckTableAndMake() { checkTableAndMake(Db::Main); }

void TdekiDm::CheckTableAndMakeHaigou()
{
    if (HaigouConfigured()) checkTableAndMake(Db::Haigou);
}

// ---- columns ---------------------------------------------------------------

void TdekiDm::SqlTypeOfCode(const QString &code, QString &Y)
{
    // Only these widths are accepted: "16" gives VARCHAR(16), while "17" or an empty code leaves Y
    // exactly as the caller passed it. Callers depend on that and test Y for emptiness.
    static const QSet<QString> widths = {QStringLiteral("8"),  QStringLiteral("16"),
                                         QStringLiteral("24"), QStringLiteral("32"),
                                         QStringLiteral("48"), QStringLiteral("64"),
                                         QStringLiteral("128"), QStringLiteral("255")};
    if (widths.contains(code))
        Y = QStringLiteral("VARCHAR(") + code + u')';
    else if (code == QLatin1String("B") || code == QLatin1String("BK"))
        Y = QStringLiteral("Blob Sub_Type 0");
    else if (code == QLatin1String("T"))
        Y = QStringLiteral("Timestamp");
    else if (code == QLatin1String("I"))
        Y = QStringLiteral("INTEGER");
    else if (code == QLatin1String("F"))
        Y = QStringLiteral("Float");
}

QString TdekiDm::AlterSql(const QString &T, const QString &C, const QString &Y)
{
    // Only text columns take the character set; on a blob it would make a
    // text blob out of a binary one.
    QString col = C + u' ' + Y;
    // For table T, column C and type VARCHAR(16) the second line of the statement becomes "C
    // VARCHAR(16) CHARACTER SET SJIS_0208". The names go in unquoted, so they must come from the
    // schema and not from user input.
    if (Y.startsWith(QLatin1String("VARCHAR"), Qt::CaseInsensitive))
        col += QStringLiteral(" CHARACTER SET SJIS_0208");
    return QStringLiteral("ALTER TABLE ") + T + QStringLiteral(" ADD\n") + col;
}

void TdekiDm::addMissingField(Db db, const QString &T, const QString &C, const QString &Y)
{
    execDdl(pathOf(db), AlterSql(T, C, Y));
}

void TdekiDm::AddMissingField(const QString &T, const QString &C, const QString &Y)
{
    addMissingField(Db::Main, T, C, Y);
}

void TdekiDm::fieldAnyMake(Db db, const QString &S, const QStringList &present)
{
    const Table *t = findTable(db == Db::Haigou, S);
    if (!t || !t->defined) return;
    // Only columns absent from this set are added; one that exists keeps its stored type even when
    // the slot asks for another.
    QSet<QString> have(present.begin(), present.end());
    QString Y;
    for (const Slot &slot : t->upkeep) {
        SqlTypeOfCode(slot.code, Y);
        const QString &C = slot.column;
        if (C.isEmpty() || have.contains(C)) continue;
        // A code that gives no type at all falls back to the definition.
        const QString type = Y.isEmpty() ? t->typeOf(C) : Y;
        addMissingField(db, S, C, type);
        have.insert(C);  // a column named by two slots is added once
    }
}

// Uses the field list as it stands, so it must hold the columns of S in the main database.
// CheckFieldAndOneMake reads it first for that reason.
void TdekiDm::FieldAnyMake(const QString &S) { fieldAnyMake(Db::Main, S, m_fieldList); }

void TdekiDm::CheckFieldAndOneMake(const QString &S)
{
    GetFiledList(S);
    FieldAnyMake(S);
}

void TdekiDm::checkFieldAndMake(Db db)
{
    // All columns of all user tables in one query, then the upkeep table by
    // table; an upkeep touches only its own table, so the one listing stands
    // in for a listing before each table.
    const StoredColumns columns = storedColumns(pathOf(db));
    // Checked here again because this step can be called without the table step before it.
    refuseForeign(pathOf(db), db == Db::Haigou, columns);
    for (const Table &t : tables(db == Db::Haigou)) {
        if (t.name.isEmpty()) continue;
        m_fieldList.clear();
        // A table that is not in the file yields an empty list, and all its columns would then be
        // added to a table that does not exist. The table step therefore has to come first.
        for (const StoredColumn &c : columns.value(t.name)) m_fieldList << c.name;
        fieldAnyMake(db, t.name, m_fieldList);
    }
    // Indexes come last because they may name columns added just above.
    if (db == Db::Main)
        CheckIndexAndMake();
}

void TdekiDm::CheckFieldAndMake() { checkFieldAndMake(Db::Main); }

// ---- indexes ---------------------------------------------------------------

namespace {

// The indexes of a file: tables present, the columns of every active index
// in order, every index name.
struct StoredIndexes {
    // The names take in inactive indexes and those without plain columns, because any of them
    // blocks a new index of the same name. The two maps below hold active indexes with columns
    // only.
    QSet<QString> tables, names;
    QHash<QString, QString> tableOf;
    QHash<QString, QStringList> columnsOf;

    // An active index whose leading columns are these serves the lookups.
    bool serves(const QString &table, const QStringList &columns) const
   
    {
        // Leading columns are compared in order: an index on (A,B,C) serves (A,B) but not (B,C),
        // and an index on (A) alone does not serve (A,B).
        for (auto it = columnsOf.cbegin(); it != columnsOf.cend(); ++it)
            if (tableOf.value(it.key()) == table && it.value().mid(0, columns.size()) == columns)
                return true;
        return false;
    }
};

StoredIndexes storedIndexes(const QString &path)
{
    StoredIndexes s;
    fb::DbOperation op(path, fb::Access::ReadOnly);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select rdb$relation_name as T from rdb$relations\n"
                            "where rdb$system_flag = 0 and rdb$view_blr is null"));
    for (q.open(); !q.eof(); q.next())
        s.tables << q.text(QStringLiteral("T")).trimmed();
    q.closeCursor();
    // The left join keeps an index without column segments as one row with a NULL column, so its
    // name is still recorded. Sorting by position makes each column list come out in index order,
    // which serves() needs.
    q.setSql(QStringLiteral(
        "select i.rdb$index_name as N, i.rdb$relation_name as T, s.rdb$field_name as C,\n"
        "i.rdb$index_inactive as OFF, s.rdb$field_position as P\n"
        "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name\n"
        "order by i.rdb$index_name, s.rdb$field_position"));
    for (q.open(); !q.eof(); q.next()) {
        const QString name = q.text(QStringLiteral("N")).trimmed();
        s.names << name;
        if (q.isNull(QStringLiteral("C")) || q.integer(QStringLiteral("OFF")) == 1)
            continue;
        s.tableOf[name] = q.text(QStringLiteral("T")).trimmed();
        s.columnsOf[name] << q.text(QStringLiteral("C")).trimmed();
    }
    q.closeCursor();
    op.close();
    return s;
}

QList<const dekidm::IndexDef *> missingIndexes(const StoredIndexes &s)
{
    QList<const dekidm::IndexDef *> missing;
    for (int i = 0; i < dekidm::kMainIndexCount; ++i) {
        const dekidm::IndexDef &x = dekidm::kMainIndexes[i];
        const QString table = QString::fromLatin1(x.table);
        // An index is wanted when its table exists, no active index covers its columns and its
        // name is free. A deactivated index of the same name is therefore left as it is, neither
        // made again nor reported as missing.
        if (s.tables.contains(table) && !s.serves(table, QString::fromLatin1(x.columns).split(u','))
            && !s.names.contains(QLatin1String(x.name)))
            missing << &x;
    }
    return missing;
}

}  // namespace

QStringList TdekiDm::MissingIndexes()
{
    QStringList names;
    // Lists what CheckIndexAndMake would try to make, without changing the file.
    for (const dekidm::IndexDef *x : missingIndexes(storedIndexes(GetDbFileName())))
        names << QString::fromLatin1(x->name);
    return names;
}

int TdekiDm::CheckIndexAndMake(const progress::Report &report)
{
    const QString path = pathOf(Db::Main);
    const StoredIndexes stored = storedIndexes(path);
    const QList<const dekidm::IndexDef *> missing = missingIndexes(stored);
    // tried counts the indexes dealt with and drives the progress; made counts those really
    // created. With three missing and one passed over after an error, tried ends at 3 and made at
    // 2.
    int made = 0, tried = 0;
    for (const dekidm::IndexDef *x : missing) {
        if (!progress::goOn(report, tried, missing.size()))
            break;
        QStringList statements{QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                   .arg(QLatin1String(x->name), QLatin1String(x->table), QLatin1String(x->columns))};
        // The index it replaces goes in the same commit.
        if (x->replaces && stored.names.contains(QLatin1String(x->replaces)))
            statements << QStringLiteral("DROP INDEX %1").arg(QLatin1String(x->replaces));
        bool stopped = false;
        try {
            // The callback asks once more whether to go on and keeps the answer in stopped, which
            // tells a stop by the user from a change that was not made for another reason.
            if (fb::execSchemaChange(path, statements, [&] {
                    stopped = !progress::goOn(report, tried, missing.size());
                    return !stopped;
                }))
                ++made;
        } catch (const fb::DbError &e) {
            // An index makes lookups faster but the data is complete without it, so an error of
            // the kind Other that has not been reported yet only leaves this one out and the loop
            // goes on. All other errors reach the caller.
            if (e.kind() != fb::ErrorKind::Other || e.reported())
                throw;
        }
        if (stopped)
            break;
        ++tried;
    }
    // The closing report is made only when every index was dealt with; after a stop tried is
    // smaller. With nothing missing it reports 0 of 0.
    if (tried == missing.size())
        progress::goOn(report, tried, missing.size());
    return made;
}

void TdekiDm::CheckFieldAndMakeHaigou()
{
    if (HaigouConfigured()) checkFieldAndMake(Db::Haigou);
}

// ---- conveniences ----------------------------------------------------------

void TdekiDm::EnsureTables(const QStringList &names)
{
    // The file has to exist before the read-only operation below can open it.
    CheckFileDB();
    // The table list and the columns of every named table in one operation;
    // a table made here is listed again after it is made.
    StoredColumns columns;
    {
        fb::DbOperation op(GetDbFileName(), fb::Access::ReadOnly);
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("select rdb$relation_name from rdb$relations\n"
                                "where rdb$system_flag = 0 and rdb$view_blr is null"));
        m_tableList.clear();
        for (q.open(); !q.eof(); q.next())
            m_tableList << q.text(QStringLiteral("rdb$relation_name")).trimmed();
        q.closeCursor();
        // Columns are asked for only where the table exists; the others are made from their
        // definition in the loop below.
        QStringList present;
        for (const QString &name : names)
            if (m_tableList.contains(name)) present << name;
        columns = storedColumns(q, &present);
        op.close();
    }
    // Covers all the named tables before the first one is changed, so a foreign table late in the
    // list still stops the work on the earlier ones.
    refuseForeign(GetDbFileName(), false, columns);
    for (const QString &name : names) {
        if (m_tableList.contains(name)) {
            m_fieldList.clear();
            for (const StoredColumn &c : columns.value(name)) m_fieldList << c.name;
        } else {
            MakeTable(name);
            // A table just made can still lack upkeep columns that its definition does not have,
            // so its fields are listed for FieldAnyMake as well. Indexes are not handled here.
            // Pass each name once, since m_tableList does not learn of tables made in this loop.
            GetFiledList(name);
        }
        FieldAnyMake(name);
    }
}

void TdekiDm::CheckAll()
{
    // The order is fixed: the list is read from a file that exists, tables are made against that
    // list, and columns and indexes follow once all tables are there.
    CheckFileDB();
    GetTableList();
    CheckTableAndMake();
    CheckFieldAndMake();
}

bool TdekiDm::CheckAllHaigou()
{
    // False means only that no Haigou path is set; a failure in the steps below comes out as an
    // exception, so true means that all of them ran.
    if (!HaigouConfigured()) return false;
    CheckFileDBHaigou();
    GetTableListHaigou();
    CheckTableAndMakeHaigou();
    CheckFieldAndMakeHaigou();
    return true;
}

void TdekiDm::SetDdlObserver(DdlObserver observer)
{
    if (SchemaRunState *run = appowned::get<SchemaRunState>())
        run->observer = std::move(observer);
}

QString TdekiDm::ForeignReason(const QString &path, bool haigou)
{
    // Opens the file read-only, so a file can be examined before it is taken into use. An empty
    // answer means that nothing foreign was found, which is also the result for a file with none
    // of our tables.
    return foreignReason(haigou, storedColumns(path));
}

QString TdekiDm::NotOursMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("データベースのファイル %1 はこのプログラムのデータベースではありません（%2）。"
                          "ファイルには何も変更していません。")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Schema module: creates the main database file (QX71.FDB) and the
// mix-design file (HAIGOUQX71.FDB), lists their tables and columns and adds
// every missing table and column from the table definitions in
// udekiDMTables.cpp. Nothing is ever dropped, renamed or retyped.
//
// Typical use by a record class that owns tables:
//     TdekiDm dm;
//     dm.EnsureTables({"DEKIGATAHAED", "DEKIGATALINE", "DEKIGATAKIKAKU"});
// which is CheckFileDB, GetTableList, then CheckTableAndOneMake(T) and
// CheckFieldAndOneMake(T) for each table in turn.
//
// The full check of a file: CheckFileDB, GetTableList, CheckTableAndMake,
// CheckFieldAndMake (or CheckAll()); for the mix-design file the Haigou
// variants (or CheckAllHaigou()).
//
// Errors are not caught: a failing database action raises fb::DbError out of
// the operation; statements that ran before it stay committed.
#pragma once

#include "Progress.h"

#include <QString>
#include <QStringList>
#include <functional>

class TdekiDm {
public:
    TdekiDm() = default;

    // Database files: created (page size 4096, SJIS_0208, SYSDBA) when missing.
    void CheckFileDB();
    void CheckFileDBHaigou();

    // Table listing of the main / mix-design file into TableList.
    void GetTableList();
    void GetTableListHaigou();

    // Column listing of table S into FieldList.
    void GetFiledList(const QString &S);

    // Table names in creation order; "" outside the list and for the gaps.
    static QString TableMei(int i);
    static QString TableMeiHaigou(int i);
    static int TableMeiCount();        // 103
    static int TableMeiHaigouCount();  // 20

    // CREATE TABLE from the definition; a name without one does nothing.
    void MakeTable(const QString &S);

    // Adds the columns of S's upkeep list that FieldList lacks.
    void FieldAnyMake(const QString &S);

    void CheckTableAndOneMake(const QString &S);
    void CheckTableAndMake();
    void CheckTableAndMakeHaigou();

    void CheckFieldAndOneMake(const QString &S);
    // Also makes the missing lookup indexes (CheckIndexAndMake).
    void CheckFieldAndMake();
    void CheckFieldAndMakeHaigou();

    // Lookup indexes of the main file (sheet rows by ID, headers by ID and
    // job name): the missing ones are created; a column already led by an
    // index of any name counts as present. An index the engine refuses (a
    // key too long for an old file's page size) is left out: the queries
    // work without it. Each is built over every stored row by the engine
    // (progress.h: report(made, missing) every 40 ms meanwhile); a report's
    // false cancels the build under way, which leaves the file as it was,
    // and makes no more. Returns how many were created.
    int CheckIndexAndMake(const progress::Report &report = {});
    // The indexes CheckIndexAndMake would create (names), in one listing.
    static QStringList MissingIndexes();

    // Upkeep steps: a type code to its column type (Y unchanged for an
    // unknown code), and one ALTER TABLE … ADD on the main file.
    static void SqlTypeOfCode(const QString &code, QString &Y);
    void AddMissingField(const QString &T, const QString &C, const QString &Y);

    // Conveniences.
    void EnsureTables(const QStringList &tables);  // record-class sequence
    void CheckAll();                                // full check, main file
    // Full check of the mix-design file; false (and nothing done) when no
    // mix-design folder is configured.
    bool CheckAllHaigou();
    static bool HaigouConfigured();

    // Statement texts, as executed.
    static QString CreateTableSql(const QString &S);        // "" without definition
    static QString CreateTableSqlHaigou(const QString &S);
    static QString AlterSql(const QString &T, const QString &C, const QString &Y);

    // This check's listings (GetTableList, GetFiledList and the steps that
    // list as they go).
    const QStringList &TableList() const;
    const QStringList &FieldList() const;

    // A file of another program: a table of ours in it holds a column we
    // never define, or a column of another kind (text, number, date,
    // binary) than ours. The reason in Japanese naming the table and the
    // column; empty when the file is ours (an older file of ours, missing
    // tables or columns, is ours). The full check, the upkeep steps and
    // EnsureTables raise fb::DbError with NotOursMessage before they change
    // anything in such a file.
    static QString ForeignReason(const QString &path, bool haigou = false);
    static QString NotOursMessage(const QString &path, const QString &reason);

    // A file this run found or made and that went missing is not made anew
    // (the check, the tables and the lists raise fb::DbError of kind
    // NotFound naming it) until the user agreed to a new file at path. The
    // application object keeps these files and the two seams below; without
    // one nothing is kept.
    static void AllowNewFile(const QString &path);

    // Runs right after a new file was made under its temporary name (tests:
    // a fault there, as a full disk, raises out of the creation). Pass {}
    // to remove.
    static void SetCreationFault(std::function<void(const QString &temp)> fault);

    // Called with (file path, statement) for every CREATE/ALTER just before
    // it runs. Pass {} to remove.
    using DdlObserver = std::function<void(const QString &path, const QString &sql)>;
    static void SetDdlObserver(DdlObserver observer);

private:
    enum class Db { Main, Haigou };
    QString pathOf(Db db) const;
    void createFile(Db db);
    void listTables(Db db);
    void listFields(Db db, const QString &S);
    void makeTable(Db db, const QString &S);
    void fieldAnyMake(Db db, const QString &S, const QStringList &present);
    void addMissingField(Db db, const QString &T, const QString &C, const QString &Y);
    void checkTableAndMake(Db db);
    void checkFieldAndMake(Db db);

    QStringList m_tableList;
    QStringList m_fieldList;
    // While a new file is set up under its temporary name, the schema
    // operations work on that name.
    QString m_pathOverride[2];
};


// Shared fixture helpers for the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

namespace testsupport {

// A temporary data folder, removed with everything in it at the end of the
// test. Idle database attachments are dropped first, so the files can go.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir &) = delete;
    TempDataDir &operator=(const TempDataDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Puts an empty database file (no user tables; page size 4096, default
// character set SJIS_0208) at path, copied from one created once per test
// run. Returns path. Raises fb::DbError when it cannot.
QString makeEmptyDatabase(const QString &path);

// Puts a main database file holding the given tables (created by the record
// classes) at path, copied from one made once per set of tables and test
// run. False when the copy fails.
bool copyTablesDatabase(const QStringList &tables, const QString &path);

// Names of the user tables of a database file.
QStringList userTables(const QString &file);

// One statement in its own operation on file (empty: the main database file).
void execSql(const QString &sql, const QString &file = QString());

// The integer column N of the first row of sql (a count), with the text
// parameter :A when a is given; on file (empty: the main database file).
int countOf(const QString &sql, const QString &a = QString(), const QString &file = QString());

// The text column `column` of every row of sql, in order, "<null>" for a
// NULL; on file (empty: the main database file).
QStringList textsOf(const QString &sql, const QString &column, const QString &file = QString());

// The engine's plan of a select (named parameters :A … allowed) on file
// (empty: the main database file), e.g. "PLAN SORT (T INDEX (I))", read on
// an attachment of its own with isc_info_sql_get_plan.
QString planOf(const QString &sql, const QString &file = QString());

// Points HOME at a temporary folder of this test program's own (kept to the
// end of the run) with no XDG config or documents folder set, so the
// settings and the first run's documents folder lie there; returns it. Call
// before the application object exists.
QString usePrivateHome();

// Reads child's standard output into output until it holds text, the child
// ends or limitMs pass; true when output holds text.
bool readChildUntil(QProcess &child, QByteArray &output, const QByteArray &text, int limitMs);

// Points TMPDIR, where the private copies go, at a folder while it lives.
class TmpDirSet {
public:
    explicit TmpDirSet(const QString &folder);
    ~TmpDirSet();
    TmpDirSet(const TmpDirSet &) = delete;
    TmpDirSet &operator=(const TmpDirSet &) = delete;

private:
    QByteArray m_before;
};

// A child process's work for tests that need another program holding a
// file: attaches to file, prints "attached", waits until its standard input
// closes, then lets go. Returns the child's exit code.
int holdAttached(const QString &file);

}  // namespace testsupport

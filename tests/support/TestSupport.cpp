/*
 * Helpers that make database files, query them, and set up the environment or child processes for
 * tests. Files are built once per run and copied afterwards; the query helpers each open an
 * operation of their own and close it before returning, and an empty file name means the main
 * database of the current settings. The plan reader alone goes past the fb layer to the Firebird C
 * API.
 */
#include "TestSupport.h"

#include "FbSql.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TestSettings.h"
#include "fbdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QMap>

#include <ibase.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace testsupport {

TempDataDir::TempDataDir() = default;

// The body runs before m_dir is destroyed, so the attachments go before the folder is removed.
TempDataDir::~TempDataDir() { fb::releaseIdleAttachments(); }

QString makeEmptyDatabase(const QString &path)
{
    // Creating a file costs far more than copying one.
    static std::unique_ptr<QTemporaryDir> templateDir;
    static QString templateFile;
    // templateFile is set only after the database was created, so a call that throws leaves it
    // empty and the next one starts over.
    if (templateFile.isEmpty()) {
        templateDir = std::make_unique<QTemporaryDir>();
        const QString file = templateDir->filePath(QStringLiteral("EMPTY.FDB"));
        fb::createDatabase(file);
        templateFile = file;
    }
    // QFile::copy refuses to overwrite, so an earlier file at path has to go first.
    QFile::remove(path);
    if (!QFile::copy(templateFile, path))
        throw fb::DbError(QStringLiteral("Cannot copy the empty database to %1").arg(path));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    return path;
}

bool copyTablesDatabase(const QStringList &tables, const QString &path)
{
    // The key is the list as given, order included: the same tables in another order make a second
    // template.
    static QMap<QStringList, std::shared_ptr<QTemporaryDir>> made;
    std::shared_ptr<QTemporaryDir> &dir = made[tables];
    if (!dir) {
        auto d = std::make_shared<QTemporaryDir>();
        TempSettings s;
        WriteRegString(QStringLiteral("qx71passdata"), d->path());
        records::EnsureTables(tables);
        fb::releaseIdleAttachments();
        // Stored only once the tables exist; if making them throws, the entry stays null and the
        // next call tries again.
        dir = d;
    }
    QFile::remove(path);
    return QFile::copy(dir->filePath(QStringLiteral("QX71.FDB")), path);
}

QStringList userTables(const QString &file)
{
    QStringList names;
    fb::DbOperation op(file);
    fb::Query &q = op.query();
    // A null system flag counts as 0, so such tables are listed as user tables.
    q.setSql(QStringLiteral("select trim(RDB$RELATION_NAME) N from RDB$RELATIONS "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    for (q.open(); !q.eof(); q.next())
        names << q.text(QStringLiteral("N"));
    op.close();
    return names;
}

void execSql(const QString &sql, const QString &file)
{
    fb::DbOperation op(file.isEmpty() ? GetDbFileName() : file);
    op.query().setSql(sql);
    op.query().exec();
    op.close();
}

int countOf(const QString &sql, const QString &a, const QString &file)
{
    fb::DbOperation op(file.isEmpty() ? GetDbFileName() : file);
    fb::Query &q = op.query();
    q.setSql(sql);
    // Only a null string leaves :A unset; an empty but non-null one is still bound, as a search
    // for empty text needs.
    if (!a.isNull())
        q.setText(QStringLiteral("A"), a);
    q.open();
    const int n = int(q.integer(QStringLiteral("N")));
    op.close();
    return n;
}

QStringList textsOf(const QString &sql, const QString &column, const QString &file)
{
    QStringList out;
    fb::DbOperation op(file.isEmpty() ? GetDbFileName() : file);
    fb::Query &q = op.query();
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        out << (q.isNull(column) ? QStringLiteral("<null>") : q.text(column));
    op.close();
    return out;
}

QString planOf(const QString &sql, const QString &file)
{
    const QByteArray path = (file.isEmpty() ? GetDbFileName() : file).toUtf8();
    // The C API knows only positional parameters, so the named ones are rewritten before the
    // statement is prepared.
    const QByteArray text = fb::detail::parseNamedParameters(sql).positional.toUtf8();
    std::string dpb(1, char(isc_dpb_version1));
    // Each entry is a tag byte, a length byte and the value: the user name becomes its tag, 6 and
    // the six letters of SYSDBA, and an empty value is just the tag and 0. One length byte limits
    // a value to 255 bytes.
    for (const auto &[tag, value] : {std::pair<char, std::string>{char(isc_dpb_user_name), "SYSDBA"},
                                     {char(isc_dpb_lc_ctype), "SJIS_0208"},
                                     {char(isc_dpb_config), "Providers=Engine12"},
                                     {char(isc_dpb_utf8_filename), ""}})
        dpb += tag + std::string(1, char(value.size())) + value;
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    char info[4096] = {};
    const char item = isc_info_sql_get_plan;
    // Each call returns 0 on success, so the chain stops at the first failure with its cause still
    // in st.
    const bool ok = !isc_attach_database(st, 0, path.constData(), &db, short(dpb.size()), dpb.data())
                    && !isc_start_transaction(st, &tr, 1, &db, 0, nullptr)
                    && !isc_dsql_allocate_statement(st, &db, &stmt)
                    && !isc_dsql_prepare(st, &tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr)
                    && !isc_dsql_sql_info(st, &stmt, 1, &item, sizeof info, info);
    std::string error;
    if (!ok) {
        char buf[512];
        const ISC_STATUS *p = st;
        while (fb_interpret(buf, sizeof buf, &p))
            error += std::string(buf) + "; ";
    }
    // Clean-up runs in reverse order of creation and skips handles still 0, so it serves a chain
    // that broke off anywhere.
    ISC_STATUS_ARRAY ignored;
    if (stmt)
        isc_dsql_free_statement(ignored, &stmt, DSQL_drop);
    if (tr)
        isc_rollback_transaction(ignored, &tr);
    if (db)
        isc_detach_database(ignored, &db);
    if (!ok || info[0] != isc_info_sql_get_plan)
        throw std::runtime_error("no plan: " + error);
    // The reply is the item byte, a two-byte length with the low byte first, then the text: bytes
    // 25 and 0 mean 25 characters starting at info + 3.
    const int length = isc_vax_integer(info + 1, 2);
    return QString::fromLatin1(info + 3, length).trimmed();
}

QString usePrivateHome()
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    return home.path();
}

int holdAttached(const QString &file)
{
    fb::DbOperation op(file);
    std::printf("attached\n");
    std::fflush(stdout);
    char buf[16];
    // Input is read and dropped; the operation stays open until end of file, when the other side
    // closes the pipe.
    while (::read(0, buf, sizeof buf) > 0) {
    }
    op.close();
    fb::releaseIdleAttachments();
    return 0;
}

bool readChildUntil(QProcess &child, QByteArray &output, const QByteArray &text, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    // The text is looked for before any waiting, so output already holding it from an earlier call
    // returns at once.
    while (!output.contains(text) && child.state() != QProcess::NotRunning && waited.elapsed() < limitMs) {
        child.waitForReadyRead(5);
        output += child.readAllStandardOutput();
    }
    // Picks up what the child wrote just before it ended, after the loop's last read.
    output += child.readAllStandardOutput();
    return output.contains(text);
}

TmpDirSet::TmpDirSet(const QString &folder)
    : m_before(qgetenv("TMPDIR"))
{
    qputenv("TMPDIR", folder.toLocal8Bit());
}

TmpDirSet::~TmpDirSet()
{
    // A null value means TMPDIR was not set before, which differs from set but empty, so it is
    // removed rather than put back as an empty string.
    if (m_before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_before);
}

}  // namespace testsupport

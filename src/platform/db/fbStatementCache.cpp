/*
 * Turns SQL text into engine statements ready to run and keeps them for reuse by text. Preparation
 * replaces named parameters with positional ones, encodes the text, has the engine describe
 * columns and parameters, then points each column into one row buffer. The cache owns what it is
 * given, ordered from least to most recently used. A Statement has no destructor that drops its
 * engine handle, so freeStatement has to run before one is destroyed.
 */
#include "fbStatementCache.h"

#include "fbEngine.h"

#include <algorithm>
#include <atomic>

namespace fb {

namespace {

// File scope: counts the engine's statement preparations on every thread.
std::atomic<quint64> gPrepared{0};

XSQLDA *allocSqlda(int count)
{
    const int n = qMax(count, 1);
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return da;
}

// Lays out each column's value and then its null indicator, both on 8-byte boundaries. Two passes
// are needed because the buffer must have its final size before pointers into it are taken. A
// VARCHAR of 10 bytes takes 12 with its length prefix: value at 0, indicator at 16, next column at
// 24.
void setupOutput(Statement &s)
{
    XSQLDA *out = s.out.get();
    int size = 0;
    std::vector<int> offsets;
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &v = out->sqlvar[i];
        int len = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING)
            len += 2;
        size = (size + 7) & ~7;
        offsets.push_back(size);
        size += len;
        size = (size + 7) & ~7;
        size += int(sizeof(short));
    }
    s.rowBuffer = QByteArray(size + 8, '\0');
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &v = out->sqlvar[i];
        int len = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING)
            len += 2;
        v.sqldata = s.rowBuffer.data() + offsets[i];
        const int indOffset = (offsets[i] + len + 7) & ~7;
        v.sqlind = reinterpret_cast<short *>(s.rowBuffer.data() + indOffset);
        v.sqltype |= 1;  // always hand out an indicator
        const QString name = fromCp932(QByteArray(v.aliasname, v.aliasname_length)).trimmed().toUpper();
        // Of columns with the same name, the first keeps the entry.
        if (!s.columnIndex.contains(name))
            s.columnIndex.insert(name, i);
    }
}

}  // namespace

void freeStatement(Statement &s)
{
    if (s.handle) {
        // A local status, so that dropping a statement after a failure leaves the caller's error
        // intact.
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &s.handle, DSQL_drop);
        s.handle = 0;
    }
}

std::unique_ptr<Statement> prepareStatement(isc_db_handle *db, isc_tr_handle *tr, const QString &sql,
                                            ISC_STATUS *status)
{
    auto s = std::make_unique<Statement>();
    s->sql = sql;
    s->parsed = detail::parseNamedParameters(sql);
    bool encodable = true;
    // Encoded before a handle is allocated, so the throw leaves nothing to drop.
    const QByteArray bytes = toCp932(s->parsed.positional, &encodable);
    if (!encodable)
        throw DbError(QStringLiteral("SQL 文に保存できない文字があります。"));

    isc_dsql_allocate_statement(status, db, &s->handle);
    if (failed(status))
        return nullptr;
    auto refused = [&] {
        if (!failed(status))
            return false;
        freeStatement(*s);
        return true;
    };
    s->out.reset(allocSqlda(20));
    isc_dsql_prepare(status, tr, &s->handle, 0, bytes.constData(), SQL_DIALECT_V6, s->out.get());
    if (refused())
        return nullptr;
    // sqld is the count the engine needs, sqln the slots given. With 25 columns the first 20 slots
    // fall short, so a larger area is described again without a second prepare.
    if (s->out->sqld > s->out->sqln) {
        s->out.reset(allocSqlda(s->out->sqld));
        isc_dsql_describe(status, &s->handle, SQL_DIALECT_V6, s->out.get());
        if (refused())
            return nullptr;
    }
    s->in.reset(allocSqlda(qMax(1, int(s->parsed.names.size()))));
    isc_dsql_describe_bind(status, &s->handle, SQL_DIALECT_V6, s->in.get());
    if (refused())
        return nullptr;
    if (s->in->sqld > s->in->sqln) {
        s->in.reset(allocSqlda(s->in->sqld));
        isc_dsql_describe_bind(status, &s->handle, SQL_DIALECT_V6, s->in.get());
        if (refused())
            return nullptr;
    }
    s->inDescribed.assign(s->in->sqlvar, s->in->sqlvar + s->in->sqld);

    const char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, &s->handle, 1, &item, sizeof info, info);
    if (refused())
        return nullptr;
    // The reply is the item byte, a two-byte length, then the value; type stays 0 if it starts
    // otherwise.
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        s->type = int(isc_vax_integer(info + 3, len));
    }

    setupOutput(*s);
    ++gPrepared;
    return s;
}

quint64 preparedStatementCount() { return gPrepared.load(); }

Statement *StatementCache::find(const QString &sql)
{
    for (auto it = entries.end(); it != entries.begin();) {
        --it;
        if ((*it)->sql == sql) {
            // Moves the hit to the end: A, B, C becomes B, C, A. Only the owning pointers move, so
            // Statement addresses stay valid.
            if (it + 1 != entries.end())
                std::rotate(it, it + 1, entries.end());
            return entries.back().get();
        }
    }
    return nullptr;
}

Statement *StatementCache::add(std::unique_ptr<Statement> statement)
{
    // Evicting first keeps the list within kLimit; pointers handed out earlier for the evicted
    // statement become invalid.
    if (entries.size() >= kLimit) {
        freeStatement(*entries.front());
        entries.erase(entries.begin());
    }
    entries.push_back(std::move(statement));
    return entries.back().get();
}

void StatementCache::dropAllBut(const Statement *keep)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->get() == keep) {
            ++it;
            continue;
        }
        freeStatement(**it);
        it = entries.erase(it);
    }
}

}  // namespace fb

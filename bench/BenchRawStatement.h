// Statements of the raw client for benchmark baselines, as a careful client
// written against fbclient uses them: prepared and described once with their
// buffers, parameters bound by pointer, fetched values read where the engine
// put them. (The named parameters are turned into '?' and the texts decoded
// with the program's own helpers, which are no part of what is measured.)
#pragma once

#include "FbSql.h"
#include "fbdb.h"

#include "BenchRawFb.h"

#include <QByteArrayView>

#include <string>
#include <vector>

namespace benchraw {

inline XSQLDA *newSqlda(int n)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n < 1 ? 1 : n);
    return da;
}

// A statement prepared and described once (its :A … parameters as '?'); its
// output buffers are allocated once and reused by every fetch; parameters
// are bound by pointer to the caller's values, which live until execute().
class Statement {
public:
    Statement(Raw &raw, Transaction &t, const QString &sql)
    {
        ISC_STATUS_ARRAY st;
        const QByteArray text = fb::detail::parseNamedParameters(sql).positional.toUtf8();
        isc_dsql_allocate_statement(st, &raw.db, &m_h);
        check(st);
        m_out = newSqlda(64);
        isc_dsql_prepare(st, &t.tr, &m_h, 0, text.constData(), SQL_DIALECT_V6, m_out);
        check(st);
        if (m_out->sqld > m_out->sqln) {
            const int n = m_out->sqld;
            std::free(m_out);
            m_out = newSqlda(n);
            isc_dsql_describe(st, &m_h, SQL_DIALECT_V6, m_out);
            check(st);
        }
        size_t size = 0;
        for (int i = 0; i < m_out->sqld; ++i)
            size += (size_t(m_out->sqlvar[i].sqllen) + 2 + 7) & ~size_t(7);
        m_outBuf.assign(size, 0);
        m_outInd.assign(size_t(m_out->sqld), 0);
        size_t at = 0;
        for (int i = 0; i < m_out->sqld; ++i) {
            XSQLVAR &v = m_out->sqlvar[i];
            v.sqldata = m_outBuf.data() + at;
            v.sqlind = &m_outInd[size_t(i)];
            at += (size_t(v.sqllen) + 2 + 7) & ~size_t(7);
        }
        m_in = newSqlda(64);
        isc_dsql_describe_bind(st, &m_h, SQL_DIALECT_V6, m_in);
        check(st);
        m_inInd.assign(size_t(m_in->sqld), 0);
        for (int i = 0; i < m_in->sqld; ++i)
            m_in->sqlvar[i].sqlind = &m_inInd[size_t(i)];
    }
    ~Statement()
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &m_h, DSQL_drop);
        std::free(m_in);
        std::free(m_out);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int columns() const { return m_out->sqld; }
    // Position of a column of the select list (-1: none).
    int column(const char *name) const
    {
        for (int i = 0; i < m_out->sqld; ++i) {
            const XSQLVAR &v = m_out->sqlvar[i];
            if (size_t(v.aliasname_length) == std::strlen(name) && !std::memcmp(v.aliasname, name, v.aliasname_length))
                return i;
        }
        return -1;
    }

    void bindInt(int i, const ISC_LONG *value)
    {
        XSQLVAR &v = m_in->sqlvar[i];
        v.sqltype = SQL_LONG | 1;
        v.sqllen = sizeof(ISC_LONG);
        v.sqlscale = 0;
        v.sqldata = reinterpret_cast<char *>(const_cast<ISC_LONG *>(value));
        m_inInd[size_t(i)] = 0;
    }
    void bindText(int i, const QByteArray &bytes)
    {
        XSQLVAR &v = m_in->sqlvar[i];
        v.sqltype = SQL_TEXT | 1;
        v.sqllen = short(bytes.size());
        v.sqldata = const_cast<char *>(bytes.constData());
        m_inInd[size_t(i)] = 0;
    }
    void bindTimestamp(int i, const ISC_TIMESTAMP *value)
    {
        XSQLVAR &v = m_in->sqlvar[i];
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof(ISC_TIMESTAMP);
        v.sqldata = reinterpret_cast<char *>(const_cast<ISC_TIMESTAMP *>(value));
        m_inInd[size_t(i)] = 0;
    }

    // Runs the statement; a select is then open for fetch().
    void execute(Transaction &t)
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_execute(st, &t.tr, &m_h, SQL_DIALECT_V6, m_in->sqld ? m_in : nullptr);
        check(st);
    }
    bool fetch()
    {
        ISC_STATUS_ARRAY st;
        const ISC_STATUS rc = isc_dsql_fetch(st, &m_h, SQL_DIALECT_V6, m_out);
        if (rc == 100)
            return false;
        check(st);
        return true;
    }
    void close()
    {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &m_h, DSQL_close);
        check(st);
    }

    bool isNull(int c) const { return (m_out->sqlvar[c].sqltype & 1) && m_outInd[size_t(c)] < 0; }
    int type(int c) const { return m_out->sqlvar[c].sqltype & ~1; }
    // The bytes of a VARCHAR or CHAR column of the fetched row.
    QByteArrayView bytes(int c) const
    {
        const XSQLVAR &v = m_out->sqlvar[c];
        if (isNull(c))
            return {};
        if (type(c) == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, v.sqldata, 2);
            return QByteArrayView(v.sqldata + 2, len);
        }
        return QByteArrayView(v.sqldata, v.sqllen);
    }
    ISC_LONG integer(int c) const
    {
        ISC_LONG x = 0;
        if (!isNull(c))
            std::memcpy(&x, m_out->sqlvar[c].sqldata, sizeof x);
        return x;
    }
    ISC_TIMESTAMP timestamp(int c) const
    {
        ISC_TIMESTAMP t{};
        if (!isNull(c))
            std::memcpy(&t, m_out->sqlvar[c].sqldata, sizeof t);
        return t;
    }
    // A text or integer column as the text a reader shows ("" for NULL).
    QString text(int c) const
    {
        if (type(c) == SQL_LONG)
            return isNull(c) ? QString() : QString::number(integer(c));
        return fb::fromCp932(bytes(c));
    }
    // The engine's plan of the statement.
    std::string plan() const
    {
        ISC_STATUS_ARRAY st;
        const char item = isc_info_sql_get_plan;
        char info[2048] = {};
        isc_dsql_sql_info(st, const_cast<isc_stmt_handle *>(&m_h), 1, &item, sizeof info, info);
        check(st);
        std::string plan(info + 3, size_t(isc_vax_integer(info + 1, 2)));
        plan.erase(0, plan.find_first_not_of("\n "));
        return plan;
    }

private:
    isc_stmt_handle m_h = 0;
    XSQLDA *m_in = nullptr, *m_out = nullptr;
    std::vector<char> m_outBuf;
    std::vector<short> m_outInd, m_inInd;
};

// Reads every column of the fetched row where it lies (no copy): the sum of
// their byte lengths.
inline size_t touchRow(const Statement &s)
{
    size_t sum = 0;
    for (int i = 0; i < s.columns(); ++i)
        sum += s.type(i) == SQL_VARYING || s.type(i) == SQL_TEXT ? size_t(s.bytes(i).size()) : 4u;
    return sum;
}

}  // namespace benchraw

// The raw client API for benchmark baselines: an attachment opened once,
// descriptor areas with their buffers, and reading a fetched row.
#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace benchraw {

inline void check(const ISC_STATUS *status)
{
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::abort();
    }
}

struct Raw {
    isc_db_handle db = 0;

    explicit Raw(const QString &path)
    {
        std::string dpb(1, char(isc_dpb_version1));
        auto add = [&](char tag, const char *v) {
            dpb += tag;
            dpb += char(std::strlen(v));
            dpb += v;
        };
        add(isc_dpb_user_name, "SYSDBA");
        add(isc_dpb_password, "plowbirch");
        add(isc_dpb_lc_ctype, "SJIS_0208");
        add(isc_dpb_config, "Providers=Engine12");
        ISC_STATUS_ARRAY st;
        const QByteArray file = path.toUtf8();
        isc_attach_database(st, 0, file.constData(), &db, short(dpb.size()), dpb.data());
        check(st);
    }
    ~Raw()
    {
        ISC_STATUS_ARRAY st;
        isc_detach_database(st, &db);
    }
};

struct Sqlda {
    XSQLDA *da;
    std::vector<std::vector<char>> data;
    std::vector<short> ind;
    explicit Sqlda(int n)
    {
        da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }
    ~Sqlda() { std::free(da); }
    void allocate()
    {
        data.resize(size_t(da->sqld));
        ind.assign(size_t(da->sqld), 0);
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR &v = da->sqlvar[i];
            data[size_t(i)].assign(size_t(v.sqllen) + 2, 0);
            v.sqldata = data[size_t(i)].data();
            v.sqlind = &ind[size_t(i)];
        }
    }
};

// Reads every column of the fetched row as bytes (what the caller would use).
inline size_t touchRow(const XSQLDA *da)
{
    size_t sum = 0;
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        if (*v.sqlind < 0)
            continue;
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short len;
            std::memcpy(&len, v.sqldata, 2);
            sum += QByteArray(v.sqldata + 2, len).size();
        } else {
            sum += size_t(v.sqllen);
        }
    }
    return sum;
}

// A statement prepared in the transaction: its output area allocated and its
// input area described.
inline isc_stmt_handle prepareStatement(isc_db_handle &db, isc_tr_handle &tr, const char *sql, Sqlda &out,
                                        Sqlda &in)
{
    ISC_STATUS_ARRAY st;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    check(st);
    isc_dsql_prepare(st, &tr, &stmt, 0, sql, 3, out.da);
    check(st);
    out.allocate();
    isc_dsql_describe_bind(st, &stmt, 3, in.da);
    check(st);
    return stmt;
}

// Binds an integer to input parameter i.
inline void bindLong(Sqlda &in, int i, ISC_LONG *value, short *ind)
{
    in.da->sqlvar[i].sqltype = SQL_LONG | 1;
    in.da->sqlvar[i].sqldata = reinterpret_cast<char *>(value);
    in.da->sqlvar[i].sqlind = ind;
}

}  // namespace benchraw

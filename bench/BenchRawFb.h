// The raw client API for benchmark baselines: an attachment and a
// transaction through fbclient alone (no code of the program).
#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <string>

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
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;
};

// A transaction: the engine's default (concurrency, write, wait), or read
// only with the same view (as the program's read-only operations).
struct Transaction {
    isc_tr_handle tr = 0;

    void begin(Raw &raw, bool readOnly = false)
    {
        static const char ro[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
        ISC_STATUS_ARRAY st;
        if (readOnly)
            isc_start_transaction(st, &tr, 1, &raw.db, short(sizeof ro), ro);
        else
            isc_start_transaction(st, &tr, 1, &raw.db, 0, nullptr);
        check(st);
    }
    void commit()
    {
        ISC_STATUS_ARRAY st;
        isc_commit_transaction(st, &tr);
        check(st);
    }
    void rollback()
    {
        ISC_STATUS_ARRAY st;
        isc_rollback_transaction(st, &tr);
        check(st);
    }
};

}  // namespace benchraw

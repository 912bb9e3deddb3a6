// The sheet storage's work done by a lean raw fbclient client, the baseline
// of the benchmarks that save, open, export or print sheets: the program's
// own statements (SheetStatements), each prepared and described once on one
// attachment, values bound by pointer, fetched values read where the engine
// put them. A load reads what LoadSheetData reads (the key's header into 32
// texts and its date, the rows into LineDate texts) in one transaction; a
// save writes what SaveSheetData writes for a stored key (the header's 33
// values, the rows deleted and inserted) in one transaction.
#pragma once

#include "LineDate.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

#include "BenchRawStatement.h"

#include <QDate>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace benchraw {

class RawSheetStore {
public:
    explicit RawSheetStore(const QString &path) : m_raw(path)
    {
        m_keyBytes.resize(5);
        m_headBytes.resize(34);
        m_lineBytes.resize(20);
    }

    ISC_LONG id = 0;
    QDate date;
    QStringList header;  // the header's texts as the record reads them
    QStringList rows;    // LineDate rows

    // The header and rows of rec's key, as LoadSheetData reads them. False
    // when the key is not stored.
    bool load(const Tdeki &rec)
    {
        prepare(rec);
        m_t.begin(m_raw);
        header.clear();
        rows.clear();
        const bool found = openKey(rec);
        if (found) {
            date = kZero.addDays(m_key->timestamp(m_dateColumn).timestamp_date);
            for (int c : m_headColumns)
                header.append(m_key->text(c));
        }
        m_key->close();
        if (found) {
            m_lines->bindInt(0, &id);
            m_lines->execute(m_t);
            QStringList f;
            f.reserve(20);
            while (m_lines->fetch()) {
                f.clear();
                for (int i = 0; i < 20; ++i)
                    f.append(m_lines->text(i));
                rows.append(linedate::JoinFields(f));
            }
            m_lines->close();
        }
        m_t.commit();
        return found;
    }

    // rec's header and the rows written over its stored key, as SaveSheetData
    // writes them (the key must be stored).
    void save(const Tdeki &rec, const QStringList &lineRows)
    {
        prepare(rec);
        m_t.begin(m_raw);
        openKey(rec);
        m_key->close();
        const Tdeki &r = rec;
        const QString texts[33] = {
            QString(),       r.KojiMei(),     r.KousyuMei(),   r.KoukuMei(),    r.Koumoku,
            QString(),       r.Shimei->sokuteisya, r.koumokusu, r.yousiki,      r.sokutenmei,
            r.Sokutenkyori,  r.nyuryoku1,     r.nyuryoku2,     r.syuturyoku1,   r.syuturyoku2,
            r.jyougen1,      r.jyougen2,      r.kagen1,        r.kagen2,        r.goukei,
            r.sokutensu,     r.heikinti,      r.omosa,         r.sagari,        r.kubun,
            r.tekiyou,       r.Bunpu,         r.SaimokuMei,    r.Kouji->Code(), r.SanoKetasu,
            r.KanrizuMemori, r.Hiduke1,       r.Hiduke2};
        ISC_TIMESTAMP day{};
        day.timestamp_date = ISC_DATE(kZero.daysTo(r.Sokuteibi));
        m_update->bindInt(0, &id);
        m_update->bindTimestamp(5, &day);
        for (int i = 1; i < 33; ++i)
            if (i != 5) {
                m_headBytes[size_t(i)] = fb::toCp932(texts[i]);
                m_update->bindText(i, m_headBytes[size_t(i)]);
            }
        m_update->bindInt(33, &id);  // where ID=:A
        m_update->execute(m_t);
        m_delete->bindInt(0, &id);
        m_delete->execute(m_t);
        m_insert->bindInt(0, &id);
        for (const QString &row : lineRows) {
            const QStringList f = linedate::SplitRow(row);
            for (int k = 1; k < 20; ++k) {
                m_lineBytes[size_t(k)] = fb::toCp932(f.at(k));
                m_insert->bindText(k, m_lineBytes[size_t(k)]);
            }
            m_insert->execute(m_t);
        }
        m_t.commit();
    }

private:
    static inline const QDate kZero{1858, 11, 17};

    // The statements of rec's key, prepared on first use; the key select's
    // text depends on which key texts are empty.
    void prepare(const Tdeki &rec)
    {
        const QStringList sql = SheetStatements(rec);
        std::unique_ptr<Statement> &key = m_keys[sql[0]];
        if (!m_update) {
            m_t.begin(m_raw);
            m_update = std::make_unique<Statement>(m_raw, m_t, sql[1]);
            m_delete = std::make_unique<Statement>(m_raw, m_t, sql[2]);
            m_insert = std::make_unique<Statement>(m_raw, m_t, sql[3]);
            m_lines = std::make_unique<Statement>(m_raw, m_t, sql[4]);
            m_t.commit();
        }
        if (!key) {
            m_t.begin(m_raw);
            key = std::make_unique<Statement>(m_raw, m_t, sql[0]);
            m_t.commit();
            m_idColumn = key->column("ID");
            m_dateColumn = key->column("SOKUTEIBI");
            m_headColumns.clear();
            for (const HeadColumn &c : kHeadColumns)
                if (std::strcmp(c.name, "ID") && std::strcmp(c.name, "SOKUTEIBI") && std::strcmp(c.name, "KOJIID"))
                    m_headColumns.push_back(key->column(c.name));
        }
        m_key = key.get();
    }

    // The key's header row open on the key statement; true when there is one.
    bool openKey(const Tdeki &r)
    {
        const QString k[] = {r.KojiMei(), r.KousyuMei(), r.KoukuMei(), r.Koumoku, r.SaimokuMei};
        int param = 0;
        for (int i = 0; i < 5; ++i)
            if (!k[i].isEmpty()) {
                m_keyBytes[size_t(i)] = fb::toCp932(k[i]);
                m_key->bindText(param++, m_keyBytes[size_t(i)]);
            }
        m_key->execute(m_t);
        const bool found = m_key->fetch();
        id = found ? m_key->integer(m_idColumn) : 0;
        return found;
    }

    Raw m_raw;
    Transaction m_t;
    std::map<QString, std::unique_ptr<Statement>> m_keys;
    Statement *m_key = nullptr;
    std::unique_ptr<Statement> m_update, m_delete, m_insert, m_lines;
    std::vector<QByteArray> m_keyBytes, m_headBytes, m_lineBytes;
    std::vector<int> m_headColumns;
    int m_idColumn = -1, m_dateColumn = -1;
};

}  // namespace benchraw

/*
 * Reads the sheet headers into plain rows with one select, whose where clause and order depend on
 * the caller. Both public forms go through readHeads, which copies each row out before it closes
 * the operation, so the list does not depend on the open query.
 */
#include "SheetList.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

#include <optional>

namespace {

QList<HeadListRow> readHeads(const std::optional<QString> &kojimei, HeadListOrder order)
{
    records::KeyFilter key;
    // No value and an empty value differ here: nullopt adds no condition and lists every sheet,
    // while "" lists the sheets whose job name is empty or NULL. Without a condition, sql() is
    // empty and the where clause is left out.
    if (kojimei)
        key.add("KOJIMEI", QStringLiteral("A"), *kojimei);
    const QString where = key.sql().isEmpty() ? QString() : QStringLiteral(" where ") + key.sql();
    const QString orderBy = order == HeadListOrder::Key
                                ? QStringLiteral("KOJIMEI,KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SAIMOKUMEI")
                                : QStringLiteral("KOUSYUMEI,ID");
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select ID,KOJIID,KOJIMEI,KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SAIMOKUMEI "
                            "from DEKIGATAHAED")
             + where + QStringLiteral(" order by ") + orderBy);
    key.bind(q);
    QList<HeadListRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        HeadListRow r;
        r.id = q.integer(QStringLiteral("ID"));
        r.kojiId = q.text(QStringLiteral("KOJIID"));
        r.kojimei = q.text(QStringLiteral("KOJIMEI"));
        r.kousyumei = q.text(QStringLiteral("KOUSYUMEI"));
        r.koukumei = q.text(QStringLiteral("KOUKUMEI"));
        r.koumoku = q.text(QStringLiteral("SOKUTEIKOUMOKU"));
        r.saimokumei = q.text(QStringLiteral("SAIMOKUMEI"));
        rows << r;
    }
    op.close();
    return rows;
}

}  // namespace

QList<HeadListRow> StoredHeadList() { return readHeads(std::nullopt, HeadListOrder::Key); }

QList<HeadListRow> StoredHeadList(const QString &kojimei, HeadListOrder order)
{
    return readHeads(kojimei, order);
}

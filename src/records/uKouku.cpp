#include "uKouku.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

namespace {

int maxSortIdOfJob(fb::Query &q, const QString &koujimei)
{
    return records::QueryMax(q, QStringLiteral("select Max(SORTID) as MM from KOUKUMEI where coalesce(Kojimei,'')=:A"),
                             koujimei);
}

}  // namespace

std::optional<int> StoredKoukuOrder(fb::Query &q, const QString &name, const QString &code)
{
    q.clear();
    q.setSql(QStringLiteral("select SORTID from KOUKUMEI where coalesce(KOUKU,'')=:A and coalesce(KOUJIID,'')=:B"));
    q.setText(QStringLiteral("A"), name);
    q.setText(QStringLiteral("B"), code);
    q.open();
    std::optional<int> order;
    if (!q.eof())
        order = int(q.integer(QStringLiteral("SORTID")));
    q.closeCursor();
    return order;
}

void WriteKoukuRow(fb::Query &q, bool exists, const QString &name, const QString &jobName, int order,
                   const QString &code)
{
    q.clear();
    q.setSql(exists ? QStringLiteral("update KOUKUMEI set KOUKU=:A,KOJIMEI=:B,SORTID=:C,KOUJIID=:D "
                                     "where coalesce(KOUKU,'')=:A and coalesce(KOUJIID,'')=:D")
                    : QStringLiteral("insert into KOUKUMEI (KOUKU,KOJIMEI,SORTID,KOUJIID) values (:A,:B,:C,:D)"));
    q.setText(QStringLiteral("A"), name);
    q.setText(QStringLiteral("B"), jobName);
    q.setInt(QStringLiteral("C"), order);
    q.setText(QStringLiteral("D"), code);
    q.exec();
}

TKouku::TKouku()
{
    records::EnsureTables({QStringLiteral("KOUKUMEI")});
}

void TKouku::GetDate(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // A name stored twice is ordered by its smallest number.
    q.setSql(QStringLiteral("select KOUKU, min(SORTID) as S from KOUKUMEI "
                            "where coalesce(KOUJIID,'')=:A and KOUKU <> '' "
                            "group by KOUKU order by 2, 1"));
    q.setText(QStringLiteral("A"), KOUJIID);
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("KOUKU")));
    op.close();
}

bool TKouku::PutDate()
{
    if (!records::CheckColumnTexts({
            records::SchemaText(QStringLiteral("工区名"), Koukumei, "KOUKUMEI", "KOUKU"),
            records::SchemaText(QStringLiteral("工事名"), koujimei, "KOUKUMEI", "KOJIMEI"),
            records::SchemaText(QStringLiteral("工事コード"), KOUJIID, "KOUKUMEI", "KOUJIID"),
        }))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    const std::optional<int> stored = StoredKoukuOrder(q, Koukumei, KOUJIID);
    ID = stored ? *stored : (Koukumei.isEmpty() ? 0 : maxSortIdOfJob(q, koujimei) + 1);
    WriteKoukuRow(q, stored.has_value(), Koukumei, koujimei, ID, KOUJIID);
    op.close();
    return true;
}

void TKouku::DeleteDate()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // Only this job's row: by its code, and by its name as well while the
    // section has no job code.
    if (KOUJIID.isEmpty())
        q.setSql(QStringLiteral("delete from KOUKUMEI where coalesce(KOUKU,'')=:A and coalesce(KOUJIID,'')='' "
                                "and coalesce(KOJIMEI,'')=:B"));
    else
        q.setSql(QStringLiteral("delete from KOUKUMEI where coalesce(KOUKU,'')=:A and KOUJIID=:C"));
    q.setText(QStringLiteral("A"), Koukumei);
    if (KOUJIID.isEmpty())
        q.setText(QStringLiteral("B"), koujimei);
    else
        q.setText(QStringLiteral("C"), KOUJIID);
    q.exec();
    op.close();
}

int TKouku::NewID()
{
    fb::DbOperation op(GetDbFileName());
    const int mm = maxSortIdOfJob(op.query(), koujimei);
    op.close();
    return mm + 1;
}

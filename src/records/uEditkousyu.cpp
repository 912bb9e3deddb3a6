#include "uEditkousyu.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

namespace {

int maxSortId(fb::Query &q)
{
    return records::QueryMax(q, QStringLiteral("select Max(SORTID) as MM from KOUSYUMEI"));
}

}  // namespace

TKousyu::TKousyu()
{
    records::EnsureTables({QStringLiteral("KOUSYUMEI")});
}

void TKousyu::GetData(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // A name stored twice is ordered by its smallest number.
    q.setSql(QStringLiteral("select coalesce(KOUSYU,'') as KOUSYU, min(SORTID) as S from KOUSYUMEI "
                            "group by 1 order by 2, 1"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("KOUSYU")));
    op.close();
}

bool TKousyu::PutData()
{
    if (!records::CheckColumnTexts({records::SchemaText(QStringLiteral("工種名"), Kousyumei, "KOUSYUMEI", "KOUSYU")}))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from KOUSYUMEI where KOUSYU=:A"));
    q.setText(QStringLiteral("A"), Kousyumei);
    q.open();
    const bool exists = !q.eof();
    if (exists)
        ID = int(q.integer(QStringLiteral("SORTID")));
    q.closeCursor();
    if (!exists)
        ID = maxSortId(q) + 1;
    q.clear();
    q.setSql(exists ? QStringLiteral("update KOUSYUMEI set KOUSYU=:A,SORTID=:B where KOUSYU=:A")
                    : QStringLiteral("insert into KOUSYUMEI (KOUSYU,SORTID) values (:A,:B)"));
    q.setText(QStringLiteral("A"), Kousyumei);
    q.setInt(QStringLiteral("B"), ID);
    q.exec();
    op.close();
    return true;
}

void TKousyu::DeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from KOUSYUMEI where KOUSYU=:A"));
    q.setText(QStringLiteral("A"), Kousyumei);
    q.exec();
    op.close();
}

int TKousyu::NewID()
{
    fb::DbOperation op(GetDbFileName());
    const int mm = maxSortId(op.query());
    op.close();
    return mm + 1;
}

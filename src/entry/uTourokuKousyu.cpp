/*
 * Reads the names for the registered work-type picker from DEKIGATAKIKAKU. The list methods differ
 * only in their SQL and parameters; appendColumn runs the query and adds to SLdate without
 * clearing it.
 */
#include "uTourokuKousyu.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

namespace {

void appendColumn(QStringList &out, const QString &sql, const QString &column, const QStringList &params)
{
    // The table has to exist before the select names it.
    records::EnsureTables({QStringLiteral("DEKIGATAKIKAKU")});
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(sql);
    // Parameters are bound by position: the first goes to :A, the second to :B, so the list must
    // follow the order of the letters in the SQL.
    for (int i = 0; i < params.size(); ++i)
        q.setText(QString(QChar('A' + i)), params.at(i));
    q.open();
    for (; !q.eof(); q.next())
        out.append(q.text(column));
    op.close();
}

}  // namespace

void TTouroku::TourokuKousyuList()
{
    appendColumn(SLdate, QStringLiteral("select DISTINCT KOUSYUMEI from DEKIGATAKIKAKU"),
                 QStringLiteral("KOUSYUMEI"), {});
}

void TTouroku::TourokuKoumokuList()
{
    appendColumn(SLdate, QStringLiteral("select DISTINCT KOUKUMEI from DEKIGATAKIKAKU where KOUSYUMEI=:A"),
                 QStringLiteral("KOUKUMEI"), {Kousyumei});
}

void TTouroku::TourokuSaimokuList()
{
    appendColumn(SLdate,
                 QStringLiteral("select DISTINCT SAIMOKUMEI from DEKIGATAKIKAKU where KOUSYUMEI=:A and KOUKUMEI=:B"),
                 QStringLiteral("SAIMOKUMEI"), {Kousyumei, koumokumei});
}

int DataFormOfItem(const QString &item)
{
    // The comparison is exact; an item with an extra space gives -1.
    if (item == QStringLiteral("高さ"))
        return 0;
    if (item == QStringLiteral("厚さ"))
        return 1;
    if (item == QStringLiteral("幅"))
        return 2;
    return -1;
}

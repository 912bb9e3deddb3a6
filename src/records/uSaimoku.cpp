#include "uSaimoku.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

TSaimoku::TSaimoku()
{
    records::EnsureTables({QStringLiteral("SAIMOKU")});
}

void TSaimoku::GetData(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct SAIMOKUMEI from SAIMOKU "));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("SAIMOKUMEI")));
    op.close();
}

bool TSaimoku::PutData()
{
    if (!records::CheckColumnTexts({records::SchemaText(QStringLiteral("細目名"), Saimokumei, "SAIMOKU", "SAIMOKUMEI")}))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from SAIMOKU where SAIMOKUMEI=:A"));
    q.setText(QStringLiteral("A"), Saimokumei);
    q.open();
    const bool exists = !q.eof();
    q.closeCursor();
    q.clear();
    q.setSql(exists ? QStringLiteral("update SAIMOKU set SAIMOKUMEI=:A where SAIMOKUMEI=:A")
                    : QStringLiteral("insert into SAIMOKU (SAIMOKUMEI) values (:A)"));
    q.setText(QStringLiteral("A"), Saimokumei);
    q.exec();
    op.close();
    return true;
}

void TSaimoku::DeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from SAIMOKU where SAIMOKUMEI=:A"));
    q.setText(QStringLiteral("A"), Saimokumei);
    q.exec();
    op.close();
}

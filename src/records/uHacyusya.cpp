#include "uHacyusya.h"

#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

THacyu::THacyu()
{
    records::EnsureTables({QStringLiteral("HACYU")});
}

void THacyu::DBClear()
{
    HacyuName.clear();
    SyokuSi.clear();
}

void THacyu::GetData(const QString &name)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from HACYU where HACYUNAME=:A"));
    q.setText(QStringLiteral("A"), name);
    q.open();
    if (q.eof()) {
        DBClear();
        HacyuName = name;
    } else {
        HacyuName = q.text(QStringLiteral("HACYUNAME"));
        SyokuSi = q.text(QStringLiteral("SYOKUSI"));
    }
    op.close();
}

bool THacyu::GetDataCheck(const QString &name)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from HACYU where HACYUNAME=:A"));
    q.setText(QStringLiteral("A"), name);
    q.open();
    const bool found = !q.eof();
    op.close();
    return found;
}

bool THacyu::PutData()
{
    if (!records::CheckColumnTexts({
            records::SchemaText(QStringLiteral("発注者名"), HacyuName, "HACYU", "HACYUNAME"),
            records::SchemaText(QStringLiteral("職氏名"), SyokuSi, "HACYU", "SYOKUSI"),
        }))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from HACYU where HACYUNAME=:A"));
    q.setText(QStringLiteral("A"), HacyuName);
    q.open();
    const bool exists = !q.eof();
    q.closeCursor();
    q.clear();
    q.setSql(exists ? QStringLiteral("update HACYU set HACYUNAME=:A, Syokusi=:B where HACYUNAME=:A")
                    : QStringLiteral("insert into HACYU (HACYUNAME,Syokusi) values (:A,:B)"));
    q.setText(QStringLiteral("A"), HacyuName);
    q.setText(QStringLiteral("B"), SyokuSi);
    msg::showSavingNotice();
    q.exec();
    op.close();
    return true;
}

void THacyu::DeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from HACYU where HACYUNAME=:A"));
    q.setText(QStringLiteral("A"), HacyuName);
    q.exec();
    op.close();
}

void THacyu::GetHacyuList(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select *  from HACYU order by HACYUNAME"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("HACYUNAME")));
    op.close();
}

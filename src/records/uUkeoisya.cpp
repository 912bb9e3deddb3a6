#include "uUkeoisya.h"

#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

TUkeoi::TUkeoi()
{
    records::EnsureTables({QStringLiteral("UKEOI")});
}

void TUkeoi::DBClear()
{
    UkeoiName.clear();
    Jyusyo.clear();
    KaisyaName.clear();
    Daihyou.clear();
}

void TUkeoi::GetData(const QString &name)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from UKEOI where UKEOINAME=:A"));
    q.setText(QStringLiteral("A"), name);
    q.open();
    if (q.eof()) {
        DBClear();
        UkeoiName = name;
    } else {
        UkeoiName = q.text(QStringLiteral("UKEOINAME"));
        Jyusyo = q.text(QStringLiteral("JYUSYO"));
        KaisyaName = q.text(QStringLiteral("KAISYANAME"));
        Daihyou = q.text(QStringLiteral("DAIHYOUSYA"));
        JVCheck = q.text(QStringLiteral("JVCHECK"));
    }
    op.close();
}

bool TUkeoi::GetDataCheck(const QString &name)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from UKEOI where UKEOINAME=:A"));
    q.setText(QStringLiteral("A"), name);
    q.open();
    const bool found = !q.eof();
    op.close();
    return found;
}

bool TUkeoi::PutData()
{
    if (!records::CheckColumnTexts({
            records::SchemaText(QStringLiteral("請負者名"), UkeoiName, "UKEOI", "UKEOINAME"),
            records::SchemaText(QStringLiteral("住所"), Jyusyo, "UKEOI", "JYUSYO"),
            records::SchemaText(QStringLiteral("会社名"), KaisyaName, "UKEOI", "KAISYANAME"),
            records::SchemaText(QStringLiteral("代表者"), Daihyou, "UKEOI", "DAIHYOUSYA"),
            records::SchemaText(QStringLiteral("JV"), JVCheck, "UKEOI", "JVCHECK"),
        }))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from UKEOI where UKEOINAME=:A"));
    q.setText(QStringLiteral("A"), UkeoiName);
    q.open();
    const bool exists = !q.eof();
    q.closeCursor();
    q.clear();
    q.setSql(exists ? QStringLiteral("update UKEOI set UKEOINAME=:A, JYUSYO=:B, KAISYANAME=:C, "
                                     "DAIHYOUSYA=:D, JVCHECK=:E where UKEOINAME=:A")
                    : QStringLiteral("insert into UKEOI (UKEOINAME,JYUSYO,KAISYANAME,DAIHYOUSYA,JVCHECK) "
                                     "values (:A,:B,:C,:D,:E)"));
    q.setText(QStringLiteral("A"), UkeoiName);
    q.setText(QStringLiteral("B"), Jyusyo);
    q.setText(QStringLiteral("C"), KaisyaName);
    q.setText(QStringLiteral("D"), Daihyou);
    q.setText(QStringLiteral("E"), JVCheck);
    msg::showSavingNotice();
    q.exec();
    op.close();
    return true;
}

void TUkeoi::DeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from UKEOI where UKEOINAME=:A"));
    q.setText(QStringLiteral("A"), UkeoiName);
    q.exec();
    op.close();
}

void TUkeoi::GetUkeoiList(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select *  from UKEOI order by UKEOINAME"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("UKEOINAME")));
    op.close();
}

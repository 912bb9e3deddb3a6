#include "usimei.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

TSimei::TSimei()
{
    records::EnsureTables({QStringLiteral("SIMEI")});
}

bool PutSimeiName(const QString &name)
{
    if (!records::CheckColumnTexts({records::SchemaText(QStringLiteral("測定者名"), name, "SIMEI", "SOKUTEISYA")}))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from simei where SOKUTEISYA=:A"));
    q.setText(QStringLiteral("A"), name);
    q.open();
    const bool exists = !q.eof();
    q.closeCursor();
    q.clear();
    q.setSql(exists ? QStringLiteral("update SIMEI set SOKUTEISYA=:A where SOKUTEISYA=:A")
                    : QStringLiteral("insert into SIMEI (SOKUTEISYA) values (:A)"));
    q.setText(QStringLiteral("A"), name);
    q.exec();
    op.close();
    return true;
}

void ListSimeiNames(QStringList &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct SOKUTEISYA from SIMEI"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString name = q.text(QStringLiteral("SOKUTEISYA"));
        if (!name.isEmpty())
            list.append(name);
    }
    op.close();
}

void TSimei::MakeSokuteisyaList(QStringList &list)
{
    ListSimeiNames(list);
}

bool TSimei::PutData()
{
    return PutSimeiName(sokuteisya);
}

void TSimei::DeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from simei where SOKUTEISYA=:A"));
    q.setText(QStringLiteral("A"), sokuteisya);
    q.exec();
    op.close();
}

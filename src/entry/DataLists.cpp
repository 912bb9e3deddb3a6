#include "DataLists.h"

#include "ExchangeFile.h"
#include "Registry.h"
#include "Tdeki.h"
#include "UEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"

#include <QDir>
#include <QSet>

namespace {

const QString kOrder = QStringLiteral("KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SAIMOKUMEI");

QList<HeadListRow> readHeadRows(fb::Query &q)
{
    QList<HeadListRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        HeadListRow r;
        r.kojiId = q.text(QStringLiteral("KOJIID"));
        r.kojimei = q.text(QStringLiteral("KOJIMEI"));
        r.kousyumei = q.text(QStringLiteral("KOUSYUMEI"));
        r.koukumei = q.text(QStringLiteral("KOUKUMEI"));
        r.koumoku = q.text(QStringLiteral("SOKUTEIKOUMOKU"));
        r.saimokumei = q.text(QStringLiteral("SAIMOKUMEI"));
        rows << r;
    }
    return rows;
}

// Texts of column 0 of a query with the parameters :A, :B … in order.
QStringList distinctTexts(const QString &sql, const QStringList &params)
{
    QStringList out;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.setText(QString(QChar(u'A' + i)), params[i]);
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("V"));
    op.close();
    return out;
}

// "where coalesce(KOJIMEI,'')=:A and …" over the first n key columns.
QString keyWhere(int n)
{
    static const char *cols[] = {"KOJIMEI", "KOUSYUMEI", "KOUKUMEI", "SAIMOKUMEI", "SOKUTEIKOUMOKU", "KOUMOKUSU"};
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QStringLiteral("coalesce(%1,'')=:%2").arg(QLatin1String(cols[i])).arg(QChar(u'A' + i));
    return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString distinctSql(const char *column, int keys)
{
    return QStringLiteral("select distinct coalesce(%1,'') as V from DEKIGATAHAED").arg(QLatin1String(column))
           + keyWhere(keys) + QStringLiteral(" order by 1");
}

void setNames(QList<ItiranItem> &items, const QStringList &values, const QString &emptyText)
{
    for (const QString &v : values)
        items << ItiranItem{v.isEmpty() ? emptyText : v, v, QString()};
}

}  // namespace

QList<HeadListRow> HeadListRows()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from DEKIGATAHAED order by KOJIMEI,") + kOrder);
    QList<HeadListRow> rows = readHeadRows(q);
    op.close();
    return rows;
}

QList<HeadListRow> HeadListRowsByKoji(const QString &kojimei)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from DEKIGATAHAED where coalesce(KOJIMEI,'')=:A order by ") + kOrder);
    q.setText(QStringLiteral("A"), kojimei);
    QList<HeadListRow> rows = readHeadRows(q);
    op.close();
    return rows;
}

void GetHeadList(QStringList &list)
{
    for (const HeadListRow &r : HeadListRows())
        list << (QStringList{r.kojiId} + r.subItems()).join(QLatin1Char('\t'));
}

namespace {

void setKey(Tdeki &rec, const HeadListRow &row)
{
    rec.Kouji->kojimei = row.kojimei;
    rec.Kousyu->Kousyumei = row.kousyumei;
    rec.Kouku->Koukumei = row.koukumei;
    rec.Koumoku = row.koumoku;
    rec.SaimokuMei = row.saimokumei;
}

}  // namespace

void DeleteListedSheet(const HeadListRow &row)
{
    Tdeki rec;
    setKey(rec, row);
    DeleteSheetData(rec);
}

bool ExportSheets(const QList<HeadListRow> &sheets, const QString &folder, QStringList *written, QString *error)
{
    if (folder.isEmpty())
        return true;
    Tdeki rec;
    for (const HeadListRow &row : sheets) {
        setKey(rec, row);
        rec.LineDate.clear();
        LoadSheetData(rec);
        const QString name = dtx::SafeFileName(
            dtx::ExportName(row.kojimei, row.kousyumei, row.koukumei, row.koumoku, row.saimokumei));
        const QString path = dtx::UniqueFilePath(folder, name);
        QString why;
        if (!dtx::SaveFile(path, rec.LineDate, &why)) {
            if (error)
                *error = QDir::toNativeSeparators(path) + QLatin1Char('\n') + why;
            return false;
        }
        if (written)
            *written << path;
    }
    return true;
}

// ---- registered-data browser ------------------------------------------------

void Titiran::ItiranKojiList()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from Koji order by Code"));
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(QStringLiteral("CODE"));
        const QString name = q.text(QStringLiteral("KOJIMEI"));
        Cyusyutu << ItiranItem{code + QLatin1Char(':') + name, name, code};
    }
    op.close();
}

void Titiran::ItiranKousyuList()
{
    setNames(Cyusyutu, distinctTexts(distinctSql("KOUSYUMEI", 1), {Koujimei}), QString());
}

void Titiran::ItiranKoukuList()
{
    setNames(Cyusyutu, distinctTexts(distinctSql("KOUKUMEI", 2), {Koujimei, Kousyumei}),
             QStringLiteral("工区名無し"));
}

void Titiran::ItiranSaimokuList()
{
    setNames(Cyusyutu, distinctTexts(distinctSql("SAIMOKUMEI", 3), {Koujimei, Kousyumei, Koukumei}),
             QStringLiteral("細目名無し"));
}

void Titiran::ItiranKoumokuList()
{
    setNames(Cyusyutu,
             distinctTexts(distinctSql("SOKUTEIKOUMOKU", 4), {Koujimei, Kousyumei, Koukumei, Saimokumei}),
             QString());
}

void Titiran::ItiranKoumokusuList()
{
    const QStringList values = distinctTexts(distinctSql("KOUMOKUSU", 5),
                                             {Koujimei, Kousyumei, Koukumei, Saimokumei, yousiki});
    for (const QString &v : values)
        Cyusyutu << ItiranItem{v == QLatin1String("0") ? QStringLiteral("3点") : QStringLiteral("5点"), v, QString()};
}

void Titiran::ItiranSokuteibiList()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct SOKUTEIBI from DEKIGATAHAED") + keyWhere(6)
             + QStringLiteral(" and SOKUTEIBI is not null order by 1"));
    const QStringList params{Koujimei, Kousyumei, Koukumei, Saimokumei, yousiki, koumokusu};
    for (int i = 0; i < params.size(); ++i)
        q.setText(QString(QChar(u'A' + i)), params[i]);
    QSet<QString> seen;
    for (q.open(); !q.eof(); q.next()) {
        const QString day = q.timestamp(QStringLiteral("SOKUTEIBI")).date().toString(QStringLiteral("yyyy/MM/dd"));
        if (!seen.contains(day)) {
            seen.insert(day);
            Cyusyutu << ItiranItem{day, day, QString()};
        }
    }
    op.close();
}

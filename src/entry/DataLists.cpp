#include "DataLists.h"

#include "ExchangeFile.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TabRow.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"

#include <QDir>
#include <QSet>

namespace {

// Conditions on the first values.size() key columns, in this order.
records::KeyFilter keyFilter(const QStringList &values)
{
    static const char *cols[] = {"KOJIMEI", "KOUSYUMEI", "KOUKUMEI", "SAIMOKUMEI", "SOKUTEIKOUMOKU", "KOUMOKUSU"};
    records::KeyFilter key;
    for (int i = 0; i < values.size(); ++i)
        key.add(cols[i], QString(QChar(u'A' + i)), values[i]);
    return key;
}

// The distinct texts of a header column (NULL as "") under the first keys.
QStringList distinctTexts(const char *column, const QStringList &keys)
{
    const records::KeyFilter key = keyFilter(keys);
    QStringList out;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct coalesce(%1,'') as V from DEKIGATAHAED where ").arg(QLatin1String(column))
             + key.sql() + QStringLiteral(" order by 1"));
    key.bind(q);
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("V"));
    op.close();
    return out;
}

void setNames(QList<ItiranItem> &items, const QStringList &values, const QString &emptyText)
{
    for (const QString &v : values)
        items << ItiranItem{v.isEmpty() ? emptyText : v, v, QString()};
}

}  // namespace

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

bool ExportSheets(const QList<HeadListRow> &sheets, const QString &folder, QStringList *written, QString *error,
                  const progress::Report &report)
{
    if (folder.isEmpty())
        return true;
    Tdeki rec;
    const qint64 total = sheets.size();
    qint64 done = 0;
    for (const HeadListRow &row : sheets) {
        if (!progress::goOn(report, done, total))
            return true;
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
        ++done;
    }
    progress::goOn(report, done, total);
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
    setNames(Cyusyutu, distinctTexts("KOUSYUMEI", {Koujimei}), QString());
}

void Titiran::ItiranKoukuList()
{
    setNames(Cyusyutu, distinctTexts("KOUKUMEI", {Koujimei, Kousyumei}),
             QStringLiteral("工区名無し"));
}

void Titiran::ItiranSaimokuList()
{
    setNames(Cyusyutu, distinctTexts("SAIMOKUMEI", {Koujimei, Kousyumei, Koukumei}),
             QStringLiteral("細目名無し"));
}

void Titiran::ItiranKoumokuList()
{
    setNames(Cyusyutu,
             distinctTexts("SOKUTEIKOUMOKU", {Koujimei, Kousyumei, Koukumei, Saimokumei}),
             QString());
}

void Titiran::ItiranKoumokusuList()
{
    const QStringList values = distinctTexts("KOUMOKUSU", {Koujimei, Kousyumei, Koukumei, Saimokumei, yousiki});
    for (const QString &v : values)
        Cyusyutu << ItiranItem{v == QLatin1String("0") ? QStringLiteral("3点") : QStringLiteral("5点"), v, QString()};
}

void Titiran::ItiranSokuteibiList()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    const records::KeyFilter key = keyFilter({Koujimei, Kousyumei, Koukumei, Saimokumei, yousiki, koumokusu});
    q.setSql(QStringLiteral("select distinct SOKUTEIBI from DEKIGATAHAED where ") + key.sql()
             + QStringLiteral(" and SOKUTEIBI is not null order by 1"));
    key.bind(q);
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

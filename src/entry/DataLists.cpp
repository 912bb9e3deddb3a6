/*
 * Lists the stored sheets' key texts step by step for a browser, and deletes or exports sheets
 * picked from a list. Each list query filters by the choices made in the lists before it, so those
 * fields must hold the value of the picked item, not its shown text. The queries append to
 * Cyusyutu without clearing it, so the caller empties it between lists. Delete and export share
 * setKey, which puts a listed row's key into a local Tdeki.
 */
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
#include <QFileInfo>
#include <QSet>

namespace {

// Conditions on the first values.size() key columns, in this order.
records::KeyFilter keyFilter(const QStringList &values)
{
    // The order is that of the browser's steps. Values are matched by position, so a caller passes
    // at most six and cannot leave out one in the middle.
    static const char *cols[] = {"KOJIMEI", "KOUSYUMEI", "KOUKUMEI", "SAIMOKUMEI", "SOKUTEIKOUMOKU", "KOUMOKUSU"};
    records::KeyFilter key;
    // Conditions are named A to F by position: the third value filters KOUKUMEI under the name C.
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
    // A column name cannot be a bound parameter, so it goes into the text and must be a literal
    // from this code; the key values are bound. With coalesce inside the distinct, NULL and ''
    // give one entry.
    q.setSql(QStringLiteral("select distinct coalesce(%1,'') as V from DEKIGATAHAED where ").arg(QLatin1String(column))
             + key.sql() + QStringLiteral(" order by 1"));
    key.bind(q);
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("V"));
    op.close();
    return out;
}

// Only the shown text is replaced for an empty name; the value stays empty, so the next query
// still matches it.
void setNames(QList<ItiranItem> &items, const QStringList &values, const QString &emptyText)
{
    for (const QString &v : values)
        items << ItiranItem{v.isEmpty() ? emptyText : v, v, QString()};
}

}  // namespace

namespace {

// Fills the five key fields only; anything else rec holds from an earlier use remains.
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

namespace {

// Lines of a list in the export report: the first kExportListed, then how
// many more.
constexpr int kExportListed = 10;

// With 13 lines the heading says 13件, ten are listed and the last line says ほか3件.
void appendListed(QString &out, const QString &heading, const QStringList &lines)
{
    out += QStringLiteral("\n%1（%2件）").arg(heading).arg(lines.size());
    for (int i = 0; i < lines.size() && i < kExportListed; ++i)
        out += QStringLiteral("\n  ") + lines[i];
    if (lines.size() > kExportListed)
        out += QStringLiteral("\n  …ほか%1件").arg(lines.size() - kExportListed);
}

}  // namespace

// A stop by report is not a failure: the result is still true unless a file failed before it.
// error is set only on a false result.
bool ExportSheets(const QList<HeadListRow> &sheets, const QString &folder, QStringList *written, QString *error,
                  const progress::Report &report)
{
    if (folder.isEmpty())
        return true;
    Tdeki rec;
    const qint64 total = sheets.size();
    qint64 done = 0;
    QStringList saved;
    QStringList failed;  // "file: reason"
    bool stopped = false;
    for (const HeadListRow &row : sheets) {
        if (!progress::goOn(report, done, total)) {
            stopped = true;
            break;
        }
        ++done;
        setKey(rec, row);
        // One record serves all sheets, so the rows of the previous one are dropped before
        // loading.
        rec.LineDate.clear();
        LoadSheetData(rec);
        const QString name = dtx::SafeFileName(
            dtx::ExportName(row.kojimei, row.kousyumei, row.koukumei, row.koumoku, row.saimokumei));
        // Chosen after the earlier files are written, so sheets with the same safe name get
        // different paths.
        const QString path = dtx::UniqueFilePath(folder, name);
        QString why;
        if (!dtx::SaveFile(path, rec.LineDate, &why)) {
            failed << QFileInfo(path).fileName() + QStringLiteral("：") + why;
            continue;
        }
        saved << QFileInfo(path).fileName();
        if (written)
            *written << path;
    }
    // Three sheets report 0, 1 and 2 of 3 in the loop and 3 of 3 here; failed files count as done.
    if (!stopped)
        progress::goOn(report, done, total);
    if (failed.isEmpty())
        return true;
    if (error) {
        *error = QStringLiteral("エクスポート先：") + QDir::toNativeSeparators(folder);
        appendListed(*error, QStringLiteral("保存できなかったファイル"), failed);
        appendListed(*error, QStringLiteral("保存したファイル"), saved);
    }
    return false;
}

// ---- registered-data browser ------------------------------------------------

void Titiran::ItiranKojiList()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // Reads the job table itself, so a job without sheets is listed too and its next list is
    // empty.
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
    // The column holds a time as well, so distinct can return one day twice: 09:00 and 14:00 of a
    // day become one entry.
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

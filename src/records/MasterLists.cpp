/*
 * Reads and stores the display order of sections and work types, and edits the lists a dialog
 * shows. The order lives in SortID: a list is read sorted by it, rearranged in memory with
 * MoveListRow, and saved with each row's position as its new number. Both save functions check
 * every text before the first write, so a refusal leaves the stored order alone.
 */
#include "MasterLists.h"

#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"
#include "uKouku.h"

using records::ColumnText;

bool MoveListRow(QStringList &rows, int &selected, int delta)
{
    const int to = selected + delta;
    // With row 2 selected, delta -1 swaps rows 2 and 1 and selects 1; at row 0 the target is -1
    // and nothing changes.
    if (selected < 0 || selected >= rows.size() || to < 0 || to >= rows.size())
        return false;
    rows.swapItemsAt(selected, to);
    selected = to;
    return true;
}

QStringList KoukuOrderList(const QString &code)
{
    records::EnsureTables({QStringLiteral("KOUKUMEI")});
    QStringList rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from KOUKUMEI where coalesce(KOUJIID,'')=:A order by SortID"));
    q.setText(QStringLiteral("A"), code);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString name = q.text(QStringLiteral("KOUKU"));
        // The empty name belongs to the row that SaveKoukuOrder writes with 1000; it is not a
        // section to show.
        if (!name.isEmpty())
            rows.append(name);
    }
    op.close();
    return rows;
}

bool SaveKoukuOrder(const QString &code, const QString &jobName, const QStringList &rows)
{
    if (rows.isEmpty())
        return false;
    // The code and job name go into every row, so they are checked along with the section names.
    QList<ColumnText> texts{records::SchemaText(QStringLiteral("工事コード"), code, "KOUKUMEI", "KOUJIID"),
                            records::SchemaText(QStringLiteral("工事名"), jobName, "KOUKUMEI", "KOJIMEI")};
    for (const QString &name : rows)
        texts.append(records::SchemaText(QStringLiteral("工区名"), name, "KOUKUMEI", "KOUKU"));
    if (!records::CheckColumnTexts(texts))
        return false;
    records::EnsureTables({QStringLiteral("KOUKUMEI")});
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    for (int i = 0; i < rows.size(); ++i)
        WriteKoukuOrder(q, rows.at(i), jobName, code, i);
    // 1000 puts this row behind the named ones as long as their numbers stay at 999 or below.
    WriteKoukuOrder(q, QString(), jobName, code, 1000);
    op.close();
    return true;
}

QStringList KousyuOrderList()
{
    records::EnsureTables({QStringLiteral("KOUSYUMEI")});
    QStringList rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from KOUSYUMEI order by SortID"));
    q.open();
    for (; !q.eof(); q.next())
        rows.append(q.text(QStringLiteral("KOUSYU")));
    op.close();
    return rows;
}

bool SaveKousyuOrder(const QStringList &rows)
{
    QList<ColumnText> texts;
    for (const QString &name : rows)
        texts.append(records::SchemaText(QStringLiteral("工種名"), name, "KOUSYUMEI", "KOUSYU"));
    if (!records::CheckColumnTexts(texts))
        return false;
    records::EnsureTables({QStringLiteral("KOUSYUMEI")});
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    for (int i = 0; i < rows.size(); ++i) {
        q.clear();
        // The coalesce lets an empty name find a row stored with NULL, which would otherwise be
        // inserted again.
        q.setSql(QStringLiteral("select * from KOUSYUMEI where coalesce(KOUSYU,'')=:A"));
        q.setText(QStringLiteral("A"), rows.at(i));
        q.open();
        const bool exists = !q.eof();
        q.closeCursor();
        q.clear();
        // A name that occurs twice in the list is updated twice, and its last position stays.
        q.setSql(exists ? QStringLiteral("update KOUSYUMEI set KOUSYU=:A,SortID=:B where coalesce(KOUSYU,'')=:A")
                        : QStringLiteral("insert into KOUSYUMEI (KOUSYU,SortID) values (:A,:B)"));
        q.setText(QStringLiteral("A"), rows.at(i));
        q.setInt(QStringLiteral("B"), i);
        q.exec();
    }
    op.close();
    return !rows.isEmpty();
}

int PlaceGouzai(QStringList &rows, const QStringList &chosen)
{
    int placed = 0;
    for (const QString &name : chosen) {
        // rows already holds the names placed so far, so a repeated choice is placed once: rows
        // "a", "", "" with "a", "b", "b" chosen become "a", "b", "" and the result is 1.
        if (name.isEmpty() || rows.contains(name))
            continue;
        const qsizetype free = rows.indexOf(QString());
        if (free < 0)
            continue;
        rows[free] = name;
        ++placed;
    }
    return placed;
}

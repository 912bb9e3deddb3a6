/*
 * Connects a sheet record to the tolerance rules and to its stored rows. The work type, measured
 * item and detail in the record form the key: GetKikakuti looks the rule up by it and fills or
 * empties the record's tolerance fields, while EnsureKikakuData goes the other way and inserts a
 * rule when the key has none. The statistics functions collect LINE cells from storage and hand
 * them to the shared calculation. The drop-down lists are read straight from their tables.
 */
#include "DekiKikaku.h"

#include "Authority.h"
#include "KikakuColumns.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"

namespace {

// Opens the rule query of the sheet's key (OpenKikakuOfKey).
bool openRuleOfKey(fb::Query &q, const Tdeki &rec)
{
    return OpenKikakuOfKey(q, rec.Kousyu->Kousyumei, rec.Koumoku, rec.SaimokuMei);
}

// The given LINE columns of every stored row of the sheet, row by row.
QStringList storedCells(int id, std::initializer_list<const char *> columns)
{
    // One flat list, row after row: with LINE3 and LINE5, two stored rows give row 1 LINE3, row 1
    // LINE5, row 2 LINE3, row 2 LINE5. A sheet with ID 0 yields an empty list without opening the
    // database.
    QStringList cells;
    if (id == 0)
        return cells;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("Select * from DEKIGATALINE where ID=:A"));
    q.setInt("A", id);
    q.open();
    for (; !q.eof(); q.next())
        for (const char *c : columns)
            cells.append(q.text(QLatin1String(c)));
    q.closeCursor();
    op.close();
    return cells;
}

}  // namespace

// q must stand on a row. The key fields are overwritten too, so the record takes the spelling
// stored in the rule.
void ReadKikakuFields(Tdeki &rec, const fb::Query &q)
{
    using kikakucol::CellText;
    rec.Kousyu->Kousyumei = CellText(q.text("KOUSYUMEI"));
    rec.Koumoku = CellText(q.text("KOUKUMEI"));
    rec.jyougen1 = CellText(q.text("KIKAKUUE"));
    rec.kagen1 = CellText(q.text("KIKAKUSHITA"));
    rec.jyougen2 = CellText(q.text("JISYAUE"));
    rec.kagen2 = CellText(q.text("JISYASHITA"));
    rec.kubun = CellText(q.text("KUBUN"));
    rec.tekiyou = CellText(q.text("TEKIOU"));
    rec.jisyakikaku = CellText(q.text("JISYAMEI"));
    rec.SaimokuMei = CellText(q.text("SAIMOKUMEI"));
    rec.JyougenMoji = CellText(q.text("JYOUGENMOJI"));
    rec.KagenMoji = CellText(q.text("KAGENMOJI"));
}

// The key (work type, item, detail) stays, so a sheet without a rule still knows what it measures
// and can register one later.
void ClearKikakuFields(Tdeki &rec)
{
    rec.jyougen1.clear();
    rec.jyougen2.clear();
    rec.kagen1.clear();
    rec.kagen2.clear();
    rec.tekiyou.clear();
    rec.kubun.clear();
    rec.jisyakikaku.clear();
    rec.KagenMoji.clear();
    rec.JyougenMoji.clear();
}

void GetKikakuti(Tdeki &rec)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // A false result from openRuleOfKey means there is no cursor to ask, so it is tested before
    // eof.
    if (openRuleOfKey(q, rec) && !q.eof())
        ReadKikakuFields(rec, q);
    else
        ClearKikakuFields(rec);
    op.close();
}

bool EnsureKikakuData(Tdeki &rec)
{
    const QString ks = rec.Kousyu->Kousyumei;
    // The detail may be empty; only the work type and the item are required.
    if (ks.isEmpty() || rec.Koumoku.isEmpty())
        return false;
    // A sheet without a chosen authority registers "-1" (none), the rule
    // table's own value for it.
    const QString kubun = rec.kubun.isEmpty() ? AuthorityText(Authority::None) : rec.kubun;
    const TKikaku &k = *rec.kikaku;

    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    const bool keyFits = openRuleOfKey(q, rec);
    if (keyFits && !q.eof())
        return false;  // a rule exists: never changed from a sheet
    // q is used again for the insert, so the lookup's cursor is closed first, but only when one
    // was opened.
    if (keyFits)
        q.closeCursor();
    // The flags come from the rule record; the added limit texts stay NULL.
    const QList<kikakucol::ColumnText> texts = {
        {"KOUSYUMEI", ks},         {"KOUKUMEI", rec.Koumoku}, {"SAIMOKUMEI", rec.SaimokuMei},
        {"KUBUN", kubun},          {"KIKAKUUE", rec.jyougen1}, {"KIKAKUSHITA", rec.kagen1},
        {"GOUHI", k.gouhi},        {"JYOUKEN", k.jyouken},    {"JISYAMEI", k.jisyamei},
        {"JISYAUE", rec.jyougen2}, {"JISYASHITA", rec.kagen2}, {"TEKIOU", rec.tekiyou},
    };
    // Checked before NewID and the insert, so a refused text leaves the rule table as it was.
    if (!kikakucol::CheckTexts(texts, QStringLiteral("規格値を登録できません。")))
        return false;
    WriteKikakuRow(q, rec.kikaku->NewID(), texts, false);
    op.close();
    return true;
}

RuleGouhi SheetRuleGouhi(const Tdeki &rec)
{
    return ReadRuleGouhi(rec.KousyuMei(), rec.Koumoku, rec.SaimokuMei);
}

QStringList GetKousyuList()
{
    QStringList list;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct KOUSYU from KOUSYUMEI"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text("KOUSYU"));
    q.closeCursor();
    op.close();
    return list;
}

QStringList GetKoukuList(const Tdeki &rec)
{
    QStringList list;
    const QString job = rec.Kouji->kojimei;
    if (!kikakucol::Fits("KOJIMEI", job))
        return list;  // no stored section can belong to it
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // The coalesce makes sections stored with a NULL job name belong to the job whose name is
    // empty.
    q.setSql(QStringLiteral(
        "select distinct KOUKU from KOUKUMEI where coalesce(KOJIMEI,'')=:A"));
    q.setText("A", job);
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text("KOUKU"));
    q.closeCursor();
    op.close();
    return list;
}

void GetMaxMin(Tdeki &rec)
{
    // The order of the columns fixes the order in which SetMaxMin receives the cells.
    SetMaxMin(rec, storedCells(rec.ID, {"LINE3", "LINE5"}));
}

void TakasaMaxMin(Tdeki &rec)
{
    SetTakasaMaxMin(rec, storedCells(rec.ID, {"LINE5", "LINE8", "LINE11", "LINE14", "LINE17"}));
}


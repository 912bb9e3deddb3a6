/*
 * Stores tolerance rules in DEKIGATAKIKAKU, which are looked up by the three key texts but written
 * and deleted by ID. OpenKikakuOfKey does the lookups; a loaded row lands in the TKikaku fields,
 * and KikakuTexts turns those fields back into bound values for checking and saving. A save goes
 * through checks, lookup, overwrite question, write and close, and then shows the notice. Database
 * work runs inside an fb::DbOperation, and a change must reach its close() to be kept. The printed
 * list bypasses the record fields and goes from the query straight into PrevDate.
 */
#include "uKikakuti.h"

#include "Authority.h"
#include "KikakuColumns.h"
#include "MessageService.h"
#include "Registry.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "RecordTools.h"

namespace {

// A list field never carries a TAB or line break, so rows keep 12 fields.
QString flatten(QString s)
{
    // Each character becomes one space, so a CR LF pair leaves two spaces.
    s.replace(QChar('\t'), QChar(' '));
    s.replace(QChar('\r'), QChar(' '));
    s.replace(QChar('\n'), QChar(' '));
    return s;
}

}  // namespace

// A plain comparison with NULL is never true in SQL, so coalesce is what lets rows with a NULL key
// column be found at all. When several rows share a key, the order by ID makes the lowest ID the
// one that callers load, overwrite or delete. Test the result before eof(): after false no cursor
// has been opened on q.
bool OpenKikakuOfKey(fb::Query &q, const QString &ks, const QString &km, const QString &sm)
{
    if (!kikakucol::KeyFits(ks, km, sm))
        return false;
    q.setSql(QStringLiteral("select * from DEKIGATAKIKAKU where coalesce(KOUSYUMEI,'')=:A and "
                            "coalesce(KOUKUMEI,'')=:B and coalesce(SAIMOKUMEI,'')=:C order by ID"));
    q.setText("A", ks);
    q.setText("B", km);
    q.setText("C", sm);
    q.open();
    return true;
}

void WriteKikakuRow(fb::Query &q, int id, const QList<kikakucol::ColumnText> &texts, bool update)
{
    // Placeholders carry the names of their columns, so GOUHI and KUBUN give
    // "GOUHI=:GOUHI,KUBUN=:KUBUN" for an update and "(ID,GOUHI,KUBUN) values (:ID,:GOUHI,:KUBUN)"
    // for an insert. The names go into the SQL unquoted and must come from the program, while the
    // texts are bound. An empty list would leave malformed SQL.
    QStringList columns, values;
    for (const kikakucol::ColumnText &t : texts) {
        columns << t.column;
        values << QLatin1Char(':') + t.column;
    }
    if (update) {
        QStringList sets;
        for (qsizetype k = 0; k < columns.size(); ++k)
            sets << columns[k] + QLatin1Char('=') + values[k];
        q.setSql(QStringLiteral("update DEKIGATAKIKAKU set %1 where ID=:ID").arg(sets.join(QLatin1Char(','))));
    } else {
        q.setSql(QStringLiteral("insert into DEKIGATAKIKAKU (ID,%1) values (:ID,%2)")
                     .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }
    q.setInt("ID", id);
    for (const kikakucol::ColumnText &t : texts)
        q.setText(t.column, t.text);
    q.exec();
}

TKikaku::TKikaku() : Kousyu(std::make_unique<TKousyu>())
{
    // The rule record may be used before any sheet record exists.
    records::EnsureTables({QStringLiteral("DEKIGATAKIKAKU")});
}

// Defined here because the header only forward-declares TKousyu, and unique_ptr needs the complete
// type to delete it.
TKikaku::~TKikaku() = default;

// Nothing is reserved, so two calls without an insert between them return the same number. With
// IDs 3 and 7 stored the result is 8; once 7 is deleted it is 4, so numbers can come back.
int TKikaku::NewID()
{
    fb::DbOperation op(GetDbFileName());
    const int mm = records::QueryMax(op.query(), QStringLiteral("select Max(ID) as MM from DEKIGATAKIKAKU"));
    op.close();
    return mm + 1;
}

RuleGouhi ReadRuleGouhi(const QString &KS, const QString &KM, const QString &SM)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    RuleGouhi r;
    // The order of the test matters: eof() is asked only when the query was really opened.
    if (OpenKikakuOfKey(q, KS, KM, SM) && !q.eof()) {
        r.found = true;
        r.gouhi = kikakucol::CellText(q.text("GOUHI"));
    }
    op.close();
    return r;
}

bool TKikaku::GetGouhiCheck(const QString &KS, const QString &KM, const QString &SM) const
{
    return ReadRuleGouhi(KS, KM, SM).on();
}

void TKikaku::KeepGouhi(const RuleGouhi &read)
{
    if (read.found)
        gouhi = read.gouhi;
}

// A found rule also reloads the key fields from the row. When none is found the key stays, so the
// user can go on filling in a new rule under it.
void TKikaku::KikakuGetData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    if (OpenKikakuOfKey(q, kousyumei, Koumokumei, Saimokumei) && !q.eof())
        KikakuFromQuery(q);
    else
        KikakuDefaults();
    op.close();
}

void TKikaku::KikakuFromQuery(const fb::Query &q)
{
    using kikakucol::CellText;
    ID = int(q.integer("ID"));
    kousyumei = CellText(q.text("KOUSYUMEI"));
    Koumokumei = CellText(q.text("KOUKUMEI"));
    kubunmei = CellText(q.text("KUBUN"));
    kikakuue = CellText(q.text("KIKAKUUE"));
    kikakushita = CellText(q.text("KIKAKUSHITA"));
    gouhi = CellText(q.text("GOUHI"));
    jyouken = CellText(q.text("JYOUKEN"));
    jisyamei = CellText(q.text("JISYAMEI"));
    jisyaue = CellText(q.text("JISYAUE"));
    jisyashita = CellText(q.text("JISYASHITA"));
    Tekiou = CellText(q.text("TEKIOU"));
    Saimokumei = CellText(q.text("SAIMOKUMEI"));
    JyougenMoji = CellText(q.text("JYOUGENMOJI"));
    KagenMoji = CellText(q.text("KAGENMOJI"));
}

void TKikaku::KikakuDefaults()
{
    ID = 0;
    kubunmei = AuthorityText(Authority::None);
    kikakuue.clear();
    kikakushita.clear();
    jisyaue.clear();
    jisyashita.clear();
    Tekiou.clear();
    gouhi = QStringLiteral("UnChecked");
    jyouken.clear();
    jisyamei = QStringLiteral("自社規格");
    JyougenMoji.clear();
    KagenMoji.clear();
}

// The list serves both the width check and the write, so a text column added here is covered by
// both. ID is left out because WriteKikakuRow binds it separately.
QList<kikakucol::ColumnText> TKikaku::KikakuTexts() const
{
    return {
        {"KOUSYUMEI", kousyumei},    {"KOUKUMEI", Koumokumei},
        {"SAIMOKUMEI", Saimokumei},  {"KUBUN", kubunmei},
        {"KIKAKUUE", kikakuue},      {"KIKAKUSHITA", kikakushita},
        {"GOUHI", gouhi},            {"JYOUKEN", jyouken},
        {"JISYAMEI", jisyamei},      {"JISYAUE", jisyaue},
        {"JISYASHITA", jisyashita},  {"TEKIOU", Tekiou},
        {"JYOUGENMOJI", JyougenMoji}, {"KAGENMOJI", KagenMoji},
    };
}

bool TKikaku::KikakuCheckTexts() const
{
    return kikakucol::CheckTexts(KikakuTexts());
}

bool TKikaku::KikakuReadyToPut() const
{
    // Both warnings appear when both texts are empty; the width check runs only once the two are
    // filled.
    if (kousyumei.isEmpty() || Koumokumei.isEmpty()) {
        if (kousyumei.isEmpty())
            msg::warning(QStringLiteral("工種項目が空白です。入力してください。"));
        if (Koumokumei.isEmpty())
            msg::warning(QStringLiteral("項目名が空白です。入力してください。"));
        return false;
    }
    return KikakuCheckTexts();
}

bool TKikaku::KikakuPutData()
{
    if (!KikakuReadyToPut())
        return false;

    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    OpenKikakuOfKey(q, kousyumei, Koumokumei, Saimokumei);
    const bool stored = !q.eof();
    if (stored) {
        if (!msg::confirmOverwrite())
            return false;  // op rolls back an untouched transaction
        // The stored row decides the ID, not the one in memory. A record loaded as ID 5 and
        // renamed to a key held by ID 9 overwrites row 9; renamed to an unused key it is inserted
        // under a new ID. Row 5 stays in both cases.
        ID = int(q.integer("ID"));
    }
    // The lookup cursor is finished before q takes the insert or update statement.
    q.closeCursor();
    if (!stored)
        ID = NewID();
    WriteKikakuRow(q, ID, KikakuTexts(), stored);
    op.close();
    msg::showSavingNotice();
    return true;
}

void TKikaku::KikakuDeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // A key without a rule, or one that does not fit its columns, deletes nothing and raises no
    // message.
    if (OpenKikakuOfKey(q, kousyumei, Koumokumei, Saimokumei) && !q.eof()) {
        ID = int(q.integer("ID"));
        q.closeCursor();
        q.setSql(QStringLiteral("delete from DEKIGATAKIKAKU where ID=:A"));
        q.setInt("A", ID);
        q.exec();
    }
    op.close();
}

// The block ends the reading operation before the update starts one of its own. Each row
// overwrites the fields of the one before, and no order is requested, so which rule is left in the
// record is up to the database.
void TKikaku::KikakuLoadAll()
{
    {
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("select * from DEKIGATAKIKAKU"));
        q.open();
        while (!q.eof()) {
            KikakuFromQuery(q);
            q.next();
        }
        q.closeCursor();
        op.close();
    }
    // Only a NULL detail is rewritten, in one statement; nothing else in
    // any row changes (rows sharing an ID are not overwritten with each
    // other's values).
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral(
        "update DEKIGATAKIKAKU set SAIMOKUMEI='' where SAIMOKUMEI is null"));
    q.exec();
    op.close();
}

QStringList TKikaku::KikakuKoumokuList()
{
    QStringList list;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct KOUKUMEI from DEKIGATAKIKAKU"));
    q.open();
    while (!q.eof()) {
        list.append(kikakucol::CellText(q.text("KOUKUMEI")));
        q.next();
    }
    q.closeCursor();
    op.close();
    return list;
}

// Works on rec, not on this object. A name already registered is written back onto itself, so
// repeated calls add no second row and leave the other columns of the row alone.
bool TKikaku::KousyuPutData(const TKikaku &rec)
{
    if (rec.kousyumei.isEmpty())
        return false;
    if (!kikakucol::CheckTexts({{"KOUSYU", rec.kousyumei}}))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from KOUSYUMEI where KOUSYU=:A"));
    q.setText("A", rec.kousyumei);
    q.open();
    const bool found = !q.eof();
    q.closeCursor();
    if (found)
        q.setSql(QStringLiteral("update KOUSYUMEI set KOUSYU=:A where KOUSYU=:A"));
    else
        q.setSql(QStringLiteral("insert into KOUSYUMEI (KOUSYU) values (:A)"));
    q.setText("A", rec.kousyumei);
    q.exec();
    op.close();
    return true;
}

void TKikaku::MakePrevDateList(TKikaku &rec)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral(
        "select * from DEKIGATAKIKAKU ORDER BY KOUSYUMEI,KOUKUMEI,KUBUN"));
    q.open();
    while (!q.eof()) {
        auto t = [&q](const char *column) { return kikakucol::CellText(q.text(column)); };
        // The order of these twelve texts is the column order of the printed list; a reader that
        // splits a row at TAB depends on it.
        rec.KikakuPrintRow({QString::number(q.integer("ID")), t("KOUSYUMEI"), t("KOUKUMEI"),
                            t("KUBUN"), t("KIKAKUUE"), t("KIKAKUSHITA"), t("GOUHI"),
                            t("JYOUKEN"), t("JISYAUE"), t("JISYASHITA"), t("TEKIOU"),
                            t("SAIMOKUMEI")});
        q.next();
    }
    q.closeCursor();
    op.close();
}

void TKikaku::KikakuPrintRow(const QStringList &texts)
{
    // Empty texts keep their place: twelve texts always give eleven TABs, and "7", "", "A" would
    // give 7, two TABs, A.
    QStringList fields;
    fields.reserve(texts.size());
    for (const QString &s : texts)
        fields.append(flatten(s));
    PrevDate.append(fields.join(QChar('\t')));
}

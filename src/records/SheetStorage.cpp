// Storage of the sheet record: header rows in DEKIGATAHAED, survey-point
// rows in DEKIGATALINE, joined by the header's ID.
#include "SheetStorage.h"
#include "Tdeki.h"

#include "DekiKikaku.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "udekiDMTables.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

// The position in this table is the position of the value everywhere else: entry i belongs to
// paramNames()[i] in both header statements and to headTexts()[i]. A column added or moved here
// must move in all of them. The name is used to look up the column width and the label goes into
// the message to the user. By their labels, UEKIKAKU and SHITAKIKAKU both hold upper limits, and
// KIKAKUTI1 and KIKAKUTI2 the lower ones.
const HeadColumn kHeadColumns[33] = {
    {"ID", "ID"},
    {"KOJIMEI", "工事名"},
    {"KOUSYUMEI", "工種"},
    {"KOUKUMEI", "工区"},
    {"SOKUTEIKOUMOKU", "測定項目"},
    {"SOKUTEIBI", "測定日"},
    {"SOKUTEISYA", "測定者"},
    {"KOUMOKUSU", "測点数区分"},
    {"YOUSHIKI", "データ様式"},
    {"SOKUTENMEI", "測点名"},
    {"SOKUTENKYORI", "測点間隔"},
    {"NYURYOKUTANI1", "入力単位"},
    {"NYURYOKUTANI2", "差の単位"},
    {"SYUTURYOKUTANI1", "小数桁数"},
    {"SYUTURYOKUTANI2", "平均値の小数桁数"},
    {"UEKIKAKU", "規格値(上限)"},
    {"SHITAKIKAKU", "社内規格(上限)"},
    {"KIKAKUTI1", "規格値(下限)"},
    {"KIKAKUTI2", "社内規格(下限)"},
    {"GOUKEI", "合計"},
    {"SOKUTENSYU", "測点数"},
    {"HEIKINTI", "平均値"},
    {"OMOSA", "重さ"},
    {"SAGARI", "下がり"},
    {"KUBUN", "区分"},
    {"TEKIYOU", "摘要"},
    {"BUNPU", "ヒストグラム分布"},
    {"SAIMOKUMEI", "細目"},
    {"KOJIID", "工事コード"},
    {"SANOKETASU", "差の小数桁数"},
    {"KANRIZUMEMORI", "管理図目盛"},
    {"HIDUKE1", "期間(自)"},
    {"HIDUKE2", "期間(至)"},
};

namespace {

// The parameters run in the order of kHeadColumns, :A for ID up to :AG for HIDUKE2, the 33rd
// column.
const QString kHeadInsert = QStringLiteral(
    "insert into DEKIGATAHAED (ID,KOJIMEI,KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SOKUTEIBI,SOKUTEISYA,KOUMOKUSU,"
    "YOUSHIKI,SOKUTENMEI,SOKUTENKYORI,NYURYOKUTANI1,NYURYOKUTANI2,SYUTURYOKUTANI1,SYUTURYOKUTANI2,UEKIKAKU,"
    "SHITAKIKAKU,KIKAKUTI1,KIKAKUTI2,GOUKEI,SOKUTENSYU,HEIKINTI,OMOSA,SAGARI,KUBUN,TEKIYOU,BUNPU,SAIMOKUMEI,"
    "KOJIID,SANOKETASU,KANRIZUMEMORI,HIDUKE1,HIDUKE2) "
    "values (:A,:B,:C,:D,:E,:F,:G,:H,:I,:J,:K,:L,:M,:N,:O,:P,:Q,:R,:S,:T,:U,:V,:W,:X,:Y,:Z,:AA,:AB,:AC,"
    ":AD,:AE,:AF,:AG)");

// Uses the same parameter names for the same columns as the insert, so writeHead binds both
// statements with one loop. :A serves twice, as the value set and as the row looked for, so the ID
// does not change.
const QString kHeadUpdate = QStringLiteral(
    "update DEKIGATAHAED set ID=:A,KOJIMEI=:B,KOUSYUMEI=:C,KOUKUMEI=:D,SOKUTEIKOUMOKU=:E,SOKUTEIBI=:F,"
    "SOKUTEISYA=:G,KOUMOKUSU=:H,YOUSHIKI=:I,SOKUTENMEI=:J,SOKUTENKYORI=:K,NYURYOKUTANI1=:L,"
    "NYURYOKUTANI2=:M,SYUTURYOKUTANI1=:N,SYUTURYOKUTANI2=:O,UEKIKAKU=:P,SHITAKIKAKU=:Q,KIKAKUTI1=:R,"
    "KIKAKUTI2=:S,GOUKEI=:T,SOKUTENSYU=:U,HEIKINTI=:V,OMOSA=:W,SAGARI=:X,KUBUN=:Y,TEKIYOU=:Z,BUNPU=:AA,"
    "SAIMOKUMEI=:AB,KOJIID=:AC,SANOKETASU=:AD,KANRIZUMEMORI=:AE,HIDUKE1=:AF,HIDUKE2=:AG where ID=:A");

// Parameter k takes field k of a split row: :A is the ID, :B to :S are LINE1 to LINE18 and :T is
// LINENO.
const QString kLineInsert = QStringLiteral(
    "insert into DEKIGATALINE (ID,LINE1,LINE2,LINE3,LINE4,LINE5,LINE6,LINE7,LINE8,LINE9,LINE10,"
    "LINE11,LINE12,LINE13,LINE14,LINE15,LINE16,LINE17,LINE18,LINENO) "
    "values (:A,:B,:C,:D,:E,:F,:G,:H,:I,:J,:K,:L,:M,:N,:O,:P,:Q,:R,:S,:T)");

// Parameter names :A .. :Z, :AA .. :AZ.
const std::array<QString, 52> &paramNames()
{
    static const std::array<QString, 52> names = [] {
        std::array<QString, 52> n;
        // Index 25 gives "Z", 26 gives "AA" and 32 gives "AG", the last one the header needs; the
        // line insert uses the first 20.
        for (int i = 0; i < 52; ++i)
            n[i] = i < 26 ? QString(QChar(u'A' + i)) : QStringLiteral("A") + QChar(u'A' + i - 26);
        return n;
    }();
    return names;
}

const std::array<QString, 18> &lineColumnNames()
{
    static const std::array<QString, 18> names = [] {
        std::array<QString, 18> n;
        // Index 0 holds "LINE1", so field n of a row is found at n - 1.
        for (int i = 0; i < 18; ++i)
            n[i] = QStringLiteral("LINE") + QString::number(i + 1);
        return n;
    }();
    return names;
}

const QString kLineDelete = QStringLiteral("delete from DEKIGATALINE where ID=:A");
const QString kLineSelect = QStringLiteral("select * from DEKIGATALINE where ID=:A ORDER BY LINENO");

records::KeyFilter sheetKey(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                            const QString &koumoku, const QString &saimokumei)
{
    // These five texts identify a sheet; the job code KOJIID is not among them. The letters belong
    // to the key select alone: :B is the work type here but the job name in the header update, so
    // the two statements cannot share bound values.
    records::KeyFilter key;
    key.add("KOJIMEI", QStringLiteral("A"), kojimei)
        .add("KOUSYUMEI", QStringLiteral("B"), kousyumei)
        .add("KOUKUMEI", QStringLiteral("C"), koukumei)
        .add("SOKUTEIKOUMOKU", QStringLiteral("D"), koumoku)
        .add("SAIMOKUMEI", QStringLiteral("E"), saimokumei);
    return key;
}

QString keySql(const records::KeyFilter &key)
{
    // The order matters when several headers share a key: the callers read just the first row,
    // which is then the one with the lowest ID.
    return QStringLiteral("select * from DEKIGATAHAED where ") + key.sql() + QStringLiteral(" order by ID");
}

// The headers of a sheet key, in ID order.
void openKey(fb::Query &q, const QString &kojimei, const QString &kousyumei, const QString &koukumei,
             const QString &koumoku, const QString &saimokumei)
{
    // Leaves the cursor open on the first match, or at eof when there is none. The filter that
    // made the SQL also binds it, because empty key parts have no parameter to set.
    const records::KeyFilter key = sheetKey(kojimei, kousyumei, koukumei, koumoku, saimokumei);
    q.clear();
    q.setSql(keySql(key));
    key.bind(q);
    q.open();
}

void openKey(fb::Query &q, const Tdeki &rec)
{
    openKey(q, rec.KojiMei(), rec.KousyuMei(), rec.KoukuMei(), rec.Koumoku, rec.SaimokuMei);
}

// The 33 header values in parameter order (index 0 and 5 unused: ID, date).
QStringList headTexts(const Tdeki &rec)
{
    // Must keep the order of kHeadColumns. The empty texts at 0 and 5 hold the places of the ID
    // and the date, which writeHead binds with their own types.
    return {QString(),        rec.KojiMei(),     rec.KousyuMei(),   rec.KoukuMei(),  rec.Koumoku,
            QString(),        rec.Shimei->sokuteisya, rec.koumokusu, rec.yousiki,   rec.sokutenmei,
            rec.Sokutenkyori, rec.nyuryoku1,     rec.nyuryoku2,     rec.syuturyoku1, rec.syuturyoku2,
            rec.jyougen1,     rec.jyougen2,      rec.kagen1,        rec.kagen2,      rec.goukei,
            rec.sokutensu,    rec.heikinti,      rec.omosa,         rec.sagari,      rec.kubun,
            rec.tekiyou,      rec.Bunpu,         rec.SaimokuMei,    rec.Kouji->Code(), rec.SanoKetasu,
            rec.KanrizuMemori, rec.Hiduke1,      rec.Hiduke2};
}

int maxHeadId(fb::Query &q)
{
    return records::QueryMax(q, QStringLiteral("select Max(ID) as MM from DEKIGATAHAED"));
}

QString pointName(const QStringList &fields, int index)
{
    // A row is named by its LINE1 text when it has one, otherwise by its place counted from 1:
    // index 2 with a blank LINE1 gives "3行目".
    const QString sp = linedate::CellText(fields.at(1)).trimmed();  // LINE1
    if (!sp.isEmpty())
        return QStringLiteral("測点「%1」").arg(sp);
    return QStringLiteral("%1行目").arg(index + 1);
}

// The rows' stored fields, split once for the check and the write.
std::vector<QStringList> splitRows(const Tdeki &rec)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(rec.LineDate.size()));
    for (const QString &row : rec.LineDate)
        rows.push_back(linedate::SplitRow(row));
    return rows;
}

// VARCHAR widths of DEKIGATALINE by field (1..18 LINE1..LINE18, 19 LINENO).
const std::array<int, linedate::kFieldCount> &lineWidths()
{
    static const std::array<int, linedate::kFieldCount> widths = [] {
        // Entry 0 stands for the ID, which is no text, and stays 0; checkRows starts at field 1
        // and does not use it.
        std::array<int, linedate::kFieldCount> w{};
        for (int n = 1; n <= linedate::kLineCount; ++n)
            w[size_t(n)] = dekidm::VarcharChars("DEKIGATALINE", ("LINE" + QByteArray::number(n)).constData());
        w[linedate::kFieldCount - 1] = dekidm::VarcharChars("DEKIGATALINE", "LINENO");
        return w;
    }();
    return widths;
}

// Checks every stored field of every row; shows the first problem.
bool checkRows(const Tdeki &rec, const std::vector<QStringList> &rows)
{
    const auto &widths = lineWidths();
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList &f = rows[i];
        for (int n = 1; n < linedate::kFieldCount; ++n) {
            const QString &cell = f.at(n);
            // A filler cell passes without being measured. For the others the quick test comes
            // first, so a message is built only for the cell that fails.
            if (cell == linedate::kFiller || records::FitsColumn(cell, widths[size_t(n)]))
                continue;
            const QString label = n <= linedate::kLineCount ? LineLabel(rec, n) : QStringLiteral("行番号");
            const QString problem = records::ColumnProblem({label, cell, widths[size_t(n)]});
            msg::warning(QStringLiteral("%1の%2").arg(pointName(f, int(i)), problem));
            return false;
        }
    }
    return true;
}

// Inserts the rows under id.
void insertRows(fb::Query &q, const std::vector<QStringList> &rows, int id)
{
    const auto &p = paramNames();
    q.clear();
    q.setSql(kLineInsert);
    for (const QStringList &f : rows) {
        // The ID comes from the caller and field 0 of the row is ignored, so rows that were read
        // under one ID can be written under another.
        q.setInt(p[0], id);
        for (int k = 1; k < linedate::kFieldCount; ++k)
            q.setText(p[k], f.at(k));
        q.exec();
    }
}

void replaceRows(fb::Query &q, const std::vector<QStringList> &rows, int id)
{
    // The old rows are deleted by ID before the new ones go in, so a shorter list leaves no
    // leftovers and an empty list leaves the sheet without rows. Both steps need the caller's
    // single transaction, or a failure between them would lose the rows.
    q.clear();
    q.setSql(kLineDelete);
    q.setInt(QStringLiteral("A"), id);
    q.exec();
    insertRows(q, rows, id);
}

// Refuses a sheet without job name, measured item or work type, and header
// texts that do not fit their columns, with the messages.
bool checkHead(const Tdeki &rec, const QStringList &texts)
{
    if (rec.KojiMei().isEmpty() || rec.Koumoku.isEmpty() || rec.KousyuMei().isEmpty()) {
        // Each missing name gets its own warning before the refusal, so the user can see up to
        // three in a row. Section and detail may be empty.
        if (rec.KojiMei().isEmpty())
            msg::warning(QStringLiteral("工事名が空白です。入力してください。"));
        if (rec.Koumoku.isEmpty())
            msg::warning(QStringLiteral("測定項目が空白です。入力してください。"));
        if (rec.KousyuMei().isEmpty())
            msg::warning(QStringLiteral("工種項目が空白です。入力してください。"));
        return false;
    }
    // VARCHAR widths of the header's columns (0: no text column).
    static const std::array<int, 33> widths = [] {
        std::array<int, 33> w{};
        for (int i = 0; i < 33; ++i)
            w[size_t(i)] = dekidm::VarcharChars("DEKIGATAHAED", kHeadColumns[i].name);
        return w;
    }();
    for (int i = 0; i < 33; ++i) {
        const int chars = widths[size_t(i)];
        // Columns of width 0, such as the ID, are skipped. CheckColumnTexts measures the failed
        // text again to word and show the warning, and its false becomes the result.
        if (chars && !records::FitsColumn(texts.at(i), chars))
            return records::CheckColumnTexts({{QString::fromUtf8(kHeadColumns[i].label), texts.at(i), chars}});
    }
    return true;
}

// Inserts the header under a new ID, or updates the stored one after the
// overwrite question. Returns the header's ID, or 0 when declined.
int writeHead(fb::Query &q, const Tdeki &rec, const QStringList &texts)
{
    openKey(q, rec);
    int id = 0;
    bool update = false;
    if (q.eof()) {
        q.closeCursor();
        // An empty table gives a maximum of 0 and so the first ID 1; with a largest ID of 7 the
        // new sheet gets 8.
        id = maxHeadId(q) + 1;
    } else {
        // The ID is read while the cursor is still on the row. Keeping it on an update keeps the
        // stored rows attached, since they are joined by this ID alone.
        id = int(q.integer(QStringLiteral("ID")));
        q.closeCursor();
        if (!msg::confirmOverwrite())
            return 0;
        update = true;
    }
    q.clear();
    q.setSql(update ? kHeadUpdate : kHeadInsert);
    const auto &p = paramNames();
    q.setInt(p[0], id);
    // A record without a valid date is stored with ZeroDate() at midnight, the same date
    // ReadHeadFields uses when the column gives none.
    const QDate day = rec.Sokuteibi.isValid() ? rec.Sokuteibi : ZeroDate();
    q.setTimestamp(p[5], QDateTime(day, QTime(0, 0)));
    for (int i = 1; i < 33; ++i) {
        // Parameter 5 already holds the timestamp; the text at that index is just an empty
        // placeholder.
        if (i != 5)
            q.setText(p[i], texts.at(i));
    }
    q.exec();
    return id;
}

}  // namespace

QString LineLabel(const Tdeki &rec, int n)
{
    // The three label sets cover 6, 12 and 18 used fields, and their order is the order of LINE1
    // onward. The same field can therefore mean different things: LINE3 is "設計値" in the first set,
    // "L設計値" in the second and "L設計値2" in the third.
    static const char *thin[] = {"測点", "位置", "設計値", "実測値", "差", "摘要"};
    static const char *three[] = {"測点", "位置", "L設計値", "L実測値", "L差", "C設計値",
                                  "C実測値", "C差", "R設計値", "R実測値", "R差", "摘要"};
    static const char *five[] = {"測点", "位置", "L設計値2", "L実測値2", "L差2", "L設計値1",
                                 "L実測値1", "L差1", "C設計値", "C実測値", "C差", "R設計値1",
                                 "R実測値1", "R差1", "R設計値2", "R実測値2", "R差2", "摘要"};
    const int used = linedate::UsedLines(rec.yousiki, rec.koumokusu);
    if (n >= 1 && n <= used) {
        // Any count other than 6 or 12 takes the 18 labels. With 12 used fields, n = 4 gives
        // "L実測値", while n = 13 lies beyond them and falls through to "LINE13".
        const char *const *labels = used == 6 ? thin : used == 12 ? three : five;
        return QString::fromUtf8(labels[n - 1]);
    }
    return QStringLiteral("LINE%1").arg(n);
}

namespace {

// The header, and with rows the rows too, in one transaction after every
// check: written together or not at all. A database error is raised.
bool saveSheet(Tdeki &rec, bool withRows)
{
    // The texts are collected once, so the values that were checked are the very ones written. The
    // checks come before the database is opened, and a refused sheet costs no transaction.
    const QStringList texts = headTexts(rec);
    if (!checkHead(rec, texts))
        return false;
    const std::vector<QStringList> rows = withRows ? splitRows(rec) : std::vector<QStringList>();
    if (withRows && !checkRows(rec, rows))
        return false;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    const int id = writeHead(q, rec, texts);
    // The user declined to overwrite; at this point no statement has changed anything.
    if (id == 0)
        return false;
    if (withRows)
        replaceRows(q, rows, id);
    op.close();
    // The record takes the ID only after close() has returned, so an error raised by the write
    // leaves rec.ID as it was.
    rec.ID = id;
    msg::showSavingNotice();
    return true;
}

}  // namespace

// Rows already stored for the sheet stay as they are, because an update keeps the header's ID.
bool SaveHeadData(Tdeki &rec) { return saveSheet(rec, false); }

// Returns SQL texts without running them: the key select, the header update, then the delete,
// insert and select of the rows. The key select varies with the record, since each empty key part
// changes its condition; the others are fixed.
QStringList SheetStatements(const Tdeki &rec)
{
    const records::KeyFilter key = sheetKey(rec.KojiMei(), rec.KousyuMei(), rec.KoukuMei(), rec.Koumoku, rec.SaimokuMei);
    return {keySql(key), kHeadUpdate, kLineDelete, kLineInsert, kLineSelect};
}

bool SaveSheetData(Tdeki &rec) { return saveSheet(rec, true); }

void ReadHeadFields(Tdeki &rec, const fb::Query &q)
{
    // The query must stand on a header row. KOJIID is not read, so the job code in rec.Kouji stays
    // whatever it was, even though the job name is replaced.
    rec.ID = int(q.integer(QStringLiteral("ID")));
    rec.Kouji->kojimei = q.text(QStringLiteral("KOJIMEI"));
    rec.Kousyu->Kousyumei = q.text(QStringLiteral("KOUSYUMEI"));
    rec.Kouku->Koukumei = q.text(QStringLiteral("KOUKUMEI"));
    rec.Koumoku = q.text(QStringLiteral("SOKUTEIKOUMOKU"));
    const QDateTime when = q.timestamp(QStringLiteral("SOKUTEIBI"));
    rec.Sokuteibi = when.isValid() ? when.date() : ZeroDate();
    rec.Shimei->sokuteisya = q.text(QStringLiteral("SOKUTEISYA"));
    rec.koumokusu = q.text(QStringLiteral("KOUMOKUSU"));
    rec.yousiki = q.text(QStringLiteral("YOUSHIKI"));
    rec.sokutenmei = q.text(QStringLiteral("SOKUTENMEI"));
    rec.Sokutenkyori = q.text(QStringLiteral("SOKUTENKYORI"));
    rec.nyuryoku1 = q.text(QStringLiteral("NYURYOKUTANI1"));
    rec.nyuryoku2 = q.text(QStringLiteral("NYURYOKUTANI2"));
    rec.syuturyoku1 = q.text(QStringLiteral("SYUTURYOKUTANI1"));
    rec.syuturyoku2 = q.text(QStringLiteral("SYUTURYOKUTANI2"));
    rec.jyougen1 = q.text(QStringLiteral("UEKIKAKU"));
    rec.jyougen2 = q.text(QStringLiteral("SHITAKIKAKU"));
    rec.kagen1 = q.text(QStringLiteral("KIKAKUTI1"));
    rec.kagen2 = q.text(QStringLiteral("KIKAKUTI2"));
    rec.goukei = q.text(QStringLiteral("GOUKEI"));
    rec.sokutensu = q.text(QStringLiteral("SOKUTENSYU"));
    rec.heikinti = q.text(QStringLiteral("HEIKINTI"));
    rec.omosa = q.text(QStringLiteral("OMOSA"));
    rec.sagari = q.text(QStringLiteral("SAGARI"));
    rec.kubun = q.text(QStringLiteral("KUBUN"));
    rec.tekiyou = q.text(QStringLiteral("TEKIYOU"));
    rec.Bunpu = q.text(QStringLiteral("BUNPU"));
    rec.SaimokuMei = q.text(QStringLiteral("SAIMOKUMEI"));
    rec.SanoKetasu = q.text(QStringLiteral("SANOKETASU"));
    rec.KanrizuMemori = q.text(QStringLiteral("KANRIZUMEMORI"));
    rec.Hiduke1 = q.text(QStringLiteral("HIDUKE1"));
    rec.Hiduke2 = q.text(QStringLiteral("HIDUKE2"));
}

void SetHeadDefaults(Tdeki &rec)
{
    // ID 0 marks a sheet that is not stored, and ReplaceLineData refuses it. The key fields, the
    // date, the limits, the form (yousiki, koumokusu) and the remaining texts are not touched and
    // carry over from what the record held before.
    rec.ID = 0;
    rec.Shimei->sokuteisya.clear();
    rec.sokutenmei = QStringLiteral("3");
    rec.Sokutenkyori.clear();
    rec.nyuryoku1 = QStringLiteral("mm");
    rec.nyuryoku2 = QStringLiteral("mm");
    rec.syuturyoku1 = QStringLiteral("0");
    rec.syuturyoku2 = QStringLiteral("0");
    rec.SanoKetasu = QStringLiteral("0");
    rec.omosa = QStringLiteral("UnChecked");
    rec.sagari = QStringLiteral("UnChecked");
    rec.goukei.clear();
    rec.sokutensu.clear();
    rec.heikinti.clear();
}

namespace {

// The header of the record's key into the record, or the defaults when the
// key is not stored; the cursor is closed. True when it was stored.
bool readHead(fb::Query &q, Tdeki &rec)
{
    // The record is both question and answer: its key fields choose the row, and the fields read
    // from that row then overwrite them.
    openKey(q, rec);
    const bool found = !q.eof();
    if (found)
        ReadHeadFields(rec, q);
    else
        SetHeadDefaults(rec);
    q.closeCursor();
    return found;
}

}  // namespace

bool LoadHeadData(Tdeki &rec)
{
    // Reads the header only; the rows in rec.LineDate stay as they were, also when the sheet is
    // not found.
    fb::DbOperation op(GetDbFileName());
    const bool found = readHead(op.query(), rec);
    op.close();
    return found;
}

bool HeadExists(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                const QString &koumoku, const QString &saimokumei)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    openKey(q, kojimei, kousyumei, koukumei, koumoku, saimokumei);
    const bool found = !q.eof();
    op.close();
    return found;
}

namespace {

void appendRows(fb::Query &q, Tdeki &rec)
{
    q.clear();
    q.setSql(kLineSelect);
    // The rows are found by rec.ID alone, so the header must have been read or saved before.
    q.setInt(QStringLiteral("A"), rec.ID);
    q.open();
    // The columns' positions, found once.
    std::array<int, linedate::kFieldCount> at{};
    at[0] = q.column(QStringLiteral("ID"));
    const auto &cols = lineColumnNames();
    for (int n = 1; n <= linedate::kLineCount; ++n)
        at[size_t(n)] = q.column(cols[size_t(n - 1)]);
    at[linedate::kFieldCount - 1] = q.column(QStringLiteral("LINENO"));
    QStringList fields;
    fields.reserve(linedate::kFieldCount);
    for (; !q.eof(); q.next()) {
        fields.clear();
        // The fields go in the order ID, LINE1 to LINE18, LINENO, the order in which checkRows and
        // insertRows take them from a split row.
        fields.append(QString::number(q.integer(at[0])));
        for (int k = 1; k < linedate::kFieldCount; ++k)
            fields.append(q.text(at[size_t(k)]));
        rec.LineDate.append(linedate::JoinFields(fields));
    }
    q.closeCursor();
}

}  // namespace

// Adds the stored rows after those already in rec.LineDate, so the caller empties the list first;
// a second call would double the rows.
void LoadLineData(Tdeki &rec)
{
    fb::DbOperation op(GetDbFileName());
    appendRows(op.query(), rec);
    op.close();
}

bool LoadSheetData(Tdeki &rec)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    const bool found = readHead(q, rec);
    // The header comes first because it supplies the ID for the rows. For an unknown key the
    // record gets the defaults and ID 0, but its present rows are kept.
    if (found) {
        rec.LineDate.clear();
        appendRows(q, rec);
    }
    op.close();
    return found;
}

void StartSheetToPrint(Tdeki &rec, bool readRule)
{
    if (readRule)
        GetKikakuti(rec);
    // Emptied whether or not the rule was read, so that a following LoadLineData starts from an
    // empty list.
    rec.LineDate.clear();
}

bool ReplaceLineData(Tdeki &rec)
{
    // A record without a stored header is refused without a message; rows that do not fit are
    // refused with one from checkRows.
    if (rec.ID <= 0)
        return false;
    const std::vector<QStringList> rows = splitRows(rec);
    if (!checkRows(rec, rows))
        return false;
    fb::DbOperation op(GetDbFileName());
    replaceRows(op.query(), rows, rec.ID);
    op.close();
    return true;
}

void DeleteSheetData(Tdeki &rec)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    openKey(q, rec);
    if (q.eof()) {
        op.close();
        return;
    }
    // The key only finds the sheet; both deletes go by the stored ID, whatever rec.ID held before.
    // They share one transaction, so no rows remain without their header.
    rec.ID = int(q.integer(QStringLiteral("ID")));
    q.closeCursor();
    q.clear();
    q.setSql(QStringLiteral("delete from DEKIGATALINE where ID=:A"));
    q.setInt(QStringLiteral("A"), rec.ID);
    q.exec();
    q.clear();
    q.setSql(QStringLiteral("delete from DEKIGATAHAED where ID=:A"));
    q.setInt(QStringLiteral("A"), rec.ID);
    q.exec();
    op.close();
}

void DeleteKojiSheets(Tdeki &rec, const progress::Report &report)
{
    // The IDs are collected first and the read-only operation is closed before any delete, so the
    // batches walk a fixed list and the total for the progress is known from the start.
    QList<qint64> ids;
    {
        fb::DbOperation op(GetDbFileName(), fb::Access::ReadOnly);
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("select ID from DEKIGATAHAED where KOJIMEI=:A"));
        q.setText(QStringLiteral("A"), rec.KojiMei());
        q.open();
        for (; !q.eof(); q.next())
            ids.append(q.integer(QStringLiteral("ID")));
        q.closeCursor();
        op.close();
    }
    // Sheets go in batches of one transaction each, a sheet's header and rows
    // always in the same one. A commit writes the pages its batch changed and
    // cannot be stopped: it runs beside beats, and the work of a batch
    // follows how long the commits take, for commits near kCommitGoal.
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kCommitGoal = std::chrono::milliseconds(150),
                              kMostWork = std::chrono::milliseconds(200), kLeastWork = std::chrono::milliseconds(2);
    // The first batch works for about 20 ms; later ones are adjusted by the commit times measured
    // below.
    Clock::duration work = std::chrono::milliseconds(20);
    const qint64 total = ids.size();
    qint64 done = 0;
    bool stopped = false;
    while (done < total && !stopped) {
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        const Clock::time_point start = Clock::now();
        // The time is tested after the work, so a batch deletes at least one sheet unless the user
        // stops, however small its time share has become.
        do {
            if (!progress::goOn(report, done, total)) {
                // Stopping ends the batch but does not undo it: the sheets deleted so far in this
                // batch are still committed below.
                stopped = true;
                break;
            }
            q.setSql(QStringLiteral("delete from DEKIGATAHAED where ID=:A"));
            q.setInt(QStringLiteral("A"), ids[done]);
            q.exec();
            q.setSql(QStringLiteral("delete from DEKIGATALINE where ID=:A"));
            q.setInt(QStringLiteral("A"), ids[done]);
            q.exec();
            ++done;
        } while (done < total && Clock::now() - start < work);
        const Clock::time_point committing = Clock::now();
        // The commit runs even after a stop. Testing stopped here keeps a stop that was already
        // noticed from being handled a second time.
        if (!progress::runBeside(report, [&op] { op.close(); }) && !stopped) {
            // Stopped while the batch was committed: its sheets are deleted.
            stopped = true;
            progress::goOn(report, done, total);
        }
        const Clock::duration commit = Clock::now() - committing;
        // A slow commit shrinks the next batch in proportion: 20 ms of work and a commit of 300 ms
        // give 20 * 150 / 300 = 10 ms, but not less than 2 ms. A commit under 75 ms lets it grow
        // by half, 20 to 30 to 45 ms, up to 200 ms. Between 75 and 150 ms the work stays the same,
        // so the batch size settles.
        if (commit > kCommitGoal)
            work = std::max(kLeastWork, work * kCommitGoal.count() / std::max<Clock::rep>(commit.count(), 1));
        else if (commit < kCommitGoal / 2)
            work = std::min(kMostWork, work * 3 / 2);
    }
    // Reports completion, also for a job without sheets, where the loop does not run and both
    // numbers are 0.
    if (!stopped)
        progress::goOn(report, total, total);
}

void LoadKojiByName(Tdeki &rec)
{
    QString code;
    bool found = false;
    {
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql(QStringLiteral("select * from KOJI where KOJIMEI =:A"));
        q.setText(QStringLiteral("A"), rec.KojiMei());
        q.open();
        found = !q.eof();
        // If several jobs have the name, the code of the first row the engine returns is taken. It
        // is copied out so that the operation can close before SetCode is called.
        if (found)
            code = q.text(QStringLiteral("CODE"));
        op.close();
    }
    // An unknown name clears the job; looking up the empty code instead
    // could load another job stored without a code.
    if (found)
        rec.Kouji->SetCode(code);
    else
        rec.Kouji->KojiClear();
}

QStringList GetKoumokuList()
{
    QStringList list;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // The list holds the KOUKUMEI values of the table, each once. No order is asked for, so
    // callers cannot rely on one.
    q.setSql(QStringLiteral("select distinct KOUKUMEI from DEKIGATAKIKAKU"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("KOUKUMEI")));
    op.close();
    return list;
}

QStringList GetKousyuSaimokuList(const QString &kojimei, const QString &koukumei, const QString &koumoku)
{
    QStringList list;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    records::KeyFilter key;
    // Work type and detail are left out of the key because they are what the list returns. The
    // letters are this statement's own and differ from those in sheetKey.
    key.add("KOJIMEI", QStringLiteral("A"), kojimei)
        .add("KOUKUMEI", QStringLiteral("B"), koukumei)
        .add("SOKUTEIKOUMOKU", QStringLiteral("C"), koumoku);
    q.setSql(QStringLiteral("select * from DEKIGATAHAED where ") + key.sql() + QStringLiteral(" order by KOUSYUMEI"));
    key.bind(q);
    q.open();
    // One entry per header, the two texts joined by '#': an empty or NULL detail leaves the '#' at
    // the end. Headers that agree in both texts give equal entries.
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("KOUSYUMEI")) + QLatin1Char('#') + q.text(QStringLiteral("SAIMOKUMEI")));
    op.close();
    return list;
}

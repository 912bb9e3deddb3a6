/*
 * Checks the choice for a batch change, supplies the lists it is picked from, and writes the
 * shifted rows into a grid. Each list query is narrowed by the choices before it, and all of them
 * run through Distinct. Empty details and sections appear in the lists as readable entries, which
 * KeyPart turns back into empty text before they serve as keys again.
 */
#include "Ikatuhenkou.h"

#include "AceLib.h"
#include "LineDate.h"
#include "Registry.h"
#include "fbdb.h"

namespace ikatu {

ChoiceCheck CheckChoice(const Choice &c)
{
    ChoiceCheck r;
    // Only a truly empty text gets this message. Blanks alone pass here, fail the conversion below
    // and get the whole-number message, as "1.5" does.
    if (c.amount.isEmpty()) {
        r.problem = QStringLiteral("変化量を入力してください。");
        return r;
    }
    bool ok = false;
    // The amount stays set when a later check fails: "5" without a job gives a problem and amount
    // 5, so callers must test problem first.
    r.amount = c.amount.trimmed().toInt(&ok);
    if (!ok)
        r.problem = QStringLiteral("変化量は整数(mm)で入力してください。");
    else if (c.job.isEmpty())
        r.problem = QStringLiteral("工事名を選択してください。");
    else if (c.kousyu.isEmpty())
        r.problem = QStringLiteral("工種名を選択してください。");
    else if (c.koumoku.isEmpty())
        r.problem = QStringLiteral("測定項目を選択してください。");
    else if (c.saimoku.isEmpty())
        r.problem = QStringLiteral("細目名を選択してください。");
    return r;
}

QString KeyPart(const QString &entry, const QString &none) { return entry == none ? QString() : entry; }

void FillShiftedRows(GridModel &ad1, const QStringList &lineDate, entry::Layout layout, double shift,
                     const QString &decimals)
{
    const int pd = entry::PatternDecimals(decimals);
    // Without a known pattern the value is still rounded to one decimal: 100.27 with a shift of 5
    // becomes 105.3.
    const int n = pd < 0 ? 1 : pd;
    const int lastCol = entry::RemarkColumn(layout);
    ad1.beginUpdate();
    // Row 0 of the grid is left alone, and rows that do not fit below it are dropped. Grid rows
    // beyond the last data row keep what they held.
    for (int i = 0; i < lineDate.size() && i + 1 < ad1.rowCount(); ++i) {
        for (int k = 1; k <= lastCol; ++k) {
            const QString field = linedate::Field(lineDate[i], k + 1);
            const entry::Role role = entry::ColumnRole(layout, k);
            double v = 0;
            if ((role == entry::Role::Design || role == entry::Role::Measured) && TryStrToFloat(field, v)) {
                const double x = RoundDecimals(v + shift, n);
                ad1.setCell(k, i + 1, pd < 0 ? FormatGeneral(x) : FormatFixed(x, n));
            } else {
                ad1.setCell(k, i + 1, field);
            }
        }
    }
    ad1.endUpdate();
}

namespace {

QStringList Distinct(const QString &sql, const QString &column, const QStringList &params,
                     const QString &emptyAs = QString())
{
    QStringList list;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(sql);
    // Values are bound by position to :A, :B and so on, so the SQL must name its parameters in
    // that order.
    for (int i = 0; i < params.size(); ++i)
        q.setText(QString(QChar('A' + i)), params[i]);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString v = q.text(column);
        list << (v.isEmpty() && !emptyAs.isEmpty() ? emptyAs : v);
    }
    q.closeCursor();
    op.close();
    // DISTINCT keeps NULL and '' apart, so two database rows can end as the same list entry.
    list.removeDuplicates();
    return list;
}

}  // namespace

QStringList KousyuList(const QString &job)
{
    return Distinct(QStringLiteral("select DISTINCT KOUSYUMEI from DEKIGATAHAED where KOJIMEI=:A"),
                    QStringLiteral("KOUSYUMEI"), {job});
}

QStringList SaimokuList(const QString &job, const QString &kousyu)
{
    return Distinct(QStringLiteral("select DISTINCT SAIMOKUMEI from DEKIGATAHAED "
                                   "where KOJIMEI=:A and KOUSYUMEI=:B"),
                    QStringLiteral("SAIMOKUMEI"), {job, kousyu}, kNoSaimoku);
}

QStringList KoukuList(const QString &job, const QString &kousyu, const QString &saimoku)
{
    // coalesce lets an empty key match a stored NULL, which a plain comparison with '' would not
    // find.
    return Distinct(QStringLiteral("select DISTINCT KOUKUMEI from DEKIGATAHAED "
                                   "where KOJIMEI=:A and KOUSYUMEI=:B and coalesce(SAIMOKUMEI,'')=:C"),
                    QStringLiteral("KOUKUMEI"), {job, kousyu, saimoku}, kNoKouku);
}

QStringList KoumokuList(const QString &job, const QString &kousyu, const QString &kouku,
                        const QString &saimoku)
{
    return Distinct(QStringLiteral("select DISTINCT SOKUTEIKOUMOKU from DEKIGATAHAED where KOJIMEI=:A "
                                   "and KOUSYUMEI=:B and coalesce(KOUKUMEI,'')=:C and coalesce(SAIMOKUMEI,'')=:D"),
                    QStringLiteral("SOKUTEIKOUMOKU"), {job, kousyu, kouku, saimoku});
}

}  // namespace ikatu

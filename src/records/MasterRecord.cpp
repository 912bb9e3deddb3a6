/*
 * Reads, lists, writes and deletes rows of master tables from a description of the table instead
 * of SQL for each one. A MasterTable names the columns, the first being the key, and may name an
 * owner and a number column; a MasterRecord ties one variable to each column by position. Every
 * statement is built from these, and a column's position also gives its parameter letter, so
 * conditions and values share their bindings. Store checks the texts and then writes, while Write
 * alone checks nothing.
 */
#include "MasterRecord.h"

#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"

namespace records {

namespace {

// :A, :B, … for the columns in order.
QString masterParam(qsizetype i)
{
    // Column 0 is :A and column 2 is :C. The letters run out after 26 columns.
    return QString(QChar(u'A' + int(i)));
}

qsizetype masterColumnIndex(const MasterTable &t, const char *column)
{
    for (qsizetype i = 0; i < t.columns.size(); ++i)
        if (qstrcmp(t.columns.at(i).name, column) == 0)
            return i;
    // Callers use the result as an index without testing it, so owner columns must be listed among
    // the table's columns.
    return -1;
}

// The condition on the key columns, their values as the columns' parameters.
QString masterKeyWhere(const MasterTable &t)
{
    const QString key = QLatin1String(t.columns.first().name);
    if (!t.owner.code)
        return key + QStringLiteral("=:A");
    // The owner code takes its own column's letter: as the third column it gives "... and
    // coalesce(code,'')=:C". The coalesce lets an empty key or code match a stored NULL.
    return QStringLiteral("coalesce(%1,'')=:A and coalesce(%2,'')=:%3")
        .arg(key, QLatin1String(t.owner.code), masterParam(masterColumnIndex(t, t.owner.code)));
}

QString masterKeySelect(const MasterTable &t)
{
    return QStringLiteral("select * from %1 where %2").arg(QLatin1String(t.name), masterKeyWhere(t));
}

// The largest number, of an owned table within the owner name :A.
QString masterMaxSql(const MasterTable &t)
{
    QString sql = QStringLiteral("select Max(%1) as MM from %2").arg(QLatin1String(t.numberColumn), QLatin1String(t.name));
    if (t.owner.code)
        sql += QStringLiteral(" where coalesce(%1,'')=:A").arg(QLatin1String(t.owner.name));
    return sql;
}

}  // namespace

bool MasterTable::Has(const QString &key) const
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(masterKeySelect(*this));
    // Only :A is bound, which fits a table without an owner; with one, the condition has a second
    // parameter.
    q.setText(QStringLiteral("A"), key);
    q.open();
    const bool found = !q.eof();
    op.close();
    return found;
}

// Reads the first count columns, so count must be at least 1 and no more than the table has.
// ownerCode matters only for a table with an owner.
QList<QStringList> MasterTable::Rows(int count, const QString &ownerCode) const
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QLatin1String(columns.at(i).name);
    const QString table = QLatin1String(name);
    const QString where = owner.code ? QStringLiteral(" where coalesce(%1,'')=:A").arg(QLatin1String(owner.code))
                                     : QString();
    QString sql;
    switch (list) {
    case MasterList::KeyOrder:
        sql = QStringLiteral("select %1 from %2%3 order by %4").arg(names.join(u','), table, where, names.first());
        break;
    case MasterList::Distinct:
    case MasterList::DistinctNonEmpty:
        sql = QStringLiteral("select distinct %1 from %2%3").arg(names.join(u','), table, where);
        break;
    case MasterList::NumberOrder: {
        // A row stored twice is ordered by its smallest number.
        QStringList shown, groups;
        for (int i = 0; i < count; ++i) {
            shown << QStringLiteral("coalesce(%1,'') as %1").arg(names.at(i));
            groups << QString::number(i + 1);
        }
        // With two columns K and L and the number N this becomes "select coalesce(K,'') as K,
        // coalesce(L,'') as L, min(N) as S from T group by 1, 2 order by 3, 1, 2". Position 3 is
        // the smallest number, and the columns themselves settle ties.
        sql = QStringLiteral("select %1, min(%2) as S from %3%4 group by %5 order by %6, %5")
                  .arg(shown.join(QStringLiteral(", ")), QLatin1String(numberColumn), table, where,
                       groups.join(QStringLiteral(", ")), QString::number(count + 1));
        break;
    }
    }
    // The owner's own row (the empty key) is not listed.
    const bool skipEmpty = list == MasterList::DistinctNonEmpty || owner.code;
    QList<QStringList> rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(sql);
    if (owner.code)
        q.setText(QStringLiteral("A"), ownerCode);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (const QString &column : names)
            row << q.text(column);
        // The key is the first column read, so the test works for any count.
        if (skipEmpty && row.first().isEmpty())
            continue;
        rows << row;
    }
    op.close();
    return rows;
}

QStringList MasterTable::Keys(const QString &ownerCode) const
{
    QStringList keys;
    for (const QStringList &row : Rows(1, ownerCode))
        keys << row.first();
    return keys;
}

// The number is not reserved: two calls without a write between them return the same one. For an
// owned table the count runs within the owner's name, not its code.
int MasterTable::NextNumber(const QString &ownerName) const
{
    fb::DbOperation op(GetDbFileName());
    const int mm = owner.code ? QueryMax(op.query(), masterMaxSql(*this), ownerName)
                              : QueryMax(op.query(), masterMaxSql(*this));
    op.close();
    return mm + 1;
}

// fields must follow the order of the table's columns, one for each. They are pointers to the
// caller's variables, which have to outlive the record.
MasterRecord::MasterRecord(const MasterTable &table, QList<MasterField> fields)
    : m_table(table), m_fields(std::move(fields))
{
}

bool MasterRecord::Load(const QString &key)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(masterKeySelect(m_table));
    q.setText(QStringLiteral("A"), key);
    q.open();
    const bool found = !q.eof();
    // When no row is found the loop doesn't run, and the caller's variables keep their values.
    for (qsizetype i = 0; found && i < m_fields.size(); ++i) {
        const MasterColumn &c = m_table.columns.at(i);
        // A column not marked as loaded is left alone, so its variable still holds what the caller
        // put there.
        if (!c.loaded)
            continue;
        const QString column = QLatin1String(c.name);
        // get_if returns a pointer to the stored pointer, hence the double dereference to reach
        // the caller's variable.
        if (QString *const *text = std::get_if<QString *>(&m_fields.at(i)))
            **text = q.text(column);
        else if (int *const *number = std::get_if<int *>(&m_fields.at(i)))
            **number = int(q.integer(column));
        else
            *std::get<QByteArray *>(m_fields.at(i)) = q.blob(column);
    }
    op.close();
    return found;
}

bool MasterRecord::CheckTexts() const
{
    QList<ColumnText> texts;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const MasterColumn &c = m_table.columns.at(i);
        // Only text fields with a label are checked; a column without one goes to the database
        // unchecked.
        if (QString *const *text = std::get_if<QString *>(&m_fields.at(i)); text && c.label)
            texts << SchemaText(QString::fromUtf8(c.label), **text, m_table.name, c.name);
    }
    return CheckColumnTexts(texts);
}

const QString &MasterRecord::fieldText(const char *column) const
{
    // The column must exist and be tied to a text; std::get throws for another type.
    return *std::get<QString *>(m_fields.at(masterColumnIndex(m_table, column)));
}

// Fills exactly the parameters that masterKeyWhere puts into the condition, so the two must change
// together.
void MasterRecord::bindKey(fb::Query &q) const
{
    q.setText(QStringLiteral("A"), *std::get<QString *>(m_fields.first()));
    if (m_table.owner.code)
        q.setText(masterParam(masterColumnIndex(m_table, m_table.owner.code)), fieldText(m_table.owner.code));
}

void MasterRecord::Write()
{
    fb::DbOperation op(GetDbFileName());
    write(op.query(), true);
    op.close();
}

// Keeps the number the caller has set, and uses the caller's query so that several rows can be
// written within one operation.
void MasterRecord::WriteAsNumbered(fb::Query &q)
{
    write(q, false);
}

void MasterRecord::write(fb::Query &q, bool numbering)
{
    int *number = nullptr;
    QStringList names, sets, params;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString name = QLatin1String(m_table.columns.at(i).name);
        // number stays null when the caller does the numbering or the table has no number column;
        // the steps below then leave numbers alone.
        if (numbering && m_table.numberColumn && name == QLatin1String(m_table.numberColumn))
            number = std::get<int *>(m_fields.at(i));
        names << name;
        params << u':' + masterParam(i);
        sets << name + u'=' + params.last();
    }

    q.clear();
    q.setSql(masterKeySelect(m_table));
    bindKey(q);
    q.open();
    const bool exists = !q.eof();
    // A row that exists keeps its stored number, which also replaces the one in the caller's
    // variable. It must be read before the cursor closes.
    if (number && exists)
        *number = int(q.integer(QLatin1String(m_table.numberColumn)));
    q.closeCursor();
    // A new row gets the largest number plus one, so 7 is followed by 8. In an owned table the
    // owner's own row, with the empty key, gets 0 and the others count within the owner's name.
    if (number && !exists) {
        if (!m_table.owner.code)
            *number = QueryMax(q, masterMaxSql(m_table)) + 1;
        else if (std::get<QString *>(m_fields.first())->isEmpty())
            *number = 0;
        else
            *number = QueryMax(q, masterMaxSql(m_table), fieldText(m_table.owner.name)) + 1;
    }
    q.clear();
    const QString table = QLatin1String(m_table.name);
    q.setSql(exists ? QStringLiteral("update %1 set %2 where %3")
                          .arg(table, sets.join(QStringLiteral(", ")), masterKeyWhere(m_table))
                    : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), params.join(u',')));
    // Binding every column also fills the update's key condition, because it uses the same letters
    // as the values.
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString param = masterParam(i);
        if (QString *const *text = std::get_if<QString *>(&m_fields.at(i)))
            q.setText(param, **text);
        else if (int *const *value = std::get_if<int *>(&m_fields.at(i)))
            q.setInt(param, **value);
        else
            q.setBlob(param, *std::get<QByteArray *>(m_fields.at(i)));
    }
    if (m_table.savingNotice)
        msg::showSavingNotice();
    q.exec();
}

bool MasterRecord::Store()
{
    // Checked before Write opens the database, so a refused text changes nothing.
    if (!CheckTexts())
        return false;
    Write();
    return true;
}

void MasterRecord::Delete()
{
    QString where = masterKeyWhere(m_table);
    // A row without an owner code: only among the rows of its owner name.
    const char *ownerName = m_table.owner.code && fieldText(m_table.owner.code).isEmpty() ? m_table.owner.name : nullptr;
    const QString nameParam = ownerName ? masterParam(masterColumnIndex(m_table, ownerName)) : QString();
    if (ownerName)
        where += QStringLiteral(" and coalesce(%1,'')=:%2").arg(QLatin1String(ownerName), nameParam);
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from %1 where %2").arg(QLatin1String(m_table.name), where));
    // The key parameters come first; the name's letter is bound only when the condition contains
    // it.
    bindKey(q);
    if (ownerName)
        q.setText(nameParam, fieldText(ownerName));
    q.exec();
    op.close();
}

}  // namespace records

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
    return QString(QChar(u'A' + int(i)));
}

QString masterKeySelect(const MasterTable &t)
{
    return QStringLiteral("select * from %1 where %2=:A")
        .arg(QLatin1String(t.name), QLatin1String(t.columns.first().name));
}

QString masterMaxSql(const MasterTable &t)
{
    return QStringLiteral("select Max(%1) as MM from %2").arg(QLatin1String(t.numberColumn), QLatin1String(t.name));
}

}  // namespace

bool MasterTable::Has(const QString &key) const
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(masterKeySelect(*this));
    q.setText(QStringLiteral("A"), key);
    q.open();
    const bool found = !q.eof();
    op.close();
    return found;
}

QList<QStringList> MasterTable::Rows(int count) const
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QLatin1String(columns.at(i).name);
    const QString table = QLatin1String(name);
    QString sql;
    switch (list) {
    case MasterList::KeyOrder:
        sql = QStringLiteral("select %1 from %2 order by %3").arg(names.join(u','), table, names.first());
        break;
    case MasterList::Distinct:
    case MasterList::DistinctNonEmpty:
        sql = QStringLiteral("select distinct %1 from %2").arg(names.join(u','), table);
        break;
    case MasterList::NumberOrder: {
        // A row stored twice is ordered by its smallest number.
        QStringList shown, groups;
        for (int i = 0; i < count; ++i) {
            shown << QStringLiteral("coalesce(%1,'') as %1").arg(names.at(i));
            groups << QString::number(i + 1);
        }
        sql = QStringLiteral("select %1, min(%2) as S from %3 group by %4 order by %5, %4")
                  .arg(shown.join(QStringLiteral(", ")), QLatin1String(numberColumn), table,
                       groups.join(QStringLiteral(", ")), QString::number(count + 1));
        break;
    }
    }
    QList<QStringList> rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (const QString &column : names)
            row << q.text(column);
        if (list == MasterList::DistinctNonEmpty && row.first().isEmpty())
            continue;
        rows << row;
    }
    op.close();
    return rows;
}

void MasterTable::FillKeys(QStringList &keys) const
{
    keys.clear();
    for (const QStringList &row : Rows(1))
        keys << row.first();
}

int MasterTable::NextNumber() const
{
    fb::DbOperation op(GetDbFileName());
    const int mm = QueryMax(op.query(), masterMaxSql(*this));
    op.close();
    return mm + 1;
}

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
    for (qsizetype i = 0; found && i < m_fields.size(); ++i) {
        const MasterColumn &c = m_table.columns.at(i);
        if (!c.loaded)
            continue;
        const QString column = QLatin1String(c.name);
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
        if (QString *const *text = std::get_if<QString *>(&m_fields.at(i)); text && c.label)
            texts << SchemaText(QString::fromUtf8(c.label), **text, m_table.name, c.name);
    }
    return CheckColumnTexts(texts);
}

void MasterRecord::Write()
{
    const QString key = *std::get<QString *>(m_fields.first());
    int *number = nullptr;
    QStringList names, sets, params;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString name = QLatin1String(m_table.columns.at(i).name);
        if (m_table.numberColumn && name == QLatin1String(m_table.numberColumn))
            number = std::get<int *>(m_fields.at(i));
        names << name;
        params << u':' + masterParam(i);
        sets << name + u'=' + params.last();
    }

    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(masterKeySelect(m_table));
    q.setText(QStringLiteral("A"), key);
    q.open();
    const bool exists = !q.eof();
    if (number && exists)
        *number = int(q.integer(QLatin1String(m_table.numberColumn)));
    q.closeCursor();
    if (number && !exists)
        *number = QueryMax(q, masterMaxSql(m_table)) + 1;
    q.clear();
    const QString table = QLatin1String(m_table.name);
    q.setSql(exists ? QStringLiteral("update %1 set %2 where %3=:A").arg(table, sets.join(QStringLiteral(", ")), names.first())
                    : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), params.join(u',')));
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
    op.close();
}

bool MasterRecord::Store()
{
    if (!CheckTexts())
        return false;
    Write();
    return true;
}

void MasterRecord::Delete()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from %1 where %2=:A")
                 .arg(QLatin1String(m_table.name), QLatin1String(m_table.columns.first().name)));
    q.setText(QStringLiteral("A"), *std::get<QString *>(m_fields.first()));
    q.exec();
    op.close();
}

}  // namespace records

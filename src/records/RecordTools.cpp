/*
 * Builds key conditions, measures and cuts texts in CP932, and reads one-number queries for the
 * code that stores records. A KeyFilter gathers its SQL and its parameters together, so sql() goes
 * into the statement first and bind() then fills the same query. The column checks all rest on
 * Cp932Width and ColumnBytes: FitsColumn is the quick test, ColumnProblem words the message, and
 * CheckColumnTexts shows it.
 */
#include "RecordTools.h"

#include "DbFiles.h"
#include "MessageService.h"
#include "Registry.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "udekiDMTables.h"

namespace records {

KeyFilter &KeyFilter::add(const char *column, const QString &param, const QString &value)
{
    const QLatin1String col(column);
    // An empty value adds a condition but no parameter: KOJIMEI with "" gives "(KOJIMEI='' or
    // KOJIMEI is null)", and bind() then has nothing to set for it.
    if (value.isEmpty()) {
        m_parts << QStringLiteral("(%1='' or %1 is null)").arg(col);
    } else {
        m_parts << QStringLiteral("%1=:%2").arg(col, param);
        m_params << param;
        m_values << value;
    }
    return *this;
}

QString KeyFilter::sql() const { return m_parts.join(QStringLiteral(" and ")); }

void KeyFilter::bind(fb::Query &q) const
{
    for (qsizetype i = 0; i < m_params.size(); ++i)
        q.setText(m_params.at(i), m_values.at(i));
}

void EnsureTables(const QStringList &tables)
{
    if (GetDbFileName().isEmpty() || dbfiles::WholeAsLeftAtStart(GetDbFileName()))
        return;
    TdekiDm dm;
    dm.EnsureTables(tables);
}

int Cp932Width(const QString &text, bool *ok, QString *badChar)
{
    bool good = true;
    const QByteArray bytes = fb::toCp932(text, &good);
    if (!good && badChar)
        *badChar = fb::unstorableCharacters(text).value(0);
    if (ok)
        *ok = good;
    return int(bytes.size());
}

QByteArray CutCp932(const QString &text, int maxBytes, bool *ok)
{
    QByteArray out;
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = fb::charLengthAt(text, i);
        bool one = true;
        const QByteArray b = fb::windowsCp932(text.mid(i, n), &one);
        // Steps over the rest of a character that takes more than one QChar; the loop's own ++i
        // does the last step.
        i += n - 1;
        if (!one) {
            all = false;
            continue;
        }
        // Stops at the first character that does not fit, even if a narrower one follows, so the
        // result never skips a character for lack of room. Characters after this point are not
        // examined and do not affect ok.
        if (out.size() + b.size() > maxBytes)
            break;
        out += b;
    }
    if (ok)
        *ok = all;
    return out;
}

ColumnText SchemaText(const QString &label, const QString &value, const char *table, const char *column)
{
    const int chars = dekidm::VarcharChars(table, column);
    Q_ASSERT(chars > 0);
    return ColumnText{label, value, chars};
}

QString ColumnProblem(const ColumnText &c)
{
    bool good = true;
    QString bad;
    const int width = Cp932Width(c.value, &good, &bad);
    if (!good)
        return QStringLiteral("%1に保存できない文字「%2」が含まれています。").arg(c.label, bad);
    if (width > ColumnBytes(c.chars))
        return QStringLiteral("%1が長すぎます。全角%2文字（半角%3文字）以内で入力してください。")
            .arg(c.label)
            .arg(c.chars)
            .arg(ColumnBytes(c.chars));
    return QString();
}

bool FitsColumn(const QString &value, int chars)
{
    // Only a character from 0x80 up needs the conversion. A pure ASCII text takes one byte per
    // character, so with chars = 10 it fits up to 20 characters.
    for (QChar c : value) {
        if (c.unicode() >= 0x80) {
            bool good = true;
            const int width = Cp932Width(value, &good);
            return good && width <= ColumnBytes(chars);
        }
    }
    return value.size() <= ColumnBytes(chars);
}

bool CheckColumnTexts(const QList<ColumnText> &texts, const QString &where)
{
    for (const ColumnText &c : texts) {
        const QString problem = ColumnProblem(c);
        if (!problem.isEmpty()) {
            msg::warning(where.isEmpty() ? problem : where + problem);
            return false;
        }
    }
    return true;
}

bool CheckColumnTexts(std::initializer_list<ColumnText> texts, const QString &where)
{
    return CheckColumnTexts(QList<ColumnText>(texts), where);
}

namespace {

int openedMax(fb::Query &q)
{
    q.open();
    // The caller has set the SQL and bound its parameters; the result column must be named MM.
    const int mm = q.eof() ? 0 : int(q.integer(QStringLiteral("MM")));
    q.closeCursor();
    return mm;
}

}  // namespace

int QueryMax(fb::Query &q, const QString &sql)
{
    q.clear();
    q.setSql(sql);
    return openedMax(q);
}

int QueryMax(fb::Query &q, const QString &sql, const QString &a)
{
    q.clear();
    q.setSql(sql);
    q.setText(QStringLiteral("A"), a);
    return openedMax(q);
}

}  // namespace records

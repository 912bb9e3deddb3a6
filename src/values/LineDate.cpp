/*
 * Builds and takes apart the TAB-joined text that holds one survey point. MakeRow and JoinFields
 * escape each cell as it goes in, and RawField unescapes the one field it is asked for. Field,
 * IsFiller, IsBlank, RowId and RowNo all rest on RawField, so they agree on where a field starts
 * and ends. No state is kept between calls.
 */
#include "LineDate.h"

#include "AceUtil.h"

#include <cmath>

namespace linedate {

double CellNumber(const QString &s)
{
    QString t = s.trimmed();
    // The sign goes only before a digit or a point, so "+.5" becomes ".5" while "+-5" or a lone
    // "+" is passed on unchanged.
    if (t.size() > 1 && t.at(0) == QChar('+') && (t.at(1).isDigit() || t.at(1) == QChar('.')))
        t.remove(0, 1);
    const double v = SafeStrToFloat(t);
    return std::isfinite(v) ? v : 0.0;
}

int UsedLines(const QString &yousiki, const QString &koumokusu)
{
    if (yousiki != QLatin1String("0"))
        return 6;
    if (koumokusu != QLatin1String("0"))
        return 18;
    return 12;
}

QString LineNoText(int lineNo)
{
    const QString s = QStringLiteral("0000") + QString::number(lineNo);
    // 12 gives "000012" and so "0012"; 12345 gives "2345".
    return s.right(4);
}

QString MakeRow(int id, const QStringList &cells, int lineNo)
{
    QString row = QString::number(id);
    row.reserve(128);
    for (int n = 0; n < kLineCount; ++n) {
        row += kTab;
        if (n >= cells.size())
            row += kFiller;
        else if (cells.at(n) != kFiller)
            row += tabrow::Escape(cells.at(n));
    }
    row += kTab;
    row += LineNoText(lineNo);
    return row;
}

QString JoinFields(const QStringList &fields)
{
    QString row;
    row.reserve(128);
    for (int k = 0; k < kFieldCount; ++k) {
        if (k > 0)
            row += kTab;
        if (k < fields.size())
            row += tabrow::Escape(fields.at(k));
    }
    return row;
}

QStringList SplitRow(const QString &row)
{
    QStringList f = tabrow::Split(row);
    while (f.size() < kFieldCount)
        f.append(QString());
    if (f.size() > kFieldCount)
        f.erase(f.begin() + kFieldCount, f.end());
    return f;
}

QString RawField(const QString &row, int k)
{
    if (k < 1 || row.isEmpty())
        return QString();
    // Walk to the k-th field without building the whole list.
    qsizetype start = 0;
    // Skips k - 1 TABs: for k = 3, start ends up just past the second one. Running out of TABs
    // means the field is missing.
    for (int i = 1; i < k; ++i) {
        const qsizetype tab = row.indexOf(kTab, start);
        if (tab < 0)
            return QString();
        start = tab + 1;
    }
    const qsizetype end = row.indexOf(kTab, start);
    const QString field = end < 0 ? row.mid(start) : row.mid(start, end - start);
    return field.contains(tabrow::kEscape) ? tabrow::Unescape(field) : field;
}

bool IsFiller(const QString &row, int k)
{
    return RawField(row, k) == kFiller;
}

QString Field(const QString &row, int k)
{
    return CellText(RawField(row, k));
}

bool IsBlank(const QString &row, int k)
{
    return IsBlankCell(RawField(row, k));
}

int RowId(const QString &row, bool *ok)
{
    bool good = false;
    const int id = RawField(row, 1).trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? id : 0;
}

QString RowNo(const QString &row)
{
    return RawField(row, kFieldCount);
}

QString WithId(const QString &row, int id)
{
    const qsizetype tab = row.indexOf(kTab);
    if (tab < 0)
        return QString::number(id);
    // The rest is copied from its TAB on, still escaped, so it must not be escaped again.
    return QString::number(id) + row.mid(tab);
}

}  // namespace linedate

/*
 * Packs a list of texts into one row separated by kTab and unpacks it again. Join escapes each
 * value first, so a kTab in its row can only be a separator; Split relies on this and cuts the row
 * before it undoes the escapes.
 */
#include "TabRow.h"

namespace tabrow {

bool NeedsEscape(const QString &value)
{
    for (const QChar c : value)
        if (c == kTab || c == kEscape)
            return true;
    return false;
}

QString Escape(const QString &value)
{
    if (!NeedsEscape(value))
        return value;
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == kTab) {
            out += kEscape;
            out += u't';
        } else if (c == kEscape) {
            out += kEscape;
            out += u'e';
        } else {
            out += c;
        }
    }
    return out;
}

QString Unescape(const QString &field)
{
    if (!field.contains(kEscape))
        return field;
    QString out;
    out.reserve(field.size());
    // Skips the letter of each pair it decodes, so kEscape, 'e', 't' gives kEscape and a plain
    // 't', not a tab. A kEscape before another character stays as it is.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        const QChar next = i + 1 < field.size() ? field.at(i + 1) : QChar();
        if (c == kEscape && next == u't') {
            out += kTab;
            ++i;
        } else if (c == kEscape && next == u'e') {
            out += kEscape;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString Join(const QStringList &values)
{
    QString row;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            row += kTab;
        row += Escape(values.at(i));
    }
    return row;
}

QStringList Split(const QString &row)
{
    // An empty row gives one empty value, not an empty list.
    QStringList values = row.split(kTab);
    for (QString &v : values)
        if (v.contains(kEscape))
            v = Unescape(v);
    return values;
}

}  // namespace tabrow

/*
 * Packs values into one TAB-separated row and takes them apart again. Join escapes each value
 * before putting raw TABs between them, so Split can cut at every raw TAB first and unescape each
 * piece afterwards; the reverse order would cut values apart.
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

namespace {

QString escaped(const QString &value, bool breaks)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        const char16_t code = c == kTab                 ? u't'
                              : c == kEscape            ? u'e'
                              : breaks && c == u'\n'    ? u'n'
                              : breaks && c == u'\r'    ? u'r'
                                                        : 0;
        if (code) {
            out += kEscape;
            out += QChar(code);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString Escape(const QString &value)
{
    return NeedsEscape(value) ? escaped(value, false) : value;
}

QString EscapeWithBreaks(const QString &value)
{
    // NeedsEscape looks only for TAB and kEscape, so testing it first would let a value with only
    // line breaks through unescaped.
    return escaped(value, true);
}

QString Unescape(const QString &field)
{
    if (!field.contains(kEscape))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        const QChar next = i + 1 < field.size() ? field.at(i + 1) : QChar();
        const QChar plain = next == u't'   ? kTab
                            : next == u'e' ? kEscape
                            : next == u'n' ? QChar(u'\n')
                            : next == u'r' ? QChar(u'\r')
                                           : QChar();
        // One pass from the left, skipping the code letter, keeps kEscape 'e' 't' as kEscape and a
        // plain 't', not a TAB. A kEscape at the very end has a null next and is kept.
        if (c == kEscape && !plain.isNull()) {
            out += plain;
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
    // An empty row gives one empty value, so Join of an empty list does not come back as an empty
    // list.
    QStringList values = row.split(kTab);
    for (QString &v : values)
        if (v.contains(kEscape))
            v = Unescape(v);
    return values;
}

}  // namespace tabrow

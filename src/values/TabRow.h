// Values joined into TAB-separated rows: the survey-point rows, the road
// plan's lines and the list of stored sheets. A value may hold any text:
// inside a row a TAB is written as kEscape followed by 't' and kEscape
// itself as kEscape followed by 'e', so a row has exactly as many fields as
// values were joined and every value reads back as it was. A value without
// TAB or kEscape is written as it is, so rows of such values are the plain
// TAB joins that files and databases have always held.
#pragma once

#include <QString>
#include <QStringList>

namespace tabrow {

inline constexpr QChar kTab = u'\t';
// A private-use character that Windows-31J cannot hold, so no stored text
// and no file of another installation carries it.
inline constexpr QChar kEscape = u'\uF8F0';

// The value as a field of a row, and back. Unescape leaves a kEscape that is
// not followed by 't', 'n', 'r' or 'e' as it is.
QString Escape(const QString &value);
QString Unescape(const QString &field);

// As Escape, and LF and CR too (as kEscape + 'n' / 'r'): for rows that are
// themselves joined by line feeds.
QString EscapeWithBreaks(const QString &value);

// True when Escape would change the value.
bool NeedsEscape(const QString &value);

QString Join(const QStringList &values);
QStringList Split(const QString &row);

}  // namespace tabrow

// Small helpers shared by the tolerance rule record and the sheet's rule
// lookup and statistics: column widths of the rule table, the check that a
// text fits its column, and how a stored cell reads as text or number.
#pragma once

#include "LineDate.h"

#include <QList>
#include <QString>

namespace kikakucol {

struct ColumnText {
    QString column;  // column name (DEKIGATAKIKAKU, KOUSYU, KOJIMEI)
    QString text;
};

// Declared width (characters) of a column the rule code writes or looks up
// by, from the table definitions; 0 for an unknown name.
int ColumnWidth(const QString &column);
// Caption of the column's value as the user knows it.
QString ColumnLabel(const QString &column);

// True when text can be stored whole (records::ColumnProblem finds nothing).
bool Fits(const QString &column, const QString &text);
// Checks the texts in order (records::CheckColumnTexts); the first one that
// does not fit is refused with a warning naming it (after `where`, when
// given), and the result is false.
bool CheckTexts(const QList<ColumnText> &texts, const QString &where = QString());
// True when the rule key can be stored, so a lookup can find it.
bool KeyFits(const QString &ks, const QString &km, const QString &sm);

using linedate::CellText;
using linedate::CellNumber;

}  // namespace kikakucol

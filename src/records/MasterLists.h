// Working code of the master-data dialogs below their windows: the order
// lists of sections and work types, moving a row in such a list, and
// placing chosen mixtures into a job's 15 mixture rows.
#pragma once

#include <QString>
#include <QStringList>

// Moves the selected row one place up (delta -1) or down (+1) and lets the
// selection follow. Nothing happens (false) without a selection or at the
// end of the list.
bool MoveListRow(QStringList &rows, int &selected, int delta);

// The job's (by code) non-empty section names in SORTID order, one entry
// per stored row.
QStringList KoukuOrderList(const QString &code);
// Stores the shown order of the job's sections: SORTID 0, 1, … in list
// order, then the job's empty-name section row with 1000. An empty list
// writes nothing. Every text is checked first; a refusal (with a message
// naming the field) writes nothing. True when written.
bool SaveKoukuOrder(const QString &code, const QString &jobName, const QStringList &rows);

// Every work-type row in SORTID order (a stored empty name included).
QStringList KousyuOrderList();
// Stores SORTID 0, 1, … in list order (insert for a name not stored).
// Every name is checked first; a refusal writes nothing. True when written.
bool SaveKousyuOrder(const QStringList &rows);

// Adds each chosen name that none of the rows holds into the first empty
// row; names for which no row is free are left out. Returns the number placed.
int PlaceGouzai(QStringList &rows, const QStringList &chosen);

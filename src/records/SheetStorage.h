// Storage of the sheet being worked on: its header in DEKIGATAHAED and its
// survey-point rows in DEKIGATALINE.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Progress.h"
#include "Tdeki.h"

namespace fb { class Query; }

// Every routine works on the main database file (GetDbFileName) in its own
// transaction. Keys compare NULL-safe (a NULL section or detail of an older
// file equals the empty text); texts are written as '' when empty.

// Saves the header: refuses a missing job name, measured item or work type
// and texts that do not fit their columns (with a message); inserts a new key
// with a new ID; asks "データを上書き保存しますか？" for a stored key and
// updates it on Yes. Shows the saving notice after writing. Returns whether
// the header was written; a database error is raised (nothing written).
bool SaveHeadData(Tdeki &rec);

// SaveHeadData and ReplaceLineData in one transaction: the header and the
// rows are written together or not at all (all checks come first). Shows
// the saving notice after writing. Returns whether the sheet was written; a
// database error is raised (nothing written).
bool SaveSheetData(Tdeki &rec);

// The statements SaveSheetData and LoadSheetData run on the stored sheet of
// the record's key, as they run them (named parameters :A …): the key's
// header select, the header update, the rows' delete, the row insert, the
// rows' select.
QStringList SheetStatements(const Tdeki &rec);

// LoadHeadData and, when the key is stored, LineDate := its stored rows, in
// one transaction. Returns whether the key is stored (LineDate is left as it
// was when it is not).
bool LoadSheetData(Tdeki &rec);

// The first step of the load of a sheet that the main window prints, before
// the window's values go into the record: with readRule, the rule fields of
// the key the record holds (GetKikakuti); LineDate cleared. The print job
// then puts the window's values in and loads the stored sheet of that key
// (LoadSheetData).
void StartSheetToPrint(Tdeki &rec, bool readRule);

// Reads the header of the record's key, or sets the defaults of an unstored
// sheet. Returns whether a stored header was found.
bool LoadHeadData(Tdeki &rec);

bool HeadExists(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                const QString &koumoku, const QString &saimokumei);

// Copies the current header row of q into the record (KOJIID is not read).
void ReadHeadFields(Tdeki &rec, const fb::Query &q);

// ID 0, no measurer, sokutenmei "3", no interval, units "mm", decimals "0",
// omosa / sagari "UnChecked", no totals; other fields stay.
void SetHeadDefaults(Tdeki &rec);

// Appends the stored rows of the record's ID in LINENO order (the list is
// not cleared first).
void LoadLineData(Tdeki &rec);

// Replaces the stored rows of the record's ID by LineDate in one
// transaction: deletes the old rows and inserts every row under the
// record's ID. Every cell is checked first; a cell that cannot be stored is
// refused with a message naming its survey point and column, and nothing
// changes. Returns whether the rows were written; a database error is raised
// (nothing changed).
bool ReplaceLineData(Tdeki &rec);

// Deletes the sheet of the record's key (rows and header, one transaction).
void DeleteSheetData(Tdeki &rec);

// Deletes every sheet of the record's job name (headers and rows), sheet by
// sheet, committed in short batches (a commit runs beside beats); report
// hears of each sheet deleted, and when it answers stop the sheets deleted
// so far stay deleted and the others stay whole. A program ended on the way
// leaves every sheet deleted or whole: the same delete again takes the rest.
void DeleteKojiSheets(Tdeki &rec, const progress::Report &report = {});

// Loads the job record by the record's job name (cleared when unknown).
void LoadKojiByName(Tdeki &rec);

// Distinct measured items that have a tolerance rule.
QStringList GetKoumokuList();

// One entry per sheet of the job, section and item: work type + "#" +
// detail, ordered by work type.
QStringList GetKousyuSaimokuList(const QString &kojimei, const QString &koukumei, const QString &koumoku);

// Header columns in parameter order :A..:AG (their widths are those of the
// table definitions).
struct HeadColumn {
    const char *name;   // column
    const char *label;  // what the user calls it
};
extern const HeadColumn kHeadColumns[33];

// Label of LINEn (1..18) for the sheet's data form, e.g. "実測値", "L差".
QString LineLabel(const Tdeki &rec, int n);

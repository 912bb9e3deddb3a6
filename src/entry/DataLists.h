// Lists of the stored sheets (DEKIGATAHAED) for the open, delete and export
// dialogs, the queries of the registered-data browser, and deleting and
// exporting a listed sheet through a record of its own (the shared sheet
// record in the main window is never touched). No widgets here.
#pragma once

#include "Progress.h"
#include "SheetList.h"

#include <QList>
#include <QString>
#include <QStringList>

// Deletes the stored sheet of a listed row (rows, then header).
void DeleteListedSheet(const HeadListRow &row);

// Writes the rows of each listed sheet into folder as an exchange file named
// after its key (made safe; " (2)" … when the name is taken). A file that
// cannot be written does not stop the others: written holds the paths
// written; when any failed the result is false and error lists, in Japanese,
// the files not written with their reasons and the files written. Nothing is
// written when folder is empty. report hears of each sheet before it is
// written; when it answers stop, the export ends there.
bool ExportSheets(const QList<HeadListRow> &sheets, const QString &folder, QStringList *written,
                  QString *error, const progress::Report &report = {});

// One entry of a browser list: the text shown and the values behind it.
struct ItiranItem {
    QString text;   // what the list shows
    QString value;  // the name (or stored value) the next query takes
    QString code;   // job code (list 1 only)
};

// Holder of the registered-data browser: the choices so far and the rows
// of the last query (Cyusyutu). Every query narrows by all choices made
// before it, the detail included; NULL columns count as "".
class Titiran {
public:
    QString Koujimei, Kousyumei, Koukumei, Saimokumei;
    QString yousiki;     // the chosen measured item
    QString koumokusu;   // the chosen stored point-count value
    QList<ItiranItem> Cyusyutu;

    void ItiranKojiList();       // list 1: "CODE:NAME", value the name
    void ItiranKousyuList();     // list 2
    void ItiranKoukuList();      // list 3: "工区名無し" for the empty name
    void ItiranSaimokuList();    // list 4: "細目名無し" for the empty name
    void ItiranKoumokuList();    // list 5
    void ItiranKoumokusuList();  // list 6: "3点" for "0", "5点" otherwise
    void ItiranSokuteibiList();  // list 7: "yyyy/mm/dd"
};

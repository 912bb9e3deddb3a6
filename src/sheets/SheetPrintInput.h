// What every print button of the main window hands to its job: the sheet
// record, the window's texts the job reads, and how to save the sheet first.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class Tdeki;

struct SheetPrintInput {
    Tdeki *record = nullptr;          // DekiRecord
    QString jobName;                  // ComboBox1 text (工事名), first part of the title
    int kubun = -1;                   // RadioGroup4 index (2 = 支庁)
    QString edit4;                    // Edit4 text (class width)
    bool sheetSaved = true;           // SheetSaved (the button's save question)
    std::function<bool()> save;       // 登録; true when the sheet was written
    std::function<void()> formToDb;   // controls → record (FormToDb)
    QWidget *parent = nullptr;        // owner of the dialogs and the preview
};

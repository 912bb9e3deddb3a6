// What every print button of the main window hands to its job: the sheet
// record, the window's texts the job reads, and how to save the sheet first.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class Tdeki;

struct SheetPrintInput {
    Tdeki *record = nullptr;          // the sheet shown in the main window
    QString jobName;                  // 工事名, first part of the title
    int kubun = -1;                   // 区分 (0 開発局, 1 土木現業所, 2 支庁)
    QString edit4;                    // class width of the histogram
    bool sheetSaved = true;           // false: the button asks to save first
    std::function<bool()> save;       // 登録; true when the sheet was written
    std::function<void()> formToDb;   // the window's controls into the record
    QWidget *parent = nullptr;        // owner of the dialogs and the preview
};

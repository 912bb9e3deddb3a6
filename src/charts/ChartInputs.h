// What the chart pages and the chart print jobs read besides the sheet
// record and the standard values: the main window's print switches and the
// boxes of the class width and the scale step. The main window (and the
// batch print, per row) fills these; no chart reaches into a window.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class Tdeki;

struct ChartInputs {
    bool omosa = false;      // 重さ (CheckBox1): unit factor 1, unit text "t"
    bool line80 = false;     // 80%ライン (CheckBox3)
    bool line50 = false;     // 50%ライン (CheckBox4)
    bool company80 = false;  // 社内規格80％ライン (CheckBox5)
    bool company50 = false;  // 社内規格50%ライン (CheckBox6)
};

// What a chart print job (histogram, control chart) reads from the main window.
struct ChartJobInput {
    Tdeki *record = nullptr;          // DekiRecord
    QString jobName;                  // ComboBox1 text (工事名), first part of the title
    int kubun = -1;                   // RadioGroup4 index (2 = 支庁)
    QString edit4;                    // Edit4 text (class width)
    QString edit5;                    // Edit5 text (scale step)
    ChartInputs chart;
    std::function<void()> formToDb;   // controls → record (FormToDb)
    QWidget *parent = nullptr;        // owner of the preview window
    bool sheetSaved = true;           // SheetSaved (the button's save question)
    std::function<bool()> save;       // 登録; true when the sheet was written
};

// What the chart pages and the chart print jobs read besides the sheet
// record and the standard values: the main window's print switches and the
// boxes of the class width and the scale step. The main window (and the
// batch print, per row) fills these; no chart reaches into a window.
#pragma once

#include "SheetPrintInput.h"

#include <QString>

struct ChartInputs {
    bool omosa = false;      // 重さ (CheckBox1): unit factor 1, unit text "t"
    bool line80 = false;     // 80%ライン (CheckBox3)
    bool line50 = false;     // 50%ライン (CheckBox4)
    bool company80 = false;  // 社内規格80％ライン (CheckBox5)
    bool company50 = false;  // 社内規格50%ライン (CheckBox6)
};

// What a chart print job (histogram, control chart) reads from the main window.
struct ChartJobInput : SheetPrintInput {
    QString edit5;                    // Edit5 text (scale step)
    ChartInputs chart;
};

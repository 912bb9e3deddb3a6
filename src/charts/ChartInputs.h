// What the chart pages and the chart print jobs read besides the sheet
// record and the standard values: the main window's print switches and the
// print settings of the settings file, and a chart job as its pages draw it.
// The main window (and the batch print, per row) fills the switches; the
// caller of a job reads the settings once (ReadChartSettings) before its
// pages. No chart page reaches into a window, the settings file or the
// database.
#pragma once

#include "Authority.h"
#include "HyoujyunStore.h"
#include "plPrev.h"  // TColor, TPenStyle

#include "DekiSheet.h"

#include <QString>
#include <optional>

struct ChartInputs {
    bool omosa = false;      // 重さ (CheckBox1): unit factor 1, unit text "t"
    bool line80 = false;     // 80%ライン (CheckBox3)
    bool line50 = false;     // 50%ライン (CheckBox4)
    bool company80 = false;  // 社内規格80％ライン (CheckBox5)
    bool company50 = false;  // 社内規格50%ライン (CheckBox6)
};

// The settings-file values the chart pages draw by. The defaults are what an
// empty settings file gives.
struct ChartSettings {
    bool pageNumbers = false;       // DekigataPagePrint "True": "page/pages"
    bool detailName = false;        // kanrizuSaimokuPrint "True": the 細目名 row of the control charts
    bool periodDates = false;       // XKANRIZUHIDUKEBYOUGA "True": the period dates of the Ｘ管理図
    bool sicyouDetail = false;      // SicyouSyousai "True": the detail block of the 支庁 chart
    bool contractorCaption = false; // DekigataJyucyuPrint "False": "請負会社名" instead of "受注者"
    QString dateStyle;              // SeirekiHyouki: "0" era, "1" western, anything else both
    QString classValues;            // HistMemori: "False" under the bars, "True" every cell, else none
    QString rounding;               // DekiKikakuMarumehouhou: rounding of the 80 %/50 % values
    TColor company80Color = settings::Company80Colour.defaultValue();  // DEKISyanaiKikaku80Color
    TColor company50Color = settings::Company50Colour.defaultValue();  // DEKISyanaiKikaku50Color
    TPenStyle company80Style = psSolid;     // DEKISyanaiKikaku80PenStyle (GetPStyle)
    TPenStyle company50Style = psSolid;     // DEKISyanaiKikaku50PenStyle
    THyoujyunStore standard;                // colours, line kinds, company name, notes switch
};

// The chart settings as the settings file holds them now, with the standard
// values given.
ChartSettings ReadChartSettings(const THyoujyunStore &standard);

// One chart job (histogram, control chart) as its pages draw it.
struct ChartJob {
    QString jobName;                         // 工事名, first part of the title
    Authority authority = Authority::None;   // 支庁 draws its own charts
    // The stored sheet, loaded with its statistics, class width and scale
    // step; empty: nothing is drawn.
    std::optional<DekiSheet> sheet;
    ChartInputs chart;
    ChartSettings settings;
};

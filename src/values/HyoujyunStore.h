// Standard values for printing: colours, line kinds and company name. One
// store lives for the whole run (hyoujyunStore()); the standard-value dialog
// edits it and every print reads it, unsaved edits included. Colours are
// TColor numbers (0x00BBGGRR, red in the low byte).
#pragma once

#include "Settings.h"

#include <QString>
#include <array>
#include <functional>

// Row titles and column heads of the holders (header row 0 of each grid).
namespace hyoujyun {

inline const QString kJissen = QStringLiteral("実線");   // solid
inline const QString kHasen = QStringLiteral("破線");    // dotted
inline const QString kSasen = QStringLiteral("鎖線");    // dash-dot

constexpr int kHistClasses = 41;          // histColours columns, classes -20 … 20
constexpr int kDefaultHistColor = 8454143;  // 0x80FFFF light yellow

// Texts of the 50 %/80 % rounding choices, index 0-3.
const std::array<QString, 4> &marumeTexts();

}  // namespace hyoujyun

class THyoujyunStore {
public:
    THyoujyunStore();

    // Holders (row 1 of each grid of the dialog, column 0 first).
    std::array<std::array<QString, 7>, 3> units;      // standard units 高さ/厚さ/幅 × columns 1-7: written back as read, no screen edits them
    std::array<int, hyoujyun::kHistClasses> histColours;  // histogram class colours "-20" … "20"
    std::array<int, 5> seriesColours;          // L線2, L線1, C線, R線1, R線2
    std::array<int, 3> limitColours;           // 規1, 規2, 平均
    std::array<int, 3> gridPercentColours;     // 方眼, 50%, 80%
    std::array<QString, 5> seriesLineKinds;    // L線2, L線1, C線, R線1, R線2
    std::array<QString, 5> limitLineKinds;     // 規1, 規2, 平均, 50%, 80%
    std::array<int, 3> sheetColours;           // data sheet text colours 設計値, 実測値, 差
    QString companyName;                       // 会社名
    int noteSwitch = 0;                        // 注意書き: 0 not printed, 1 printed
    int limitTextSwitch = 1;                   // 規格値 in the remarks: 0 drawn, 1 not drawn

    // In-house 80 %/50 % lines and the rounding of the 50 %/80 % values;
    // the charts read these from the registry, after 登録.
    int company80Colour = settings::Company80Colour.defaultValue();  // 社内80％
    int company50Colour = settings::Company50Colour.defaultValue();  // 社内50％
    QString company80LineKind = hyoujyun::kJissen;
    QString company50LineKind = hyoujyun::kJissen;
    int roundingIndex = 0;                     // into marumeTexts()

    // Reset values (the 初期設定 buttons); nothing is written.
    void ResetHistColours();
    void ResetSeriesColours();
    void ResetLimitColours();
    void ResetGridPercentColours();
    void ResetSeriesLineKinds();
    void ResetLimitLineKinds();
    void ResetSheetColours();

    // Fills the holders from the five grid values of the registry: the
    // colours, line kinds, units, company name, noteSwitch, limitTextSwitch. A token that is not a decimal integer
    // keeps that cell's default.
    void MakeHyoujyun();

    // What the dialog reads besides on showing: the in-house colours and pen
    // styles (writing each missing default) and the rounding choice.
    void LoadSyanaiValues();

    // 登録: writes the ten values in order (no notice; the caller shows it).
    void Save() const;

    // The exact texts 登録 writes.
    QString Color1Text() const;
    QString Color2Text() const;
    QString HyoujyunText() const;
    QString SensyuText() const;
    QString Color3Text() const;
};

// The run-time store read by every print, kept by the application object
// (appowned::get); called on the application's thread only.
THyoujyunStore &hyoujyunStore();

// Fills hyoujyunStore() from the settings (THyoujyunStore::MakeHyoujyun).
// The main window calls it when it is shown.
void MakeHyoujyun();

// Opens the standard-value dialog modally from code that cannot see the
// window classes (e.g. the printer dialog's プレビュー設定). The dialog
// installs the opener; without one nothing happens.
void setHyoujyunDialogOpener(std::function<void()> opener);
void OpenHyoujyunDialog();

// The program's settings: every value of the settings file (Registry.h) with
// its key, the texts it is stored as, what it reads as when nothing or another
// text is stored, and the default the program stores where it stores one.
// Every reader and writer of a setting goes through these.
#pragma once

#include <QString>
#include <initializer_list>

namespace settings {

// A value stored as text. def is the text storeDefaultIfEmpty() writes
// (nullptr: the program stores no default of its own).
class Text {
public:
    constexpr Text(const char *key, const char *def = nullptr) : m_key(key), m_def(def) {}

    QString key() const;
    QString read() const;  // as stored; empty when never written
    void write(const QString &text) const;
    QString defaultText() const;  // empty when there is none
    // The stored text, or the default while nothing is stored (nothing written).
    QString readOrDefault() const;
    // Writes the default when the stored text is empty.
    void storeDefaultIfEmpty() const;

private:
    const char *m_key;
    const char *m_def;
};

// Two states stored as onText and offText. on() and off() hold for exactly
// their text; any other text, the empty one included, is neither.
class Switch : public Text {
public:
    constexpr Switch(const char *key, const char *onText, const char *offText, const char *def = nullptr)
        : Text(key, def), m_on(onText), m_off(offText)
    {
    }
    bool on() const;
    bool off() const;
    void set(bool on) const;  // writes onText or offText

private:
    const char *m_on;
    const char *m_off;
};

// storeDefaultIfEmpty() of each value.
void StoreDefaultsIfEmpty(std::initializer_list<const Text *> values);

// A switch stored "True" / "False".
constexpr Switch TrueFalse(const char *key, const char *def = nullptr) { return Switch(key, "True", "False", def); }

// A colour (TColor 0x00BBGGRR) stored as its decimal number.
class Colour : public Text {
public:
    enum class Reading {
        Integer,  // a decimal integer; any other text reads as the default
        Typed,    // the digits, signs and points of the text, truncated; 0 outside the int range
    };
    constexpr Colour(const char *key, Reading reading, const char *def = nullptr) : Text(key, def), m_reading(reading) {}
    int value() const;
    int defaultValue() const;  // def as a number; 0 without one
    void setValue(int colour) const;

private:
    Reading m_reading;
};

// One of count choices stored as its index digit "0", "1" …; any other text
// reads as the index fallback. setIndex of an index out of range writes the
// last digit.
class Choice : public Text {
public:
    constexpr Choice(const char *key, int count, int fallback, const char *def = nullptr)
        : Text(key, def), m_count(count), m_fallback(fallback)
    {
    }
    int index() const;
    void setIndex(int index) const;

private:
    int m_count;
    int m_fallback;
};

// ---- folders, files, the program ----------------------------------------

inline constexpr Text DataFolder{"qx71passdata"};           // holds QX71.FDB
inline constexpr Text BackupFolder{"qx71backpassdata"};
inline constexpr Text HaigouFolder{"HaigoDataPath09"};      // holds HAIGOUQX71.FDB; the program only reads it
inline constexpr Text CheckedVersion{"Dekigata5Ver"};       // the version that last checked the database file
inline constexpr Text PrinterName{"DekigataPrintNameNo"};   // the printer last chosen
// The hidden simulation mode, in a section of its own.
inline constexpr Switch SimMode{"OSKanrisyayou/SimMode", "0482", "0"};
inline constexpr Text SimClassWidth{"DekiSimBunpu", "1"};   // shown as "1" while none is stored

// ---- 保存場所の設定 (環境設定) -------------------------------------------

inline constexpr Switch HalfToEven{"RoundON", "TRUE", "FALSE"};  // rounding halves to even
inline constexpr Switch NoCompanySeal = TrueFalse("UnUseInkan");
inline constexpr Switch StandardPlantAlways = TrueFalse("PlantDataAlwaysDefaultUse");
inline constexpr Switch PercentLines = TrueFalse("80percent");
inline constexpr Switch VirtualLimitLines = TrueFalse("SichoKasouLine");
inline constexpr Colour Line80Colour{"Color80", Colour::Reading::Typed};
inline constexpr Colour Line50Colour{"Color50", Colour::Reading::Typed};
inline constexpr Colour AverageLineColour{"ColorAvg", Colour::Reading::Typed};
// 0 プラント再生舗装技術指針, 1 舗装再生便覧(H22).
inline constexpr Choice PassValueMethod{"GoukakuHanteiKeisan", 2, 0};
// Dates of the charts and the dialog: 0 era, 1 western, 2 both (any other text).
inline constexpr Choice DateStyle{"SeirekiHyouki", 3, 2, "0"};

// ---- the main window's line boxes ----------------------------------------

inline constexpr Switch Line80Shown{"deki80LineCheck", "Checked", "UnChecked"};
inline constexpr Switch Line50Shown{"deki50LineCheck", "Checked", "UnChecked"};
inline constexpr Switch Company80Shown{"deki80LineSyanaiCheck", "Checked", "UnChecked", "UnChecked"};
inline constexpr Switch Company50Shown{"deki50LineSyanaiCheck", "Checked", "UnChecked", "UnChecked"};

// ---- print switches (標準値の登録) ----------------------------------------

inline constexpr Switch SicyouDetail = TrueFalse("SicyouSyousai");        // the detail block of the 支庁 chart
inline constexpr Switch ChartEraDates = TrueFalse("KanrizuHiduke");       // kept, no print reads it
inline constexpr Switch ChartDetailName = TrueFalse("kanrizuSaimokuPrint", "True");
inline constexpr Switch PageNumbers = TrueFalse("DekigataPagePrint", "True");
// On: "受注者"; off: "請負会社名"; any other text prints "受注者".
inline constexpr Switch JyucyusyaCaption = TrueFalse("DekigataJyucyuPrint", "False");
inline constexpr Switch ChartPeriodDates = TrueFalse("XKANRIZUHIDUKEBYOUGA", "True");
// The class values of a histogram: on every cell, off under the bars, any other text none.
inline constexpr Switch HistScale = TrueFalse("HistMemori", "False");
inline constexpr Switch SheetUnits = TrueFalse("SheetTani");  // also the unit suffix of the summary forms
inline constexpr Switch SheetPlusSign = TrueFalse("Sheetpurasu", "True");
inline constexpr Switch SheetDetailName = TrueFalse("SheetSaimokuPrint", "True");
inline constexpr Switch SheetMinusColour = TrueFalse("SheetSamainasuColor", "False");
inline constexpr Switch SheetSectionName = TrueFalse("SheetKoukuNamePrint", "False");

// ---- standard values (THyoujyunStore) ------------------------------------

inline constexpr Text HistColours{"qx71DekigataColor1"};
inline constexpr Text ChartColours{"qx71DekigataColor2"};
inline constexpr Text StandardValues{"qx71DekigataHyoujyun"};
inline constexpr Text LineKinds{"qx71DekigataHyoujyunSensyu"};
inline constexpr Text SheetColours{"qx71DekigataColor3"};
// The in-house 80 %/50 % lines and the rounding of the 50 %/80 % values.
inline constexpr Colour Company80Colour{"DEKISyanaiKikaku80Color", Colour::Reading::Integer, "255"};
inline constexpr Colour Company50Colour{"DEKISyanaiKikaku50Color", Colour::Reading::Integer, "16711680"};
inline constexpr Text Company80LineKind{"DEKISyanaiKikaku80PenStyle", "実線"};
inline constexpr Text Company50LineKind{"DEKISyanaiKikaku50PenStyle", "実線"};
inline constexpr Text PercentRounding{"DekiKikakuMarumehouhou", "丸めない"};

// ---- 出来形とりまとめ表 ----------------------------------------------------

inline constexpr Switch SummarySections = TrueFalse("DekiSoukatsuKoukuCheck");
inline constexpr Switch SummaryDetails = TrueFalse("DekiSoukatsuSaimokuCheck");
inline constexpr Switch RemarksGraph = TrueFalse("DekiBikouGraph", "False");
inline constexpr Switch RemarksVirtualLines = TrueFalse("DekiBikouKasouLine", "False");
// The remarks graph marks the average unless off; off marks the max and min.
inline constexpr Switch RemarksAverageMark = TrueFalse("DekiBikouHeikinMake", "False");

}  // namespace settings

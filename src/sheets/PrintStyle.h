// Print styles, colours and number formats: turns the standard values and
// the sheet's digit settings into what the drawing code needs. Nothing here
// draws or writes a setting.
#pragma once

#include "HyoujyunStore.h"  // THyoujyunStore

#include "plPrev.h"  // TColor, TPenStyle

#include <QString>

struct DekiFields;

// Line kind text → pen style: "実線" or empty → solid, "破線" → dotted,
// anything else ("鎖線" among them) → dash-dot.
TPenStyle GetPStyle(const QString &SSS);

// The ten chart line kinds: the series L線1, L線2, C線, R線1, R線2 and the
// lines 規1, 規2, 平均, 50 %, 80 %.
struct ChartStyles {
    TPenStyle L1 = psSolid, L2 = psSolid, C = psSolid, R1 = psSolid, R2 = psSolid;
    TPenStyle ki1 = psSolid, ki2 = psSolid, he = psSolid, p50 = psSolid, p80 = psSolid;
};
// The line kinds of the store: the series from seriesLineKinds (column 0 L線2, 1 L線1,
// 2 C線, 3 R線1, 4 R線2), the lines from limitLineKinds in the order above.
ChartStyles PenStyle(const THyoujyunStore &store);

// A (mask, decimals) pair of GetKetasu; mask empty = not set.
struct SheetNumberFormat {
    QString mask;
    int decimals = 0;
};
// The formats of the design/measured values, the average and the difference.
struct SheetFormats {
    SheetNumberFormat design, average, difference;
};

// Digit settings "0"-"3" → format masks "0" … "0.000" and decimal counts.
// A setting outside "0"-"3" keeps the pair of start.
// syuturyoku1: design/measured values, syuturyoku2: average, SanoKetasu:
// difference (fields of the sheet record).
SheetFormats GetKetasu(const QString &syuturyoku1, const QString &syuturyoku2, const QString &SanoKetasu,
                       SheetFormats start = {});
// The same from the sheet record's syuturyoku1, syuturyoku2 and SanoKetasu.
SheetFormats GetKetasu(const DekiFields &deki, SheetFormats start = {});

// v with one decimal ("%1.1f"), halves away from zero on the decimal value.
QString FormatOneDecimal(double v);

// An 80 % or 50 % limit value as text, rounded as how (the text of
// DekiKikakuMarumehouhou) says: "丸めない" one decimal, "切上" away from
// zero, "切下" toward zero, "四捨五入" by RoundDecimals; any other text is
// taken as "丸めない".
QString DekiKikakuKeisan(double DDD, const QString &how);

// Colour (TColor) of a printed difference: with minusColour (the setting
// SheetSamainasuColor), black for a value >= 0 and the store's 差 colour
// (sheetColours[2]) below 0; otherwise the 差 colour for every value.
TColor SheetSaColor(const THyoujyunStore &store, const QString &SSS, bool minusColour);

// Print styles, colours and number formats: turns the standard values and
// the sheet's digit settings into what the drawing code needs. Nothing here
// draws or writes a setting.
#pragma once

#include "HyoujyunStore.h"  // THyoujyunStore, hyoujyunStore(), MakeHyoujyun()

#include "plPrev.h"  // TColor, TPenStyle

#include <QString>

class Tdeki;

// Line kind text → pen style: "実線" or empty → solid, "破線" → dotted,
// anything else ("鎖線" among them) → dash-dot.
TPenStyle GetPStyle(const QString &SSS);

// The ten chart pen styles from the line kinds of the store (Ad6, Ad7).
void PenStyle(TPenStyle &_L1, TPenStyle &_L2, TPenStyle &_C, TPenStyle &_R1,
              TPenStyle &_R2, TPenStyle &_ki1, TPenStyle &_ki2, TPenStyle &_he,
              TPenStyle &_50p, TPenStyle &_80p);
void PenStyle(const THyoujyunStore &store, TPenStyle &_L1, TPenStyle &_L2, TPenStyle &_C,
              TPenStyle &_R1, TPenStyle &_R2, TPenStyle &_ki1, TPenStyle &_ki2,
              TPenStyle &_he, TPenStyle &_50p, TPenStyle &_80p);

// Digit settings "0"-"3" → format masks "0" … "0.000" and decimal counts.
// A setting outside "0"-"3" leaves its pair as the caller set it.
// syuturyoku1: design/measured values, syuturyoku2: average, SanoKetasu:
// difference (fields of the sheet record).
void GetKetasu(const QString &syuturyoku1, const QString &syuturyoku2, const QString &SanoKetasu,
               QString &_Sekeiketa, QString &_heikinketa, QString &_Saketa,
               int &_Sekeiketai, int &_heikinketai, int &_Saketai);
// The same from the sheet record's syuturyoku1, syuturyoku2 and SanoKetasu.
void GetKetasu(const Tdeki &deki, QString &_Sekeiketa, QString &_heikinketa, QString &_Saketa,
               int &_Sekeiketai, int &_heikinketai, int &_Saketai);

// v with one decimal ("%1.1f"), halves away from zero on the decimal value.
QString FormatOneDecimal(double v);

// An 80 % or 50 % limit value as text, rounded as how (the text of
// DekiKikakuMarumehouhou) says: "丸めない" one decimal, "切上" away from
// zero, "切下" toward zero, "四捨五入" by RoundDecimals; any other text is
// taken as "丸めない".
QString DekiKikakuKeisan(double DDD, const QString &how);

// Colour (TColor) of a printed difference: with minusColour (the setting
// SheetSamainasuColor), black for a value >= 0 and the store's 差 colour
// (Ad8[2]) below 0; otherwise the 差 colour for every value.
TColor SheetSaColor(const THyoujyunStore &store, const QString &SSS, bool minusColour);

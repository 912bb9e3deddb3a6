// Print styles, colours and number formats: turns the standard values and
// the sheet's digit settings into what the drawing code needs. Nothing here
// draws or writes a setting.
#pragma once

#include "HyoujyunStore.h"  // THyoujyunStore, hyoujyunStore(), MakeHyoujyun()

#include <Qt>
#include <QString>

class Tdeki;

// Line kind text → pen style: "実線" or empty → solid, "破線" → dotted,
// anything else ("鎖線" among them) → dash-dot.
Qt::PenStyle GetPStyle(const QString &SSS);

// The ten chart pen styles from the line kinds of the store (Ad6, Ad7).
void PenStyle(Qt::PenStyle &_L1, Qt::PenStyle &_L2, Qt::PenStyle &_C, Qt::PenStyle &_R1,
              Qt::PenStyle &_R2, Qt::PenStyle &_ki1, Qt::PenStyle &_ki2, Qt::PenStyle &_he,
              Qt::PenStyle &_50p, Qt::PenStyle &_80p);
void PenStyle(const THyoujyunStore &store, Qt::PenStyle &_L1, Qt::PenStyle &_L2, Qt::PenStyle &_C,
              Qt::PenStyle &_R1, Qt::PenStyle &_R2, Qt::PenStyle &_ki1, Qt::PenStyle &_ki2,
              Qt::PenStyle &_he, Qt::PenStyle &_50p, Qt::PenStyle &_80p);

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

// An 80 % or 50 % limit value as text, rounded as DekiKikakuMarumehouhou
// says (read for each call): "丸めない" one decimal, "切上" away from zero,
// "切下" toward zero, "四捨五入" by RoundDecimals; any other text is taken
// as "丸めない".
QString DekiKikakuKeisan(double DDD);

// Colour (TColor) of a printed difference: with SheetSamainasuColor exactly
// "True", black for a value >= 0 and the store's 差 colour (Ad8[2]) below 0;
// otherwise the 差 colour for every value.
int SheetSaColor(const QString &SSS);
int SheetSaColor(const THyoujyunStore &store, const QString &SSS);

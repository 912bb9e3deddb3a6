// Histogram sheet (開発局, 土木現業所) and the recording of the histogram
// print job, which prints it or the frequency table of 支庁 (Dosuhyou.h).
#pragma once

#include "ChartInputs.h"
#include "plPrev.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The histogram sheet of the loaded record on the page being recorded.
// Draws nothing when rec.Bunpu is not a positive number (see CheckHistBunpu).
void HistForm(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set);

// The class width check every histogram caller makes before BeginDoc: true
// when Bunpu reads (NumericStrToFloat) as a positive finite number; else
// the message "ヒストグラム分布(mm)に正の数値を入力してください。" and false.
bool CheckHistBunpu(const QString &Bunpu);

// Records one histogram job on PL: paper and orientation (支庁: the
// frequency table, landscape), title, and with a sheet its file name,
// BeginDoc, HistForm or Dosuhyou, EndDoc. Without a sheet an empty document
// is recorded and the result is false.
bool RecordHistJob(TplPrev &PL, const ChartJob &job);

// ---- histogram arithmetic (centimetres in single precision, as drawn) ----

struct HistClasses {
    std::array<int, 41> slot{};  // class k at k + 20; -1: a limit and no value
    int first = -20, last = 20, n = 41;
    int t = 0;          // largest count
    float s = 1;        // cm per counted value
    float w = 0;        // cm per class
    float off = 0;      // x of the left edge of class first

    int count(int k) const { return k < -20 || k > 20 ? 0 : slot[k + 20]; }
    float x(int k) const { return off + static_cast<float>(k - first) * w; }
    // Centre of a class value z (not rounded).
    float xc(double z) const { return off + static_cast<float>(z - first) * w + w / 2; }
};

// The class of z by the rounding rule, clamped to -18 … 18 before it
// becomes an integer.
int HistClassOf(double z);

// Classes of the differences (in mm) for the class width B (> 0), with the
// class marks of the non-empty limit texts (jyougen1, kagen1, jyougen2,
// kagen2).
HistClasses HistClassify(const QList<double> &valuesMm, double B, const QStringList &limits);

// Count-axis labels: step RoundDecimals(1 / s); 0, step, 2 step … up to
// the first whose y = 20 - u s lies above 10.
QList<int> HistCountLabels(float s);

// The histogram footer of the loaded record.
struct HistFooter {
    QString count;       // "測定数 " + the count ("0" when none is stored)
    QString sum;         // rounded sum with the difference mask (goukei not empty)
    QString result;      // "=" + average text + " " + unit (empty: not drawn)
    QString conclusion;  // "∴ずれの差の平均＝" / "≒" (empty: not drawn)
};
// averageText: the printed average (HistAverageText).
HistFooter MakeHistFooter(const DekiSheet &rec, const QString &averageText, bool anyValue);

// SafeStrToFloat(heikinti) rounded to the average's decimals with its mask.
QString HistAverageText(const DekiSheet &rec);

// Whether an 80 % line lies less than one class width inside its limit.
bool HistNear80(bool upper, const QString &limit, const QString &valueText, double B);

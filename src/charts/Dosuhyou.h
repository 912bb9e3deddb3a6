// The frequency table (度数表, 支庁): its page, and its arithmetic and texts.
#pragma once

#include "ChartInputs.h"
#include "plPrev.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

struct DekiSheet;
class THyoujyunStore;

// The frequency table of the loaded record, A4 landscape. Draws nothing when
// rec.Bunpu is not a positive number (see CheckHistBunpu in HistForm.h).
void Dosuhyou(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set);

struct DosuCounts {
    std::array<int, 37> c{};   // class k (-18 … 18) at k + 18
    int t = 0;                 // largest count
    int m = 1;                 // counts per grid row: t / 13 rounded up, 1 for t = 0
    int first = -20, last = 20;

    int count(int k) const { return k < -18 || k > 18 ? 0 : c[k + 18]; }
};
// Counts of the differences (mm) for the class width w (> 0).
DosuCounts DosuCount(const QList<double> &valuesMm, double w);

// Left edge of the column of class k, from the table origin.
float DosuClassX(int k);
// Continuous position of q mm: the centre of the column of class q / w.
float DosuX(double q, double w);
// Fill of class k: histColours column k + 20; class -18 column 0, class 18 column 39.
TColor DosuClassColor(const THyoujyunStore &store, int k);
// Measurement date by dateStyle (SeirekiHyouki) + " 現在"; empty for no date.
QString DosuDateText(const QDate &d, const QString &dateStyle);
// Work type (section) + " の " + measured item; empty without a work type.
QString DosuWorkTypeText(const DekiSheet &rec);

// Scale arithmetic of the two control charts, apart from any drawing: the
// value range, the scale (DYP, DCY, DYPW, shared by the first page and the
// point plot), the scale labels, the left-hand label slots and the page count.
// Values are in mm unless said otherwise; positions are centimetres from the
// chart origin.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

// The four limit texts (mm) that may widen a scale.
struct KanrizuLimits {
    QString jyougen1, kagen1, jyougen2, kagen2;
};

// Message shown when the scale step (管理図目盛) is not a positive number.
QString KanrizuMemoriError();
// Whether the step text reads (NumericStrToFloat, single precision) as a
// positive finite number.
bool KanrizuMemoriValid(const QString &memori);

// ---- Ｘ管理図 (開発局, 土木現業所) ----------------------------------------

struct XkanrizuScale {
    double max = 0, min = 0;      // values the scale must show
    float step = 1;               // the step as held in single precision
    double top = 0, bottom = 0;   // scale ends
    float range = 0;              // top - bottom
    float DYP = 0;                // cm per mm: 6.4 / range
    float DCY = 10.7f;            // cm from the origin down to the bottom value
    double DYPW = 0;              // bottom, as the point plot reads it
    int labelCount = 0;           // scale values bottom, bottom + step, … top
    int decimals = 1;             // decimals of a scale label
};

// cells: the difference texts of the sheet (numeric ones count), f: the unit
// factor, memori: the step text. A step that is not a positive number counts
// as 1 here (the print job refuses it before the page begins).
XkanrizuScale MakeXkanrizuScale(const QStringList &cells, int f, const KanrizuLimits &lim,
                                const QString &memori);
// y (cm from the origin) of the value mm.
double XkanrizuY(const XkanrizuScale &s, double mm);
// Scale value k (0 = bottom) in mm, its y and its label in the difference unit.
double XkanrizuLabelValue(const XkanrizuScale &s, int k);
double XkanrizuLabelY(const XkanrizuScale &s, int k);
QString XkanrizuLabelText(const XkanrizuScale &s, int k, int f);

// ---- 出来形管理図表 (支庁) -------------------------------------------------

struct SicyouScale {
    // Single precision with a wide exponent: no value read overflows.
    long double max = 0, min = 0;  // value range after the margin (mm)
    long double r = 0;             // (max - min) / f, display unit
    long double ratio = 0;         // r / 6.7
    double step = 1;          // display unit per cm
    float zero = 0;           // cm from the origin down to the value 0
    float KM = 0;             // tick spacing (mm)
    bool stepTicks = false;   // KM too fine to draw: the ticks are the whole steps
    int kLow = 0, kHigh = -1; // ticks k × KM (k × step when stepTicks); none when kHigh < kLow
};

SicyouScale MakeSicyouScale(const QStringList &cells, int f, const KanrizuLimits &lim,
                          const QString &memori);
// y (cm from the origin) of a value in the display unit.
double SicyouY(const SicyouScale &s, double display);
// Tick k: its value in the display unit, and whether it carries a label: its
// value k × KM / f a whole multiple of the step, KM read as the decimal it is
// (every tick when stepTicks).
double SicyouTickValue(const SicyouScale &s, int k, int f);
bool SicyouTickLabelled(const SicyouScale &s, int k, int f);
// Heavy-line width class of a graph-paper line: 0.25, 0.08 or 0.01 (mm) for
// k a multiple of 10, of 5, or neither.
float PaperWidth(int k);

// ---- shared ---------------------------------------------------------------

// Left-hand labels of the Ｘ管理図: 21 slots of vertical intervals; a slot is
// free while both ends are 0.
class LabelSlots {
public:
    int FindFreeLabelSlot() const;
    // Moves [from, to] below the first slot that holds its top, or above the
    // first slot that holds its bottom (strict comparisons; the first slot
    // that matches decides), stores the result in the first free slot and
    // returns it.
    std::pair<float, float> PlaceLabelInterval(float from, float to);

private:
    std::array<std::pair<float, float>, 21> m_slots{};
};

// Points a page and the pages of n rows (0 for none).
inline constexpr int kKanrizuPointsPerPage = 20;
int KanrizuPageCount(int rows);

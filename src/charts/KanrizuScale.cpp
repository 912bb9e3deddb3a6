#include "KanrizuScale.h"

#include "AceLib.h"

#include <algorithm>
#include <cmath>

namespace {

// Intermediate results in extended precision, as the stored single and
// double values were computed.
using ext = long double;

// Closest two scale values may lie and still be drawn apart (one page unit).
constexpr ext kMinTickSpacing = 0.01L;

float stepOf(const QString &memori)
{
    return static_cast<float>(NumericStrToFloat(memori));
}

bool positiveFinite(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

// Whether q is a whole number up to a hair (1.0000000149 counts as 1); whole
// is the nearest.
bool nearWhole(ext q, ext &whole)
{
    whole = std::nearbyintl(q);
    return std::fabs(q - whole) <= 1e-6L * std::max<ext>(1.0L, std::fabs(q));
}

// The step a value (mm) lies on, or the last whole step towards 0 from it.
int stepsIn(float v, int f, double step)
{
    const ext q = static_cast<ext>(v) / f / step;
    ext whole = 0;
    return static_cast<int>(nearWhole(q, whole) ? whole : std::trunc(q));
}

}  // namespace

QString KanrizuMemoriError()
{
    return QStringLiteral("管理図目盛には0より大きい数値を入力してください。");
}

bool KanrizuMemoriValid(const QString &memori)
{
    return positiveFinite(stepOf(memori));
}

// ---- Ｘ管理図 ----------------------------------------------------------------

XkanrizuScale MakeXkanrizuScale(const QStringList &cells, int f, const KanrizuLimits &lim,
                                const QString &memori)
{
    XkanrizuScale s;
    // The step is single precision, so a step of 0.1 is 0.100000001490116.
    s.step = KanrizuMemoriValid(memori) ? stepOf(memori) : 1.0f;

    double max = -999999999.0, min = 99999999.0;
    bool any = false;
    for (const QString &c : cells) {
        if (!IsFloat(c))
            continue;
        const double v = SafeStrToFloat(c);
        any = true;
        if (v >= max)
            max = v;
        if (v <= min)
            min = v;
    }
    if (!any)
        max = min = 0.0;  // no value: the scale comes from the limits, or lies around 0
    max *= f;
    min *= f;
    auto upper = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) > max)
            max = NumericStrToFloat(L);
    };
    auto lower = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) < min)
            min = NumericStrToFloat(L);
    };
    upper(lim.jyougen1);
    lower(lim.kagen1);
    upper(lim.jyougen2);
    lower(lim.kagen2);
    if (max == min && max != 0.0) {
        // Half the value each way (0 needs nothing: the ends lie a step off).
        const double h = std::fabs(max) / 2;
        max += h;
        min -= h;
    }
    s.max = max;
    s.min = min;

    const ext step = s.step;
    s.top = static_cast<double>(std::trunc(max / step) * step + step);
    s.bottom = static_cast<double>(std::trunc(min / step) * step - step);
    s.range = static_cast<float>(static_cast<ext>(s.top) - s.bottom);
    if (!(s.range > 0.0f)) {
        // Never a scale of no height: a step more each way.
        s.top = static_cast<double>(static_cast<ext>(s.top) + step);
        s.bottom = static_cast<double>(static_cast<ext>(s.bottom) - step);
        s.range = static_cast<float>(static_cast<ext>(s.top) - s.bottom);
    }
    s.DYP = static_cast<float>(6.4L / s.range);
    s.DCY = 10.7f;
    s.DYPW = s.bottom;

    if (step * s.DYP >= kMinTickSpacing)
        s.labelCount = static_cast<int>(std::llround((static_cast<ext>(s.top) - s.bottom) / step)) + 1;
    // One decimal, more when the step in the difference unit is finer, so
    // neighbouring labels never read the same.
    const ext unitStep = step / f;
    ext scaled = unitStep * 10;
    while (s.decimals < 6 && scaled < 0.999L) {
        ++s.decimals;
        scaled *= 10;
    }
    return s;
}

double XkanrizuY(const XkanrizuScale &s, double mm)
{
    return static_cast<double>(static_cast<ext>(s.DCY) - (mm - static_cast<ext>(s.DYPW)) * s.DYP);
}

double XkanrizuLabelValue(const XkanrizuScale &s, int k)
{
    return static_cast<double>(static_cast<ext>(s.bottom) + static_cast<ext>(k) * s.step);
}

double XkanrizuLabelY(const XkanrizuScale &s, int k)
{
    return XkanrizuY(s, XkanrizuLabelValue(s, k));
}

QString XkanrizuLabelText(const XkanrizuScale &s, int k, int f)
{
    return FormatFixed(RoundDecimals(XkanrizuLabelValue(s, k) / f, s.decimals), s.decimals);
}

// ---- 支庁 ----------------------------------------------------------------------

SicyouScale MakeSicyouScale(const QStringList &cells, int f, const KanrizuLimits &lim,
                          const QString &memori)
{
    SicyouScale s;
    // Range, ratio, zero offset and tick spacing are single precision.
    float max = 0.0f, min = 0.0f;
    for (const QString &c : cells) {
        if (!IsFloat(c))
            continue;
        const double v = SafeStrToFloat(c);
        if (v >= max)
            max = static_cast<float>(v);
        if (v <= min)
            min = static_cast<float>(v);
    }
    max = static_cast<float>(static_cast<ext>(f) * max);
    min = static_cast<float>(static_cast<ext>(f) * min);
    auto upper = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) > max)
            max = static_cast<float>(NumericStrToFloat(L));
    };
    auto lower = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) < min)
            min = static_cast<float>(NumericStrToFloat(L));
    };
    upper(lim.jyougen1);
    lower(lim.kagen1);
    upper(lim.jyougen2);
    lower(lim.kagen2);
    if (max == min) {
        max = 3.6f;
        min = -3.7f;
    }
    const ext d = static_cast<ext>(max) - min;
    max = static_cast<float>(max + 0.1L * d);
    min = static_cast<float>(min - 0.1L * d);
    s.max = max;
    s.min = min;
    s.r = static_cast<float>((static_cast<ext>(max) - min) / f);
    s.ratio = static_cast<float>(static_cast<ext>(s.r) / 6.7L);
    if (s.ratio < 0.5f)
        s.step = 0.5;
    else if (s.ratio < 1)
        s.step = 1;
    else if (s.ratio < 2)
        s.step = 2;
    else if (s.ratio < 5)
        s.step = 5;
    else if (s.ratio < 10)
        s.step = 10;
    else
        s.step = RoundDecimals(static_cast<double>(static_cast<ext>(s.ratio) * 2 / 10), 0) * 10;
    const ext step = s.step;
    s.zero = static_cast<float>(RoundDecimals(
        static_cast<double>((6.7L - s.r / step) / 2 + 6.8L + (static_cast<ext>(max) / f) / step), 1));

    s.KM = stepOf(memori);
    // No scale for a spacing that is not positive; ticks too close to tell
    // apart give way to ticks on the labelled steps (1 cm apart).
    if (!positiveFinite(s.KM))
        return s;
    // min <= 0 <= max.
    s.nLow = stepsIn(min, f, s.step);
    s.nHigh = stepsIn(max, f, s.step);
    if (static_cast<ext>(s.KM) / f / step >= kMinTickSpacing) {
        s.kLow = static_cast<int>(std::trunc(static_cast<ext>(min) / s.KM));
        s.kHigh = static_cast<int>(std::trunc(static_cast<ext>(max) / s.KM));
    } else {
        s.stepTicks = true;
        s.kLow = s.nLow;
        s.kHigh = s.nHigh;
    }
    return s;
}

double SicyouY(const SicyouScale &s, double display)
{
    return static_cast<double>(static_cast<ext>(s.zero) - display / static_cast<ext>(s.step));
}

double SicyouTickValue(const SicyouScale &s, int k, int f)
{
    if (s.stepTicks)
        return static_cast<double>(static_cast<ext>(k) * s.step);
    return static_cast<double>(static_cast<ext>(k) * s.KM / f);
}

namespace {

// The step tick k stands on, or none (nHigh + 1).
int stepOfTick(const SicyouScale &s, int k, int f)
{
    if (s.stepTicks)
        return k;
    ext whole = 0;
    if (!nearWhole(static_cast<ext>(k) * s.KM / f / s.step, whole) || whole < s.nLow || whole > s.nHigh)
        return s.nHigh + 1;
    return static_cast<int>(whole);
}

}  // namespace

bool SicyouTickLabelled(const SicyouScale &s, int k, int f)
{
    return stepOfTick(s, k, f) <= s.nHigh;
}

std::vector<SicyouMark> SicyouMarks(const SicyouScale &s, int f)
{
    std::vector<SicyouMark> marks;
    int n = s.nLow;  // the lowest step not yet labelled
    auto labelsBelow = [&](int last, double value) {
        for (; n <= last && static_cast<ext>(n) * s.step < value; ++n)
            marks.push_back({static_cast<double>(static_cast<ext>(n) * s.step), false, true});
    };
    for (int k = s.kLow; k <= s.kHigh; ++k) {
        const double t = SicyouTickValue(s, k, f);
        const int on = stepOfTick(s, k, f);
        if (on <= s.nHigh && on >= n) {
            labelsBelow(on - 1, t);
            marks.push_back({t, true, true});
            n = on + 1;
        } else {
            labelsBelow(s.nHigh, t);
            marks.push_back({t, true, false});
        }
    }
    labelsBelow(s.nHigh, HUGE_VAL);
    return marks;
}

float PaperWidth(int k)
{
    if (k % 10 == 0)
        return 0.25f;
    if (k % 5 == 0)
        return 0.08f;
    return 0.01f;
}

// ---- shared -------------------------------------------------------------------

int LabelSlots::FindFreeLabelSlot() const
{
    for (int i = 0; i < int(m_slots.size()); ++i)
        if (m_slots[size_t(i)].first == 0.0f && m_slots[size_t(i)].second == 0.0f)
            return i;
    return -1;
}

std::pair<float, float> LabelSlots::PlaceLabelInterval(float from, float to)
{
    const float d = to - from;
    for (const auto &[a, b] : m_slots) {
        if (a < from && from < b) {
            from = b;
            to = b + d;
            break;
        }
        if (a < to && to < b) {
            from = a - d;
            to = a;
            break;
        }
    }
    const int free = FindFreeLabelSlot();
    if (free >= 0)
        m_slots[size_t(free)] = {from, to};
    return {from, to};
}

int KanrizuPageCount(int rows)
{
    if (rows <= 0)
        return 0;
    return (rows + kKanrizuPointsPerPage - 1) / kKanrizuPointsPerPage;
}

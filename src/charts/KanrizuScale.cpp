#include "KanrizuScale.h"

#include "AceLib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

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
int stepsIn(ext v, int f, double step)
{
    const ext q = v / f / step;
    ext whole = 0;
    return static_cast<int>(nearWhole(q, whole) ? whole : std::trunc(q));
}

// v rounded to single precision (24 bits) with a range that never overflows:
// the value a single holds wherever a single holds it.
ext singleWide(ext v)
{
    if (!(std::fabs(v) >= static_cast<ext>(std::numeric_limits<float>::min())) || std::isinf(v))
        return static_cast<float>(v);  // 0, below the normal range, NaN
    int e = 0;
    const ext m = std::frexp(v, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, 24)), e - 24);
}

// A number as the shortest decimal that reads back as it: digits × 10^exp.
struct ScaleDecimal {
    unsigned long long digits = 0;
    int exp = 0;
};

template <typename T>
ScaleDecimal scaleDecimalOf(T v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    ScaleDecimal d;
    int fraction = 0;
    bool point = false;
    const char *p = buf;
    for (; p != r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<unsigned>(*p - '0');
        fraction += point ? 1 : 0;
    }
    int exp = 0;
    if (p != r.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
    d.exp = exp - fraction;
    return d;
}

using ScaleWide = unsigned __int128;

ScaleWide gcdWide(ScaleWide a, ScaleWide b)
{
    while (b != 0) {
        const ScaleWide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Whether k × KM / f is a whole multiple of the step, KM and the step read
// as the decimals they are.
bool wholeStepExactly(int k, float KM, int f, double step)
{
    if (k == 0)
        return true;
    const ScaleDecimal a = scaleDecimalOf(KM), b = scaleDecimalOf(step);
    // k × a.digits × 10^a.exp / (f × b.digits × 10^b.exp)
    ScaleWide den = static_cast<ScaleWide>(f) * b.digits;
    // The numerator's integer part stays below 2^62.
    constexpr ScaleWide kBeyond = ScaleWide(1) << 100;
    for (int i = a.exp; i < b.exp; ++i)
        if ((den *= 10) > kBeyond)
            return false;
    den /= gcdWide(den, a.digits);
    den /= gcdWide(den, static_cast<ScaleWide>(std::abs(k)));
    for (int i = b.exp; i < a.exp && den > 1; ++i) {
        const ScaleWide g = gcdWide(den, 10);
        if (g == 1)
            break;
        den /= g;
    }
    return den == 1;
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
    // Range, ratio, zero offset and tick spacing are single precision; the
    // range keeps its exponent wide, so that any number read, the margin
    // added, stays finite.
    ext max = 0.0f, min = 0.0f;
    for (const QString &c : cells) {
        if (!IsFloat(c))
            continue;
        const double v = SafeStrToFloat(c);
        if (v >= max)
            max = singleWide(v);
        if (v <= min)
            min = singleWide(v);
    }
    max = singleWide(f * max);
    min = singleWide(f * min);
    auto upper = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) > max)
            max = singleWide(NumericStrToFloat(L));
    };
    auto lower = [&](const QString &L) {
        if (IsFloat(L) && NumericStrToFloat(L) < min)
            min = singleWide(NumericStrToFloat(L));
    };
    upper(lim.jyougen1);
    lower(lim.kagen1);
    upper(lim.jyougen2);
    lower(lim.kagen2);
    if (max == min) {
        max = 3.6f;
        min = -3.7f;
    }
    const ext d = max - min;
    max = singleWide(max + 0.1L * d);
    min = singleWide(min - 0.1L * d);
    s.max = max;
    s.min = min;
    s.r = singleWide((max - min) / f);
    s.ratio = singleWide(s.r / 6.7L);
    if (s.ratio < 0.5L)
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
        s.step = RoundDecimals(static_cast<double>(s.ratio * 2 / 10), 0) * 10;
    const ext step = s.step;
    s.zero = static_cast<float>(
        RoundDecimals(static_cast<double>((6.7L - s.r / step) / 2 + 6.8L + (max / f) / step), 1));

    s.KM = stepOf(memori);
    // No scale for a spacing that is not positive; ticks too close to tell
    // apart give way to ticks on the whole steps (1 cm apart).
    if (!positiveFinite(s.KM))
        return s;
    if (static_cast<ext>(s.KM) / f / step >= kMinTickSpacing) {
        s.kLow = static_cast<int>(std::trunc(min / s.KM));
        s.kHigh = static_cast<int>(std::trunc(max / s.KM));
    } else {
        // min <= 0 <= max.
        s.stepTicks = true;
        s.kLow = stepsIn(min, f, s.step);
        s.kHigh = stepsIn(max, f, s.step);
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

bool SicyouTickLabelled(const SicyouScale &s, int k, int f)
{
    return s.stepTicks || wholeStepExactly(k, s.KM, f, s.step);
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

// Number conversions: typed text to numbers, normalising full-width input,
// rounding, and the fixed and general number texts.
#include "AceLib.h"
#include "AceUtil.h"
#include "FuzzInput.h"
#include "ReferenceNumbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

bool isMinusZero(double v) { return v == 0.0 && std::signbit(v); }

// The conversion as the C locale does it, the reference for the fast path.
bool referenceToFloat(const QString &s, double &v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    v = c.toDouble(s, &ok);
    return ok && std::isfinite(v);
}

void checkNormalize(const QString &s)
{
    const QString n = NormalizeNumberText(s);
    FUZZ_CHECK(n.size() == s.size(), fuzz::show(s));
    FUZZ_CHECK(NormalizeNumberText(n) == n, fuzz::show(s));
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() < 0x80 || n[i] == s[i])
            FUZZ_CHECK(n[i] == s[i], fuzz::show(s));
        else
            FUZZ_CHECK(QStringLiteral("0123456789+-. ").contains(n[i]), fuzz::show(s));
    }
}

void checkConversion(const QString &s)
{
    double v = 0.0;
    const bool ok = TryStrToFloat(s, v);
    double ref = 0.0;
    const bool refOk = referenceToFloat(s, ref);
    FUZZ_CHECK(ok == refOk, fuzz::show(s));
    if (ok) {
        FUZZ_CHECK(std::isfinite(v) && !isMinusZero(v), fuzz::show(s) + u' ' + fuzz::show(v));
        FUZZ_CHECK(v == ref, fuzz::show(s) + u' ' + fuzz::show(v) + u' ' + fuzz::show(ref));
    }
    FUZZ_CHECK(IsFloat(s) == ok, fuzz::show(s));
    FUZZ_CHECK(SafeStrToFloat(s) == (ok ? v : 0.0), fuzz::show(s));
    FUZZ_CHECK(StrToFloatOrMax(s) == (ok ? v : RangeSentinel), fuzz::show(s));

    const double kept = NumericStrToFloat(s);
    FUZZ_CHECK(std::isfinite(kept), fuzz::show(s));
    if (s.trimmed().isEmpty())
        FUZZ_CHECK(kept == 0.0, fuzz::show(s));
    const int whole = NumericStrToInt(s);
    const double single = double(float(kept));
    FUZZ_CHECK(std::fabs(double(whole)) <= std::fabs(single), fuzz::show(s));
    FUZZ_CHECK(whole == 0 || (whole > 0) == (single > 0), fuzz::show(s));
    if (std::fabs(single) < 2.0e9)
        FUZZ_CHECK(std::fabs(single - whole) < 1.0, fuzz::show(s));

    // Bounds of a range text: sentinels or numbers, the lower never above
    // the upper when both are read; a random value lies between them.
    const double lo = RangeLower(s);
    const double hi = RangeUpper(s);
    FUZZ_CHECK(std::isfinite(lo) && std::isfinite(hi), fuzz::show(s));
    if (!s.contains(u'_') && ok)
        FUZZ_CHECK(lo == v && hi == v, fuzz::show(s));
    if (lo <= hi) {
        const double r = RandomInRange(s);
        FUZZ_CHECK(r >= lo && r <= hi, fuzz::show(s) + u' ' + fuzz::show(r));
    }
}

// The general form reads back to the value within 15 significant digits and
// is stable once read back.
void checkGeneral(double v)
{
    const QString g = FormatGeneral(v);
    // Above this, 15 digits round past the largest double.
    if (!std::isfinite(v) || std::fabs(v) > 1.79769313486231e308)
        return;
    FUZZ_CHECK(!g.startsWith(QStringLiteral("-0")) || g.size() > 2, fuzz::show(v) + u' ' + g);
    FUZZ_CHECK(g != QStringLiteral("-0"), fuzz::show(v));
    double back = 0.0;
    FUZZ_CHECK(TryStrToFloat(g, back), fuzz::show(v) + u' ' + g);
    FUZZ_CHECK(std::fabs(back - v) <= 1.0e-14 * std::fabs(v), fuzz::show(v) + u' ' + g + u' ' + fuzz::show(back));
    FUZZ_CHECK(FormatGeneral(back) == g, fuzz::show(v) + u' ' + g);
    // At most 15 significant digits.
    int digits = 0;
    bool leading = true;
    for (QChar c : g) {
        if (c == u'E')
            break;
        if (c.isDigit() && !(leading && c == u'0')) {
            leading = false;
            ++digits;
        }
    }
    FUZZ_CHECK(digits <= 15, fuzz::show(v) + u' ' + g);
}

void checkRounding(double x, int digits, bool halfToEven)
{
    const double r = RoundDecimalsBy(x, digits, halfToEven);
    if (std::isnan(x)) {
        FUZZ_CHECK(r == 0.0, fuzz::show(x));
        return;
    }
    if (std::isinf(x)) {
        FUZZ_CHECK(r == x, fuzz::show(x));
        return;
    }
    FUZZ_CHECK(std::isfinite(r), fuzz::show(x) + u' ' + QString::number(digits));
    FUZZ_CHECK(!isMinusZero(r), fuzz::show(x) + u' ' + QString::number(digits));
    if (r != 0.0)
        FUZZ_CHECK(std::signbit(r) == std::signbit(x), fuzz::show(x) + u' ' + QString::number(digits));
    if (digits > kMaxRoundDigits) {
        FUZZ_CHECK(r == x, fuzz::show(x));
        return;
    }
    // Where the scale is exact and the scaled value fits the mantissa:
    // within half a unit of the last place (plus the four-decimal step of
    // the half-away rule), a whole number of units, and stable.
    if (digits < 0 || digits > 10 || std::fabs(x) * std::pow(10.0, digits) > 1.0e12)
        return;
    const double unit = std::pow(10.0, -digits);
    const QString where = fuzz::show(x) + u' ' + QString::number(digits) + u' ' + fuzz::show(r);
    FUZZ_CHECK(std::fabs(r - x) <= 0.50005 * unit + 1.0e-15 * std::fabs(x), where);
    const double units = r / unit;
    FUZZ_CHECK(std::fabs(units - std::round(units)) <= std::max(1.0e-6, 1.0e-15 * std::fabs(units)), where);
    FUZZ_CHECK(RoundDecimalsBy(r, digits, halfToEven) == r, where);
    if (halfToEven)
        FUZZ_CHECK(std::fabs(r - x) <= 0.5 * unit * (1 + 1.0e-9) + 1.0e-15 * std::fabs(x), where);

    // The fixed text of the rounded value has exactly that many decimals
    // and reads back to it.
    const QString f = FormatFixed(r, digits);
    const qsizetype dot = f.indexOf(u'.');
    FUZZ_CHECK(digits == 0 ? dot < 0 : f.size() - dot - 1 == digits, where + u' ' + f);
    double back = 0.0;
    FUZZ_CHECK(TryStrToFloat(f, back), where + u' ' + f);
    FUZZ_CHECK(std::fabs(back - r) <= 0.5 * unit + 1.0e-15 * std::fabs(r), where + u' ' + f);
    FUZZ_CHECK(!f.startsWith(u'-') || back != 0.0, where + u' ' + f);
}

// The fast routines give exactly what the plain ones give.
void checkAgainstReference(double x, int digits, bool halfToEven)
{
    const QString where = fuzz::show(x) + u' ' + QString::number(digits) + (halfToEven ? u'E' : u'A');
    const double r = RoundDecimalsBy(x, digits, halfToEven);
    const double ref = reference::RoundDecimalsBy(x, digits, halfToEven);
    FUZZ_CHECK((r == ref && std::signbit(r) == std::signbit(ref)) || (std::isnan(r) && std::isnan(ref)),
               where + u' ' + fuzz::show(r) + u' ' + fuzz::show(ref));
    FUZZ_CHECK(FormatFixed(x, digits) == reference::FormatFixed(x, digits),
               where + u' ' + FormatFixed(x, digits) + u' ' + reference::FormatFixed(x, digits));
    FUZZ_CHECK(FormatFixed(r, digits) == reference::FormatFixed(r, digits),
               where + u' ' + FormatFixed(r, digits) + u' ' + reference::FormatFixed(r, digits));
    FUZZ_CHECK(FormatGeneral(x) == reference::FormatGeneral(x), where + u' ' + FormatGeneral(x));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const QString s = in.text(48);
    checkNormalize(s);
    checkConversion(s);
    checkConversion(NormalizeNumberText(s));

    double v = 0.0;
    const double x = TryStrToFloat(NormalizeNumberText(s), v) ? v : in.rawDouble();
    checkGeneral(x);
    const int digits = in.intIn(-20, 20);
    const bool halfToEven = in.byte() & 1;
    checkRounding(x, digits, halfToEven);
    checkAgainstReference(x, digits, halfToEven);
    // Values near those the program meets, as many decimals as it shows.
    const double near = double(int64_t(in.u32()) - 0x80000000LL) / std::pow(10.0, in.intIn(0, 6));
    checkAgainstReference(near, in.intIn(0, 4), in.byte() & 1);
    return 0;
}

#include "AceLib.h"
#include "Registry.h"
#include "Settings.h"

#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringView>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const QLocale &cLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

std::optional<QRandomGenerator> &seededGenerator()
{
    // File scope: seeded and drawn without an application object (benches, fuzzers).
    static std::optional<QRandomGenerator> gen;
    return gen;
}

// 10^0 .. 10^15, all exact.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A character of a number text as UTF-16 (Latin-1 bytes read as such).
inline char16_t NumberTextUnit(QChar c) { return c.unicode(); }
inline char16_t NumberTextUnit(char c) { return char16_t(static_cast<unsigned char>(c)); }

// "[-]ddd[.ddd]" with at most 15 digits: the digits as an integer and the
// power of ten are both exact, so their quotient is the correctly rounded
// value. False for any other text.
template <typename Ch>
bool ShortDecimal(const Ch *p, const Ch *end, double &Value)
{
    const bool neg = p != end && NumberTextUnit(*p) == u'-';
    if (neg)
        ++p;
    std::uint64_t m = 0;
    int digits = 0, whole = -1;
    for (; p != end; ++p) {
        const char16_t u = NumberTextUnit(*p);
        if (u >= u'0' && u <= u'9') {
            m = m * 10 + (u - u'0');
            ++digits;
        } else if (u == u'.' && whole < 0 && digits > 0) {
            whole = digits;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15 || whole == digits)
        return false;
    const double v = whole < 0 ? double(m) : double(m) / kPowersOfTen[digits - whole];
    Value = neg ? -v : v;
    return true;
}

bool ShortDecimal(const QString &S, double &Value)
{
    return ShortDecimal(S.constData(), S.constData() + S.size(), Value);
}

// Plain decimal texts (digits, '-', '.', exponent; nothing else) are
// converted without the locale; any other text, or one this cannot read,
// goes the locale's way. Both give the correctly rounded value.
template <typename Ch>
bool FastStrToFloat(const Ch *S, qsizetype n, double &Value)
{
    constexpr qsizetype kMax = 40;
    if (n == 0 || n > kMax)
        return false;
    char buf[kMax] = {};  // zeroed: the compiler cannot tell that the loop fills buf[0, n)
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = NumberTextUnit(S[i]);
        if (!((u >= u'0' && u <= u'9') || u == u'-' || u == u'.' || u == u'e' || u == u'E'))
            return false;
        buf[i] = char(u);
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (ec != std::errc() || end != buf + n || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

double random01()
{
    auto &gen = seededGenerator();
    return gen ? gen->generateDouble() : QRandomGenerator::global()->generateDouble();
}

}  // namespace

bool TryStrToFloat(const QString &S, double &Value)
{
    if (S.isEmpty())
        return false;
    if (ShortDecimal(S, Value) || FastStrToFloat(S.constData(), S.size(), Value)) {
        Value += 0.0;  // -0 becomes 0
        return true;
    }
    bool ok = false;
    const double v = cLocale().toDouble(S, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v + 0.0;  // -0 becomes 0
    return true;
}

bool TryStrToFloat(QLatin1String S, double &Value)
{
    if (S.isEmpty())
        return false;
    if (ShortDecimal(S.data(), S.data() + S.size(), Value) || FastStrToFloat(S.data(), S.size(), Value)) {
        Value += 0.0;  // -0 becomes 0
        return true;
    }
    return TryStrToFloat(QString(S), Value);
}

namespace {

// The ASCII character for one a Japanese input method types in a number
// (full-width digits, signs, point, ideographic space); 0 for any other.
char16_t NumberAscii(char16_t u)
{
    if (u >= u'\uFF10' && u <= u'\uFF19')
        return char16_t(u'0' + (u - u'\uFF10'));
    switch (u) {
    case u'\uFF0B': return u'+';
    case u'\uFF0D':
    case u'\u2212': return u'-';
    case u'\uFF0E': return u'.';
    case u'\u3000': return u' ';
    default: return 0;
    }
}

}  // namespace

QString NormalizeNumberText(const QString &S)
{
    // Most texts have none of them and come back as they are, sharing S.
    qsizetype i = 0;
    while (i < S.size() && !NumberAscii(S[i].unicode()))
        ++i;
    if (i == S.size())
        return S;
    QString out = S;
    for (QChar *c = out.data() + i, *end = out.data() + out.size(); c != end; ++c)
        if (const char16_t ascii = NumberAscii(c->unicode()))
            *c = QChar(ascii);
    return out;
}

double TypedStrToFloat(const QString &S)
{
    double v = 0.0;
    if (ShortDecimal(S, v))
        return v + 0.0;  // -0 becomes 0
    return SafeStrToFloat(NormalizeNumberText(S));
}

double NumericStrToFloat(const QString &S)
{
    if (S.trimmed().isEmpty())
        return 0.0;
    QString kept;
    kept.reserve(S.size());
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        if (u == u'-' || u == u'.' || (u >= u'0' && u <= u'9'))
            kept.append(c);
    }
    double v = 0.0;
    return TryStrToFloat(kept, v) ? v : 0.0;
}

int NumericStrToInt(const QString &S)
{
    const float f = static_cast<float>(NumericStrToFloat(S));
    const double t = std::trunc(static_cast<double>(f));
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(t);
}

bool IsFloat(const QString &S)
{
    double v = 0.0;
    return TryStrToFloat(S, v);
}

double StrToFloatOrMax(const QString &S)
{
    double v = 0.0;
    return TryStrToFloat(S, v) ? v : RangeSentinel;
}

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

int DateToSerial(const QDate &D)
{
    return D.isValid() ? static_cast<int>(ZeroDate().daysTo(D)) : 0;
}

QDate SerialToDate(int Days)
{
    return ZeroDate().addDays(Days);
}

QDate SafeStrToDate(const QString &S)
{
    const QString t = S.trimmed();
    if (t.isEmpty())
        return ZeroDate();
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return ZeroDate();
    int n[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.size() > 4)
            return ZeroDate();
        for (const QChar c : p)
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return ZeroDate();
        n[i] = p.toInt();
    }
    const int currentYear = QDate::currentDate().year();
    int y, m, d;
    if (parts.size() == 2) {
        y = currentYear;
        m = n[0];
        d = n[1];
    } else {
        y = n[0];
        m = n[1];
        d = n[2];
        if (parts[0].size() <= 2) {
            // Two-digit year: the one from fifty years ago to 49 years ahead.
            const int base = currentYear - 50;
            y += base / 100 * 100;
            if (y < base)
                y += 100;
        }
    }
    const QDate date(y, m, d);
    return date.isValid() ? date : ZeroDate();
}

QString GetToken(const QString &S, const QString &Delim, int N)
{
    if (S.isEmpty() || N < 1)
        return QString();
    if (Delim.isEmpty())
        return N == 1 ? S : QString();
    qsizetype start = 0;
    for (int field = 1; field < N; ++field) {
        const qsizetype at = S.indexOf(Delim, start);
        if (at < 0)
            return QString();
        start = at + Delim.size();
    }
    const qsizetype end = S.indexOf(Delim, start);
    return end < 0 ? S.mid(start) : S.mid(start, end - start);
}

double RangeUpper(const QString &S)
{
    const qsizetype p = S.indexOf(QLatin1Char('_')) + 1;  // 1-based, 0 = none
    const qsizetype n = S.size();
    if (p == 0)
        return n == 0 ? RangeSentinel : StrToFloatOrMax(S);
    if (p == 1)
        return n == 1 ? RangeSentinel : StrToFloatOrMax(S.mid(1));
    if (p == n)
        return RangeSentinel;
    return std::max(StrToFloatOrMax(S.left(p - 1)), StrToFloatOrMax(S.mid(p)));
}

double RangeLower(const QString &S)
{
    const qsizetype p = S.indexOf(QLatin1Char('_')) + 1;
    const qsizetype n = S.size();
    if (p == 0) {
        double v = 0.0;
        return TryStrToFloat(S, v) ? v : -RangeSentinel;
    }
    if (p == 1)
        return -RangeSentinel;
    if (p == n)
        return StrToFloatOrMax(S.left(p - 1));
    return std::min(StrToFloatOrMax(S.left(p - 1)), StrToFloatOrMax(S.mid(p)));
}

double RandomInRange(const QString &S)
{
    return RandomBetween(RangeLower(S), RangeUpper(S));
}

double RandomBetween(double Lower, double Upper)
{
    return Lower + random01() * (Upper - Lower);
}

void SetRandomSeed(std::uint32_t Seed)
{
    seededGenerator().emplace(Seed);
}

namespace {

// |X| x 10^Digits rounded to a whole number by the rule, for 0..3 Digits
// and a scaled value not near the rounding edge: the double product is then
// within 2^-22 of the exact one, so it decides the same as the extended
// computation. False otherwise.
bool QuickRoundedWhole(double X, int Digits, bool HalfToEven, double &N)
{
    if (Digits < 0 || Digits > 3)
        return false;
    const double p = std::fabs(X) * kPowersOfTen[Digits];
    if (!(p < 2147483648.0))
        return false;
    const double whole = double(std::int64_t(p));
    const double fraction = p - whole;
    const double edge = HalfToEven ? 0.5 : 0.49995;
    if (std::fabs(fraction - edge) <= 1e-6)
        return false;
    N = whole + (fraction > edge ? 1 : 0);
    return true;
}

bool RoundHalfToEven()
{
    // RoundON is read again only when the settings may have changed.
    // File scope: every rounding asks, with or without an application object.
    static quint64 seen = ~quint64(0);
    static bool halfToEven = false;
    if (seen != SettingsGeneration()) {
        halfToEven = settings::HalfToEven.on();
        seen = SettingsGeneration();
    }
    return halfToEven;
}

}  // namespace

double RoundDecimalsBy(double X, int Digits, bool HalfToEven)
{
    if (std::isnan(X))
        return 0.0;
    if (std::isinf(X))
        return X;
    // Extended precision throughout (long double is the 80-bit type here);
    // the scale is held in single precision.
    using ext = long double;
    // A double holds no more than 15 decimals that matter, and nothing
    // rounds to more than 308 places before the point.
    if (Digits > kMaxRoundDigits)
        return X + 0.0;  // -0 becomes 0
    if (Digits < -308)
        return 0.0;
    if (double whole = 0; QuickRoundedWhole(X, Digits, HalfToEven, whole)) {
        if (whole == 0)
            return 0.0;
        // whole / P rounded once in double equals it rounded through the
        // extended type: with P dividing 1000 the quotient lies farther
        // from a halfway point than the extended rounding.
        const double q = Digits == 0 ? whole : whole / kPowersOfTen[Digits];
        return X >= 0 ? q : -q;
    }
    const ext s = X >= 0 ? 1.0L : -1.0L;
    if (Digits < 0) {
        // Whole tens, hundreds …: divide by the exact power rather than
        // multiply by an inexact tenth.
        const ext Q = std::pow(10.0L, static_cast<ext>(-Digits));
        const ext q = std::fabs(static_cast<ext>(X)) / Q;
        const ext N = HalfToEven ? std::rintl(q) : std::truncl(std::rintl((q + 0.5L) * 10000.0L) / 10000.0L);
        if (N == 0.0L)
            return 0.0;
        return static_cast<double>(s * N * Q);
    }
    // Scales of the usual digits computed once, the same way as the others.
    static const auto scales = [] {
        std::array<ext, 10> t{};
        for (int d = 0; d <= 9; ++d)
            t[size_t(d)] = static_cast<float>(std::pow(10.0L, static_cast<ext>(d)));
        return t;
    }();
    const ext P = Digits <= 9 ? scales[size_t(Digits)] : static_cast<float>(std::pow(10.0L, static_cast<ext>(Digits)));
    const ext scaled = std::fabs(static_cast<ext>(X)) * P;
    ext N;
    if (HalfToEven) {
        N = std::rintl(scaled);  // default mode: nearest, ties to even
    } else {
        const ext M = std::rintl((scaled + 0.5L) * 10000.0L);
        N = std::truncl(M / 10000.0L);
    }
    if (N == 0.0L)
        return 0.0;
    return static_cast<double>(s * N / P);
}

double RoundDecimals(double X, int Digits)
{
    return RoundDecimalsBy(X, Digits, RoundHalfToEven());
}

namespace {

// The 15-digit form built from the shortest text that reads back as X, when
// that text has no more than 15 digits: X lies within half a unit in the
// last place of it, far closer than half a step of 15 digits, so it is also
// X rounded to 15 digits. False for longer texts.
bool ShortGeneral(double X, NumberText &Out)
{
    if (!std::isnormal(X))  // fewer digits of precision below the normal range
        return false;
    char e[32];
    const auto [end, ec] = std::to_chars(e, e + sizeof e, X, std::chars_format::scientific);
    if (ec != std::errc())
        return false;
    const char *p = e;
    const bool neg = *p == '-';
    if (neg)
        ++p;
    char digits[20];
    int n = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') {
            if (n == 15)
                return false;
            digits[n++] = *p;
        }
    if (p == end)
        return false;
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exp);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    char out[48];
    int k = 0;
    if (neg)
        out[k++] = '-';
    if (exp < -4 || exp >= 15) {
        out[k++] = digits[0];
        if (n > 1) {
            out[k++] = '.';
            for (int i = 1; i < n; ++i)
                out[k++] = digits[i];
        }
        out[k++] = 'E';
        k = int(std::to_chars(out + k, out + sizeof out, exp).ptr - out);
    } else if (exp < 0) {
        out[k++] = '0';
        out[k++] = '.';
        for (int i = 0; i < -exp - 1; ++i)
            out[k++] = '0';
        for (int i = 0; i < n; ++i)
            out[k++] = digits[i];
    } else {
        for (int i = 0; i < std::max(n, exp + 1); ++i) {
            if (i == exp + 1)
                out[k++] = '.';
            out[k++] = i < n ? digits[i] : '0';
        }
    }
    for (int i = 0; i < k; ++i)
        Out.buf[i] = char16_t(out[i]);
    Out.size = k;
    return true;
}

// The whole number n as a text with Digits decimals ("1234", 2: "12.34").
void WriteFixed(std::uint64_t n, int Digits, bool Minus, NumberText &Out)
{
    // The length first, then the digits from the right end.
    int nDigits = 1;
    for (std::uint64_t w = n; w >= 10; w /= 10)
        ++nDigits;
    const int wholeDigits = std::max(1, nDigits - Digits);
    Out.size = (Minus ? 1 : 0) + wholeDigits + (Digits > 0 ? Digits + 1 : 0);
    char16_t *p = Out.buf + Out.size;
    for (int i = 0; i < Digits; ++i) {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    }
    if (Digits > 0)
        *--p = u'.';
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    if (Minus)
        *--p = u'-';
}

// |X| x 10^Digits as the integer M x 5^Digits times a power of two is exact
// for up to three decimals and |X| below 1e15 (53 + 7 bits), so rounding it
// (halves up, as Qt's fixed form does) gives the exact value's fixed form.
// False otherwise.
bool ShortFixed(double X, int Digits, NumberText &Out)
{
    if (Digits > 3 || !(std::fabs(X) < 1e15))
        return false;
    static constexpr std::uint64_t kFives[] = {1, 5, 25, 125};
    std::uint64_t n = 0;
    if (X != 0) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &X, sizeof bits);
        const int biased = int(bits >> 52 & 0x7ff);
        std::uint64_t M = bits & ((std::uint64_t(1) << 52) - 1);
        if (biased)
            M |= std::uint64_t(1) << 52;
        M *= kFives[Digits];
        // |X| x 10^Digits = M x 2^shift
        const int shift = (biased ? biased : 1) - 1075 + Digits;
        if (shift >= 0)
            n = M << shift;
        else if (shift >= -63)
            n = (M >> -shift) + ((M >> (-shift - 1)) & 1);
    }
    WriteFixed(n, Digits, X < 0 && n != 0, Out);  // zeros only: no minus
    return true;
}

}  // namespace

namespace {

QString LongGeneral(double X)
{
    // 15 significant digits, rounded once: "d.dddddddddddddde±x".
    const QString e = QString::number(X, 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const bool neg = e.startsWith(QLatin1Char('-'));
    QString digits = e.mid(neg ? 1 : 0, ePos - (neg ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out;
    if (exp < -4 || exp >= 15) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exp);
    } else if (exp < 0) {
        out = QStringLiteral("0.") + QString(-exp - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exp + 1) {
        out = digits + QString(exp + 1 - digits.size(), QLatin1Char('0'));
    } else {
        out = digits.left(exp + 1) + QLatin1Char('.') + digits.mid(exp + 1);
    }
    return neg ? QLatin1Char('-') + out : out;
}

QString LongFixed(double X, int Digits)
{
    QString text = QString::number(X, 'f', Digits);
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < text.size() && allZero; ++i)
            allZero = text[i] == QLatin1Char('0') || text[i] == QLatin1Char('.');
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

}  // namespace

NumberText GeneralText(double X)
{
    NumberText t;
    if (X == 0.0 || std::isnan(X))
        t.spill = QStringLiteral("0");
    else if (std::isinf(X))
        t.spill = X > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    else if (!ShortGeneral(X, t))
        t.spill = LongGeneral(X);
    return t;
}

NumberText FixedText(double X, int Digits)
{
    NumberText t;
    if (Digits < 0)
        Digits = 0;
    if (!ShortFixed(X, Digits, t))
        t.spill = LongFixed(X, Digits);
    return t;
}

NumberText RoundedText(double X, int Digits)
{
    // The rounded value is N / 10^Digits, whose fixed form shows N.
    NumberText t;
    double N = 0;
    if (QuickRoundedWhole(X, Digits, RoundHalfToEven(), N))
        WriteFixed(std::uint64_t(N), Digits, X < 0 && N != 0, t);
    else
        t = FixedText(RoundDecimals(X, Digits), Digits);
    return t;
}

bool IsRoundedText(const QString &S, int Digits)
{
    double value = 0;
    return IsRoundedText(S, Digits, value);
}

bool IsRoundedText(const QString &S, int Digits, double &Value)
{
    // Read as N / 10^Digits (correctly rounded), the number scaled back lies
    // within 2^31 x 2^-52 of N, far from any rounding edge, so the rounding
    // gives N again and its text is S.
    if (Digits < 0 || Digits > 3)
        return false;
    const QChar *p = S.constData(), *end = p + S.size();
    const bool neg = p != end && *p == QLatin1Char('-');
    if (neg)
        ++p;
    const qsizetype whole = (end - p) - (Digits > 0 ? Digits + 1 : 0);
    if (whole < 1 || whole > 10 || (whole > 1 && *p == QLatin1Char('0')))
        return false;
    std::uint64_t n = 0;
    for (qsizetype i = 0; p != end; ++p, ++i) {
        const char16_t u = p->unicode();
        if (i == whole) {
            if (u != u'.')
                return false;
        } else if (u >= u'0' && u <= u'9') {
            n = n * 10 + (u - u'0');
        } else {
            return false;
        }
    }
    if (n >= (std::uint64_t(1) << 31) || (neg && n == 0))
        return false;
    // As ShortDecimal reads it: the quotient of two exact numbers.
    const double v = double(n) / kPowersOfTen[Digits];
    Value = neg ? -v : v;
    return true;
}

QString FormatGeneral(double X)
{
    return GeneralText(X).view().toString();
}

QString FormatFixed(double X, int Digits)
{
    return FixedText(X, Digits).view().toString();
}

QString GetSpecialFolderPath(int CSIDL)
{
    QStandardPaths::StandardLocation where;
    switch (CSIDL) {
    case 0x05: where = QStandardPaths::DocumentsLocation; break;
    case 0x00: where = QStandardPaths::DesktopLocation; break;
    case 0x28: where = QStandardPaths::HomeLocation; break;
    case 0x1a: where = QStandardPaths::GenericDataLocation; break;
    default: return QString();
    }
    QString path = QStandardPaths::writableLocation(where);
    if (path.isEmpty())
        path = QDir::homePath();
    return QDir::fromNativeSeparators(path);
}

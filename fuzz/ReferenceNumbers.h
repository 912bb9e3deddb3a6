// Plain versions of the rounding and number-text routines: extended
// precision and Qt's formatter throughout, no shortcuts. The fuzz target
// checks that the fast routines give exactly the same results.
#pragma once

#include "AceLib.h"

#include <QString>
#include <array>
#include <cmath>

namespace reference {

inline double RoundDecimalsBy(double X, int Digits, bool HalfToEven)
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
        return X + 0.0;
    if (Digits < -308)
        return 0.0;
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

inline QString FormatFixed(double X, int Digits)
{
    if (Digits < 0)
        Digits = 0;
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

inline QString FormatGeneral(double X)
{
    if (X == 0.0 || std::isnan(X))
        return QStringLiteral("0");
    if (std::isinf(X))
        return X > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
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

}  // namespace reference

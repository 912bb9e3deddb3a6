// General text and number routines: text to numbers and dates, range texts
// a_b, rounding by the registered rule (RoundON), field splitting, shell
// folders. Conversions never throw; failures give fixed defaults.
#pragma once

#include "AceUtil.h"

#include <QDate>
#include <QString>
#include <cstdint>

// Open or unreadable bound of a range text.
inline constexpr double RangeSentinel = 1.0e12;

// The number conversion every routine here uses: the C locale ("." decimal
// point, optional sign and exponent, blanks around allowed, no thousands
// separator); fails on anything else, the empty text, NaN, infinities and
// overflow included. A "-0" gives 0.
bool TryStrToFloat(const QString &S, double &Value);
// The same for Latin-1 text (ASCII bytes), read without building a QString.
bool TryStrToFloat(QLatin1String S, double &Value);

// Typed number text in ASCII: full-width digits, signs (＋ － and the minus
// sign −), decimal point and spaces (ideographic included) become their
// ASCII forms, as a Japanese input method types them; everything else stays.
QString NormalizeNumberText(const QString &S);
// SafeStrToFloat(NormalizeNumberText(S)), without copying a plain decimal text.
double TypedStrToFloat(const QString &S);

// 0 when S is blank; otherwise only '-', '.' and ASCII digits of S are kept
// and converted; 0 when that fails ("12.5mm" -> 12.5, "1-2" -> 0).
double NumericStrToFloat(const QString &S);
// NumericStrToFloat through single precision, truncated toward zero; 0 when
// it does not fit an int.
int NumericStrToInt(const QString &S);
// True exactly when S converts.
bool IsFloat(const QString &S);
// S converted; 1.0e12 when it fails.
double StrToFloatOrMax(const QString &S);

// Dates: the zero date is 30 December 1899 (serial day 0).
QDate ZeroDate();
int DateToSerial(const QDate &D);      // whole days since the zero date
QDate SerialToDate(int Days);
// "yyyy/m/d" (also "yy/m/d", the year from fifty years ago to 49 years ahead,
// and "m/d" of the current year), blanks around
// allowed; the zero date when S is blank or not a date.
QDate SafeStrToDate(const QString &S);

// Field N (1-based) of S split at every Delim; consecutive delimiters give
// empty fields; empty when S is empty or has fewer than N fields.
QString GetToken(const QString &S, const QString &Delim, int N);

// Bounds of a range text a_b (a_ = a or more, _b = up to b, no "_" = one
// number); open or unreadable bounds give +/-1.0e12.
double RangeUpper(const QString &S);
double RangeLower(const QString &S);
// RangeLower + r * (RangeUpper - RangeLower), r uniform in [0, 1).
double RandomInRange(const QString &S);
// The same draw for bounds already read: Lower + r * (Upper - Lower).
double RandomBetween(double Lower, double Upper);
// Makes RandomInRange repeatable (tests); without it the generator is seeded
// from the system.
void SetRandomSeed(std::uint32_t Seed);

// X rounded to Digits decimals by the rule in RoundON: "TRUE" exactly rounds
// halves to even on the binary value; anything else rounds halves away from
// zero after taking the scaled value to four decimals. The sign is kept; a
// rounded zero is +0.
double RoundDecimals(double X, int Digits);
// The same with the rule given instead of read.
// More than kMaxRoundDigits decimals return X unchanged; negative Digits
// round to whole tens, hundreds … (below -308: 0).
inline constexpr int kMaxRoundDigits = 15;
double RoundDecimalsBy(double X, int Digits, bool HalfToEven);

// X with exactly Digits decimals ("0.00"-style), C locale, never "-0".
QString FormatFixed(double X, int Digits);

// A number text held in a buffer of its own, so that it can be compared
// with a text already there before a QString is made of it.
struct NumberText {
    char16_t buf[40];
    qsizetype size = 0;
    QString spill;  // texts that do not fit the buffer
    QStringView view() const { return spill.isNull() ? QStringView(buf, size) : QStringView(spill); }
};
// The texts of FormatFixed and FormatGeneral.
NumberText FixedText(double X, int Digits);
NumberText GeneralText(double X);
// FixedText(RoundDecimals(X, Digits), Digits).
NumberText RoundedText(double X, int Digits);
// True when S is the text RoundedText gives for the number S reads as, so
// that rounding and writing it again would change nothing: a plain decimal
// with exactly Digits (0..3) decimals, no leading zeros, no minus before a
// zero, and below 2^31 without its point.
bool IsRoundedText(const QString &S, int Digits);
// The same, with the number S reads as (TypedStrToFloat) when it is true.
bool IsRoundedText(const QString &S, int Digits, double &Value);

// General decimal form: the shortest text with up to 15 significant digits,
// no trailing zeros, never "-0" (3 → "3", -0.25 → "-0.25", 12.5 → "12.5",
// 0.1 + 0.2 → "0.3"); an exponent ("1.5E-6", "1E15") below 1e-4 or from
// 1e15 on.
QString FormatGeneral(double X);

// Path of a shell folder by its Windows CSIDL number: 5 (documents),
// 0 (desktop), 0x28 (home), 0x1a (application data); empty for others.
QString GetSpecialFolderPath(int CSIDL);

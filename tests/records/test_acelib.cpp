/*
 * Checks the text and number helpers of AceLib and AceUtil: reading numbers, fields, ranges and
 * dates from text, rounding, and writing numbers and era dates back. Nearly every test is a table
 * of inputs and expected results run through one loop, so a new rule is usually one more row.
 * Three tests go further, with random values from a fixed seed or a sweep of digit counts. Doubles
 * are compared exactly, and because -0 == 0 in such a comparison, the sign bit is tested
 * separately where a minus zero must not appear. The settings and application version tests change
 * state outside their own variables, which each row sets before its call.
 */
#include "AceLib.h"
#include "AceUtil.h"
#include "Registry.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Quotes the text and spells out tabs and line feeds, which are test inputs here and would be
// invisible or break the line in a failure message.
std::string show(const QString &s)
{
    // QString::replace changes the string in place, so it works on a copy of the const argument.
    QString t = s;
    t.replace("\t", "<TAB>").replace("\n", "<LF>");
    return "'" + t.toStdString() + "'";
}

}  // namespace

TEST(AceLib, NumberConversions)
{
    // One row serves three readers: text that is no number gives false from IsFloat, 0 from
    // SafeStrToFloat and 1.0e12 from StrToFloatOrMax. A 0 from SafeStrToFloat therefore does not
    // tell "0" from unreadable text.
    struct Case { QString text; bool isFloat; double safe; double orMax; };
    const double Max = 1.0e12;
    const std::vector<Case> cases = {
        {"1.5", true, 1.5, 1.5},
        {"-12.25", true, -12.25, -12.25},
        {"1E5", true, 1e5, 1e5},
        {"+3", true, 3, 3},
        {".5", true, 0.5, 0.5},
        {" 7 ", true, 7, 7},          // blanks around are accepted
        {"1.5mm", false, 0, Max},
        {"", false, 0, Max},
        {"\n", false, 0, Max},        // the LineDate filler
        {"1,000", false, 0, Max},     // no thousands separator
        {"1,5", false, 0, Max},       // no comma decimal point
        {"１２", false, 0, Max},      // full-width digits
        {"-", false, 0, Max},
        {".", false, 0, Max},
        {"nan", false, 0, Max},
        {"inf", false, 0, Max},
        {"1e999", false, 0, Max},     // overflow
        {"0x10", false, 0, Max},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsFloat(c.text), c.isFloat) << show(c.text);
        EXPECT_EQ(SafeStrToFloat(c.text), c.safe) << show(c.text);
        EXPECT_EQ(StrToFloatOrMax(c.text), c.orMax) << show(c.text);
    }
    // The table cannot show this, since EXPECT_EQ takes -0 and 0 as equal.
    EXPECT_FALSE(std::signbit(SafeStrToFloat("-0"))) << "-0 reads as 0";
}

// Latin-1 bytes read without a QString give what their QString gives.
TEST(AceLib, Latin1TextReadsAsItsQString)
{
    // The last rows hold bytes above 0x7F: in Latin-1, \xb2 is a superscript two and \xa0 a
    // no-break space. Both overloads must treat them alike, whether they accept or refuse the
    // text.
    const char *const cases[] = {
        "", " ", "-", "+", ".", "1.", ".5", "+3", "-0", "-0.0", "0", "007", "-12.25", " 7 ", "\t5",
        "1.5mm", "1,000", "1,5", "1e5", "1E-2", "-1e-400", "1e999", "-1e999", "1234567890123456",
        "123456789012345.6", "0.1234567890123456789", "nan", "inf", "0x10", "1-2", "--1", "1..2", "\n",
        "abc", "1 2", "\xb2", "1\xa0", "12345678901234567890123456789012345678901",
    };
    for (const char *c : cases) {
        const QLatin1String latin(c);
        // Both results start at -7, which no row reads as, so an overload that writes its output
        // on failure while the other leaves it alone shows up as a difference.
        double fromLatin = -7, fromText = -7;
        const bool ok = TryStrToFloat(latin, fromLatin);
        EXPECT_EQ(ok, TryStrToFloat(QString(latin), fromText)) << show(QString(latin));
        EXPECT_EQ(fromLatin, fromText) << show(QString(latin));
        // Matters for "-0" and "-1e-400", where the two overloads could agree in value and still
        // differ in sign.
        EXPECT_EQ(std::signbit(fromLatin), std::signbit(fromText)) << show(QString(latin));
    }
}

TEST(AceLib, NumericStrToFloatKeepsDigitsPointAndMinus)
{
    // Everything but ASCII digits, point and minus is dropped before the conversion: " 1,234.5 mm
    // " becomes "1234.5". What is left must still be one number, so "1-2" and "1.2.3" give 0 and
    // not their first part.
    struct Case { QString text; double expected; };
    const std::vector<Case> cases = {
        {"12.5mm", 12.5},
        {" 1,234.5 mm ", 1234.5},
        {"-3.2 cm", -3.2},
        {"約 4.0", 4.0},
        {"1-2", 0},           // "1-2" does not convert
        {"1.2.3", 0},
        {"abc", 0},           // no digit
        {"", 0},
        {"   ", 0},
        {"１２.５", 0},       // full-width digits are dropped, "." alone fails
        {"5", 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumericStrToFloat(c.text), c.expected) << show(c.text);
}

TEST(AceLib, NumericStrToIntTruncatesThroughSingle)
{
    // The value passes through a float before it is cut toward zero. 16777217 is 2^24 + 1, which a
    // float cannot hold, so it becomes 16777216. Floats just below 1 lie about 6e-8 apart, so
    // 0.99999999 becomes 1.
    struct Case { QString text; int expected; };
    const std::vector<Case> cases = {
        {"12.9", 12},
        {"-12.9", -12},
        {"16777217", 16777216},    // single precision: about seven digits
        {"0.99999999", 1},         // rounds to 1.0f before truncation
        {"255 ", 255},
        {"x", 0},
        {"99999999999", 0},        // does not fit an int
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumericStrToInt(c.text), c.expected) << show(c.text);
}

TEST(AceLib, GetToken)
{
    // Fields count from 1, and two delimiters in a row enclose an empty field: "a--b----c" splits
    // into "a", "b", "" and "c". An empty result can mean an empty field, a field past the end or
    // an N below 1, and the caller cannot tell which.
    struct Case { QString text; QString delim; int n; QString expected; };
    const QString tab = "\t";
    const std::vector<Case> cases = {
        {"a\t\tc\t", tab, 1, "a"},
        {"a\t\tc\t", tab, 2, ""},
        {"a\t\tc\t", tab, 3, "c"},
        {"a\t\tc\t", tab, 4, ""},
        {"a\t\tc\t", tab, 5, ""},      // beyond the fields
        {"", tab, 1, ""},
        {"", tab, 3, ""},
        {"abc", tab, 1, "abc"},
        {"abc", tab, 2, ""},
        {"1\n\t\n\t3", tab, 2, "\n"},  // filler fields come back as they are
        {"a--b----c", "--", 2, "b"},   // multi-character delimiter
        {"a--b----c", "--", 3, ""},
        {"a--b----c", "--", 4, "c"},
        {"a\tb", tab, 0, ""},          // N below 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetToken(c.text, c.delim, c.n), c.expected)
            << show(c.text) << " field " << c.n;

    // A LineDate row: 20 fields.
    QStringList fields;
    for (int i = 1; i <= 20; ++i)
        fields << QString::number(i);
    // join puts no tab after the last field, so field 20 ends with the text and field 21 is
    // already past the end.
    const QString row = fields.join(tab);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(GetToken(row, tab, i), QString::number(i));
    EXPECT_EQ(GetToken(row, tab, 21), QString());
}

TEST(AceLib, Ranges)
{
    // The text splits at its first underscore. An empty side is open, -1.0e12 below or 1.0e12
    // above, and the larger side is the upper bound whatever the order, so "-5_3" and "3_-5" are
    // the same range. Text without an underscore is both bounds when it is a number, and an open
    // range when it is not.
    struct Case { QString text; double upper; double lower; };
    const double M = 1.0e12;
    const std::vector<Case> cases = {
        {"3_-5", 3, -5},
        {"-5_3", 3, -5},
        {"_5", 5, -M},
        {"5_", M, 5},
        {"", M, -M},
        {"x", M, -M},
        {"7", 7, 7},
        {"_", M, -M},
        {"_x", M, -M},
        {"x_", M, M},         // an unreadable lower side reads 1.0e12
        {"x_4", M, 4},        // the unreadable side loses in the lower bound
        {"2_y", M, 2},
        {"1.5_2.5", 2.5, 1.5},
        {"1_2_3", M, 1},      // "2_3" is no number
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RangeUpper(c.text), c.upper) << show(c.text);
        EXPECT_EQ(RangeLower(c.text), c.lower) << show(c.text);
    }
}

TEST(AceLib, RandomInRange)
{
    // The fixed seed makes the draws repeatable; the first 1000 are kept for comparison with a
    // second run further down.
    SetRandomSeed(7);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        const double v = RandomInRange("-5.5_5.5");
        ASSERT_GE(v, -5.5);
        ASSERT_LT(v, 5.5);
        first.push_back(v);
    }
    // Rows of the simulation fill: integer part from 1 to 499.
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive, so cutting off the decimals can give 499 at most and never
        // 500.
        const int r = static_cast<int>(RandomInRange("1_500"));
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 499);
    }
    // The 2000 draws in between have moved the generator on, so the first sequence can only come
    // back if seeding restarts it completely. The comparison is exact, so the order and number of
    // draws per call must stay the same too.
    SetRandomSeed(7);
    for (double v : first)
        ASSERT_EQ(RandomInRange("-5.5_5.5"), v) << "same seed, same draws";
    // A single number is both bounds, which leaves only that value to draw.
    EXPECT_EQ(RandomInRange("4"), 4);
}

TEST(AceLib, RoundDecimalsRules)
{
    // Each row gives the result under both rules. They differ on more than exact halves, because
    // half away from zero adds 0.5, rounds to four decimals and then cuts: 12.35 to one decimal is
    // 123.4999... + 0.5, which becomes 124.0000 and gives 12.4, while half to even sees a value
    // below the half and gives 12.3. A scaled fraction of 0.49996 goes up this way, but 0.49994
    // does not, since 2.99994 becomes 2.9999.
    struct Case { double x; int digits; double halfEven; double awayFromZero; };
    const std::vector<Case> cases = {
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {-0.5, 0, 0, -1},
        {-1.5, 0, -2, -2},
        {12.25, 1, 12.2, 12.3},
        {12.35, 1, 12.3, 12.4},    // the double of 12.35 lies just below it
        {2.675, 2, 2.67, 2.68},
        {1.005, 2, 1.0, 1.01},
        // Extended precision: in double arithmetic 0.15 * 10 is exactly 1.5
        // and 0.45 * 10 exactly 4.5; the extended products lie below / above.
        {0.15, 1, 0.1, 0.2},
        {0.45, 1, 0.5, 0.5},
        // The four-decimal step: 999.4999999999999 + 0.5 -> 1000, and
        // 2.49996 + 0.5 = 2.99996 -> 3.0000 -> 3.
        {9.995, 2, 9.99, 10},
        {2.49996, 0, 2, 3},
        {2.49994, 0, 2, 2},
        {0.0, 2, 0, 0},
        {-0.004, 2, 0, 0},
        {-0.4, 0, 0, 0},
        {123.456, 3, 123.456, 123.456},
        {-7.125, 2, -7.12, -7.13},
        {1234567.891, 2, 1234567.89, 1234567.89},
        // The four-decimal step with decimals: 0.49996 + 0.5 -> 1, 7123.49996
        // + 0.5 -> 7124, 312.49996 + 0.5 -> 313.
        {0.049996, 1, 0, 0.1},
        {7.12349996, 3, 7.123, 7.124},
        {-3.1249996, 2, -3.12, -3.13},
        {-3.1249994, 2, -3.12, -3.12},
    };
    for (const Case &c : cases) {
        // Used in messages only; std::to_string shows six decimals, so 7.12349996 appears there as
        // 7.123500.
        const std::string name = std::to_string(c.x) + " to " + std::to_string(c.digits);
        const double even = RoundDecimalsBy(c.x, c.digits, true);
        const double away = RoundDecimalsBy(c.x, c.digits, false);
        EXPECT_EQ(even, c.halfEven) << name << " half to even";
        EXPECT_EQ(away, c.awayFromZero) << name << " half away";
        // Rows such as -0.4 to 0 decimals round to zero from below. The sign bit is tested on zero
        // results only, because other negative results rightly carry it.
        if (even == 0) {
            EXPECT_FALSE(std::signbit(even)) << name << " gives -0 (half to even)";
        }
        if (away == 0) {
            EXPECT_FALSE(std::signbit(away)) << name << " gives -0 (half away)";
        }
    }
}

TEST(AceLib, RoundDecimalsReadsRoundON)
{
    TempSettings settings;
    struct Case { QString roundOn; double expected; };
    const std::vector<Case> cases = {
        {"", 3},          // missing: half away from zero
        {"TRUE", 2},      // exactly "TRUE": half to even
        {"True", 3},
        {"true", 3},
        {"FALSE", 3},
        {"TRUE ", 3},
    };
    // The setting changes between calls in one process, so RoundDecimals has to read it on each
    // call. A value kept from an earlier row would fail as soon as "TRUE" follows the empty
    // setting.
    for (const Case &c : cases) {
        WriteRegString("RoundON", c.roundOn);
        EXPECT_EQ(RoundDecimals(2.5, 0), c.expected) << "RoundON " << show(c.roundOn);
    }
    // These values give different results under the two rules or depend on the precision of the
    // product, so they show that the setting selects the same arithmetic as RoundDecimalsBy. 9.995
    // to two decimals, for one, is 10 here under "FALSE" but 9.99 under half to even.
    WriteRegString("RoundON", "TRUE");
    EXPECT_EQ(RoundDecimals(0.15, 1), 0.1);
    EXPECT_EQ(RoundDecimals(0.45, 1), 0.5);
    WriteRegString("RoundON", "FALSE");
    EXPECT_EQ(RoundDecimals(9.995, 2), 10.0);
    EXPECT_EQ(RoundDecimals(2.49996, 0), 3.0);
}

TEST(AceLib, RoundDecimalsOddInput)
{
    // NaN becomes 0, while infinity passes through unchanged.
    EXPECT_EQ(RoundDecimalsBy(std::nan(""), 2, false), 0.0);
    EXPECT_EQ(RoundDecimalsBy(INFINITY, 2, true), INFINITY);
    // Far beyond 10^10 the value is still rounded sensibly.
    EXPECT_EQ(RoundDecimalsBy(1.0e17 + 16, 2, false), 1.0e17 + 16);
    // Scaled by 1000 this still fits a double but is far beyond any 64-bit integer, so the
    // rounding must not go through an integer type unchecked.
    EXPECT_EQ(RoundDecimalsBy(-1.0e300, 3, true), -1.0e300);
    // A negative digit count rounds left of the point: to tens, 1.25 is 0.125 of a ten and gives
    // 0.
    EXPECT_EQ(RoundDecimalsBy(1.25, -1, false), 0.0);
    // Beyond 15 decimals the value is kept, but a zero is never negative.
    EXPECT_EQ(RoundDecimalsBy(0.125, 20, true), 0.125);
    EXPECT_FALSE(std::signbit(RoundDecimalsBy(-0.0, 20, false)));
}

TEST(AceLib, RoundDecimalsDigitsOutsideWhatADoubleHolds)
{
    // With digits at -2, 1250 is 12.5 hundreds, a half, so the rules part: 1200 to even and 1300
    // away from zero. 1349.99 is 13.4999 hundreds, and adding 0.5 gives 13.9999, which stays at 13
    // under both.
    struct Case { double x; int digits; double halfEven, awayFromZero; };
    const std::vector<Case> cases = {
        {1.5, 16, 1.5, 1.5},          // more decimals than a double holds: unchanged
        {1.5, 39, 1.5, 1.5},
        {-2.25, 400, -2.25, -2.25},
        {1234.5, -1, 1230, 1230},     // to tens
        {1250, -2, 1200, 1300},       // to hundreds: a half
        {-1250, -2, -1200, -1300},
        {1349.99, -2, 1300, 1300},
        {987654321, -3, 987654000, 987654000},
        {5, -400, 0, 0},
    };
    for (const Case &c : cases) {
        const std::string name = std::to_string(c.x) + " to " + std::to_string(c.digits);
        EXPECT_EQ(RoundDecimalsBy(c.x, c.digits, true), c.halfEven) << name;
        EXPECT_EQ(RoundDecimalsBy(c.x, c.digits, false), c.awayFromZero) << name;
    }
    // Powers of ten beyond about 308 overflow a double, and a product or quotient of infinity and
    // zero would be NaN. The sweep runs past that limit on both sides, with one very large and one
    // very small value among the inputs.
    for (int digits = -500; digits <= 500; ++digits)
        for (double x : {0.1, -123.456, 1.0e300, 7.0e-300})
            for (bool even : {true, false})
                ASSERT_FALSE(std::isnan(RoundDecimalsBy(x, digits, even))) << x << " to " << digits;
}

TEST(AceLib, FormatFixedNeverShowsMinusZero)
{
    // The minus goes only when all digits shown are zeros: -0.04 with one decimal is "0.0", but
    // -0.05 rounds to "-0.1" and keeps it.
    struct Case { double x; int digits; QString expected; };
    const std::vector<Case> cases = {
        {-0.0, 0, "0"},
        {-0.0, 2, "0.00"},
        {-0.004, 2, "0.00"},
        {-0.04, 1, "0.0"},
        {-0.05, 1, "-0.1"},
        {12.3, 2, "12.30"},
        {-12.3, 0, "-12"},
        {1234567.891, 3, "1234567.891"},  // no group separator
        {RoundDecimalsBy(-0.4, 0, false), 0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.x, c.digits), c.expected) << c.x << " with " << c.digits;
}

TEST(AceLib, FormatFixedRoundsExactHalvesUp)
{
    // Halves that a double holds exactly go up (away from zero).
    struct Case { double x; int digits; QString expected; };
    // 0.125, 0.0625 and 1.0625 are sums of powers of two, so a double holds them exactly and they
    // are true halves at the digit cut. The large rows exceed 2^53 once scaled by their decimals,
    // and the 5e-324 rows are the smallest double, which must show as plain zeros without a sign.
    const std::vector<Case> cases = {
        {0.125, 2, "0.13"}, {0.375, 2, "0.38"}, {2.5, 0, "3"}, {0.5, 0, "1"},
        {-2.5, 0, "-3"}, {-0.125, 2, "-0.13"}, {1.0625, 3, "1.063"}, {0.0625, 3, "0.063"},
        {0.0005, 3, "0.001"},       // the double of 0.0005 lies just above it
        {0.0625, 2, "0.06"},
        {999999999999999.0, 3, "999999999999999.000"},
        {1e15, 1, "1000000000000000.0"},
        {5e-324, 3, "0.000"},
        {-5e-324, 0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.x, c.digits), c.expected) << c.x << " with " << c.digits;
}

TEST(AceLib, FormatFixedAgreesWithQtFixedForm)
{
    // Qt's own fixed form (without a minus before zeros) on values of every
    // kind: plain, with few decimals, exact halves, random bit patterns.
    QRandomGenerator g(5);
    for (int i = 0; i < 20000; ++i) {
        double x = 0;
        // In turn: plain values from -1000 to 1000, whole thousandths, sixteenths (which include
        // exact halves such as 0.0625 at three decimals), and raw bit patterns.
        switch (i % 4) {
        case 0: x = (g.generateDouble() - 0.5) * 2000; break;
        case 1: x = double(qint64(g.bounded(2000000)) - 1000000) / 1000; break;
        case 2: x = double(qint64(g.bounded(200000)) - 100000) / 16; break;
        default: {
            const quint64 bits = g.generate64();
            // Any 64 bits may come up here, including NaN, infinities and subnormal values. That
            // is why the check below compares texts: a NaN would not equal itself as a number.
            std::memcpy(&x, &bits, sizeof x);
            break;
        }
        }
        for (int d = 0; d <= 4; ++d) {
            QString qt = QString::number(x, 'f', d);
            // True when only zeros and a point follow the minus. For "-0.00" that is three zeros
            // plus one point, 4, against a length of 5 less 1; "-inf" has neither and keeps its
            // sign.
            if (qt.startsWith('-') && qt.mid(1).count('0') + qt.mid(1).count('.') == qt.size() - 1)
                qt.remove(0, 1);
            ASSERT_EQ(FormatFixed(x, d), qt) << x << " with " << d;
        }
    }
}

TEST(AceLib, NormalizeNumberTextMakesTypedDigitsAscii)
{
    // Wide digits, point, signs and the wide blank each become one ASCII character, as does the
    // mathematical minus sign. Other wide characters stay, so "ａ１" changes only in its digit.
    struct Case { QString text; QString expected; };
    const std::vector<Case> cases = {
        {"１２．５", "12.5"},
        {"－３", "-3"},
        {"−3", "-3"},
        {"＋7", "+7"},
        {"1２", "12"},            // a wide digit after ASCII ones
        {"　5", " 5"},
        {"12.5", "12.5"},
        {"ａ１", "ａ1"},          // letters stay
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalizeNumberText(c.text), c.expected) << show(c.text);
}

TEST(AceLib, TypedStrToFloatReadsWhatTheUserTyped)
{
    // Unlike SafeStrToFloat, which reads "１２" as 0, this accepts wide digits and signs. Text that
    // is still no number after that gives 0.
    struct Case { QString text; double expected; };
    const std::vector<Case> cases = {
        {"12.5", 12.5}, {"-3.25", -3.25}, {"007", 7}, {"１２．５", 12.5}, {"－３", -3},
        {"−0.5", -0.5}, {"　7 ", 7}, {"1E3", 1000}, {"+2", 2}, {"5.", 5}, {".5", 0.5},
        {"123456789012345.6", 123456789012345.6}, {"0.1234567890123456789", 0.1234567890123456789},
        {"abc", 0}, {"", 0}, {"1.2.3", 0}, {"-", 0}, {"1,5", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TypedStrToFloat(c.text), c.expected) << show(c.text);
    // Checked for the ASCII and the wide form, since both must lose the sign of a zero.
    EXPECT_FALSE(std::signbit(TypedStrToFloat("-0"))) << "-0 reads as 0";
    EXPECT_FALSE(std::signbit(TypedStrToFloat("－0.0")));
}

TEST(AceLib, IsRoundedTextOnlyWhenRoundingChangesNothing)
{
    // Accepted text is exactly what writing the number with that many decimals would give: no
    // plus, blanks, wide digits, superfluous leading zeros or minus before zero, and neither more
    // nor fewer decimals. A false therefore does not mean that the text is no number, only that it
    // must go through reading and rounding.
    struct Case { QString text; int digits; bool rounded; };
    const std::vector<Case> cases = {
        {"100.3", 1, true}, {"-0.25", 2, true}, {"0", 0, true}, {"0.000", 3, true},
        {"2147483647", 0, true}, {"-214748.3647", 4, false},  // more than three decimals
        {"2147483648", 0, false},  // 2^31
        {"1.5", 2, false}, {"1.50", 1, false}, {"0100.0", 1, false}, {"-0.0", 1, false},
        {".5", 1, false}, {"5.", 0, false}, {"1e3", 0, false}, {"+1.5", 1, false},
        {" 1.5", 1, false}, {"１.5", 1, false}, {"1,5", 1, false}, {"", 0, false}, {"-", 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsRoundedText(c.text, c.digits), c.rounded) << show(c.text) << " " << c.digits;

    // Every text it accepts comes back unchanged from reading, rounding by
    // either rule and writing with its decimals.
    QRandomGenerator g(3);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const int digits = int(g.bounded(4));
        QString t = g.bounded(2) ? "-" : "";
        // Odd rounds stay below 100000, while even ones reach 2.2e9 and so pass 2147483647, the
        // largest whole number the table accepts.
        t += QString::number(g.bounded(i % 2 ? 100000u : 2200000000u));
        if (digits > 0) {
            t += '.';
            for (int k = 0; k < digits; ++k)
                t += QChar('0' + int(g.bounded(10)));
        }
        if (!IsRoundedText(t, digits))
            continue;
        ++accepted;
        // The accepted text has to survive three ways of writing it back: rounding by each rule
        // followed by FormatFixed, and RoundedText directly. A wrongly accepted "-0.0" would fail
        // here, as it comes back as "0.0".
        const double v = TypedStrToFloat(t);
        ASSERT_EQ(FormatFixed(RoundDecimalsBy(v, digits, false), digits), t);
        ASSERT_EQ(FormatFixed(RoundDecimalsBy(v, digits, true), digits), t);
        ASSERT_EQ(RoundedText(v, digits).view(), t);
    }
    // Guards against a test that passes by refusing everything: more than half of the 20000 texts
    // must have reached the comparisons.
    EXPECT_GT(accepted, 10000);
}

TEST(AceLib, SafeStrToDate)
{
    // Dates without a year and two-digit years are read relative to today, so the expected dates
    // are computed from the current year and not written out.
    const int year = QDate::currentDate().year();
    // Pads to two digits, so 2005 gives "05".
    const auto twoDigits = [](int y) { return QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')); };
    struct Case { QString text; QDate expected; };
    // The window is a hundred years long, so each two-digit year has one meaning: in 2030, "80"
    // would be 1980 and "79" would be 2079. Impossible days, other separators and a time after the
    // date all give ZeroDate.
    const std::vector<Case> cases = {
        {"2010/04/01", QDate(2010, 4, 1)},
        {"2010/4/1", QDate(2010, 4, 1)},
        {" 2010/4/1 ", QDate(2010, 4, 1)},
        {"4/1", QDate(year, 4, 1)},
        // Two-digit years: from fifty years ago to 49 years ahead.
        {twoDigits(year - 50) + "/4/1", QDate(year - 50, 4, 1)},
        {twoDigits(year - 1) + "/12/31", QDate(year - 1, 12, 31)},
        {twoDigits(year + 49) + "/4/1", QDate(year + 49, 4, 1)},
        {" " + twoDigits(year) + "/1/2", QDate(year, 1, 2)},
        {"2010/02/30", ZeroDate()},
        {"2010/13/01", ZeroDate()},
        {"2010-04-01", ZeroDate()},
        {"2010/04/01 12:00", ZeroDate()},
        {"abc", ZeroDate()},
        {"", ZeroDate()},
        {"   ", ZeroDate()},
        {"2010//1", ZeroDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafeStrToDate(c.text), c.expected) << show(c.text);
    EXPECT_EQ(ZeroDate(), QDate(1899, 12, 30));
    // Serials count days from ZeroDate, so text that is no date ends up as serial 0.
    EXPECT_EQ(DateToSerial(ZeroDate()), 0);
    EXPECT_EQ(DateToSerial(QDate(2010, 4, 1)), 40269);
    EXPECT_EQ(SerialToDate(40269), QDate(2010, 4, 1));
}

TEST(AceUtil, EraDateText)
{
    // The rows sit on the era boundaries: the day of the change already belongs to the new era, as
    // 7 and 8 January 1989 show. Within an era the year is a plain difference, 2010 - 1988 = 22,
    // and the first year is written as 1.
    struct Case { QDate date; QString expected; };
    const std::vector<Case> cases = {
        {QDate(2010, 4, 1), "2010年(平成22年)4月1日"},
        {QDate(2009, 4, 1), "2009年(平成21年)4月1日"},
        {QDate(1989, 1, 7), "1989年(昭和64年)1月7日"},
        {QDate(1989, 1, 8), "1989年(平成1年)1月8日"},
        {QDate(2019, 4, 30), "2019年(平成31年)4月30日"},
        {QDate(2019, 5, 1), "2019年(令和1年)5月1日"},
        {QDate(2024, 12, 31), "2024年(令和6年)12月31日"},
        {QDate(1926, 12, 25), "1926年(昭和1年)12月25日"},
        {QDate(1912, 7, 30), "1912年(大正1年)7月30日"},
        {ZeroDate(), "1899年(明治32年)12月30日"},
        {QDate(), "1899年(明治32年)12月30日"},   // no date: the zero date
        {SafeStrToDate("not a date"), "1899年(明治32年)12月30日"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EraDateText(c.date), c.expected) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(AceUtil, TextBeforeAndAfter)
{
    // The split is at the first delimiter, and later ones stay in the second part. Without a
    // delimiter in the text the whole text counts as "after" and "before" is empty; an empty
    // delimiter behaves the same way.
    struct Case { QString text; QString delim; QString before; QString after; };
    const std::vector<Case> cases = {
        {"12#34", "#", "12", "34"},
        {"12#34#56", "#", "12", "34#56"},
        {"1～2", "～", "1", "2"},
        {"1234", "#", "", "1234"},
        {"#34", "#", "", "34"},
        {"12#", "#", "12", ""},
        {"", "#", "", ""},
        {"a::b", "::", "a", "b"},
        {"abc", "", "", "abc"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextBefore(c.text, c.delim), c.before) << show(c.text);
        EXPECT_EQ(TextAfter(c.text, c.delim), c.after) << show(c.text);
    }
}

TEST(AceUtil, FileVersionValue)
{
    const QString self = QCoreApplication::applicationFilePath();
    // The answer comes from the application version, filled up with zeros to four parts. An empty
    // file name stands for the running program, and the key is matched without regard to case.
    // Another file, another key or an empty application version gives an empty text.
    struct Case { QString appVersion; QString file; QString key; QString expected; };
    const std::vector<Case> cases = {
        {"1.0.0", self, "FileVerSion", "1.0.0.0"},
        {"1.0.0", "", "FileVersion", "1.0.0.0"},
        {"2.3", self, "fileversion", "2.3.0.0"},
        {"5.1.2.7", self, "ProductVersion", "5.1.2.7"},
        {"1.0.0", self, "CompanyName", ""},
        {"1.0.0", "/nonexistent/other.exe", "FileVersion", ""},
        {"", self, "FileVersion", ""},
    };
    for (const Case &c : cases) {
        // The application version is global to the process, so each row sets its own; it is
        // cleared after the loop to keep the last row's value out of later tests.
        QCoreApplication::setApplicationVersion(c.appVersion);
        EXPECT_EQ(FileVersionValue(c.file, c.key), c.expected)
            << c.appVersion.toStdString() << " " << c.key.toStdString();
    }
    QCoreApplication::setApplicationVersion(QString());
}

TEST(AceLib, DocumentsFolder)
{
    // Code 5 gives the documents folder as Qt reports it, without a closing slash; an unknown code
    // gives an empty text.
    const QString docs = GetSpecialFolderPath(5);
    EXPECT_FALSE(docs.isEmpty());
    EXPECT_EQ(docs, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(docs.endsWith('/'));
    EXPECT_EQ(GetSpecialFolderPath(12345), QString());
}

TEST(AceLib, FormatGeneralIsTheShortestTextOfFifteenDigits)
{
    // Fifteen significant digits hide the binary remainder, so 0.1 + 0.2 shows as "0.3". The
    // exponent form starts at 1E15 and below 0.0001, and it is chosen after rounding:
    // 999999999999999.9 rounds up to sixteen digits and shows as "1E15".
    const struct { double x; const char *expected; } cases[] = {
        {3, "3"}, {-0.25, "-0.25"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {0.9 / 3, "0.3"},
        {-0.0, "0"}, {1e-20 * 0, "0"}, {100, "100"}, {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {-1.5e20, "-1.5E20"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {-0.000012345, "-1.2345E-5"},
        {999999999999999.9, "1E15"}, {0.5 * 3, "1.5"}, {1.005, "1.005"}, {-10, "-10"},
        // A 16th digit 5 rounds the 15th up; the smallest double has only
        // a few digits of its own but shows fifteen.
        {1234567890123445.0, "1.23456789012345E15"}, {-1234567890123455.0, "-1.23456789012346E15"},
        {5e-324, "4.94065645841247E-324"}, {0.0003, "0.0003"}, {123.456, "123.456"},
        {0.1 * 3, "0.3"}, {1e300, "1E300"}, {99999.5, "99999.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatGeneral(c.x), QString::fromLatin1(c.expected)) << c.expected;
}

// Nothing refers to this object by name; it is here for what its constructor does. It is
// initialised after the TEST registrations above, since static objects in one source file are set
// up from top to bottom.
static const testsupport::TestProgram program(testsupport::AppKind::Core);

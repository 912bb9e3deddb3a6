// Shared by the fuzz targets: reading typed values from the fuzzer's bytes,
// and a check that reports the failing property and aborts (a fuzzer
// finding).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

[[noreturn]] inline void fail(const char *file, int line, const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, what,
                 detail.toUtf8().constData());
    std::abort();
}

// Texts shown in a failure: control characters and non-ASCII as \uXXXX.
inline QString show(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

inline QString show(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ')); }
inline QString show(double v) { return QString::number(v, 'g', 17); }

// The input, consumed from the front; reads past the end give zeros.
class Input {
public:
    Input(const uint8_t *data, size_t size) : m_p(data), m_n(size) {}

    bool empty() const { return m_n == 0; }

    uint8_t byte()
    {
        if (m_n == 0)
            return 0;
        --m_n;
        return *m_p++;
    }

    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return v;
    }

    // lo..hi inclusive.
    int intIn(int lo, int hi)
    {
        const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
        return int(int64_t(lo) + int64_t(u32() % span));
    }

    double rawDouble()
    {
        uint64_t bits = (uint64_t(u32()) << 32) | u32();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Up to maxLen bytes, the count read first.
    QByteArray bytes(int maxLen) { return take(intIn(0, maxLen)); }

    // The next len bytes (fewer at the end).
    QByteArray take(int len)
    {
        QByteArray b;
        for (int i = 0; i < len && m_n > 0; ++i)
            b.append(char(byte()));
        return b;
    }

    // A text of up to maxLen UTF-16 units. The first byte chooses how the
    // following bytes are read: as UTF-8, as raw UTF-16 units (lone
    // surrogates included), or as indexes into an alphabet of the
    // characters these routines treat specially.
    QString text(int maxLen)
    {
        const uint8_t mode = byte() % 3;
        const int len = intIn(0, maxLen);
        QString s;
        if (mode == 0) {
            s = QString::fromUtf8(take(len));
        } else if (mode == 1) {
            for (int i = 0; i < len && m_n > 0; ++i) {
                const uint16_t hi = byte();
                s.append(QChar(char16_t((hi << 8) | byte())));
            }
        } else {
            static const char16_t kAlphabet[] = {
                u'0', u'1', u'2', u'5', u'9', u'.', u'-', u'+', u'e', u'E', u' ', u'_', u'/',
                u'\t', u'\n', u'\r', 0x1A, 0x1C, 0x7F, 0x00, u'a', u'x', u'\\', u'~',
                0xFF10, 0xFF11, 0xFF19, 0xFF0B, 0xFF0D, 0x2212, 0xFF0E, 0x3000,  // full width
                0x301C, 0xFF5E, 0x2016, 0x2225, 0x2014, 0x2015, 0x00A5, 0x203E,  // sign forms
                0x00A2, 0x00A3, 0x00AC, 0x00A6, 0xFFE0, 0xFFE4, 0x2252, 0x2460,  // ≒ ①
                0x3042, 0x30A2, 0xFF71, 0x6E2C, 0x70B9, 0x9AD9, 0x7E8A, 0x8D05,  // あア ｱ 測点 髙 纊 贅
                0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00, 0xE000, 0xFFFD,  // surrogates, PUA
            };
            constexpr size_t n = sizeof kAlphabet / sizeof kAlphabet[0];
            for (int i = 0; i < len && m_n > 0; ++i)
                s.append(QChar(kAlphabet[byte() % n]));
        }
        return s.left(maxLen);
    }

private:
    const uint8_t *m_p;
    size_t m_n;
};

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail)                              \
    do {                                                      \
        if (!(cond))                                          \
            ::fuzz::fail(__FILE__, __LINE__, #cond, (detail)); \
    } while (0)

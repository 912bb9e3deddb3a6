// Text to and from the Windows-31J bytes the files hold.
#include "fbdb.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <utility>

namespace fb {

// ------------------------------------------------------------------ text

namespace {

// Single bytes outside the system's table, as Windows' converter reads and
// writes them.
constexpr std::pair<unsigned char, char16_t> kWindowsSingleBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// A character the system's table stores though Windows' has no form for it.
constexpr char16_t kNoWindowsForm = 0xF86F;
// ZERO WIDTH NO-BREAK SPACE (a byte-order mark) has no Windows-31J form:
// refused here, not left to the system's encoder.
constexpr char16_t kByteOrderMark = 0xFEFF;

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The engine's SJIS_0208 reads 80–9F and E0–EF as first bytes of two and
// F0–FC as single bytes, and refuses a text that ends on a first byte
// ("Malformed string"). A Windows code F0–FC with a second byte 80–9F or
// E0–EF (user-defined characters and IBM extension kanji) is read across into
// what follows it, as is the single byte 0x80: these are refused wherever
// they stand. (tests/platform/test_fbdb.cpp asks the engine code by code.)
bool engineRefuses(QByteArrayView bytes)
{
    auto firstOfTwo = [](unsigned char b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b == 0x80)
            return true;
        if (b >= 0xF0 && b <= 0xFC && i + 1 < bytes.size() && firstOfTwo(static_cast<unsigned char>(bytes.at(i + 1))))
            return true;
        if (isLeadByte(b))
            ++i;
    }
    return false;
}

// The system's table keeps the IBM order of three control characters
// (U+001A, U+001C, U+007F); these put them back to their ASCII bytes. None
// of these bytes is ever the second byte of a double-byte character.
void asciiControlBytes(QByteArray &bytes)
{
    for (char &b : bytes) {
        switch (b) {
        case 0x7F: b = 0x1A; break;
        case 0x1A: b = 0x1C; break;
        case 0x1C: b = 0x7F; break;
        default: break;
        }
    }
}

void asciiControlChars(QString &text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0x1C: c = QChar(0x1A); break;
        case 0x7F: c = QChar(0x1C); break;
        case 0x1A: c = QChar(0x7F); break;
        default: break;
        }
    }
}

QByteArray encodeBySystemTable(QStringView text, bool &ok)
{
    if (text.isEmpty())
        return QByteArray();
    // Qt's ICU-backed encoder keeps its error flag through resetState() (and
    // a moved-to encoder reports none), so one that has seen an error is
    // built anew in place.
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace("windows-31j", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder->encode(text);
    ok = ok && !encoder->hasError();
    asciiControlBytes(bytes);
    return bytes;
}

QString decodeBySystemTable(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    thread_local QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    asciiControlChars(text);
    return text;
}

}  // namespace

QByteArray toCp932(const QString &text, bool *canEncode)
{
    // ASCII is the same in Windows-31J; most values take this path.
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        if (canEncode)
            *canEncode = true;
        return text.toLatin1();
    }
    // Input methods outside Windows type the JIS forms of a few signs that
    // Windows-31J holds only in their Windows forms: store those bytes.
    static const std::pair<char16_t, char16_t> kWindowsForms[] = {
        {0x301C, 0xFF5E},  // 〜 WAVE DASH → ～
        {0x2016, 0x2225},  // ‖ → ∥
        {0x2212, 0xFF0D},  // − MINUS SIGN → －
        {0x2014, 0x2015},  // — EM DASH → ―
        {0x00A2, 0xFFE0},  // ¢
        {0x00A3, 0xFFE1},  // £
        {0x00AC, 0xFFE2},  // ¬
        {0x00A6, 0xFFE4},  // ¦
    };
    QString mapped = text;
    for (QChar &c : mapped)
        for (const auto &[jis, windows] : kWindowsForms)
            if (c.unicode() == jis)
                c = QChar(windows);
    // The table does the rest, between the characters it maps otherwise.
    QByteArray bytes;
    bool ok = true;
    qsizetype from = 0;
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const char16_t c = mapped.at(i).unicode();
        if (c != kNoWindowsForm && c != kByteOrderMark && c != 0x0080 && (c < 0xF8F0 || c > 0xF8F3))
            continue;
        bytes += encodeBySystemTable(QStringView(mapped).sliced(from, i - from), ok);
        from = i + 1;
        if (c == kNoWindowsForm || c == kByteOrderMark) {
            ok = false;
            continue;
        }
        for (const auto &[byte, windows] : kWindowsSingleBytes)
            if (c == windows)
                bytes += char(byte);
    }
    bytes += encodeBySystemTable(QStringView(mapped).sliced(from), ok);
    if (canEncode)
        *canEncode = ok && !engineRefuses(bytes);
    return bytes;
}

QString charForMessage(const QString &character)
{
    static const auto unseen = [](QChar c) {
        return c.isSurrogate() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    };
    if (character.size() == 1 && unseen(character.at(0)))
        return QStringLiteral("U+%1").arg(character.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return character;
}

QString fromCp932(QByteArrayView bytes)
{
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    // The table reads the rest, between the single bytes it lacks and the
    // first bytes with no second (no character: U+FFFD, which no save takes).
    QString text;
    qsizetype from = 0;
    auto put = [&](qsizetype i, char16_t c) {
        text += decodeBySystemTable(QByteArrayView(bytes).sliced(from, i - from));
        text += QChar(c);
        from = i + 1;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (isLeadByte(b)) {
            if (i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes.at(i + 1))))
                ++i;
            else
                put(i, QChar::ReplacementCharacter);
            continue;
        }
        for (const auto &[byte, windows] : kWindowsSingleBytes)
            if (b == byte)
                put(i, windows);
    }
    text += decodeBySystemTable(QByteArrayView(bytes).sliced(from));
    return text;
}

}  // namespace fb

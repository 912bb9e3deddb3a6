// Text to and from the Windows-31J bytes the files hold.
#include "fbdb.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <QHash>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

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

// The engine's SJIS_0208 reads 80–9F and E0–EF as first bytes of two,
// whatever byte follows, and every other byte alone; it refuses a text that
// ends on a first byte (a CHAR parameter too: it checks before padding). So
// a Windows code whose second byte is such a first byte (0x80 alone, F080,
// FA80 …) reads across into what follows. (tests/platform/test_fbdb.cpp asks
// the engine.)
bool engineFirstByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

// Whether the engine, past a first byte (pending) or not, is still past one
// after bytes.
bool enginePending(bool pending, QByteArrayView bytes)
{
    for (char c : bytes)
        pending = !pending && engineFirstByte(static_cast<unsigned char>(c));
    return pending;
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

QByteArray windowsCp932(const QString &text, bool *hasForms)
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
        if (hasForms)
            *hasForms = true;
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
    if (hasForms)
        *hasForms = ok;
    return bytes;
}

namespace {

// The other codes of each double-byte character by its Windows code: the
// NEC-selected IBM extension (ED/EE) for the IBM one (FA–FC), the IBM code
// and the NEC row 13 code of a few signs Windows writes in NEC row 13 or
// row 2. The engine reads each apart.
const QHash<quint16, QList<QByteArray>> &otherCodes()
{
    static const QHash<quint16, QList<QByteArray>> codes = [] {
        QHash<quint16, QList<QByteArray>> out;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead == 0xA0)
                lead = 0xE0;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const QByteArray code = QByteArray() + char(lead) + char(trail);
                const QString c = decodeBySystemTable(code);
                if (c.size() != 1 || c.at(0) == QChar::ReplacementCharacter)
                    continue;
                bool ok = true;
                const QByteArray windows = encodeBySystemTable(c, ok);
                if (ok && windows.size() == 2 && windows != code)
                    out[quint16(static_cast<unsigned char>(windows.at(0)) << 8
                                | static_cast<unsigned char>(windows.at(1)))]
                        .append(code);
            }
        }
        return out;
    }();
    return codes;
}

quint16 codeOf(QByteArrayView pair)
{
    return quint16(static_cast<unsigned char>(pair.at(0)) << 8 | static_cast<unsigned char>(pair.at(1)));
}

// The NEC-selected code of an IBM extension character, or none.
QByteArray necSelectedCode(QByteArrayView windows)
{
    if (windows.size() != 2)
        return QByteArray();
    for (const QByteArray &other : otherCodes().value(codeOf(windows)))
        if (static_cast<unsigned char>(other.at(0)) >= 0xED && static_cast<unsigned char>(other.at(0)) <= 0xEE)
            return other;
    return QByteArray();
}

// The Windows codes of a text one by one, each with the other codes of its
// character.
struct Code {
    qsizetype at;
    qsizetype size;
    QList<QByteArray> others;
};

std::vector<Code> windowsCodes(QByteArrayView bytes)
{
    std::vector<Code> codes;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        const qsizetype n = isLeadByte(b) && i + 1 < bytes.size() ? 2 : 1;
        Code code{i, n, {}};
        if (n == 2)
            code.others = otherCodes().value(codeOf(bytes.sliced(i, 2)));
        codes.push_back(std::move(code));
        i += n;
    }
    return codes;
}

// The bytes with other codes for the Windows codes the engine would refuse:
// at each character, Windows' code unless no choice after it then lets the
// text end off a first byte, else the first other code that does. False
// when no choice does.
bool chooseEngineForms(QByteArray &bytes)
{
    if (!enginePending(false, bytes))
        return true;
    const std::vector<Code> codes = windowsCodes(bytes);
    // can[k][p]: the codes from k on can end the text off a first byte when
    // the engine starts them pending (p) or not.
    std::vector<std::array<bool, 2>> can(codes.size() + 1);
    can.back() = {true, false};
    for (size_t k = codes.size(); k-- > 0;) {
        const Code &c = codes[k];
        const QByteArrayView windows = QByteArrayView(bytes).sliced(c.at, c.size);
        for (int p = 0; p < 2; ++p) {
            bool any = can[k + 1][size_t(enginePending(p, windows))];
            for (const QByteArray &other : c.others)
                any = any || can[k + 1][size_t(enginePending(p, other))];
            can[k][size_t(p)] = any;
        }
    }
    if (!can[0][0])
        return false;
    bool pending = false;
    for (size_t k = 0; k < codes.size(); ++k) {
        const Code &c = codes[k];
        const QByteArrayView windows = QByteArrayView(bytes).sliced(c.at, c.size);
        if (!can[k + 1][size_t(enginePending(pending, windows))]) {
            for (const QByteArray &other : c.others) {
                if (can[k + 1][size_t(enginePending(pending, other))]) {
                    bytes.replace(c.at, c.size, other);
                    break;
                }
            }
        }
        pending = enginePending(pending, QByteArrayView(bytes).sliced(c.at, c.size));
    }
    return true;
}

}  // namespace

QByteArray toCp932(const QString &text, bool *canEncode)
{
    bool ok = true;
    QByteArray bytes = windowsCp932(text, &ok);
    ok = ok && chooseEngineForms(bytes);
    if (canEncode)
        *canEncode = ok;
    return bytes;
}

QStringList unstorableCharacters(const QString &text)
{
    QStringList named;
    std::vector<std::pair<qsizetype, qsizetype>> chars;  // where and how long
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = charLengthAt(text, i);
        bool ok = true;
        windowsCp932(text.mid(i, n), &ok);
        if (!ok)
            named << charForMessage(text.mid(i, n));
        chars.emplace_back(i, n);
        i += n;
    }
    if (!named.isEmpty())
        return named;
    // Every character has a code: the engine refuses at the end of the text.
    // Named: the character whose code it read across into the end, the NEC-
    // selected codes taken.
    bool pending = false;
    qsizetype across = -1;
    for (const auto &[at, n] : chars) {
        bool ok = true;
        QByteArray code = windowsCp932(text.mid(at, n), &ok);
        const QByteArray nec = necSelectedCode(code);
        if (!nec.isEmpty())
            code = nec;
        const bool before = pending;
        pending = enginePending(pending, code);
        if (!before && pending)
            across = at;
        else if (!pending)
            across = -1;
    }
    if (pending && across >= 0)
        named << charForMessage(text.mid(across, charLengthAt(text, across)));
    return named;
}

QString charForMessage(const QString &character)
{
    if (character.isEmpty() || character.size() > 2)
        return character;
    const char32_t code = character.size() == 2 && character.at(0).isHighSurrogate()
                                  && character.at(1).isLowSurrogate()
                              ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                              : (character.size() == 1 ? character.at(0).unicode() : 0);
    if (!code)
        return character;
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing: return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    default: return character;
    }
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

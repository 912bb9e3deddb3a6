// Text to and from the Windows-31J bytes the files hold.
#include "fbdb.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <utility>

namespace fb {

// ------------------------------------------------------------------ text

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
    // Qt's ICU-backed encoder keeps its error flag through resetState() (and
    // a moved-to encoder reports none), so one that has seen an error is
    // built anew in place.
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
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace("windows-31j", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder->encode(mapped);
    if (canEncode)
        *canEncode = !encoder->hasError();
    // The system's table swaps three control characters (U+001A, U+001C,
    // U+007F); put them back to their ASCII bytes. None of these bytes is
    // ever the second byte of a double-byte character.
    for (char &b : bytes) {
        switch (b) {
        case 0x7F: b = 0x1A; break;
        case 0x1A: b = 0x1C; break;
        case 0x1C: b = 0x7F; break;
        default: break;
        }
    }
    return bytes;
}

QString charForMessage(const QString &character)
{
    if (character.size() == 1 && character.at(0).isSurrogate())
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
    thread_local QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The same three control characters as in toCp932, back to ASCII.
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0x1C: c = QChar(0x1A); break;
        case 0x7F: c = QChar(0x1C); break;
        case 0x1A: c = QChar(0x7F); break;
        default: break;
        }
    }
    return text;
}

}  // namespace fb

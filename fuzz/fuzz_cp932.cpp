// Text <-> Windows-31J bytes: the encoding of a text is that of its
// characters one by one; encoded bytes decode and encode again to the same
// bytes; bytes that read as characters write back as the same bytes, but for
// the second codes of a character; widths and cuts agree with the encoding.
#include "FuzzInput.h"
#include "RecordTools.h"
#include "fbdb.h"

#include <algorithm>

namespace {

void checkText(const QString &t, int cutAt)
{
    const QString where = fuzz::show(t);
    bool ok = false;
    const QByteArray b = fb::toCp932(t, &ok);

    // Character by character: the same bytes, whatever the rest of the text
    // holds (ASCII or not), and a lone surrogate is a character of its own.
    QByteArray pieces;
    bool allOk = true;
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype n = fb::charLengthAt(t, i);
        bool one = false;
        pieces += fb::toCp932(t.mid(i, n), &one);
        allOk = allOk && one;
        if (t.at(i).isSurrogate() && n == 1)
            FUZZ_CHECK(!one, where);
        i += n;
    }
    FUZZ_CHECK(allOk == ok, where);
    if (ok)
        FUZZ_CHECK(pieces == b, where + u' ' + fuzz::show(b) + u' ' + fuzz::show(pieces));

    // ASCII is itself both ways.
    bool ascii = true;
    for (QChar c : t)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        FUZZ_CHECK(ok && b == t.toLatin1(), where);
        FUZZ_CHECK(fb::fromCp932(b) == t, where);
    }

    bool okWidth = false;
    QString bad;
    const int width = records::Cp932Width(t, &okWidth, &bad);
    FUZZ_CHECK(okWidth == ok, where);
    if (ok) {
        FUZZ_CHECK(width == b.size(), where);
        // Encoded bytes are a fixed point of decoding and encoding.
        const QString back = fb::fromCp932(b);
        bool okBack = false;
        FUZZ_CHECK(fb::toCp932(back, &okBack) == b && okBack, where + u' ' + fuzz::show(back));
    } else {
        // The first character without a form, as a message names it.
        QString first;
        for (qsizetype i = 0; i < t.size() && first.isEmpty();) {
            const qsizetype n = fb::charLengthAt(t, i);
            bool one = false;
            fb::toCp932(t.mid(i, n), &one);
            if (!one)
                first = fb::charForMessage(t.mid(i, n));
            i += n;
        }
        FUZZ_CHECK(!bad.isEmpty() && bad == first, where + u' ' + fuzz::show(bad));
    }

    // A cut is never longer than asked, never splits a character, leaves
    // out only characters without a form, and keeps every one that fits.
    bool okCut = false;
    const QByteArray cut = records::CutCp932(t, cutAt, &okCut);
    const QString at = where + u' ' + QString::number(cutAt);
    FUZZ_CHECK(cut.size() <= std::max(cutAt, 0), at);
    if (ok)
        FUZZ_CHECK(okCut, at);
    QString kept;  // the characters that have a form
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype n = fb::charLengthAt(t, i);
        bool one = false;
        fb::toCp932(t.mid(i, n), &one);
        if (one)
            kept += t.mid(i, n);
        i += n;
    }
    const QByteArray keptBytes = fb::toCp932(kept);
    FUZZ_CHECK(keptBytes.startsWith(cut), at);
    FUZZ_CHECK(fb::fromCp932(keptBytes).startsWith(fb::fromCp932(cut)), at);
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < kept.size() && used < cut.size()) {
        const qsizetype n = fb::charLengthAt(kept, i);
        used += fb::toCp932(kept.mid(i, n)).size();
        i += n;
    }
    FUZZ_CHECK(used == cut.size(), at);
    if (i < kept.size())
        FUZZ_CHECK(used + fb::toCp932(kept.mid(i, fb::charLengthAt(kept, i))).size() > cutAt, at);
}

// A double byte that Windows writes back as another code of its character:
// NEC row 13 signs also in row 2, the NEC-selected IBM extension, and IBM
// signs also in NEC row 13 or row 2.
bool secondCode(unsigned char lead, unsigned char trail)
{
    const int code = lead << 8 | trail;
    return (code >= 0x8790 && code <= 0x879C) || (code >= 0xED40 && code <= 0xEEFC) ||
           (code >= 0xFA4A && code <= 0xFA5B);
}

// Any bytes decode; the text they give encodes to bytes that decode to it
// again; bytes read as characters (no U+FFFD) write back the same, and are
// storable unless one of those characters is refused.
void checkBytes(const QByteArray &bytes)
{
    const QString where = fuzz::show(bytes);
    const QString t = fb::fromCp932(bytes);
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        FUZZ_CHECK(t == QString::fromLatin1(bytes), where);
    bool ok = false;
    const QByteArray again = fb::toCp932(t, &ok);
    if (ok)
        FUZZ_CHECK(fb::fromCp932(again) == t, where + u' ' + fuzz::show(t));
    if (t.contains(QChar::ReplacementCharacter))
        return;
    // Storable unless a character is refused on its own (a code the engine
    // refuses); its bytes are written all the same.
    bool each = true;
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype n = fb::charLengthAt(t, i);
        bool one = false;
        fb::toCp932(t.mid(i, n), &one);
        each = each && one;
        i += n;
    }
    FUZZ_CHECK(ok == each && again.size() == bytes.size(), where + u' ' + fuzz::show(t));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        const bool pair = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (pair) {
            const auto trail = static_cast<unsigned char>(bytes.at(i + 1));
            if (!secondCode(b, trail))
                FUZZ_CHECK(again.mid(i, 2) == bytes.mid(i, 2), where + u' ' + fuzz::show(again));
            ++i;
        } else {
            FUZZ_CHECK(again.at(i) == bytes.at(i), where + u' ' + fuzz::show(again));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const QString t = in.text(40);
    checkText(t, in.intIn(-1, 90));
    checkBytes(in.bytes(64));
    return 0;
}

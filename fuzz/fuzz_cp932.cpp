// Text <-> Windows-31J bytes: the codes of a text are Windows' codes of its
// characters, but for an IBM extension character in its NEC-selected code
// where the engine would refuse Windows' one; a text is refused exactly when
// no such choice gives bytes the engine takes; encoded bytes decode and
// encode again to the same bytes; bytes the engine took read as characters
// and write back as the same bytes, but for the second codes of a
// character; widths and cuts agree with the encoding.
#include "FuzzInput.h"
#include "RecordTools.h"
#include "fbdb.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// The engine's SJIS_0208: 80–9F and E0–EF are first bytes of two, whatever
// follows; a text that ends on one is refused.
bool engineTakes(const QByteArray &bytes)
{
    bool pending = false;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        pending = !pending && ((b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF));
    }
    return !pending;
}

bool windowsLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The NEC-selected code (ED40–EEFC) that reads as the same character as an
// FA–FC code, or none.
QByteArray necCodeOf(const QByteArray &code)
{
    static const QHash<QString, QByteArray> codes = [] {
        QHash<QString, QByteArray> out;
        for (int lead = 0xED; lead <= 0xEE; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F)
                    out.insert(fb::fromCp932(QByteArray() + char(lead) + char(trail)),
                               QByteArray() + char(lead) + char(trail));
        return out;
    }();
    if (code.size() != 2 || static_cast<unsigned char>(code.at(0)) < 0xFA)
        return QByteArray();
    return codes.value(fb::fromCp932(code));
}

void checkText(const QString &t, int cutAt)
{
    const QString where = fuzz::show(t);
    bool ok = false;
    const QByteArray b = fb::toCp932(t, &ok);
    bool forms = false;
    const QByteArray w = fb::windowsCp932(t, &forms);

    // Windows' codes character by character: the same bytes, whatever the
    // rest of the text holds, and a lone surrogate is a character of its own.
    QByteArray pieces;
    bool allForms = true;
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype n = fb::charLengthAt(t, i);
        bool one = false;
        pieces += fb::windowsCp932(t.mid(i, n), &one);
        allForms = allForms && one;
        if (t.at(i).isSurrogate() && n == 1)
            FUZZ_CHECK(!one, where);
        i += n;
    }
    FUZZ_CHECK(allForms == forms, where);
    if (forms)
        FUZZ_CHECK(pieces == w, where + u' ' + fuzz::show(w) + u' ' + fuzz::show(pieces));

    // ASCII is itself both ways.
    bool ascii = true;
    for (QChar c : t)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        FUZZ_CHECK(ok && b == t.toLatin1(), where);
        FUZZ_CHECK(fb::fromCp932(b) == t, where);
    }

    if (forms) {
        // Windows' codes but for NEC-selected ones, each where Windows' code
        // would be refused with the choices after it; Windows' codes all
        // where the engine takes them; refused only when no choice is taken.
        FUZZ_CHECK(b.size() == w.size(), where);
        std::vector<qsizetype> choices;  // FA–FC codes with a NEC-selected one
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (!windowsLead(static_cast<unsigned char>(w.at(i))) || i + 1 >= w.size()) {
                FUZZ_CHECK(b.at(i) == w.at(i), where);
                continue;
            }
            const QByteArray code = w.mid(i, 2), nec = necCodeOf(code);
            if (!nec.isEmpty())
                choices.push_back(i);
            FUZZ_CHECK(b.mid(i, 2) == code || b.mid(i, 2) == nec, where + u' ' + fuzz::show(b));
            if (b.mid(i, 2) == nec) {
                QByteArray back = b;
                back.replace(i, 2, code);
                FUZZ_CHECK(!engineTakes(back), where + u' ' + fuzz::show(b));
            }
            ++i;
        }
        if (engineTakes(w))
            FUZZ_CHECK(ok && b == w, where);
        FUZZ_CHECK(ok == engineTakes(b), where + u' ' + fuzz::show(b));
        if (!ok && choices.size() <= 12) {
            for (size_t mask = 0; mask < (size_t(1) << choices.size()); ++mask) {
                QByteArray tried = w;
                for (size_t k = 0; k < choices.size(); ++k)
                    if (mask >> k & 1)
                        tried.replace(choices[k], 2, necCodeOf(w.mid(choices[k], 2)));
                FUZZ_CHECK(!engineTakes(tried), where + u' ' + fuzz::show(tried));
            }
        }
    } else {
        FUZZ_CHECK(!ok, where);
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
        // Named: the first character without a form, else one whose
        // Windows code reads across into what follows (0x80, F080 …).
        QString first;
        QStringList across;
        for (qsizetype i = 0; i < t.size();) {
            const qsizetype n = fb::charLengthAt(t, i);
            bool one = false;
            const QByteArray code = fb::windowsCp932(t.mid(i, n), &one);
            if (!one && first.isEmpty())
                first = fb::charForMessage(t.mid(i, n));
            if (one && !code.isEmpty() && !engineTakes(code) && necCodeOf(code).isEmpty())
                across << fb::charForMessage(t.mid(i, n));
            i += n;
        }
        FUZZ_CHECK(!bad.isEmpty(), where);
        if (!first.isEmpty())
            FUZZ_CHECK(bad == first, where + u' ' + fuzz::show(bad));
        else
            FUZZ_CHECK(across.contains(bad), where + u' ' + fuzz::show(bad));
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
        fb::windowsCp932(t.mid(i, n), &one);
        if (one)
            kept += t.mid(i, n);
        i += n;
    }
    const QByteArray keptBytes = fb::windowsCp932(kept);
    FUZZ_CHECK(keptBytes.startsWith(cut), at);
    FUZZ_CHECK(fb::fromCp932(keptBytes).startsWith(fb::fromCp932(cut)), at);
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < kept.size() && used < cut.size()) {
        const qsizetype n = fb::charLengthAt(kept, i);
        used += fb::windowsCp932(kept.mid(i, n)).size();
        i += n;
    }
    FUZZ_CHECK(used == cut.size(), at);
    if (i < kept.size())
        FUZZ_CHECK(used + fb::windowsCp932(kept.mid(i, fb::charLengthAt(kept, i))).size() > cutAt, at);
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
// again; bytes the engine took, read as characters (no U+FFFD), write back
// the same, but for the second codes of a character.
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
        FUZZ_CHECK(fb::fromCp932(again) == t && engineTakes(again), where + u' ' + fuzz::show(t));
    if (t.contains(QChar::ReplacementCharacter) || !engineTakes(bytes))
        return;
    FUZZ_CHECK(ok && again.size() == bytes.size(), where + u' ' + fuzz::show(t));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (windowsLead(b)) {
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

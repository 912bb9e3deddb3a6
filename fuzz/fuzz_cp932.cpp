// Text <-> Windows-31J bytes: the codes of a text are Windows' codes of its
// characters, but for a character in another of its codes where the engine
// would refuse Windows' one; a text is refused exactly when no such choice
// gives bytes the engine takes; encoded bytes decode and encode again to the
// same bytes; bytes the engine took read as characters and write back as the
// same bytes, but for the codes of a character that has several; widths and
// cuts agree with the encoding.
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

// The other double-byte codes that read as the same character as a code.
QList<QByteArray> otherCodesOf(const QByteArray &code)
{
    static const QHash<QString, QList<QByteArray>> codes = [] {
        QHash<QString, QList<QByteArray>> out;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!windowsLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const QByteArray pair = QByteArray() + char(lead) + char(trail);
                const QString c = fb::fromCp932(pair);
                if (trail != 0x7F && c.size() == 1 && c != QChar::ReplacementCharacter)
                    out[c].append(pair);
            }
        }
        return out;
    }();
    if (code.size() != 2)
        return {};
    QList<QByteArray> others = codes.value(fb::fromCp932(code));
    others.removeAll(code);
    return others;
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
        // Windows' codes but for other codes of their characters, each where
        // Windows' code would be refused with the choices after it; Windows'
        // codes all where the engine takes them; refused only when no choice
        // is taken.
        FUZZ_CHECK(b.size() == w.size(), where);
        std::vector<std::pair<qsizetype, QList<QByteArray>>> choices;  // codes with others
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (!windowsLead(static_cast<unsigned char>(w.at(i))) || i + 1 >= w.size()) {
                FUZZ_CHECK(b.at(i) == w.at(i), where);
                continue;
            }
            const QByteArray code = w.mid(i, 2);
            const QList<QByteArray> others = otherCodesOf(code);
            if (!others.isEmpty())
                choices.emplace_back(i, others);
            FUZZ_CHECK(b.mid(i, 2) == code || others.contains(b.mid(i, 2)), where + u' ' + fuzz::show(b));
            if (b.mid(i, 2) != code) {
                QByteArray back = b;
                back.replace(i, 2, code);
                FUZZ_CHECK(!engineTakes(back), where + u' ' + fuzz::show(b));
            }
            ++i;
        }
        if (engineTakes(w))
            FUZZ_CHECK(ok && b == w, where);
        FUZZ_CHECK(ok == engineTakes(b), where + u' ' + fuzz::show(b));
        size_t combinations = 1;
        for (const auto &choice : choices)
            combinations = std::min<size_t>(combinations * (size_t(choice.second.size()) + 1), 1u << 13);
        if (!ok && combinations < (1u << 13)) {
            for (size_t n = 0; n < combinations; ++n) {
                QByteArray tried = w;
                size_t rest = n;
                for (const auto &[at, others] : choices) {
                    const size_t pick = rest % (size_t(others.size()) + 1);
                    rest /= size_t(others.size()) + 1;
                    if (pick > 0)
                        tried.replace(at, 2, others.at(qsizetype(pick) - 1));
                }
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
            const QList<QByteArray> others = otherCodesOf(code);
            if (one && !code.isEmpty() && !engineTakes(code) && std::none_of(others.cbegin(), others.cend(), engineTakes))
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

// Any bytes decode; the text they give encodes to bytes that decode to it
// again; bytes the engine took, read as characters (no U+FFFD), write back
// the same, but for the codes of a character that has several (the text
// alone cannot tell which of them each was).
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
            if (otherCodesOf(bytes.mid(i, 2)).isEmpty())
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

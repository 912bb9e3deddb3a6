// The page inventory of a database file, read from the file itself.
#include "fbEngine.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace fb {

namespace {

// An inventory page (ODS 12): the page header (type 2 at 0), the lowest
// page that may be free at 16, the count of pages it has handed out at 24,
// then one bit a page from 28, set while the page is free. The first
// covers the pages from 0 and sits at page 1; inventory n, covering the
// pages from n times the pages one holds, sits on the page before them.
constexpr int kInventoryType = 2;
constexpr int kMinOffset = 16;
constexpr int kHandedOutOffset = 24;
constexpr int kBitsOffset = 28;

quint32 word(const QByteArray &page, int offset)
{
    quint32 value = 0;
    std::memcpy(&value, page.constData() + offset, sizeof value);
    return value;
}

}  // namespace

PageInventory readPageInventory(const QString &path, qint64 pageSize)
{
    PageInventory result;
    if (pageSize <= kBitsOffset)
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const qint64 perInventory = (pageSize - kBitsOffset) * 8;
    qint64 used = 0;
    qint64 lastUsed = -1;
    for (qint64 n = 0;; ++n) {
        const qint64 at = n == 0 ? 1 : n * perInventory - 1;
        QByteArray page;
        if (file.seek(at * pageSize))
            page = file.read(pageSize);
        if (page.size() != pageSize || page[0] != char(kInventoryType))
            break;
        // The engine counts the pages below the lowest free one as used, and
        // no page past those handed out; of the last ones handed out it
        // counts no page that shares its byte with one not yet handed out.
        // Those are looked at for the highest page in use all the same.
        const qint64 min = std::min<qint64>(word(page, kMinOffset), perInventory);
        const qint64 handedOut = std::min<qint64>(word(page, kHandedOutOffset), perInventory);
        const auto *bits = reinterpret_cast<const unsigned char *>(page.constData() + kBitsOffset);
        auto usedIn = [&](qint64 byte) {
            const unsigned handed = byte < handedOut / 8 ? 0xFFu : (1u << (handedOut % 8)) - 1;
            return ~unsigned(bits[byte]) & handed;
        };
        used += min & ~7;
        for (qint64 byte = min / 8; byte < handedOut / 8; ++byte)
            used += std::popcount(usedIn(byte));
        for (qint64 byte = (handedOut + 7) / 8 - 1; byte >= 0; --byte) {
            if (const unsigned u = usedIn(byte)) {
                lastUsed = n * perInventory + byte * 8 + std::bit_width(u) - 1;
                break;
            }
        }
        if (handedOut < perInventory)
            break;
    }
    result.used = used;
    result.lastUsed = lastUsed;
    return result;
}

}  // namespace fb

// The exchange-file reader: any input is read or refused in Japanese, and
// what it reads is written back and read again unchanged. A second round
// trip starts from rows cut out of the input.
#include "ExchangeFile.h"
#include "FuzzInput.h"

namespace {

void checkRoundTrip(const QStringList &rows, const QString &where)
{
    const QByteArray written = dtx::WriteDocument(rows);
    const dtx::ReadResult back = dtx::ReadDocument(written);
    FUZZ_CHECK(back.ok, where + QStringLiteral(" / ") + back.error);
    QStringList safe;
    for (const QString &row : rows)
        safe << dtx::XmlSafeText(row);
    FUZZ_CHECK(back.rows == safe, where);
    FUZZ_CHECK(dtx::WriteDocument(back.rows) == written, where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const dtx::ReadResult r = dtx::ReadDocument(bytes);
    const QString where = fuzz::show(bytes.left(200));
    if (r.ok) {
        for (const QString &row : r.rows)
            FUZZ_CHECK(dtx::XmlSafeText(row) == row, where);
        checkRoundTrip(r.rows, where);
    } else {
        FUZZ_CHECK(r.rows.isEmpty(), where);
        FUZZ_CHECK(!r.error.isEmpty() && r.error.at(0).unicode() > 0x7F, where + QStringLiteral(" / ") + r.error);
    }

    // The input as rows of text (any characters, fillers and CRs included).
    fuzz::Input in(data, size);
    QStringList rows;
    const int count = in.intIn(0, 6);
    for (int i = 0; i < count; ++i)
        rows << in.text(40);
    checkRoundTrip(rows, fuzz::show(rows.join(QStringLiteral(" | "))));
    return 0;
}

// The row codec: rows built from typed cells keep every cell, TABs and line
// breaks included, in its own field, and stored rows of any shape read back
// field by field.
#include "FuzzInput.h"
#include "LineDate.h"

namespace {

using linedate::kFieldCount;
using linedate::kFiller;
using linedate::kLineCount;
using linedate::kTab;
using namespace linedate;

void checkBuiltRow(int id, const QStringList &cells, int lineNo, int otherId)
{
    const QString row = MakeRow(id, cells, lineNo);
    const QString where = fuzz::show(row);
    FUZZ_CHECK(row.count(kTab) == kFieldCount - 1, where);
    const QStringList fields = SplitRow(row);
    FUZZ_CHECK(fields.size() == kFieldCount, where);
    bool ok = false;
    FUZZ_CHECK(RowId(row, &ok) == id && ok, where);
    FUZZ_CHECK(RowNo(row) == QStringLiteral("%1").arg(lineNo % 10000, 4, 10, QLatin1Char('0')), where);
    for (int n = 1; n <= kLineCount; ++n) {
        const int k = n + 1;
        if (n <= cells.size()) {
            // Every cell reads back as it was; only the filler's own text
            // goes in as an empty cell.
            const QString cell = cells.at(n - 1);
            const QString expected = cell == kFiller ? QString() : cell;
            FUZZ_CHECK(RawField(row, k) == expected && Field(row, k) == expected && Line(row, n) == expected, where);
            FUZZ_CHECK(fields.at(k - 1) == expected, where);
            FUZZ_CHECK(!linedate::IsFiller(row, k), where);
            FUZZ_CHECK(IsBlank(row, k) == expected.isEmpty(), where);
        } else {
            FUZZ_CHECK(linedate::IsFiller(row, k) && IsBlank(row, k) && Field(row, k).isEmpty(), where);
        }
    }
    FUZZ_CHECK(JoinFields(fields) == row, where);
    const QString moved = WithId(row, otherId);
    FUZZ_CHECK(RowId(moved) == otherId, where);
    FUZZ_CHECK(SplitRow(moved).mid(1) == fields.mid(1), where);
}

void checkStoredRow(const QString &row)
{
    const QString where = fuzz::show(row);
    const QStringList fields = SplitRow(row);
    FUZZ_CHECK(fields.size() == kFieldCount, where);
    for (int k = 1; k <= kFieldCount; ++k) {
        const QString raw = RawField(row, k);
        FUZZ_CHECK(raw == fields.at(k - 1), where);
        FUZZ_CHECK(Field(row, k) == (raw == kFiller ? QString() : raw), where);
    }
    FUZZ_CHECK(Field(row, 0).isEmpty(), where);
    if (row.count(kTab) < kFieldCount)
        FUZZ_CHECK(Field(row, kFieldCount + 1).isEmpty(), where);
    // A row of plain fields is its own join (stored rows read unchanged).
    if (row.count(kTab) == kFieldCount - 1 && !row.contains(tabrow::kEscape))
        FUZZ_CHECK(JoinFields(fields) == row, where);
    bool ok = false;
    const int id = RowId(row, &ok);
    if (!ok)
        FUZZ_CHECK(id == 0, where);
    FUZZ_CHECK(JoinFields(SplitRow(JoinFields(fields))) == JoinFields(fields), where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t shape = in.byte();
    const int id = int(in.u32());
    const int lineNo = in.intIn(0, 20000);
    const int otherId = int(in.u32());
    QStringList cells;
    const int count = in.intIn(0, 22);
    for (int i = 0; i < count; ++i)
        cells << in.text(12).replace(QChar(0xE000), tabrow::kEscape);  // the row escape too
    if (shape & 1)
        checkBuiltRow(id, cells, lineNo, otherId);
    else
        checkStoredRow(cells.join(shape & 2 ? QString(kTab) : QString()));
    const QString yousiki = in.text(3);
    const int used = UsedLines(yousiki, in.text(3));
    FUZZ_CHECK(used == 6 || used == 12 || used == 18, fuzz::show(yousiki));
    return 0;
}

/*
 * Turns the stored sheets of a job into rows of fields, places those rows on a grid, and saves and
 * reloads the grid in two tables. Both extractions run through forEachSheet, which lists the
 * sheets, reads the lines of one sheet at a time into SheetCells and hands header and cells to a
 * callback that appends one row. Callbacks carry state from sheet to sheet (the unit divisor of
 * the summary, the number format of the maker list), so the sheet order affects the result. Grid
 * functions expect a grid already sized by MakeAd1 or MakeAd1Verdano. Index tables tie field, grid
 * column and database column together, so a change of column order has to be made in them too.
 */
#include "Torimatome.h"

#include "AceLib.h"
#include "GridModel.h"
#include "Leftovers.h"
#include "LineDate.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "UnitFactor.h"
#include "Registry.h"
#include "fbdb.h"
#include "udekiDM.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace summary {

// Sheets of a job with the header columns both lists read, in work-type
// order; the work-type master joined through its smallest SORTID so a
// missing or doubled master row neither loses nor doubles a sheet.
const char *const kExtractSheetSql =
    "select H.ID, H.KOUSYUMEI, H.SAIMOKUMEI, H.SOKUTEIKOUMOKU, H.KOUKUMEI, H.NYURYOKUTANI1, "
    "H.NYURYOKUTANI2, H.SYUTURYOKUTANI1, H.KIKAKUTI1, H.UEKIKAKU, H.KIKAKUTI2, H.SHITAKIKAKU, "
    "H.SOKUTENSYU, H.HEIKINTI, H.YOUSHIKI, H.KOUMOKUSU "
    "from DEKIGATAHAED H left join "
    "(select KOUSYU, min(SORTID) as SORTID from KOUSYUMEI group by KOUSYU) K "
    "on K.KOUSYU = H.KOUSYUMEI where H.KOJIMEI=:A "
    "order by K.SORTID nulls last, H.KOUSYUMEI, H.SAIMOKUMEI, H.SOKUTEIKOUMOKU, H.KOUKUMEI, H.ID";

// The value columns of one sheet's lines, in LINENO order by the (ID, LINENO) index.
const char *const kExtractLineSql =
    "select LINE3, LINE4, LINE5, LINE6, LINE7, LINE8, LINE9, LINE10, LINE11, LINE12, LINE13, LINE14, "
    "LINE15, LINE16, LINE17 from DEKIGATALINE where ID=:A order by LINENO";

namespace {

// Header of one sheet, its columns kept as stored text except the ID. yousiki and koumokusu decide
// which LINE columns hold values, tani2 selects the divisor of the bounds, keta gives the decimals
// of the maker values, and lower2 and upper2 are the in-house bounds.
struct SheetHead {
    qint64 id = 0;
    QString kousyu, saimoku, koumoku, kouku, tani1, tani2, keta, lower, upper, lower2, upper2,
        points, average, yousiki, koumokusu;
};

// Reads the complete list and closes the cursor before returning, because forEachSheet goes on to
// use the same query object for the line statement.
QList<SheetHead> readSheets(fb::Query &q, const QString &job)
{
    QList<SheetHead> heads;
    q.setSql(QString::fromLatin1(kExtractSheetSql));
    q.setText(QStringLiteral("A"), job);
    q.open();
    // Positions in the select list, found once.
    const int id = q.column(QStringLiteral("ID"));
    // Runs parallel to names below: entry k receives the column names[k], so both arrays must
    // change together. Note the pairs KIKAKUTI1/UEKIKAKU for lower/upper and KIKAKUTI2/SHITAKIKAKU
    // for lower2/upper2.
    QString SheetHead::*const texts[] = {&SheetHead::kousyu, &SheetHead::saimoku, &SheetHead::koumoku,
                                         &SheetHead::kouku,  &SheetHead::tani1,   &SheetHead::tani2,
                                         &SheetHead::keta,   &SheetHead::lower,   &SheetHead::upper,
                                         &SheetHead::lower2, &SheetHead::upper2,  &SheetHead::points,
                                         &SheetHead::average, &SheetHead::yousiki, &SheetHead::koumokusu};
    const char *const names[] = {"KOUSYUMEI", "SAIMOKUMEI", "SOKUTEIKOUMOKU", "KOUKUMEI", "NYURYOKUTANI1",
                                 "NYURYOKUTANI2", "SYUTURYOKUTANI1", "KIKAKUTI1", "UEKIKAKU", "KIKAKUTI2",
                                 "SHITAKIKAKU", "SOKUTENSYU", "HEIKINTI", "YOUSHIKI", "KOUMOKUSU"};
    constexpr int kTexts = int(sizeof names / sizeof names[0]);
    int at[kTexts];
    for (int k = 0; k < kTexts; ++k)
        at[k] = q.column(QString::fromLatin1(names[k]));
    for (; !q.eof(); q.next()) {
        SheetHead h;
        h.id = q.integer(id);
        for (int k = 0; k < kTexts; ++k)
            h.*texts[k] = q.text(at[k]);
        heads << h;
    }
    q.closeCursor();
    return heads;
}

// One value cell: its number (as SafeStrToFloat reads its text), whether
// it is empty, and where its bytes lie in the sheet's store.
struct ValueCell {
    // A text that is no number has value 0 with empty false, so it still takes part in the
    // extremes; empty is what keeps a cell out of them.
    double value = 0;
    bool empty = false;
    qsizetype at = 0, size = 0;
};
using ValueCells = std::vector<ValueCell>;

// The largest and smallest of the cells that are not empty (ties go to the
// later cell), their texts by textAt(position).
template <typename TextAt>
MaxMin maxMinOf(const ValueCells &cells, TextAt textAt)
{
    MaxMin m;
    // The search starts from the numbers of the default texts, so a list without any value returns
    // those defaults unchanged.
    double mx = SafeStrToFloat(m.max), mn = SafeStrToFloat(m.min);
    // Positions count the empty cells too, since textAt indexes the full list. With 5, 7, empty, 7
    // the largest is at position 3 and the smallest at 0. Just the two winners have their text
    // fetched, which spares decoding the other cells.
    qsizetype at = 0, maxAt = -1, minAt = -1;
    for (const ValueCell &c : cells) {
        if (!c.empty) {
            if (mx <= c.value) {
                mx = c.value;
                maxAt = at;
            }
            if (mn >= c.value) {
                mn = c.value;
                minAt = at;
            }
        }
        ++at;
    }
    if (maxAt >= 0)
        m.max = textAt(maxAt);
    if (minAt >= 0)
        m.min = textAt(minAt);
    return m;
}

// Value cells of one sheet by kind (0 design, 1 measured, 2 difference),
// remark and unused columns left out; empty cells kept. The buffers are
// reused from sheet to sheet.
struct SheetCells {
    ValueCells kind[3];
    // Cells refer to this store by offset and not by pointer, because appending may move the
    // buffer.
    std::string bytes;  // the cells' Windows-31J bytes one after another

    void clear()
    {
        for (ValueCells &k : kind)
            k.clear();
        bytes.clear();
    }
    // A cell of kind k from its stored bytes; the filler is no cell.
    void add(int k, QByteArrayView b)
    {
        ValueCell cell;
        // A byte of 0x80 or above sends the cell through decoding. An empty view satisfies all_of,
        // so it takes the ASCII branch and becomes an empty cell.
        if (std::all_of(b.begin(), b.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
            // ASCII bytes are their own text: read without decoding.
            const QLatin1String text(b.data(), b.size());
            if (text == linedate::kFiller)
                return;
            cell.empty = text.isEmpty();
            double v = 0;
            cell.value = TryStrToFloat(text, v) ? v : 0.0;
        } else {
            const QString text = fb::fromCp932(b);
            if (text == linedate::kFiller)
                return;
            cell.empty = text.isEmpty();
            cell.value = SafeStrToFloat(text);
        }
        // The offset is taken before the append, so it marks the start of this cell's bytes.
        // Copying them here also means the caller's view need not outlive the call.
        cell.at = qsizetype(bytes.size());
        cell.size = b.size();
        bytes.append(b.data(), size_t(b.size()));
        kind[k].push_back(cell);
    }
    QString text(const ValueCell &c) const { return fb::fromCp932(QByteArrayView(bytes.data() + c.at, c.size)); }
    MaxMin maxMin(int k) const
    {
        return maxMinOf(kind[k], [&](qsizetype i) { return text(kind[k][size_t(i)]); });
    }
};

// Every sheet of the job in the headers' order: its lines are read by its ID
// and sorted into cells by the data form, then fn(head, cells). One sheet's
// cells are held at a time. A doubled ID reads its lines by the data form of
// its last header.
template <typename Fn>
void forEachSheet(const QString &dbFile, const QString &job, const progress::Report &report, Fn fn)
{
    // The attachment and the sheet list (the engine sorts every sheet of the
    // job first) run beside beats; a stop cancels the engine's statement.
    std::unique_ptr<fb::DbOperation> opened;
    // The two atomics close the gap between worker and stop. The worker publishes running and then
    // tests stopping; the stop sets stopping and then loads running. Whichever comes first, at
    // least one side sees the other: the read is skipped or cancel is called. Swapping either pair
    // would let a stop go unnoticed.
    std::atomic<fb::DbOperation *> running{nullptr};
    std::atomic<bool> stopping{false};
    QList<SheetHead> heads;
    bool ran = false;
    try {
        ran = progress::runBeside(
            report,
            [&] {
                opened = std::make_unique<fb::DbOperation>(dbFile, fb::Access::ReadOnly);
                running = opened.get();
                if (!stopping)
                    heads = readSheets(opened->query(), job);
            },
            [&] {
                stopping = true;
                if (fb::DbOperation *op = running.load())
                    op->cancel();
            });
    } catch (const fb::DbError &) {
        // Cancelling makes the statement fail with a database error, which is the expected end of
        // a stop and is swallowed. Without a stop the error is a real one and goes on to the
        // caller.
        if (!stopping)
            throw;
    }
    // Also reached after a swallowed cancel, as ran is then still false. Below this point opened
    // holds the operation.
    if (!ran)
        return;
    fb::DbOperation &op = *opened;
    fb::Query &q = op.query();
    // Holds pointers into heads, so heads must not be changed while the map is in use. A later
    // insert with the same ID replaces the earlier pointer.
    QHash<qint64, const SheetHead *> form;
    for (const SheetHead &h : heads)
        form.insert(h.id, &h);
    q.setSql(QString::fromLatin1(kExtractLineSql));
    // LINEn is at position n - 3 of the select list.
    const qint64 total = heads.size();
    qint64 done = 0;
    SheetCells c;
    QByteArray other;  // a column of another type, through its text
    for (const SheetHead &h : heads) {
        // Asked before the sheet is read, so a stop ends between sheets and fn receives complete
        // sheets. The count passed is that of the sheets already finished.
        if (!progress::goOn(report, done++, total))
            return;
        const SheetHead &f = *form.value(h.id);
        QList<int> lines[3];
        // The lines depend on the sheet's data form alone, so they are worked out once per sheet
        // and not per record.
        for (int k = 0; k < 3; ++k)
            lines[k] = ValueLines(f.yousiki, f.koumokusu, k);
        c.clear();
        q.setInt(QStringLiteral("A"), h.id);
        for (q.open(); !q.eof(); q.next()) {
            for (int k = 0; k < 3; ++k)
                for (int n : lines[k]) {
                    QByteArrayView b;
                    // textBytes hands out a column's stored bytes without conversion; when it
                    // answers false, the text is encoded to the same Windows-31J form so that add
                    // sees one kind of input. other is declared outside the loops because b points
                    // into it.
                    if (!q.textBytes(n - 3, &b)) {
                        other = fb::toCp932(q.text(n - 3));
                        b = other;
                    }
                    c.add(k, b);
                }
        }
        q.closeCursor();
        fn(h, c);
    }
    // Reports completion with done equal to total, which the calls inside the loop do not reach.
    // The answer is ignored as no work is left to stop.
    progress::goOn(report, total, total);
    // Nothing was written: the operation ends without a commit.
}

// Builds cells from texts instead of stored bytes. at and size stay 0, so SheetCells::text must
// not be used on them; TextMaxMin gets its texts from the list by position. fillerIsEmpty chooses
// whether whatever IsBlankCell accepts counts as empty or just the empty string.
ValueCells cellsOfTexts(const QStringList &texts, bool fillerIsEmpty)
{
    ValueCells cells;
    cells.reserve(size_t(texts.size()));
    for (const QString &t : texts) {
        ValueCell c;
        c.empty = fillerIsEmpty ? linedate::IsBlankCell(t) : t.isEmpty();
        c.value = SafeStrToFloat(t);
        cells.push_back(c);
    }
    return cells;
}

MakerValues makerValuesOf(const ValueCells &design, const ValueCells &measured, int n,
                          const QString &decimalsText, int *format);

// A negative format means the general form; otherwise it is the number of decimals.
QString formatWith(double x, int format)
{
    return format < 0 ? FormatGeneral(x) : FormatFixed(x, format);
}

}  // namespace


// With divisor 1000 the bound "50" becomes 0.05. Wording that is no number passes through
// unchanged, which SummaryTolerance relies on to recognise its special text.
QString BoundInUnit(const QString &bound, double divisor)
{
    double v = 0;
    if (!TryStrToFloat(bound, v))
        return bound;
    return FormatGeneral(v / divisor);
}

// Bounds "-30" and "30" with divisor 1 give "-30～30". The special wording is tested after the
// conversion, and the upper bound is then ignored. When just one bound is empty the wave is still
// written.
QString SummaryTolerance(const QString &lower, const QString &upper, double divisor)
{
    if (lower.isEmpty() && upper.isEmpty())
        return QString();
    const QString lo = BoundInUnit(lower, divisor);
    if (lo == QStringLiteral("規格値以上"))
        return lo;
    return lo + kWave + BoundInUnit(upper, divisor);
}

// Differs from SummaryTolerance in having no special wording: a lower bound of "規格値以上" is followed
// by the wave and the upper bound like any other text.
QString MakerTolerance(const QString &lower, const QString &upper, double divisor)
{
    if (lower.isEmpty() && upper.isEmpty())
        return QString();
    return BoundInUnit(lower, divisor) + kWave + BoundInUnit(upper, divisor);
}

MaxMin TextMaxMin(const QStringList &texts)
{
    return maxMinOf(cellsOfTexts(texts, true), [&](qsizetype i) { return texts[i]; });
}

// The comparison is by number and not by text, so "1.50" and "1.5" count as one value and give the
// max text alone. For the defaults of an empty list the numbers differ, so both are written, the
// min first.
QString RangeText(const MaxMin &m)
{
    if (SafeStrToFloat(m.max) == SafeStrToFloat(m.min))
        return m.max;
    return m.min + kWave + m.max;
}

// The kinds take turns over the LINE columns in steps of three: kind 0 starts at 3, kind 1 at 4,
// kind 2 at 5. UsedLines gives the remark line, which is the exclusive end. With a remark line of
// 9, kind 0 gives 3 and 6, kind 1 gives 4 and 7, kind 2 gives 5 and 8.
QList<int> ValueLines(const QString &yousiki, const QString &koumokusu, int kind)
{
    const int remark = linedate::UsedLines(yousiki, koumokusu);
    QList<int> out;
    for (int n = 3 + kind; n < remark && n <= 17; n += 3)
        out << n;
    return out;
}

QString SecondDbFilePath(const QString &folder)
{
    return QDir::cleanPath(QDir(folder.trimmed()).filePath(QStringLiteral("QX71.FDB")));
}

// Field order here is the contract with kSummaryColumn, which assigns a grid column to each
// position.
QList<SummaryRow> ExtractSummaryRows(const QString &dbFile, const QString &job, const progress::Report &report)
{
    QList<SummaryRow> rows;
    // An unknown unit keeps the divisor of the sheet before it.
    double div = 1000;
    forEachSheet(dbFile, job, report, [&](const SheetHead &h, const SheetCells &c) {
        // Passing div as the fallback is what carries the previous sheet's divisor on; it must
        // stay outside the callback.
        div = UnitFactor(h.tani2, false, div);
        const MaxMin diff = c.maxMin(2);
        rows << SummaryRow{h.kousyu,
                           h.saimoku,
                           h.koumoku,
                           h.kouku,
                           SummaryTolerance(h.lower, h.upper, div),
                           h.tani2,
                           h.points,
                           diff.max,
                           diff.min,
                           h.average,
                           SummaryTolerance(h.lower2, h.upper2, div),
                           RangeText(c.maxMin(0)),
                           RangeText(c.maxMin(1))};
    });
    return rows;
}

// The private copy of 検索2: "verdano-search2-PID-XXXXXX" in the temporary folder.
const QString kSnapshotPrefix = QStringLiteral("verdano-search2-");

// Returns true with empty rows when stopped in the copy or the check, and true with the rows so
// far when stopped while sheets are read, so the result alone does not tell a stop from a finished
// run. problem is written on failure without a null test and must point to a string.
bool ExtractSummaryRows2(const QString &folder, const QString &job, QList<SummaryRow> &rows,
                           QString *problem, const progress::Report &report)
{
    rows.clear();
    const QString path = SecondDbFilePath(folder);
    // The blank folder needs its own test: joined to an empty folder name, the file name would be
    // looked up in the current directory.
    if (folder.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        *problem = QStringLiteral("検索2のファイルが見つかりません。\n%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The engine writes to every file it attaches, so the rows are read from
    // a private copy: the file itself is only read, and one on a read-only
    // medium can be. Copies that programs no longer running left go first.
    leftovers::removeGone(QDir::tempPath(), kSnapshotPrefix, leftovers::Kind::Folders);
    QTemporaryDir snapshot(leftovers::nameTemplate(QDir::tempPath(), kSnapshotPrefix));
    const QString copy = snapshot.filePath(QStringLiteral("QX71.FDB"));
    bool ok = true;
    try {
        // Tested inside the try so that a failed temporary folder is reported through the same
        // message as a database error.
        if (!snapshot.isValid())
            throw fb::DbError(QStringLiteral("一時フォルダーを作成できません。"));
        fb::releaseIdleAttachments(path);  // this program's own, if the file is its main one
        if (!fb::snapshotDatabase(path, copy, report))
            return true;  // stopped: no copy, no rows
        // The check attaches and reads the file's tables beside beats.
        QString why;
        if (progress::runBeside(report, [&] { why = TdekiDm::ForeignReason(copy); })) {
            // The reason is turned into an error here, after the worker has ended, and the message
            // names the original path and not the copy.
            if (!why.isEmpty())
                throw fb::DbError(TdekiDm::NotOursMessage(path, why));
            rows = ExtractSummaryRows(copy, job, report);
        }
    } catch (const fb::DbError &e) {
        rows.clear();
        *problem = QStringLiteral("検索2のファイルを読み込めませんでした。\n%1\n%2")
                       .arg(QDir::toNativeSeparators(path), e.message());
        ok = false;
    }
    // Must come before snapshot goes out of scope: its destructor deletes the folder, and on
    // Windows a file still held open cannot be deleted.
    fb::releaseIdleAttachments(copy);
    return ok;
}

MakerValues ComputeMakerValues(const QStringList &design, const QStringList &measured, int n,
                               const QString &decimalsText, int *format)
{
    return makerValuesOf(cellsOfTexts(design, false), cellsOfTexts(measured, false), n, decimalsText, format);
}

namespace {

// Shared by the extraction and ComputeMakerValues. The averages divide by n, the sheet's number of
// points, and not by the number of cells found: values 10 and 20 with n = 3 give 30 / 3 = 10.
MakerValues makerValuesOf(const ValueCells &design, const ValueCells &measured, int n,
                          const QString &decimalsText, int *format)
{
    int digits = 0;
    // Exact comparison with the four texts, so "02" or " 2" does not count. For other texts digits
    // stays 0 while *format keeps its earlier setting: after a sheet with "2", the value 12.345 is
    // rounded to 12 and then written with two decimals.
    if (decimalsText == QLatin1String("0") || decimalsText == QLatin1String("1") ||
        decimalsText == QLatin1String("2") || decimalsText == QLatin1String("3")) {
        digits = decimalsText.toInt();
        *format = digits;
    }
    auto shown = [&](double x) { return formatWith(RoundDecimals(x, digits), *format); };
    auto average = [&](const ValueCells &cells) {
        double sum = 0;
        bool any = false;
        for (const ValueCell &c : cells) {
            sum += c.value;
            // Empty cells do not stop an average from being formed; it stays empty if no cell of
            // the kind holds text or n is below 1.
            any = any || !c.empty;
        }
        return (n < 1 || !any) ? QString() : shown(sum / n);
    };
    MakerValues v;
    v.designAverage = average(design);
    v.measuredAverage = average(measured);
    // Starting figures outside the range of ordinary measurements, so the first value replaces
    // both. Without any measured value they are what gets formatted.
    double mn = 9999999999.0, mx = -99999999999.0;
    for (const ValueCell &c : measured) {
        if (c.empty)
            continue;
        if (c.value <= mn)
            mn = c.value;
        if (c.value >= mx)
            mx = c.value;
    }
    v.smallest = shown(mn);
    v.largest = shown(mx);
    return v;
}

}  // namespace

QList<MakerRow> ExtractVerdanoRows(const QString &dbFile, const QString &job, const progress::Report &report)
{
    QList<MakerRow> rows;
    // Lives outside the callback so that a sheet without valid decimals is formatted like the last
    // valid sheet before it; -1 means none has come yet.
    int format = -1;
    forEachSheet(dbFile, job, report, [&](const SheetHead &h, const SheetCells &c) {
        bool ok = false;
        const int n = h.points.trimmed().toInt(&ok);
        // Points that are no whole number become n = 0, which leaves both averages empty, while
        // the row still shows the stored text.
        const MakerValues v = makerValuesOf(c.kind[0], c.kind[1], ok ? n : 0, h.keta, &format);
        // Here an unknown unit falls back to 1000 for every sheet, unlike in ExtractSummaryRows.
        const double div = UnitFactor(h.tani2, false, 1000);
        rows << MakerRow{h.kousyu,          h.koumoku,
                         h.kouku,           h.tani1,
                         h.points,          v.designAverage,
                         v.measuredAverage, v.smallest,
                         v.largest,         MakerTolerance(h.lower, h.upper, div),
                         MakerTolerance(h.lower2, h.upper2, div)};
    });
    return rows;
}

// ---- grid ------------------------------------------------------------------

namespace {

// Heading text and width of one grid column. The text is a UTF-8 literal and is decoded with
// fromUtf8, so the source must keep that encoding.
struct Heading {
    const char *text;
    int width;
};

const Heading kStandard[kCols] = {
    {"", 30},          {"工種名", 70},   {"細目名", 70}, {"測定項目", 70}, {"工区名", 70},
    {"測定基準", 70},  {"規格値", 70},   {"社内規格", 70}, {"差の単位", 60}, {"測定数", 70},
    {"最大値", 70},    {"最小値", 70},   {"平均値", 70}, {"備考", 80},     {"設計値", 75},
    {"実測値", 75}};

// One entry more than kMakerCols because entry 0 belongs to the row number column.
const Heading kMaker[kMakerCols + 1] = {
    {"", 30},         {"工種名", 75},  {"測定項目", 75}, {"単位", 75},   {"測定数", 85},
    {"設計値", 75},   {"実測値", 75},  {"最大値", 60},   {"最小値", 70}, {"平均値", 70},
    {"規格値", 70},   {"社内規格", 70}, {"備考", 100}};

// Sizes the grid to 16 columns and 201 rows, then sets headings and widths for columns below cols,
// an exclusive end that counts column 0. Numbering and centring cover the whole grid whatever cols
// is, and data texts are left alone.
void applyLayout(GridModel &g, const Heading *head, int cols)
{
    if (g.colCount() != kCols)
        g.setColCount(kCols);
    if (g.rowCount() != kRows + 1)
        g.setRowCount(kRows + 1);
    g.beginUpdate();
    for (int c = 1; c < cols; ++c) {
        g.setCell(c, 0, QString::fromUtf8(head[c].text));
        g.setColWidth(c, head[c].width);
    }
    g.setColWidth(0, head[0].width);
    for (int r = 0; r <= kRows; ++r) {
        if (r > 0)
            g.setCell(0, r, QString::number(r));
        for (int c = 0; c < kCols; ++c)
            g.setAlignment(c, r, Qt::AlignCenter);
    }
    g.endUpdate();
}

// Grid columns of the summary fields 1..13.
const int kSummaryColumn[13] = {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 7, kDesignRangeCol, kMeasuredRangeCol};

}  // namespace

void MakeAd1(GridModel &g) { applyLayout(g, kStandard, kCols); }

void MakeAd1Verdano(GridModel &g)
{
    applyLayout(g, kStandard, kCols);  // columns 13-15 keep the standard headings
    applyLayout(g, kMaker, kMakerCols + 1);
}

void ClearGrid(GridModel &g) { g.clearNormalCells(); }

// The grid row follows from the position in the list, so a row without work type leaves a gap
// instead of pulling later rows up. With first = 199 and four rows, two land in 199 and 200 and
// two are counted as dropped; that count includes rows without work type.
int ToFormFromDeki(GridModel &g, const QList<SummaryRow> &rows, int first)
{
    g.beginUpdate();
    int dropped = 0;
    for (int k = 0; k < rows.size(); ++k) {
        const int r = first + k;
        if (r > kRows) {
            ++dropped;
            continue;
        }
        const SummaryRow &f = rows[k];
        if (f.value(0).isEmpty())
            continue;
        for (int i = 0; i < 13; ++i)
            g.setCell(kSummaryColumn[i], r, f.value(i));
    }
    g.endUpdate();
    return dropped;
}

// Starts at column 1 because column 0 holds the row number and would make every row count as
// filled.
bool RowHasText(const GridModel &g, int row)
{
    for (int c = 1; c < kCols; ++c)
        if (!g.cell(c, row).isEmpty())
            return true;
    return false;
}

// Searches from the bottom, so gaps higher up are not filled: with text in rows 1, 2 and 5 the
// answer is 6.
int AppendRow(const GridModel &g)
{
    for (int r = kRows; r >= 1; --r)
        if (RowHasText(g, r))
            return r + 1;
    return 1;
}

int ToFormFromDeki2(GridModel &g, const QList<SummaryRow> &rows)
{
    return ToFormFromDeki(g, rows, AppendRow(g));
}

int VerdanoDateToForm(GridModel &g, const QList<MakerRow> &rows)
{
    // Field position for grid columns 1 to 12. Largest (8) comes before smallest (7), opposite to
    // their order in MakerRow; the measured average (6) goes to both column 6 and column 9; the
    // section (2) has no column; -1 leaves the remark cell as it is.
    static const int field[kMakerCols] = {0, 1, 3, 4, 5, 6, 8, 7, 6, 9, 10, -1};
    g.beginUpdate();
    int dropped = 0;
    for (int k = 0; k < rows.size(); ++k) {
        const int r = 1 + k;
        if (r > kRows) {
            ++dropped;
            continue;
        }
        // The test is on field 1, the item, whereas ToFormFromDeki tests the work type.
        if (rows[k].value(1).isEmpty())
            continue;
        for (int c = 1; c <= kMakerCols; ++c)
            if (field[c - 1] >= 0)
                g.setCell(c, r, rows[k].value(field[c - 1]));
    }
    g.endUpdate();
    return dropped;
}

bool InsertRow(GridModel &g, int row)
{
    // Inserting pushes row 200 out of the grid, so it is refused while that row holds text.
    if (row < 1 || row > kRows || RowHasText(g, kRows))
        return false;
    g.insertRows(row, 1);
    // Cuts off the row pushed past 200. MakeAd1 then renumbers the rows and restores the standard
    // headings and widths.
    g.setRowCount(kRows + 1);
    MakeAd1(g);
    return true;
}

// Later rows move up, and setting the row count again adds an empty row 200 before the numbers are
// rewritten.
void DeleteRow(GridModel &g, int row)
{
    if (row < 1 || row > kRows)
        return;
    g.removeRows(row, 1);
    g.setRowCount(kRows + 1);
    MakeAd1(g);
}

// Column 0 is left out so the row numbers stay in order. The rows are not range checked here.
void SwapRows(GridModel &g, int a, int b)
{
    g.beginUpdate();
    for (int c = 1; c < kCols; ++c) {
        const QString t = g.cell(c, a);
        g.setCell(c, a, g.cell(c, b));
        g.setCell(c, b, t);
    }
    g.endUpdate();
}

// ---- storage -----------------------------------------------------------------

namespace {

struct SavedColumn {
    const char *name;
};

// TORIMATOME columns of grid columns 1..15.
const SavedColumn kSummaryColumns[15] = {
    {"KOUSYUMEI"}, {"SAIMOKUMEI"}, {"SOKUTEIKOUMOKU"}, {"KOUKUMEI"}, {"SOKUTEIKIJYUN"},
    {"KIKAKUTI"},  {"SYANAI"},     {"TANI"},           {"KAZU"},     {"SAIDAI"},
    {"SAISYOU"},   {"HEIKIN"},     {"BIKOU"},          {"SEKEIHANI"}, {"JISOKUHANI"}};

// VERDANOTORIMATOME columns of grid columns 1..12.
const SavedColumn kMakerColumns[kMakerCols] = {
    {"KOUSYUMEI"}, {"SOKUTEIKOUMOKU"}, {"TANI"},     {"SOKUTENSU"}, {"SEKEITI"},        {"JISOKUTI"},
    {"SAIDAITI"},  {"SAISYOUTI"},      {"HEIKINTI"}, {"KIKAKUTI"},  {"SYANAIKIKAKUTI"}, {"BIKOU"}};

// Checks the job name first, then the cells row by row, and returns the first problem. lastCol
// also selects the table: 12 means the maker list, anything else the summary.
QString checkCells(const QString &job, const GridModel &g, int lastCol)
{
    const bool maker = lastCol == kMakerCols;
    const char *table = maker ? "VERDANOTORIMATOME" : "TORIMATOME";
    QString p = records::ColumnProblem(records::SchemaText(QStringLiteral("工事名"), job, table, "KOJIMEI"));
    if (!p.isEmpty())
        return p;
    const SavedColumn *cols = maker ? kMakerColumns : kSummaryColumns;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= lastCol; ++c) {
            // Names the cell by its heading, as in "3行目の工種名", or by the column number if the
            // heading is empty.
            const QString label = QStringLiteral("%1行目の%2").arg(r).arg(g.cell(c, 0).isEmpty()
                                                                       ? QString::number(c)
                                                                       : g.cell(c, 0));
            p = records::ColumnProblem(records::SchemaText(label, g.cell(c, r), table, cols[c - 1].name));
            if (!p.isEmpty())
                return p;
        }
    return QString();
}

// Summary saving needs 17 parameters, A to Q: A is the job, B to P are grid columns 1 to 15, Q is
// LINENO.
QString paramName(int k)  // 0 -> A … 25 -> Z, 26 -> AA …
{
    return k < 26 ? QString(QChar(u'A' + k)) : QStringLiteral("A") + QChar(u'A' + (k - 26));
}

// problem is the result of the cell check, worked out by the caller before the database is opened,
// so a refusal deletes nothing. The delete and the inserts run in one operation, closed after the
// last row.
bool saveRows(const QString &table, const QString &job, const GridModel &g, const SavedColumn *cols,
              int lastCol, const QString &problem)
{
    if (!problem.isEmpty()) {
        msg::warning(problem);
        return false;
    }
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from %1 where KOJIMEI=:A").arg(table));
    q.setText(QStringLiteral("A"), job);
    q.exec();
    QStringList names{QStringLiteral("KOJIMEI")}, params;
    for (int c = 0; c < lastCol; ++c)
        names << QString::fromLatin1(cols[c].name);
    names << QStringLiteral("LINENO");
    for (int k = 0; k < names.size(); ++k)
        params << QLatin1Char(':') + paramName(k);
    q.setSql(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    // Blank rows are saved as well, which keeps gaps in place on reload: a saved job has 200
    // records.
    for (int r = 1; r <= kRows; ++r) {
        q.setText(paramName(0), job);
        for (int c = 1; c <= lastCol; ++c)
            q.setText(paramName(c), g.cell(c, r));
        q.setText(paramName(lastCol + 1), linedate::LineNoText(r));
        q.exec();
    }
    op.close();
    return true;
}

// Columns are fetched by name, so their order in the table does not matter; the order of cols
// decides the order of the texts returned.
QList<QStringList> loadRows(const QString &table, const QString &job, const SavedColumn *cols,
                            int count)
{
    QList<QStringList> rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from %1 where KOJIMEI=:A order by LINENO").arg(table));
    q.setText(QStringLiteral("A"), job);
    for (q.open(); !q.eof(); q.next()) {
        QStringList f;
        for (int c = 0; c < count; ++c)
            f << q.text(QString::fromLatin1(cols[c].name));
        rows << f;
    }
    op.close();
    return rows;
}

}  // namespace

QString CheckSummaryCells(const QString &job, const GridModel &g) { return checkCells(job, g, 15); }
QString CheckMakerCells(const QString &job, const GridModel &g) { return checkCells(job, g, kMakerCols); }

// Answers true after saving an empty grid too, because blank rows are stored.
bool SummaryExists(const QString &job)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select first 1 KOJIMEI from TORIMATOME where KOJIMEI=:A"));
    q.setText(QStringLiteral("A"), job);
    q.open();
    const bool found = !q.eof();
    op.close();
    return found;
}

bool SaveSummary(const QString &job, const GridModel &g)
{
    return saveRows(QStringLiteral("TORIMATOME"), job, g, kSummaryColumns, 15, CheckSummaryCells(job, g));
}

bool SaveMaker(const QString &job, const GridModel &g)
{
    return saveRows(QStringLiteral("VERDANOTORIMATOME"), job, g, kMakerColumns, kMakerCols,
                    CheckMakerCells(job, g));
}

QList<QStringList> LoadSummaryRows(const QString &job)
{
    return loadRows(QStringLiteral("TORIMATOME"), job, kSummaryColumns, 15);
}

QList<QStringList> LoadVerdanoRows(const QString &job)
{
    return loadRows(QStringLiteral("VERDANOTORIMATOME"), job, kMakerColumns, kMakerCols);
}

// Surplus rows and columns are ignored. Cells beyond the loaded rows keep their contents, so a
// grid with older data has to be cleared first.
void ToForm(GridModel &g, const QList<QStringList> &rows)
{
    g.beginUpdate();
    for (int k = 0; k < rows.size() && k < kRows; ++k)
        for (int c = 1; c <= rows[k].size() && c < kCols; ++c)
            g.setCell(c, k + 1, rows[k][c - 1]);
    g.endUpdate();
}

// If several job records share the name, the first in CODE order is taken.
QString LookupJobCode(const QString &job)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select CODE from KOJI where KOJIMEI=:A order by CODE"));
    q.setText(QStringLiteral("A"), job);
    q.open();
    const QString code = q.eof() ? QString() : q.text(QStringLiteral("CODE"));
    op.close();
    return code;
}

// KOJI is included because LookupJobCode reads it.
void EnsureSummaryTables()
{
    records::EnsureTables({QStringLiteral("TORIMATOME"), QStringLiteral("VERDANOTORIMATOME"),
                           QStringLiteral("KOJI")});
}

}  // namespace summary

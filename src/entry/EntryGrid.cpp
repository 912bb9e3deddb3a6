/*
 * Lays out the entry grid in one of three column layouts, rounds typed numbers, completes triplets
 * of design, measured value and difference, and recalculates, totals and sorts the rows. The cell
 * texts are the only stored data: the functions get the models and settings as arguments and read
 * the numbers back out of the texts. A typed cell goes through TakeTypedCell, which formats it and
 * then derives its partner; RecalcAll rewrites all rows and ends in Ad3Make for the totals. Cell
 * entry and totals take the layout from the settings, RecalcAll from the column count, so Ad1make
 * must run after a change of data form or point count.
 */
#include "EntryGrid.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "MessageService.h"
#include "UnitFactor.h"

#include <algorithm>
#include <cmath>

namespace entry {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Heading and width of one data column. Element 0 belongs to grid column 3, because columns 0 to 2
// are the same in all layouts.
struct Header {
    const char *text;
    int width;
};

// Five triplets and the remark, 16 entries for columns 3 to 18. Each table must keep
// ColumnCountOf(l) - 3 entries, since the loops index it with c - 3 up to the last column.
const Header kHeaders5[] = {
    {"L設計値2", 65}, {"L実測値2", 65}, {"L差2", 50}, {"L設計値1", 65}, {"L実測値1", 65},
    {"L差1", 50},     {"C設計値", 65},  {"C実測値", 65}, {"C差", 50},     {"R設計値1", 65},
    {"R実測値1", 65}, {"R差1", 50},     {"R設計値2", 65}, {"R実測値2", 65}, {"R差2", 50},
    {"摘要", 110}};
const Header kHeaders3[] = {
    {"L設計値", 65}, {"L実測値", 65}, {"L差", 50}, {"C設計値", 65}, {"C実測値", 65},
    {"C差", 50},     {"R設計値", 65}, {"R実測値", 65}, {"R差", 50}, {"摘要", 110}};
const Header kHeaders1[] = {{"設計値", 65}, {"実測値", 65}, {"差", 50}, {"摘要", 110}};

// Background of a value/difference column of rows 1..last.
QColor ColumnColor(Layout l, int col)
{
    switch (l) {
    case Layout::Height5:
        // Colours mirror around the centre: 3 to 5 and 15 to 17 are the outer triplets, 6 to 8 and
        // 12 to 14 the inner ones, which leaves 9 to 11 for cream.
        if ((col >= 3 && col <= 5) || (col >= 15 && col <= 17))
            return kColorInactiveBorder;
        if ((col >= 6 && col <= 8) || (col >= 12 && col <= 14))
            return kColor3DLight;
        return kColorCream;
    case Layout::Height3:
        if ((col >= 3 && col <= 5) || (col >= 9 && col <= 11))
            return kColor3DLight;
        return kColorCream;
    case Layout::Single:
        return kColor3DLight;
    }
    return Qt::white;
}

// Row 0 is the header, so the last row's index is also the number of data rows.
int LastRow(const GridModel &g) { return g.rowCount() - 1; }

// A number cell's value; full-width digits and signs read as typed.
double Num(const GridModel &g, int col, int row) { return TypedStrToFloat(g.cellRef(col, row)); }

bool Empty(const GridModel &g, int col, int row) { return g.cellRef(col, row).isEmpty(); }

// Integer value of a decimals box; false after the conversion message.
bool IntegerOf(const QString &text, int &value)
{
    bool ok = false;
    // An empty text fails the conversion too and brings up the message.
    value = text.trimmed().toInt(&ok);
    if (!ok)
        msg::error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return ok;
}

// Decimals used with RoundDecimals; kept to a range it handles.
int RoundingDigits(int d) { return std::clamp(d, -9, 9); }

}  // namespace

// ------------------------------------------------------------------ layout

Layout LayoutOf(const EntrySettings &s)
{
    // The point count matters for data form 0 only; the other forms have a single triplet.
    if (s.dataForm != 0)
        return Layout::Single;
    return s.points == 1 ? Layout::Height5 : Layout::Height3;
}

// Inverse of ColumnCountOf. It lets RecalcAll work on the columns the grid has at that moment,
// whatever the settings say.
Layout LayoutOfColumns(int colCount)
{
    if (colCount == 19)
        return Layout::Height5;
    if (colCount == 13)
        return Layout::Height3;
    return Layout::Single;
}

int ColumnCountOf(Layout l)
{
    return l == Layout::Height5 ? 19 : l == Layout::Height3 ? 13 : 7;
}

// Adds up the same widths that Ad1make sets, remark column included: 290 for Single, 650 for
// Height3 and 1010 for Height5.
int DataColumnsWidthOf(Layout l)
{
    const Header *headers = l == Layout::Height5 ? kHeaders5 : l == Layout::Height3 ? kHeaders3 : kHeaders1;
    int width = 0;
    for (int c = 3; c < ColumnCountOf(l); ++c)
        width += headers[c - 3].width;
    return width;
}

int RemarkColumn(Layout l) { return ColumnCountOf(l) - 1; }

Role ColumnRole(Layout l, int col)
{
    if (col == 1)
        return Role::SurveyPoint;
    if (col == 2)
        return Role::Position;
    if (col == RemarkColumn(l))
        return Role::Remark;
    if (col < 3 || col > RemarkColumn(l))
        return Role::None;
    // Triplets start at column 3, so column 7 gives (7 - 3) % 3 = 1, a measured value. The tests
    // above must come first: the remark column of Height5 gives (18 - 3) % 3 = 0 and would pass
    // for a design value.
    switch ((col - 3) % 3) {
    case 0: return Role::Design;
    case 1: return Role::Measured;
    default: return Role::Difference;
    }
}

QList<int> DifferenceColumns(Layout l)
{
    QList<int> cols;
    // The third column of each triplet: 5 for Single, 5, 8 and 11 for Height3, and on to 17 for
    // Height5.
    for (int c = 5; c < RemarkColumn(l); c += 3)
        cols << c;
    return cols;
}

UnitFactors GetUnitFactors(const EntrySettings &s)
{
    return {UnitFactor(s.valueUnit), UnitFactor(s.diffUnit)};
}

int PatternDecimals(const QString &decimals)
{
    // Exactly one character is accepted, without trimming: " 2" gives -1 here, although IntegerOf
    // reads it as 2.
    if (decimals.size() == 1 && decimals[0] >= QLatin1Char('0') && decimals[0] <= QLatin1Char('3'))
        return decimals[0].unicode() - '0';
    return -1;
}

namespace {

NumberText DecimalsText(double x, int decimals)
{
    if (decimals >= 0 && decimals <= 3)
        return FixedText(x, decimals);
    return GeneralText(x);
}

// DecimalsText(RoundDecimals(x, digits), decimals).
NumberText RoundedDecimalsText(double x, int digits, int decimals)
{
    // One step is enough when both counts agree. Otherwise the value is rounded first and written
    // afterwards: digits 4 with decimals -1 gives four-digit rounding in general form.
    if (decimals >= 0 && decimals <= 3 && digits == decimals)
        return RoundedText(x, digits);
    return DecimalsText(RoundDecimals(x, digits), decimals);
}

}  // namespace

QString FormatWithDecimals(double x, int decimals)
{
    return DecimalsText(x, decimals).view().toString();
}

void Ad1make(GridModel &ad1, const EntrySettings &s)
{
    const Layout l = LayoutOf(s);
    const int last = LastRow(ad1);
    ad1.beginUpdate();
    for (int r = 0; r <= last; ++r)
        ad1.setAlignment(2, r, kCentre);

    ad1.setColCount(ColumnCountOf(l));
    // Taken after setColCount, so that the loops below reach the last column of the new layout.
    const int lastCol = ad1.colCount() - 1;
    // Every value cell white.
    for (int c = 3; c <= lastCol; ++c)
        for (int r = 1; r <= last; ++r)
            ad1.setCellColor(c, r, Qt::white);
    const Header *headers = l == Layout::Height5 ? kHeaders5 : l == Layout::Height3 ? kHeaders3 : kHeaders1;
    for (int c = 3; c <= lastCol; ++c) {
        ad1.setAlignment(c, 0, kCentre);
        ad1.setCell(c, 0, QString::fromUtf8(headers[c - 3].text));
        ad1.setColWidth(c, headers[c - 3].width);
    }
    // Value cells right-aligned in the layout's colours; the remark column centred.
    for (int c = 3; c <= lastCol; ++c)
        for (int r = 1; r <= last; ++r) {
            if (c < lastCol) {
                ad1.setAlignment(c, r, kRight);
                ad1.setCellColor(c, r, ColumnColor(l, c));
            } else {
                // Column 6 is a cream value column in Height3 but the remark in Single. The white
                // set above keeps an old colour from staying on it.
                ad1.setAlignment(c, r, kCentre);
            }
        }
    ad1.endUpdate();
}

void ClearAd1(GridModel &ad1, const EntrySettings &s)
{
    ad1.beginUpdate();
    if (ad1.rowCount() != kAd1Rows)
        ad1.setRowCount(kAd1Rows);
    // Columns 0 to 2 are written below, before Ad1make sets the full column count.
    if (ad1.colCount() < 3)
        ad1.setColCount(3);
    ad1.clearNormalCells();
    ad1.setColWidth(0, 30);
    ad1.setColWidth(1, 90);
    ad1.setColWidth(2, 50);
    for (int r = 1; r < ad1.rowCount(); ++r) {
        ad1.setAlignment(0, r, kCentre);
        ad1.setCell(0, r, QString::number(r));
        ad1.setAlignment(1, r, kLeft);
        ad1.setAlignment(2, r, kCentre);
    }
    ad1.setAlignment(1, 0, kCentre);
    ad1.setAlignment(2, 0, kCentre);
    ad1.setCell(1, 0, QStringLiteral("測点"));
    ad1.setCell(2, 0, QStringLiteral("位置"));
    ad1.endUpdate();
    // Comes after the row count is settled, because Ad1make colours and aligns the rows that exist
    // when it runs.
    Ad1make(ad1, s);
}

void ClearAd2(GridModel &ad2)
{
    ad2.beginUpdate();
    ad2.clearNormalCells();
    for (int c = 0; c < ad2.colCount(); ++c)
        for (int r = 0; r < ad2.rowCount(); ++r)
            if (c || r)
                ad2.setAlignment(c, r, kCentre);
    ad2.setColWidth(0, 40);
    ad2.setColWidth(1, 80);
    ad2.setColWidth(2, 80);
    // Arguments are column, then row: rows 1 and 2 take the upper and lower limit, columns 1 and 2
    // the standard and the in-house tolerance. Ad2NextCell walks these four cells.
    ad2.setCell(0, 1, QStringLiteral("上限"));
    ad2.setCell(0, 2, QStringLiteral("下限"));
    ad2.setCell(1, 0, QStringLiteral("規格値(mm)"));
    ad2.setCell(2, 0, QStringLiteral("自社規格"));
    ad2.endUpdate();
}

void ClearAd3(GridModel &ad3)
{
    ad3.beginUpdate();
    for (int r = 0; r < ad3.rowCount(); ++r)
        for (int c = 0; c < ad3.colCount(); ++c) {
            ad3.setCell(c, r, QString());
            ad3.setAlignment(c, r, kCentre);
        }
    // The labels in column 0 must keep the order in which Ad3Make writes its figures beside them:
    // sum, count, average.
    ad3.setCell(0, 0, QStringLiteral("差の合計"));
    ad3.setCell(0, 1, QStringLiteral("測点数"));
    ad3.setCell(0, 2, QStringLiteral("平均値"));
    ad3.endUpdate();
}

// -------------------------------------------------------------- cell entry

void FormatValueCell(GridModel &ad1, const EntrySettings &s, int col, int row)
{
    const int n = PatternDecimals(s.valueDecimals);
    const Role role = ColumnRole(LayoutOf(s), col);
    // An empty cell has to stay empty, because CalcRowDiffs and RecalcAll take emptiness to mean
    // that there is no value. Otherwise "12.3" with two decimals becomes "12.30".
    if (n < 0 || (role != Role::Design && role != Role::Measured) || Empty(ad1, col, row)
        || IsRoundedText(ad1.cellRef(col, row), n))
        return;
    ad1.setCell(col, row, RoundedText(Num(ad1, col, row), n).view());
}

void FormatDiffCell(GridModel &ad1, const EntrySettings &s, int col, int row)
{
    const int d = PatternDecimals(s.diffDecimals);
    if (d < 0 || ColumnRole(LayoutOf(s), col) != Role::Difference || Empty(ad1, col, row)
        || IsRoundedText(ad1.cellRef(col, row), d))
        return;
    ad1.setCell(col, row, RoundedText(Num(ad1, col, row), d).view());
}

// Completes a triplet after one of its cells was typed. A design or measured value fills its empty
// partner if the difference is there; a difference rewrites the measured value from the design, or
// the design from the measured value if there is no design. The difference itself is not
// calculated here but in RecalcAll.
void CalcRowDiffs(GridModel &ad1, const EntrySettings &s, int col, int row)
{
    const Role role = ColumnRole(LayoutOf(s), col);
    if ((role != Role::Design && role != Role::Measured && role != Role::Difference)
        || Empty(ad1, col, row))
        return;
    // For column 10 this is 10 - (10 - 3) % 3 = 9, so the triplet is 9, 10 and 11.
    const int dc = col - (col - 3) % 3;  // design column of the triplet
    const int mc = dc + 1, xc = dc + 2;
    const UnitFactors f = GetUnitFactors(s);
    // The cell may be empty at this point, but X is used only in branches where the difference is
    // known to hold a text.
    const double X = Num(ad1, xc, row);
    // Both amounts are scaled by their factors, combined and scaled back. With f.value 1000,
    // f.diff 1, design 2 and difference 5 the measured value is (2000 + 5) / 1000 = 2.005, or
    // 1.995 with sagari.
    const double sign = s.sagari ? -1.0 : 1.0;
    const int n = PatternDecimals(s.valueDecimals);
    // If the decimals setting is not "0" to "3", the result is rounded to a whole number and
    // written in general form.
    auto write = [&](int c, double v) {
        ad1.setCell(c, row, (n >= 0 ? RoundedText(v, n) : GeneralText(RoundDecimals(v, 0))).view());
    };
    // Each reads only the value it needs.
    auto measuredFromDesign = [&] { return (Num(ad1, dc, row) * f.value + sign * X * f.diff) / f.value; };
    // The same equation solved for the design: measured 2.005 and difference 5 give (2005 - 5) /
    // 1000 = 2.
    auto designFromMeasured = [&] { return (Num(ad1, mc, row) * f.value - sign * X * f.diff) / f.value; };

    switch (role) {
    case Role::Design:
        // Only an empty partner is filled, so typing a design value into a complete triplet
        // changes neither of the other two cells.
        if (Empty(ad1, mc, row) && !Empty(ad1, xc, row))
            write(mc, measuredFromDesign());
        break;
    case Role::Measured:
        if (Empty(ad1, dc, row) && !Empty(ad1, xc, row))
            write(dc, designFromMeasured());
        break;
    default:  // difference
        // The design value takes precedence when both are present, and the measured value already
        // in the row is then overwritten.
        if (!Empty(ad1, dc, row))
            write(mc, measuredFromDesign());
        else if (!Empty(ad1, mc, row))
            write(dc, designFromMeasured());
        break;
    }
}

void TakeTypedCell(GridModel &ad1, const EntrySettings &s, int col, int row)
{
    const Layout l = LayoutOf(s);
    // In Single, column 0 gets past this test, but its role is None and the three steps below
    // leave it alone.
    if (col == RemarkColumn(l) || (l != Layout::Single && col == 0))
        return;
    if (!ad1.valid(col, row))
        return;
    // Formatting must come first: CalcRowDiffs reads the text back, so the partner is derived from
    // the rounded number that the cell shows.
    FormatValueCell(ad1, s, col, row);
    FormatDiffCell(ad1, s, col, row);
    CalcRowDiffs(ad1, s, col, row);
}

// ---------------------------------------------------------- recalculation

bool RecalcAll(GridModel &ad1, GridModel &ad3, const EntrySettings &s)
{
    const UnitFactors f = GetUnitFactors(s);
    // pn says how a value is written, n how it is rounded. They differ only when the setting is
    // not "0" to "3": then values are rounded to whole numbers.
    const int pn = PatternDecimals(s.valueDecimals);
    const int n = pn < 0 ? 0 : pn;
    int d = 0;
    // A text that is not an integer ends the run before a cell is changed; an empty one passes
    // here as 0 digits.
    if (!s.diffDecimals.isEmpty() && !IntegerOf(s.diffDecimals, d))
        return false;
    // d still rounds when it lies outside 0 to 3, while pd turns to -1: a setting of 4 rounds to
    // four digits and writes in general form.
    const int pd = s.diffDecimals.isEmpty() ? -1 : (d >= 0 && d <= 3 ? d : -1);

    const Layout l = LayoutOfColumns(ad1.colCount());
    const int last = LastRow(ad1);
    const double sign = s.sagari ? -1.0 : 1.0;
    // Row by row (a difference reads the design and measured values of its
    // own row, rewritten just before it), which keeps each row's cells together.
    const int remark = RemarkColumn(l);
    // Indexed by grid column, with room for the widest layout. Slots 0 to 2 are neither filled nor
    // read.
    Role roles[19];
    for (int c = 3; c < remark; ++c)
        roles[c] = ColumnRole(l, c);
    ad1.beginUpdate();
    for (int r = 1; r <= last; ++r) {
        // Values of this row's cells read while checking their texts, valid
        // while the text stays (NaN: not read).
        double read[19];
        for (int c = 3; c < remark; ++c) {
            read[c] = std::nan("");
            if (roles[c] == Role::Difference) {
                // With one side missing, the difference stays as it is, so one typed by hand
                // survives the recalculation.
                if (Empty(ad1, c - 2, r) || Empty(ad1, c - 1, r))
                    continue;
                const double D = std::isnan(read[c - 2]) ? Num(ad1, c - 2, r) : read[c - 2];
                const double M = std::isnan(read[c - 1]) ? Num(ad1, c - 1, r) : read[c - 1];
                // Design 2 and measured 2.005 with f.value 1000 and f.diff 1 give (2005 - 2000) /
                // 1 = 5, or -5 with sagari.
                const double x = sign * (M * f.value - D * f.value) / f.diff;
                ad1.setCell(c, r, RoundedDecimalsText(x, RoundingDigits(d), pd).view());
            } else if (!Empty(ad1, c, r) && !IsRoundedText(ad1.cellRef(c, r), pn, read[c])) {
                // A text already rounded to its decimals would be written again as it is.
                read[c] = std::nan("");
                // The number read before belongs to the old text, hence the reset above: the
                // difference must come from the rounded value shown in the row.
                ad1.setCell(c, r, RoundedDecimalsText(Num(ad1, c, r), n, pn).view());
            }
        }
    }
    ad1.endUpdate();
    return Ad3Make(ad1, ad3, s);
}

bool Ad3Make(const GridModel &ad1, GridModel &ad3, const EntrySettings &s)
{
    int a = 0, n = 0, d = 0;
    // The texts are checked in turn. The first that fails shows its message and leaves ad3 with
    // its former figures.
    if (!IntegerOf(s.averageDecimals, a) || !IntegerOf(s.valueDecimals, n)
        || !IntegerOf(s.diffDecimals, d))
        return false;
    double sum = 0;
    int count = 0;
    // Filled difference cells are counted, not rows: one complete row of Height5 adds five.
    for (int c : DifferenceColumns(LayoutOf(s)))
        for (int r = 1; r <= LastRow(ad1); ++r)
            if (!Empty(ad1, c, r)) {
                sum += Num(ad1, c, r);
                ++count;
            }
    ad3.beginUpdate();
    if (count == 0) {
        // No difference left: no totals either (not the figures of before).
        for (int r = 0; r < 3; ++r)
            ad3.setCell(1, r, QString());
    } else {
        ad3.setCell(1, 0, FormatWithDecimals(sum, d));
        ad3.setCell(1, 1, QString::number(count));
        // count is at least 1 in this branch, so the division is defined. The average has its own
        // decimals: a sum of 10 over 4 cells with a = 1 gives 2.5.
        ad3.setCell(1, 2, FormatWithDecimals(RoundDecimals(sum / count, RoundingDigits(a)), a));
    }
    ad3.endUpdate();
    return true;
}

void SortSokuten(GridModel &ad1)
{
    // The exchange sort runs on the rows' survey point numbers and an index of
    // the rows; the texts are moved once at the end.
    const int last = LastRow(ad1);
    const int lastCol = ad1.colCount() - 1;
    if (last < 2)
        return;
    // row remembers where the key came from; number is not looked at while empty is set.
    struct Key {
        bool empty;
        double number;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(last + 1));
    // Row 0 gets a key only so that indexes match row numbers; the sort starts at 1 and leaves the
    // header in place.
    for (int r = 0; r <= last; ++r)
        keys.push_back({Empty(ad1, 1, r), Num(ad1, 1, r), r});
    for (int i = 1; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j) {
            // Read anew on each turn, because a swap changes keys[i]. An empty row counts as a
            // very large number, so rows with ordinary survey points move ahead of it.
            const double key = keys[size_t(i)].empty ? 9999999999999.0 : keys[size_t(i)].number;
            // Equal numbers are swapped too, so the order of rows with the same survey point is
            // not kept: two rows A and B, both 5, come out as B, A. A stable sort would give
            // another result.
            if (!keys[size_t(j)].empty && keys[size_t(j)].number <= key)
                std::swap(keys[size_t(i)], keys[size_t(j)]);
        }
    std::vector<QStringList> texts(size_t(last + 1));
    for (int r = 1; r <= last; ++r)
        for (int c = 1; c <= lastCol; ++c)
            texts[size_t(r)] << ad1.cell(c, r);
    // All texts were copied before the first write, since a row written early may be the source of
    // a later one. The lists start at column 1, hence c - 1. Column 0 keeps its running row
    // numbers.
    ad1.beginUpdate();
    for (int r = 1; r <= last; ++r)
        for (int c = 1; c <= lastCol; ++c)
            ad1.setCell(c, r, texts[size_t(keys[size_t(r)].row)][c - 1]);
    ad1.endUpdate();
}

// -------------------------------------------------------------------- keys

QPoint NextCellAfterEnter(int col, int row, int colCount, int rowCount, bool down)
{
    const int lastCol = colCount - 1, lastRow = rowCount - 1;
    if (!down) {
        // In a grid of 7 columns, (6, 4) leads to (1, 5); the last cell of the last row leads back
        // to (1, 1).
        if (col >= lastCol)
            return row >= lastRow ? QPoint(1, 1) : QPoint(1, row + 1);
        return QPoint(col + 1, row);
    }
    // Below the last row comes the top of the next column, and after the last column (1, 1) again.
    if (row >= lastRow)
        return col >= lastCol ? QPoint(1, 1) : QPoint(col + 1, 1);
    return QPoint(col, row + 1);
}

// Characters other than digits are skipped, not treated as an end: "A12.5" gives "12".
QString DigitsBeforePoint(const QString &s)
{
    QString out;
    for (QChar ch : s) {
        if (ch == QLatin1Char('.'))
            break;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            out += ch;
    }
    return out;
}

// Runs over the whole text, past the point as well: "A12.5m" gives "Am".
QString NonDigitChars(const QString &s)
{
    QString out;
    for (QChar ch : s)
        if (ch != QLatin1Char('.') && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            out += ch;
    return out;
}

void FillDownCell(GridModel &ad1, const EntrySettings &s, int col, int row)
{
    // Row 1 has only the header above it, and a cell that already holds a text is not overwritten.
    if (row <= 1 || !ad1.valid(col, row) || !Empty(ad1, col, row))
        return;
    // Tested by number, not by role: in Single column 6, and in Height3 column 12, is the remark,
    // which is therefore copied as well.
    if (col == 3 || col == 6 || col == 9 || col == 12 || col == 15) {
        ad1.setCell(col, row, ad1.cell(col, row - 1));
        return;
    }
    if (col != 1 || !IsFloat(s.surveyPointInterval) || Empty(ad1, col, row - 1))
        return;
    const QString above = ad1.cell(col, row - 1);
    const double step = SafeStrToFloat(s.surveyPointInterval);
    // "20" above with an interval of 5 gives "25". A text that is not a number, such as "12m",
    // gives the sum of its digits' value and the interval followed by the other characters, "17m".
    if (IsFloat(above))
        ad1.setCell(col, row, FormatGeneral(SafeStrToFloat(above) + step));
    else
        ad1.setCell(col, row, FormatGeneral(SafeStrToFloat(DigitsBeforePoint(above)) + step)
                                  + NonDigitChars(above));
}

QPoint Ad2NextCell(int col, int row)
{
    if (col == 1 && row == 1)
        return {1, 2};
    if (col == 1 && row == 2)
        return {2, 1};
    if (col == 2 && row == 1)
        return {2, 2};
    // Closes the cycle from (2, 2) and also brings a cell outside it back to the start.
    return {1, 1};
}

GridModel::PasteLines PasteIntoRange(GridModel &grid, const QRect &sel, const QString &clip)
{
    // Handed over for the top left origin only, so that the lower origins do not replace its
    // counts.
    GridModel::PasteLines first;
    grid.beginUpdate();
    // Later origins write over what earlier ones left. Lines x and y pasted over three selected
    // rows end as x, x, x, y.
    for (int c = sel.left(); c <= sel.right(); ++c)
        for (int r = sel.top(); r <= sel.bottom(); ++r)
            grid.pasteText(c, r, clip, c == sel.left() && r == sel.top() ? &first : nullptr);
    grid.endUpdate();
    return first;
}

}  // namespace entry

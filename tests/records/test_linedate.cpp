// LineDate codec: building rows from grid cells and reading fields back.
#include "LineDate.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace linedate;

namespace {

// The filler for unused columns is a single line feed. Fields are separated by TABs, so it does
// not break a row apart, and it differs from an empty text, which means a cell that was used but
// left blank.
const QString F = QStringLiteral("\n");

QString join(const QStringList &fields) { return fields.join(QLatin1Char('\t')); }

}  // namespace

// A row has 20 fields: the ID, up to 18 cells and the line number as four digits. Six cells take
// fields 2 to 7, so 8 to 19 hold the filler. Field turns the filler into an empty text, while
// RawField returns it as stored.
TEST(LineDate, ThicknessRowFieldByField)
{
    const QString row = MakeRow(7, {"No.1", "0", "100", "102", "2", ""}, 3);
    const QStringList expected = {"7", "No.1", "0", "100", "102", "2", "",
                                  F, F, F, F, F, F, F, F, F, F, F, F, "0003"};
    EXPECT_EQ(row, join(expected));
    ASSERT_EQ(SplitRow(row), expected);
    for (int k = 1; k <= 20; ++k) {
        const bool filler = k >= 8 && k <= 19;
        EXPECT_EQ(linedate::IsFiller(row, k), filler) << "field " << k;
        EXPECT_EQ(Field(row, k), filler ? QString() : expected.at(k - 1)) << "field " << k;
        EXPECT_EQ(RawField(row, k), expected.at(k - 1)) << "field " << k;
    }
    // The empty remark is an empty field, not the filler, and readers skip both.
    EXPECT_FALSE(linedate::IsFiller(row, 7));
    EXPECT_TRUE(IsBlank(row, 7));
    EXPECT_TRUE(IsBlank(row, 8));
    EXPECT_FALSE(IsBlank(row, 6));
    EXPECT_EQ(Line(row, 5), "2");
    EXPECT_EQ(RowId(row), 7);
    EXPECT_EQ(RowNo(row), "0003");
}

// Twelve cells take fields 2 to 13, which leaves six fillers in 14 to 19. The line number stays in
// field 20 however many cells are given.
TEST(LineDate, ThreePointHeightRowFieldByField)
{
    const QStringList cells = {"SP.10", "1", "10.5", "10.52", "0.02", "10.6",
                               "10.58", "-0.02", "10.7", "10.7", "0", "髙①～"};
    const QString row = MakeRow(12, cells, 25);
    QStringList expected = QStringList{"12"} + cells;
    for (int k = 14; k <= 19; ++k)
        expected << F;
    expected << "0025";
    EXPECT_EQ(SplitRow(row), expected);
    for (int k = 1; k <= 20; ++k) {
        const bool filler = k >= 14 && k <= 19;
        EXPECT_EQ(linedate::IsFiller(row, k), filler) << "field " << k;
        EXPECT_EQ(Field(row, k), filler ? QString() : expected.at(k - 1)) << "field " << k;
    }
    EXPECT_EQ(Line(row, 12), "髙①～");  // the remark of the 3-point form
}

// 18 cells are as many as fit between the ID and the line number, so nothing is left to fill.
TEST(LineDate, FivePointRowHasNoFiller)
{
    QStringList cells;
    for (int n = 1; n <= 18; ++n)
        cells << QString::number(n);
    const QString row = MakeRow(1, cells, 1);
    for (int k = 1; k <= 20; ++k)
        EXPECT_FALSE(linedate::IsFiller(row, k)) << "field " << k;
    EXPECT_EQ(Field(row, 19), "18");
}

TEST(LineDate, TabsAndLineBreaksInCellsReadBackExactly)
{
    // A TAB never shifts the row, CR and LF stay, and only a cell that is
    // exactly the filler's text goes in empty.
    const QString esc(tabrow::kEscape);
    // The cells that contain the escape text itself matter most: one of them looks like an escaped
    // sequence already, and it must come back as typed and not be decoded into something else.
    const QStringList cells = {"No.\t1", "a\r\nb", "\n", "\t", "x" + esc + "ty", "末尾\r", "\t\t" + esc};
    const QString row = MakeRow(3, cells, 1);
    // 20 fields need 19 separators. A higher count would mean that a TAB from a cell got into the
    // row unescaped.
    EXPECT_EQ(row.count(QLatin1Char('\t')), 19);
    const QStringList fields = SplitRow(row);
    ASSERT_EQ(fields.size(), 20);
    for (int n = 1; n <= cells.size(); ++n) {
        const QString expected = cells[n - 1] == "\n" ? QString() : cells[n - 1];
        EXPECT_EQ(Field(row, n + 1), expected) << n;
        EXPECT_EQ(fields.at(n), expected) << n;
        EXPECT_FALSE(linedate::IsFiller(row, n + 1)) << n;
    }
    // Seven cells end at field 8, so 9 is the first real filler. The third cell held the same text
    // but went in empty, so typed input cannot pass for an unused column.
    EXPECT_TRUE(linedate::IsFiller(row, 9));
    EXPECT_EQ(RowNo(row), "0001");
    EXPECT_EQ(JoinFields(fields), row);

    // Rows of plain cells are the plain TAB joins stored rows always were.
    EXPECT_EQ(MakeRow(5, {"No.1", "左", "1.5"}, 2), "5\tNo.1\t左\t1.5" + QString("\t\n").repeated(15) + "\t0002");
}

TEST(LineDate, FieldsOutOfRangeAndShortRows)
{
    EXPECT_EQ(Field(QString(), 1), QString());
    EXPECT_FALSE(linedate::IsFiller(QString(), 3));
    const QString shortRow = "a\t\tc\t";  // four fields: a, "", c, ""
    EXPECT_EQ(Field(shortRow, 1), "a");
    EXPECT_EQ(Field(shortRow, 2), QString());
    EXPECT_EQ(Field(shortRow, 3), "c");
    EXPECT_EQ(Field(shortRow, 4), QString());
    EXPECT_EQ(Field(shortRow, 5), QString());
    EXPECT_EQ(Field(shortRow, 0), QString());
    EXPECT_EQ(Field(shortRow, -2), QString());
    // SplitRow pads a short row to 20 fields, so callers can use fixed positions without checking
    // the length.
    EXPECT_EQ(SplitRow(shortRow).size(), 20);

    // Starts as true, so the false below must have been written by RowId. The flag is needed
    // because an ID that is not a number gives 0.
    bool ok = true;
    EXPECT_EQ(RowId("x\tNo.1", &ok), 0);
    EXPECT_FALSE(ok);
}

// Line numbers are padded to four digits, and a longer one keeps its last four: 12345 becomes
// "2345". Past 9999 they therefore repeat.
TEST(LineDate, LineNumbersAndIds)
{
    struct Case { int n; const char *text; };
    for (const Case &c : {Case{1, "0001"}, Case{5, "0005"}, Case{500, "0500"}, Case{9999, "9999"},
                          Case{12345, "2345"}})
        EXPECT_EQ(LineNoText(c.n), c.text) << c.n;

    const QString row = MakeRow(4, {"No.2"}, 2);
    EXPECT_EQ(RowId(WithId(row, 81)), 81);
    // Everything after field 1 is compared, fillers and line number included, so changing the ID
    // must leave the rest of the row untouched.
    EXPECT_EQ(SplitRow(WithId(row, 81)).mid(1), SplitRow(row).mid(1));
}

TEST(LineDate, JoinFieldsKeepsStoredTexts)
{
    QStringList stored = {"9", "No.3", "", "1"};
    // Four texts, 15 fillers for fields 5 to 19 and the line number make the full 20. The fillers
    // are passed in as they are and must still count as fillers afterwards, unlike a line feed
    // given to MakeRow as a cell.
    for (int k = 5; k <= 19; ++k)
        stored << F;
    stored << "0009";
    const QString row = JoinFields(stored);
    EXPECT_EQ(SplitRow(row), stored);
    EXPECT_TRUE(linedate::IsFiller(row, 5));
    // Missing trailing fields read as empty texts, never as fillers.
    EXPECT_EQ(SplitRow(JoinFields({"1", "a"})).at(19), QString());
}

// The second value matters when the first is "0": "0" then gives 12 columns and "1" gives 18, the
// cell counts of the 3-point and 5-point rows above. Two empty texts give 6, the same as forms "1"
// and "2".
TEST(LineDate, ColumnsUsedByEachForm)
{
    struct Case { const char *yousiki, *koumokusu; int lines; };
    for (const Case &c : {Case{"1", "0", 6}, Case{"2", "1", 6}, Case{"0", "0", 12},
                          Case{"0", "1", 18}, Case{"", "", 6}})
        EXPECT_EQ(UsedLines(c.yousiki, c.koumokusu), c.lines) << c.yousiki << "/" << c.koumokusu;
}

static const testsupport::TestProgram program(testsupport::AppKind::Core);

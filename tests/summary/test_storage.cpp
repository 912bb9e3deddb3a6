// Saved summary and maker tables: round trips, one-transaction saves and
// refusals that leave the stored rows as they were; grid row commands.
#include "summary_fixture.h"

#include "UserAction.h"


namespace {

using namespace sumtest;
using testsupport::countOf;
using testsupport::execSql;

using StorageTest = SummaryFixture;

// The summary grid in the standard layout.
struct Grid : GridModel {
    // Column 0 holds the row numbers and row 0 the headings, so 16 by 201 leaves 15 data columns
    // and 200 data rows, both counted from 1.
    Grid() : GridModel(16, 201) { summary::MakeAd1(*this); }
};

// Reads one stored row by column name, so a value saved into the wrong column is noticed even when
// loading would put it back in place. The line number is text of four digits, such as "0001". With
// no matching row the list is empty, which differs from a list holding one empty string.
QStringList storedRow(const QString &table, const QString &job, const QString &lineNo, const QStringList &cols)
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from %1 where KOJIMEI=:A and LINENO=:B").arg(table));
    q.setText("A", job);
    q.setText("B", lineNo);
    q.open();
    QStringList out;
    if (!q.eof())
        for (const QString &c : cols)
            out << q.text(c);
    op.close();
    return out;
}

TEST_F(StorageTest, SaveAndLoadRoundTripKeepsEveryCell)
{
    Grid g;
    // 髙 and ～ are characters on which Shift_JIS variants disagree, so a wrong conversion would
    // show in nearly every cell.
    QStringList row1;
    for (int c = 1; c <= 15; ++c)
        row1 << QStringLiteral("髙%1～").arg(c);
    row1[8] = "12";                      // 測定数 (8 characters at most)
    row1[12] = "備考\tタブ入り";        // a TAB stays in its cell
    // The list counts from 0 and the grid from 1: row1[12] goes to column 13, 備考.
    for (int c = 1; c <= 15; ++c)
        g.setCell(c, 1, row1[c - 1]);
    g.setCell(1, 3, "路盤工");           // row 2 left empty
    g.setCell(15, 3, "-3～5");

    ASSERT_TRUE(summary::SaveSummary(kJob, g));
    // Empty rows are stored too, which keeps row 3 at row 3 when the table is loaded again.
    EXPECT_EQ(countOf("select count(*) as N from TORIMATOME where KOJIMEI=:A", kJob), 200);
    // Columns by name: the TAB did not shift 実測値 or 設計値.
    EXPECT_EQ(storedRow("TORIMATOME", kJob, "0001", {"BIKOU", "SEKEIHANI", "JISOKUHANI", "SYANAI", "TANI"}),
              (QStringList{"備考\tタブ入り", "髙14～", "髙15～", "髙7～", "髙8～"}));
    // The expected single empty string proves that row 200 exists; a missing row would give an
    // empty list.
    EXPECT_EQ(storedRow("TORIMATOME", kJob, "0200", {"KOUSYUMEI"}), QStringList{""});

    const QList<QStringList> rows = summary::LoadSummaryRows(kJob);
    ASSERT_EQ(rows.size(), 200);
    Grid back;
    summary::ToForm(back, rows);
    for (int c = 1; c <= 15; ++c) {
        EXPECT_EQ(back.cell(c, 1), row1[c - 1]) << c;
        EXPECT_EQ(back.cell(c, 2), "") << c;
    }
    EXPECT_EQ(back.cell(1, 3), "路盤工");
    EXPECT_EQ(back.cell(15, 3), "-3～5");
    EXPECT_TRUE(summary::SummaryExists(kJob));
    EXPECT_FALSE(summary::SummaryExists("別工事"));

    // Saving under another name leaves two independent sets.
    g.setCell(1, 3, "舗装工");
    ASSERT_TRUE(summary::SaveSummary("別工事", g));
    // Loaded rows count from 0, so [2][0] is row 3, column 1 of the grid.
    EXPECT_EQ(summary::LoadSummaryRows(kJob)[2][0], "路盤工");
    EXPECT_EQ(summary::LoadSummaryRows("別工事")[2][0], "舗装工");
}

// Each attempt changes row 1 to 新 and adds one cell that can't be stored. If the save deleted or
// wrote anything before refusing, the first cell would no longer be 旧 or the count would not be
// 200.
TEST_F(StorageTest, RefusedCellLeavesTheSavedRowsUntouched)
{
    Grid g;
    g.setCell(1, 1, "旧");
    ASSERT_TRUE(summary::SaveSummary(kJob, g));
    messages.clear();

    // In turn: 33 characters, 9 characters where 8 are allowed, and a character without a
    // Shift_JIS form. The message has to name the row and the heading of the cell.
    struct Case {
        int col, row;
        QString text;
        QString message;   // start of the message
    } cases[] = {
        {10, 7, "12345678901234567890123456789012X", "7行目の最大値が長すぎます"},
        {9, 200, QString(9, QChar(u'数')), "200行目の測定数が長すぎます"},
        {13, 3, QStringLiteral("絵文字😀"), "3行目の備考に保存できない文字「😀」"},
    };
    for (const Case &c : cases) {
        Grid bad;
        bad.setCell(1, 1, "新");
        bad.setCell(c.col, c.row, c.text);
        messages.clear();
        EXPECT_FALSE(summary::SaveSummary(kJob, bad));
        ASSERT_EQ(messages.all.size(), 1);
        EXPECT_TRUE(messages.all[0].text.startsWith(c.message)) << messages.all[0].text.toStdString();
        // value() yields an empty default on an emptied table, so the comparison fails instead of
        // reading out of range.
        EXPECT_EQ(summary::LoadSummaryRows(kJob).value(0).value(0), "旧");
        EXPECT_EQ(countOf("select count(*) as N from TORIMATOME where KOJIMEI=:A", kJob), 200);
    }
    Grid longJob;
    EXPECT_FALSE(summary::SaveSummary(QString(129, QChar(u'工')), longJob));
}

// Here the text passes the program's own checks and the database itself refuses it, so the old
// rows survive only if the whole save is one transaction.
TEST_F(StorageTest, DatabaseErrorKeepsTheOldRows)
{
    Grid g;
    g.setCell(1, 1, "旧");
    ASSERT_TRUE(summary::SaveSummary(kJob, g));
    // A column narrower in this file than the program expects.
    execSql("alter table TORIMATOME drop KAZU");
    execSql("alter table TORIMATOME add KAZU varchar(1)");
    g.setCell(1, 1, "新");
    // Three characters don't fit the one-character column. The cell is in row 5, so rows before it
    // may already have been written when the error comes.
    g.setCell(9, 5, "123");
    messages.clear();
    // The result of SaveSummary is dropped in the lambda; the false comes from run, which turns
    // the error into one message naming the action.
    EXPECT_FALSE(useraction::run(QStringLiteral("登録"), [&] { summary::SaveSummary(kJob, g); }));
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all[0].text.startsWith("「登録」を実行できませんでした。\n")) << messages.all[0].text.toStdString();
    EXPECT_EQ(summary::LoadSummaryRows(kJob).value(0).value(0), "旧");
}

TEST_F(StorageTest, MakerListSavesColumnsOneToTwelve)
{
    Grid g;
    summary::MakeAd1Verdano(g);
    EXPECT_EQ(g.cell(3, 0), "単位");
    EXPECT_EQ(g.cell(12, 0), "備考");
    EXPECT_EQ(g.cell(13, 0), "備考");   // columns 13-15 keep the standard headings
    EXPECT_EQ(g.cell(14, 0), "設計値");
    EXPECT_EQ(g.colWidth(12), 100);
    // Column 13 is filled as well, to show that it is not stored: the loaded rows end at the
    // twelfth value.
    for (int c = 1; c <= 13; ++c)
        g.setCell(c, 2, QStringLiteral("m%1").arg(c));
    ASSERT_TRUE(summary::SaveMaker(kJob, g));
    EXPECT_EQ(countOf("select count(*) as N from VERDANOTORIMATOME where KOJIMEI=:A", kJob), 200);
    EXPECT_EQ(storedRow("VERDANOTORIMATOME", kJob, "0002", {"TANI", "SAIDAITI", "BIKOU", "SAIMOKUMEI"}),
              (QStringList{"m3", "m7", "m12", ""}));
    const QList<QStringList> rows = summary::LoadVerdanoRows(kJob);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[1].size(), 12);
    EXPECT_EQ(rows[1][11], "m12");
    EXPECT_EQ(summary::LoadSummaryRows(kJob).size(), 0);   // the summary table is apart
}

TEST_F(StorageTest, JobCodeLookup)
{
    execSql("insert into KOJI (CODE, KOJIMEI) values ('K-7', '" + kJob + "')");
    EXPECT_EQ(summary::LookupJobCode(kJob), "K-7");
    EXPECT_EQ(summary::LookupJobCode("無い工事"), "");
}

TEST(GridCommands, InsertDeleteAndMove)
{
    GridModel g(16, 201);
    summary::MakeAd1(g);
    for (int r = 1; r <= 3; ++r)
        g.setCell(1, r, QStringLiteral("r%1").arg(r));
    // The row count stays at 201: the rows below move down and the last one drops out, so the
    // insert is allowed only while row 200 is empty. The column of row numbers and the headings
    // don't move along.
    ASSERT_TRUE(summary::InsertRow(g, 2));
    EXPECT_EQ(g.rowCount(), 201);
    EXPECT_EQ(g.cell(1, 2), "");
    EXPECT_EQ(g.cell(1, 3), "r2");
    EXPECT_EQ(g.cell(0, 3), "3");
    EXPECT_EQ(g.cell(3, 0), "測定項目");

    // Row 200 holds text: insert is refused, nothing moves.
    g.setCell(13, 200, "最後");
    EXPECT_FALSE(summary::InsertRow(g, 1));
    EXPECT_EQ(g.cell(1, 1), "r1");
    EXPECT_EQ(g.cell(13, 200), "最後");

    // Removes the blank row inserted above. The rows below move up by one, 最後 from 200 to 199, and
    // a blank row with its number fills the end.
    summary::DeleteRow(g, 2);
    EXPECT_EQ(g.rowCount(), 201);
    EXPECT_EQ(g.cell(1, 2), "r2");
    EXPECT_EQ(g.cell(13, 199), "最後");
    EXPECT_EQ(g.cell(13, 200), "");
    EXPECT_EQ(g.cell(0, 200), "200");

    // Only the data cells change places; the numbers in column 0 stay.
    summary::SwapRows(g, 1, 2);
    EXPECT_EQ(g.cell(1, 1), "r2");
    EXPECT_EQ(g.cell(1, 2), "r1");
    EXPECT_EQ(g.cell(0, 1), "1");
}

}  // namespace

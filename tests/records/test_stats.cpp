// Statistics of a stored sheet (GetMaxMin, TakasaMaxMin) over real line rows.
#include "DataFolderFixture.h"
#include "DekiKikaku.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestMessages.h"
#include "fbdb.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QString F = QStringLiteral("\n");  // filler of unused fields
const QString NUL = QStringLiteral("<null>");

// Holds one record for the tests to fill. It is created after the base class's set-up and released
// before its tear-down, so it does not outlive what the base class prepares.
class StatsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        messages.otherwise = msg::Answer::Ok;
        rec = std::make_unique<Tdeki>();
    }
    void TearDown() override
    {
        // The explicit reset matters: members are destroyed after TearDown returns, which would be
        // after the base class has cleaned up.
        rec.reset();
        DataFolderTest::TearDown();
    }

    // Stores one line row of sheet id: lines[k] is LINE(k+1); missing LINEs
    // are the filler, NUL stores NULL.
    void insertRow(int id, QStringList lines, int no)
    {
        // The loop below reads 18 entries, so a shorter list must be padded first. A thickness row
        // passes six, which leaves LINE7 to LINE18 as fillers.
        while (lines.size() < 18)
            lines << F;
        QStringList cols{"ID"}, params{":ID"};
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        // Column names and parameter names grow in step, so LINEk is always paired with :Lk in the
        // statement.
        for (int k = 1; k <= 18; ++k) {
            cols << QString("LINE%1").arg(k);
            params << QString(":L%1").arg(k);
        }
        q.setSql("insert into DEKIGATALINE (" + cols.join(',') + ",LINENO) values (" +
                 params.join(',') + ",:N)");
        q.setInt("ID", id);
        for (int k = 1; k <= 18; ++k) {
            const QString &v = lines.at(k - 1);
            if (v == NUL)
                q.setNull(QString("L%1").arg(k));
            else
                q.setText(QString("L%1").arg(k), v);
        }
        q.setText("N", linedate::LineNoText(no));
        q.exec();
        op.close();
    }
    // A thickness / width row: point, position, design, measured, difference, remark.
    void thickness(int id, const QString &design, const QString &diff, int no,
                   const QString &remark = QString())
    {
        // The design lands in LINE3, the difference in LINE5 and the remark in LINE6. Position and
        // measured value are empty texts, not fillers.
        insertRow(id, {"No." + QString::number(no), "", design, "", diff, remark}, no);
    }
    // Puts a value no test expects into the eight result fields, so a function that leaves a field
    // untouched cannot pass on an old result.
    void scramble()
    {
        rec->sekkeiMax = rec->SekkeiMin = rec->SaMax = rec->SaMin = 12345;
        rec->tMax = rec->tMin = rec->purasukei = rec->mainasukei = 12345;
    }

    std::unique_ptr<Tdeki> rec;
};

TEST_F(StatsTest, SheetWithoutRowsKeepsStartValues)
{
    // If the ID were ignored, this row would show as a design extreme of 100 and a difference of
    // 5.
    thickness(9, "100", "5", 1);  // another sheet's row
    for (int id : {0, 4}) {
        rec->ID = id;
        scramble();
        GetMaxMin(*rec);
        TakasaMaxMin(*rec);
        // The start values come back without arithmetic, hence the exact comparison. Note that
        // SaMax and SaMin start one digit shorter (9999999) than the other extremes (99999999).
        EXPECT_EQ(rec->sekkeiMax, -99999999.0) << id;
        EXPECT_EQ(rec->SekkeiMin, 99999999.0) << id;
        EXPECT_EQ(rec->SaMax, -9999999.0) << id;
        EXPECT_EQ(rec->SaMin, 9999999.0) << id;
        EXPECT_EQ(rec->tMax, -99999999.0) << id;
        EXPECT_EQ(rec->tMin, 99999999.0) << id;
        EXPECT_EQ(rec->purasukei, 0.0) << id;
        EXPECT_EQ(rec->mainasukei, 0.0) << id;
    }
}

// A blank cell comes in three forms: empty text, line feed and NULL. If one of them counted as 0,
// the extremes would become 0 instead of keeping their start values.
TEST_F(StatsTest, RowsWithOnlyFillersAndEmptyCellsKeepStartValues)
{
    thickness(3, "", "", 1);
    thickness(3, F, F, 2);
    insertRow(3, {"No.3", "", NUL, NUL, NUL, NUL}, 3);
    rec->ID = 3;
    scramble();
    GetMaxMin(*rec);
    TakasaMaxMin(*rec);
    EXPECT_EQ(rec->sekkeiMax, -99999999.0);
    EXPECT_EQ(rec->SekkeiMin, 99999999.0);
    EXPECT_EQ(rec->SaMax, -9999999.0);
    EXPECT_EQ(rec->SaMin, 9999999.0);
    EXPECT_EQ(rec->tMax, -99999999.0);
    EXPECT_EQ(rec->tMin, 99999999.0);
    EXPECT_EQ(rec->purasukei, 0.0);
    EXPECT_EQ(rec->mainasukei, 0.0);
}

// One set of expected numbers serves both functions: max and min are checked against tMax/tMin and
// again against SaMax/SaMin, plus and minus against the two sums.
struct CellCase {
    const char *name;
    QStringList diffs;  // LINE5 of consecutive thickness rows
    double max, min, plus, minus;
};

TEST_F(StatsTest, ThicknessDifferencesTable)
{
    // In the first case the filler and the blank are skipped and "abc" counts as 0, leaving 1.5,
    // -2 and 0. In the third, -3, -1 and 0 give a maximum of 0 and a negative sum of -4.
    const std::vector<CellCase> cases = {
        // The 0 of a text that is no number takes part and adds 0 to mainasukei.
        {"number, negative, filler, blank, no number", {"1.5", "-2", F, "", "abc"}, 1.5, -2, 1.5, -2},
        {"no number only", {"abc", "x1"}, 0, 0, 0, 0},
        {"negatives and no number", {"-3", "-1", "mm"}, 0, -3, 0, -4},
        {"leading plus", {"+2.5", "-0.5"}, 2.5, -0.5, 2.5, -0.5},
        {"zero is not positive", {"0", "0.0", "4"}, 4, 0, 4, 0},
        {"blanks around", {" 3 ", "-7"}, 3, -7, 3, -7},
    };
    // Each case gets a sheet ID of its own, from 101 up, so the rows of earlier cases can stay in
    // the database without mixing in.
    int id = 100;
    for (const CellCase &c : cases) {
        ++id;
        for (int i = 0; i < c.diffs.size(); ++i)
            thickness(id, "10", c.diffs.at(i), i + 1);
        rec->ID = id;
        scramble();
        TakasaMaxMin(*rec);
        EXPECT_DOUBLE_EQ(rec->tMax, c.max) << c.name;
        EXPECT_DOUBLE_EQ(rec->tMin, c.min) << c.name;
        EXPECT_DOUBLE_EQ(rec->purasukei, c.plus) << c.name;
        EXPECT_DOUBLE_EQ(rec->mainasukei, c.minus) << c.name;
        // GetMaxMin writes other fields than TakasaMaxMin, so the one scramble above still covers
        // it. The design is 10 in each row, so both design extremes must be 10.
        GetMaxMin(*rec);
        EXPECT_DOUBLE_EQ(rec->SaMax, c.max) << c.name;
        EXPECT_DOUBLE_EQ(rec->SaMin, c.min) << c.name;
        EXPECT_EQ(rec->sekkeiMax, 10.0) << c.name;
        EXPECT_EQ(rec->SekkeiMin, 10.0) << c.name;
    }
}

TEST_F(StatsTest, DesignExtremesComeFromLine3Only)
{
    thickness(7, "120.5", "1", 1, "999");  // the remark (LINE6) is no design value
    thickness(7, "+80", "-1", 2);
    thickness(7, F, "2", 3);
    thickness(7, "abc", "0", 4);  // no number: 0 takes part
    thickness(8, "5000", "50", 1);  // another sheet
    rec->ID = 7;
    // The designs that take part are 120.5, 80 and 0, the differences 1, -1, 2 and 0. Reading
    // LINE6 would give 999, reading sheet 8 would give 5000.
    GetMaxMin(*rec);
    EXPECT_DOUBLE_EQ(rec->sekkeiMax, 120.5);
    EXPECT_DOUBLE_EQ(rec->SekkeiMin, 0);
    EXPECT_DOUBLE_EQ(rec->SaMax, 2);
    EXPECT_DOUBLE_EQ(rec->SaMin, -1);
}

TEST_F(StatsTest, ThreePointHeightRowsUseTheirThreeDifferences)
{
    // point, position, L design/measured/diff, C design/measured/diff,
    // R design/measured/diff, remark (LINE12); LINE13.. the filler.
    insertRow(5, {"No.1", "", "10", "11", "1", "10", "13", "3", "10", "8", "-2", "50"}, 1);
    insertRow(5, {"No.2", "", "10", "10", "0", "10", "", "", "10", "x", "abc", ""}, 2);
    rec->ID = 5;
    // The differences sit in LINE5, LINE8 and LINE11: 1, 3, -2, then 0, a blank and "abc" as 0.
    // The positive sum is 1 + 3 = 4. The remark 50 would become the maximum if LINE12 were read.
    TakasaMaxMin(*rec);
    EXPECT_DOUBLE_EQ(rec->tMax, 3);
    EXPECT_DOUBLE_EQ(rec->tMin, -2);
    EXPECT_DOUBLE_EQ(rec->purasukei, 4);
    EXPECT_DOUBLE_EQ(rec->mainasukei, -2);
}

TEST_F(StatsTest, FivePointHeightRowsUseAllFiveDifferences)
{
    insertRow(6, {"No.1", "", "1", "1", "-4", "1", "1", "1", "1", "1", "2", "1", "1", "+6",
                  "1", "1", "-1", "摘要"},
              1);
    rec->ID = 6;
    // The differences are LINE5, 8, 11, 14 and 17: -4, 1, 2, 6 and -1. So the positive sum is 9
    // and the negative one -5.
    TakasaMaxMin(*rec);
    EXPECT_DOUBLE_EQ(rec->tMax, 6);
    EXPECT_DOUBLE_EQ(rec->tMin, -4);
    EXPECT_DOUBLE_EQ(rec->purasukei, 9);
    EXPECT_DOUBLE_EQ(rec->mainasukei, -5);
}

TEST_F(StatsTest, ThicknessSheetContributesOnlyLine5)
{
    thickness(11, "10", "-0.5", 1);
    thickness(11, "10", "0.25", 2);
    rec->ID = 11;
    TakasaMaxMin(*rec);
    EXPECT_DOUBLE_EQ(rec->tMax, 0.25);
    EXPECT_DOUBLE_EQ(rec->tMin, -0.5);
    EXPECT_DOUBLE_EQ(rec->purasukei, 0.25);
    EXPECT_DOUBLE_EQ(rec->mainasukei, -0.5);
}

// The print commands take the statistics from the rows they just loaded:
// the same values as from the stored rows, for every kind of cell.
TEST_F(StatsTest, LoadedRowsGiveTheStoredRowsStatistics)
{
    thickness(0, "7", "70", 1);  // rows under ID 0 count for no sheet
    thickness(3, "120.5", "1.5", 1, "999");
    thickness(3, "+80", "-2", 2);
    thickness(3, F, F, 3);
    thickness(3, "abc", "", 4);
    insertRow(3, {"No.5", "", NUL, NUL, NUL, NUL}, 5);
    thickness(3, "1\t2", " 3\t", 6);  // a TAB loads as a space
    insertRow(5, {"No.1", "", "10", "11", "1", "10", "13", "3", "10", "8", "-2", "50"}, 1);
    insertRow(5, {"No.2", "", "10", "10", "0", "10", "", "", "10", "x", "abc", ""}, 2);
    insertRow(6, {"No.1", "", "1", "1", "-4", "1", "1", "1", "1", "1", "2", "1", "1", "+6",
                  "1", "1", "-1", "摘要"},
              1);
    thickness(8, "", "", 1);
    // IDs 0 and 4 must give start values, although a row is stored under 0. Sheet 8 has a row with
    // blank cells, 3 mixes the cell kinds, 5 and 6 are height sheets.
    for (int id : {0, 3, 4, 5, 6, 8}) {
        // New records for each ID, because LoadLineData appends to the rows a record already
        // holds.
        Tdeki stored, loaded;
        stored.ID = loaded.ID = id;
        GetMaxMin(stored);
        TakasaMaxMin(stored);
        LoadLineData(loaded);
        LoadedMaxMin(loaded);
        LoadedTakasaMaxMin(loaded);
        EXPECT_EQ(loaded.sekkeiMax, stored.sekkeiMax) << id;
        EXPECT_EQ(loaded.SekkeiMin, stored.SekkeiMin) << id;
        EXPECT_EQ(loaded.SaMax, stored.SaMax) << id;
        EXPECT_EQ(loaded.SaMin, stored.SaMin) << id;
        EXPECT_EQ(loaded.tMax, stored.tMax) << id;
        EXPECT_EQ(loaded.tMin, stored.tMin) << id;
        EXPECT_EQ(loaded.purasukei, stored.purasukei) << id;
        EXPECT_EQ(loaded.mainasukei, stored.mainasukei) << id;
    }
    // Agreement alone would also hold if both ways shared the same mistake, so two results of
    // sheet 3 are checked against fixed numbers.
    Tdeki three;
    three.ID = 3;
    LoadLineData(three);
    LoadedMaxMin(three);
    EXPECT_DOUBLE_EQ(three.sekkeiMax, 120.5);
    EXPECT_DOUBLE_EQ(three.SaMin, -2);
}

TEST(StatsCells, MaxMinOfCellsKeepsStartsWhenNothingQualifies)
{
    const MaxMin m = MaxMinOfCells({"", F, ""}, kSaMaxStart, kSaMinStart);
    EXPECT_EQ(m.max, -9999999.0);
    EXPECT_EQ(m.min, 9999999.0);
    // The filler and the empty text are skipped; "q" counts as 0 and leaves both sums as they are.
    const SignSums s = SignSumsOfCells({F, "", "-1", "2", "q"});
    EXPECT_EQ(s.plus, 2.0);
    EXPECT_EQ(s.minus, -1.0);
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

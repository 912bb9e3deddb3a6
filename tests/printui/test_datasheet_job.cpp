// The data-sheet job draws the sheet it is handed without the database.
#include "StoredSheetFixture.h"

#include "DataSheetJob.h"
#include "DekiKikaku.h"
#include "SheetDispatch.h"

using namespace sheettest;

namespace {

// The job of every authority and data form draws the sheet it is handed,
// with the database out of reach: the dispatch's orientation, the title, the
// file name, the last row on page 2. Without a sheet or a layout it records
// an empty document, whatever the component held before.
TEST_F(StoredSheetFixture, DataSheetJobDrawsTheSheetItIsHandedWithoutTheDatabase)
{
    struct Case { int kubun, yousiki, points, pointCount; const char *orientation; };
    const Case cases[] = {
        {0, 1, 0, 1, "portrait"},  {0, 0, 0, 3, "portrait"},  {0, 0, 1, 5, "landscape"},
        {1, 1, 0, 1, "portrait"},  {1, 0, 0, 3, "landscape"}, {1, 0, 1, 5, "landscape"},
        {2, 2, 0, 1, "landscape"}, {2, 0, 0, 3, "landscape"}, {2, 0, 1, 5, "landscape"},
    };
    dataFolderGone();
    EXPECT_THROW(SheetRuleGouhi(*rec), fb::DbError);  // the database is out of reach
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kubun << c.yousiki << c.points);
        fillSheet(*rec, QString::number(c.kubun), c.pointCount, 30);
        rec->ID = 1;  // a stored sheet: its statistics count
        DataSheetJob job;
        job.jobName = QStringLiteral("国道改良工事");
        job.dispatch = SheetDispatch(AuthorityOfIndex(c.kubun), c.yousiki, c.points);
        LoadedSheetExtremes(*rec, job.dispatch.extremes);
        job.sheet = SheetToDraw(*rec);
        job.gouhi = true;
        TplPrev pl;
        ASSERT_GE(RecordDataSheetJob(pl, job), 2);
        const QStringList log = pl.OperationLog();
        const QString o = QString::fromLatin1(c.orientation);
        EXPECT_TRUE(log.contains("Page 1 " + o));
        EXPECT_TRUE(log.contains("Page 2 " + o));
        EXPECT_TRUE(log.join("\n").contains("\"No.30\""));
        EXPECT_EQ(pl.Title(), "国道改良工事 データシート");
        EXPECT_EQ(pl.FileName(), SheetKeyName(SheetToDraw(*rec)) + " データシート");

        DataSheetJob none = job;
        none.sheet = std::nullopt;
        EXPECT_EQ(RecordDataSheetJob(pl, none), 0);
        EXPECT_EQ(pl.PageCount(), 0);
        none = job;
        none.dispatch.layout = SheetLayout::None;
        RecordDataSheetJob(pl, job);
        EXPECT_EQ(RecordDataSheetJob(pl, none), 0);
        EXPECT_EQ(pl.PageCount(), 0);
    }
}

}  // namespace

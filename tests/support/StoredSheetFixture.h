// Fixture of the print-job and batch-print tests: the data-sheet fixture
// (SheetFixture.h) on a data folder of its own, with the sheet record on a
// real Firebird file, its saving and a data folder that goes away.
#pragma once

#include "DataFolderFixture.h"
#include "SheetFixture.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

// Beside Tdeki, where the fixture's fill functions find it.
inline sheettest::SheetNames namesOf(Tdeki &r)
{
    return {r.Kouji->kojimei, r.Kousyu->Kousyumei, r.Kouku->Koukumei, r.Shimei->sokuteisya};
}

namespace sheettest {

class StoredSheetFixture : public SheetFixtureOf<Tdeki, testsupport::DataFolderTest> {
protected:
    // Saves header and rows of the record.
    void store(Tdeki &r)
    {
        ASSERT_TRUE(SaveHeadData(r));
        ASSERT_TRUE(ReplaceLineData(r));
    }

    // Points the data folder at a folder that does not exist: from here on
    // every database access fails (fb::DbError), as drawing must not make one.
    void dataFolderGone() { WriteRegString(QStringLiteral("qx71passdata"), dataDir.filePath(QStringLiteral("gone"))); }
};

}  // namespace sheettest

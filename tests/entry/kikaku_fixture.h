// Fixture of the tolerance-rule tests: a data folder whose database file has
// the rule, sheet and master tables, the backup folder set; each question is
// answered by its test.
#pragma once

#include "DataFolderFixture.h"
#include "Registry.h"
#include "TestSupport.h"

#include <QStringList>

namespace kikakutest {

// The tables used here.
inline const QStringList kTables{"DEKIGATAKIKAKU", "DEKIGATAHAED", "DEKIGATALINE", "KOUSYUMEI", "SAIMOKU",
                                 "KOJI",           "SIMEI",        "KOUKUMEI",     "HACYU",     "UKEOI"};

class KikakuRules : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        messages.otherwise.reset();  // each question answered by its test
        ASSERT_TRUE(testsupport::copyTablesDatabase(kTables, dataDir.filePath("QX71.FDB")));
        WriteRegString("qx71backpassdata", dataDir.path());
    }
};

}  // namespace kikakutest

// Fixture of the master-table tests: a data folder whose database file has
// the master tables, and the stored order of sections and work types.
#pragma once

#include "DataFolderFixture.h"
#include "TestSupport.h"

#include <QStringList>

namespace mastertest {

inline const QStringList kTables{"KOJI",  "SIMEI", "KOUKUMEI", "KOUSYUMEI", "SAIMOKU",
                                 "HACYU", "UKEOI", "GOUZAITOUROKU"};

class MasterTables : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(testsupport::copyTablesDatabase(kTables, dataDir.filePath("QX71.FDB")));
    }
    // SORTID of a section of job code `code` (-1 when missing).
    int koukuSort(const QString &name, const QString &code)
    {
        using testsupport::countOf;
        const int n = countOf("select count(*) as N from KOUKUMEI where KOUKU=:A and KOUJIID='" + code + "'", name);
        if (n != 1)
            return -1;
        return countOf("select SORTID as N from KOUKUMEI where KOUKU=:A and KOUJIID='" + code + "'", name);
    }
    int kousyuSort(const QString &name)
    {
        return testsupport::countOf("select SORTID as N from KOUSYUMEI where KOUSYU=:A", name);
    }
};

inline const QString kLong65 = QString(65, QChar(u'工'));  // one character over a 64 column

}  // namespace mastertest

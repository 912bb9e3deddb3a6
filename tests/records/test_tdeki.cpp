// The sheet record itself: construction and the names of its LINE columns.
#include "Registry.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "UEditkoji.h"
#include "fbdb.h"
#include "uKouku.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Tdeki, StartsEmptyAndNeedsNoDataFolder)
{
    TempSettings settings;  // no data folder stored: nothing is created
    Tdeki rec;
    EXPECT_EQ(rec.ID, 0);
    EXPECT_EQ(rec.Sokuteibi, Tdeki::ZeroDate());
    EXPECT_TRUE(rec.LineDate.isEmpty());
    EXPECT_TRUE(rec.KojiMei().isEmpty());
    EXPECT_EQ(rec.Kouji->Gouzai.size(), TKoji::kGouzaiBytes);
    EXPECT_EQ(rec.sekkeiMax, 0);
}

TEST(Tdeki, LineColumnNamesFollowTheDataForm)
{
    TempSettings settings;
    Tdeki rec;
    struct Case { const char *yousiki, *koumokusu; int n; const char *label; };
    const Case cases[] = {
        {"1", "0", 1, "測点"},     {"1", "0", 5, "差"},       {"2", "0", 6, "摘要"},
        {"1", "0", 7, "LINE7"},    {"0", "0", 6, "C設計値"},  {"0", "0", 12, "摘要"},
        {"0", "0", 13, "LINE13"},  {"0", "1", 4, "L実測値2"}, {"0", "1", 12, "R設計値1"},
        {"0", "1", 18, "摘要"},
    };
    for (const Case &c : cases) {
        rec.yousiki = c.yousiki;
        rec.koumokusu = c.koumokusu;
        EXPECT_EQ(LineLabel(rec, c.n), QString::fromUtf8(c.label)) << c.yousiki << c.koumokusu << " " << c.n;
    }
}

TEST(Tdeki, ConstructionCreatesTheFileAndItsTables)
{
    TempSettings settings;
    QTemporaryDir dir;
    WriteRegString("qx71passdata", dir.path());
    ASSERT_FALSE(QFile::exists(dir.filePath("QX71.FDB")));
    {
        Tdeki rec;
        ASSERT_TRUE(QFile::exists(dir.filePath("QX71.FDB")));
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql("select count(*) as N from rdb$relations where rdb$relation_name in "
                 "('DEKIGATAHAED','DEKIGATALINE','DEKIGATAKIKAKU','KOJI','SIMEI','KOUSYUMEI','KOUKUMEI')");
        q.open();
        EXPECT_EQ(q.integer("N"), 7);
        op.close();
    }
    fb::releaseIdleAttachments();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

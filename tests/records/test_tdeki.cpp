// The sheet record itself: construction and the names of its LINE columns.
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "uEditkoji.h"
#include "UnitFactor.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Compared exactly; 重さ makes every unit 1; an unknown unit gives 1 or the
// caller's own answer.
TEST(Units, UnitFactor)
{
    // The rows whose fallback is not 1 settle which rule wins: "mm" with fallback 10 still gives
    // 1, while "dm" with the same fallback gives 10. "x" with the weight flag gives 1, not 1000,
    // so the flag is decided before the fallback. An empty unit counts as unknown, and so do "CM"
    // and the full-width form.
    const struct { const char *unit; bool omosa; double unknown, f; } cases[] = {
        {"mm", false, 1, 1},    {"cm", false, 1, 10},   {"m", false, 1, 1000},  {"", false, 1, 1},
        {"CM", false, 1, 1},    {"ｍｍ", false, 1, 1},  {"km", false, 1, 1},    {"mmm", false, 1, 1},
        {"cm", true, 1, 1},     {"m", true, 1, 1},      {"x", true, 1000, 1},   {"", false, 1000, 1000},
        {"cm", false, 1000, 10}, {"mm", false, 10, 1},  {"dm", false, 10, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UnitFactor(QString::fromUtf8(c.unit), c.omosa, c.unknown), c.f) << c.unit << c.omosa << c.unknown;
}

TEST(Tdeki, StartsEmptyAndNeedsNoDataFolder)
{
    TempSettings settings;  // no data folder stored: nothing is created
    Tdeki rec;
    EXPECT_EQ(rec.ID, 0);
    EXPECT_EQ(rec.Sokuteibi, ZeroDate());
    EXPECT_TRUE(rec.LineDate.isEmpty());
    EXPECT_TRUE(rec.KojiMei().isEmpty());
    // A fresh record already holds a block of the full fixed length, so the size of this field
    // says nothing about whether a project was loaded.
    EXPECT_EQ(rec.Kouji->Gouzai.size(), TKoji::kGouzaiBytes);
    EXPECT_EQ(rec.sekkeiMax, 0);
}

TEST(Tdeki, LineColumnNamesFollowTheDataForm)
{
    TempSettings settings;
    Tdeki rec;
    struct Case { const char *yousiki, *koumokusu; int n; const char *label; };
    // Column numbers start at 1. The two form fields together choose the list of names, and a
    // number past its end falls back to "LINE" plus the number: form 1 ends before 7, form 0 with
    // "0" ends at 12, and form 0 with "1" still has a name at 18.
    const Case cases[] = {
        {"1", "0", 1, "測点"},     {"1", "0", 5, "差"},       {"2", "0", 6, "摘要"},
        {"1", "0", 7, "LINE7"},    {"0", "0", 6, "C設計値"},  {"0", "0", 12, "摘要"},
        {"0", "0", 13, "LINE13"},  {"0", "1", 4, "L実測値2"}, {"0", "1", 12, "R設計値1"},
        {"0", "1", 18, "摘要"},
    };
    // One record serves all rows, so LineLabel has to read both fields at each call and not at
    // construction.
    for (const Case &c : cases) {
        rec.yousiki = c.yousiki;
        rec.koumokusu = c.koumokusu;
        EXPECT_EQ(LineLabel(rec, c.n), QString::fromUtf8(c.label)) << c.yousiki << c.koumokusu << " " << c.n;
    }
}

// The value a page draws holds the record's fields and the names of its key
// and measurer as they were: a later change of the record leaves it as it is.
TEST(Tdeki, SheetToDrawCarriesTheFieldsAndTheNamesItPrints)
{
    TempSettings settings;
    Tdeki rec;
    rec.ID = 7;
    rec.Sokuteibi = QDate(2024, 5, 6);
    rec.Koumoku = "厚さ";
    rec.SaimokuMei = "細目";
    rec.jyougen2 = "15";
    rec.JyougenMoji = "以上";
    rec.tMax = 4.5;
    rec.LineDate = {"a\tb", "c"};
    rec.Kouji->kojimei = "国道改良工事";
    rec.Kousyu->Kousyumei = "下層路盤工";
    rec.Kouku->Koukumei = "第1工区";
    rec.Shimei->sokuteisya = "山田";

    const DekiSheet sheet = SheetToDraw(rec);
    // Changing a plain field, a name behind a pointer and the list covers the three ways a sheet
    // could still share data with its record.
    rec.Koumoku = "高さ";
    rec.Kouji->kojimei = "別の工事";
    rec.LineDate.clear();

    EXPECT_EQ(sheet.ID, 7);
    EXPECT_EQ(sheet.Sokuteibi, QDate(2024, 5, 6));
    EXPECT_EQ(sheet.Koumoku, "厚さ");
    EXPECT_EQ(sheet.SaimokuMei, "細目");
    EXPECT_EQ(sheet.jyougen2, "15");
    EXPECT_EQ(sheet.JyougenMoji, "以上");
    EXPECT_EQ(sheet.tMax, 4.5);
    EXPECT_EQ(sheet.LineDate, QStringList({"a\tb", "c"}));
    EXPECT_EQ(sheet.kojimei, "国道改良工事");
    EXPECT_EQ(sheet.kousyumei, "下層路盤工");
    EXPECT_EQ(sheet.koukumei, "第1工区");
    EXPECT_EQ(sheet.sokuteisya, "山田");
    // The key joins five names with "-", from project down to detail, and still uses 厚さ although
    // the record now says 高さ.
    EXPECT_EQ(SheetKeyName(sheet), "国道改良工事-下層路盤工-第1工区-厚さ-細目");
}

TEST(Tdeki, ConstructionCreatesTheFileAndItsTables)
{
    TempSettings settings;
    QTemporaryDir dir;
    // The folder must be stored before the record is constructed, because the constructor is what
    // creates the database there.
    WriteRegString("qx71passdata", dir.path());
    ASSERT_FALSE(QFile::exists(dir.filePath("QX71.FDB")));
    {
        // The block ends the record's life before the idle attachments are released, and both
        // happen before the temporary folder is removed, so no attachment should still hold the
        // file by then.
        Tdeki rec;
        ASSERT_TRUE(QFile::exists(dir.filePath("QX71.FDB")));
        // Firebird keeps unquoted table names in upper case, hence the upper-case literals; each
        // name found adds one row, so 7 means that none is missing.
        EXPECT_EQ(testsupport::countOf("select count(*) as N from rdb$relations where rdb$relation_name in "
                                       "('DEKIGATAHAED','DEKIGATALINE','DEKIGATAKIKAKU','KOJI','SIMEI','KOUSYUMEI',"
                                       "'KOUKUMEI')"),
                  7);
    }
    fb::releaseIdleAttachments();
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

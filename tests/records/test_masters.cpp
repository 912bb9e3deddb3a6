// Master records against real embedded Firebird files in temporary folders.
#include "DataFolderFixture.h"
#include "MasterLists.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TestSupport.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uComboKoujiList.h"
#include "uEditkousyu.h"
#include "uHacyusya.h"
#include "uKouku.h"
#include "uSaimoku.h"
#include "uUkeoisya.h"
#include "usimei.h"
#include "TestMain.h"
#include "masters_fixture.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::countOf;
using testsupport::execSql;

// The empty subclass gives these tests a suite name of their own; the data folder and the
// collected messages and notices come from the base.
class MastersTest : public testsupport::DataFolderTest {};

TEST_F(MastersTest, JobsUpsertByCodeAndListInCodeTextOrder)
{
    // The codes are stored as 9, 100, 10 and must come back as 10, 100, 9. That is text order,
    // character by character; by number it would be 9, 10, 100.
    TKoji koji;
    for (const char *code : {"9", "100", "10"}) {
        // One object is used for all three jobs, so it is cleared to keep fields of the last job
        // out of the next.
        koji.KojiClear();
        koji.fCode = code;
        koji.kojimei = QStringLiteral("工事%1").arg(code);
        ASSERT_TRUE(koji.PutData());
    }
    koji.fCode = "10";
    // 髙 and ① exist in CP932 but not in plain Shift_JIS, so the name shows that the Windows
    // character set is used both when writing and when reading.
    koji.kojimei = "髙規格道路～①";
    koji.Hacyu = "発注";
    koji.Yousiki = 2;
    ASSERT_TRUE(koji.PutData());  // update, not a second row
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 3);

    TKoji2 picker;
    QList<KojiListItem> list{{"stale", "stale"}};
    list = picker.MakeList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).code, "10");
    EXPECT_EQ(list.at(0).name, "髙規格道路～①");
    EXPECT_EQ(list.at(1).code, "100");
    EXPECT_EQ(list.at(2).code, "9");

    TKoji other;
    other.Yousiki = 1;
    other.SetCode("10");
    EXPECT_EQ(other.kojimei, "髙規格道路～①");
    EXPECT_EQ(other.Hacyu, "発注");
    // The row holds 2, yet the object keeps the 1 it was given before loading.
    EXPECT_EQ(other.Yousiki, 1);  // not read back

    // A code without a row keeps the code and clears the rest, including Yousiki, which a
    // successful load leaves alone. The object is then ready to be filled in and stored as a new
    // job under that code.
    other.SetCode("unknown");
    EXPECT_EQ(other.Code(), "unknown");
    EXPECT_EQ(other.kojimei, QString());
    EXPECT_EQ(other.Hacyu, QString());
    EXPECT_EQ(other.Yousiki, 0);
    EXPECT_EQ(other.GouzaiName(1), QString());
    ASSERT_TRUE(other.PutData() == false);  // no name: refused
    other.kojimei = "新";
    ASSERT_TRUE(other.PutData());
    // The refused save wrote nothing, so this one inserts the single row for the code and makes
    // four jobs in all; the delete below brings them back to three.
    EXPECT_EQ(countOf("select count(*) as N from KOJI where CODE='unknown'"), 1);

    other.KojiDeleteData();
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 3);
}

TEST_F(MastersTest, JobWithoutCodeOrNameWritesNothingAndSaysWhy)
{
    // Each step leaves one field wrong and the others good, so the message can only come from the
    // check it is meant for.
    TKoji koji;
    koji.kojimei = "名前だけ";
    EXPECT_FALSE(koji.PutData());
    EXPECT_EQ(messages.texts(), QStringList{"工事コードが空白です。入力してください。"});
    koji.fCode = "C1";
    koji.kojimei.clear();
    messages.clear();
    EXPECT_FALSE(koji.PutData());
    EXPECT_EQ(messages.texts(), QStringList{"工事名が空白です。入力してください。"});
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 0);

    // A person in charge longer than the column is refused before anything is written.
    messages.clear();
    koji.kojimei = "工事";
    // 17 full-width characters are 34 bytes, one character more than the column takes.
    koji.Tantousya = QString(17, QChar(u'髙'));
    EXPECT_FALSE(koji.PutData());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).startsWith("担当者が長すぎます"));
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 0);
}

TEST_F(MastersTest, JobDialogSaveWritesNothingElseForAnEmptyJob)
{
    // The party and contractor go in as arguments, while koji.Hacyu and koji.Ukeoi stay empty
    // here.
    TKoji koji;
    TKouku kouku;  // the tables exist, as with the dialogs open
    THacyu hacyu;
    TUkeoi ukeoi;
    koji.kojimei = "工事";
    koji.Tantousya = "田中";
    // The measurer, section, party and contractor are saved along with the job, so a job refused
    // for its code must leave all five tables empty.
    EXPECT_FALSE(SaveKojiData(koji, "発注者", "請負者"));  // no code: refused, nothing written
    EXPECT_EQ(messages.texts(), QStringList{"工事コードが空白です。入力してください。"});
    for (const char *t : {"KOJI", "SIMEI", "KOUKUMEI", "HACYU", "UKEOI"})
        EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from %1").arg(t)), 0) << t;
    EXPECT_EQ(notices, 0);

    koji.fCode = "K1";
    ASSERT_TRUE(SaveKojiData(koji, "発注者", ""));
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 1);
    // The person in charge is also registered as a measurer.
    EXPECT_EQ(countOf("select count(*) as N from SIMEI where SOKUTEISYA='田中'"), 1);
    // Each saved job gets a section row with an empty name and the number 0, tied to it by code
    // and job name.
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI where KOUKU='' and KOJIMEI='工事' "
                      "and KOUJIID='K1' and SORTID=0"),
              1);
    EXPECT_EQ(countOf("select count(*) as N from HACYU where HACYUNAME='発注者'"), 1);
    EXPECT_EQ(countOf("select count(*) as N from UKEOI"), 0);  // no empty-named contractor
    EXPECT_EQ(notices, 2);  // the job, the new party

    // Saving again registers nothing new and shows the notice once.
    ASSERT_TRUE(SaveKojiData(koji, "発注者", ""));
    // One more than the two before: the party is already known, so only the job itself reports.
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI"), 1);
    EXPECT_EQ(countOf("select count(*) as N from HACYU"), 1);
}

TEST_F(MastersTest, MixtureBlockIsStoredByteForByte)
{
    // The block holds 15 entries of 129 bytes, each a length byte followed by up to 128 bytes of
    // CP932 text, 1935 in all. Names count from 1 and entries from 0, so name 8 sits at offset 7 *
    // 129.
    TKoji koji;
    koji.fCode = "G1";
    koji.kojimei = "合材工事";
    ASSERT_TRUE(koji.SetGouzaiName(1, "密粒度アスコン13F～①"));
    ASSERT_TRUE(koji.SetGouzaiName(15, "再生粗粒度As20"));
    // Bytes past an entry's length are kept as they are.
    koji.Gouzai[2 * TKoji::kGouzaiEntry + 1] = char(0xFF);
    // An entry written by hand: length 3, then 'a' and the two bytes of あ. Reading it as "aあ"
    // shows that the length counts bytes, not characters.
    koji.Gouzai[7 * TKoji::kGouzaiEntry] = char(3);
    koji.Gouzai[7 * TKoji::kGouzaiEntry + 1] = 'a';
    koji.Gouzai[7 * TKoji::kGouzaiEntry + 2] = char(0x82);
    koji.Gouzai[7 * TKoji::kGouzaiEntry + 3] = char(0xA0);
    // The expected bytes, taken before saving. They include the 0xFF behind an entry of length 0,
    // which a save that rebuilt the block from its names would lose.
    const QByteArray block = koji.Gouzai;
    ASSERT_EQ(block.size(), 1935);
    ASSERT_TRUE(koji.PutData());

    {
        // The column is read with a query of its own, so the comparison sees the stored bytes and
        // not what TKoji makes of them.
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql("select GOZAILIST from KOJI where CODE='G1'");
        q.open();
        EXPECT_EQ(q.blob("GOZAILIST"), block);
        op.close();
    }
    TKoji back;
    back.SetCode("G1");
    EXPECT_EQ(back.Gouzai, block);
    EXPECT_EQ(back.GouzaiName(1), "密粒度アスコン13F～①");
    EXPECT_EQ(back.GouzaiName(8), "aあ");
    EXPECT_EQ(back.GouzaiName(15), "再生粗粒度As20");
    EXPECT_EQ(back.GouzaiName(2), QString());
    // There is no row 16; asking for it gives an empty name instead of reading past the block.
    EXPECT_EQ(back.GouzaiName(16), QString());

    // A shorter stored block fills only what it holds; the rest is zero.
    execSql("update KOJI set GOZAILIST = x'0361626300' where CODE='G1'");
    // The five stored bytes are length 3, "abc" and a zero, which is the length of the second
    // entry. The remaining 1930 bytes are filled with zeros, so the block keeps its full size.
    back.SetCode("G1");
    EXPECT_EQ(back.Gouzai.size(), 1935);
    EXPECT_EQ(back.GouzaiName(1), "abc");
    EXPECT_EQ(back.GouzaiName(2), QString());
}

TEST_F(MastersTest, MixtureNamesAreCutAtACharacterBoundary)
{
    TKoji koji;
    struct Case { QString name; int bytes; QString kept; };
    const QString wide70(70, QChar(u'髙'));
    // An entry takes 128 bytes. 70 full-width characters need 140 and are cut to 64. With a
    // leading "a", 63 of them reach 127 bytes and the next would end at 129, so it is left out and
    // the last byte stays unused.
    const std::vector<Case> cases = {
        {wide70, 128, QString(64, QChar(u'髙'))},
        {"a" + wide70, 127, "a" + QString(63, QChar(u'髙'))},  // never half a character
        {QString(200, QChar(u'x')), 128, QString(128, QChar(u'x'))},
        {"ab", 2, "ab"},
    };
    for (const Case &c : cases) {
        // The same entry is written each time, so "ab" comes after a name of 128 bytes and must
        // not show any of its remains.
        koji.SetGouzaiName(4, c.name);
        // Read as unsigned, because a length of 128 in a signed char would compare as -128.
        EXPECT_EQ(quint8(koji.Gouzai.at(3 * TKoji::kGouzaiEntry)), c.bytes) << c.name.size();
        EXPECT_EQ(koji.GouzaiName(4), c.kept) << c.name.size();
    }
    // The kana takes one byte and the kanji needs two, three in all, so a limit of 2 keeps just
    // the kana.
    EXPECT_EQ(records::CutCp932("ｱ髙", 2), fb::toCp932("ｱ"));  // half-width kana is one byte
}

TEST(Cp932Text, ALoneSurrogateIsACharacterOfItsOwn)
{
    // The two halves of a surrogate pair, used singly and together.
    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    const QString smile = high + low;  // U+1F600, no CP932 form
    struct Case { QString text; QString bad; QByteArray cut; };
    // A lone half cannot be displayed, so it is reported by its code; the whole pair is reported
    // as the character itself.
    const std::vector<Case> cases = {
        {high + "A", "U+D83D", "A"},             // the A is kept, not eaten
        {"x" + high + "あ", "U+D83D", fb::toCp932("xあ")},
        {low + "B", "U+DE00", "B"},
        {smile + "C", smile, "C"},               // a real pair stays one character
        {"D" + high, "U+D83D", "D"},             // at the end
    };
    for (const Case &c : cases) {
        bool ok = true;
        QString bad;
        // The width is not checked, only the flag and the first character that cannot be stored.
        records::Cp932Width(c.text, &ok, &bad);
        EXPECT_FALSE(ok);
        EXPECT_EQ(bad, c.bad) << c.text.toStdString();
        // Ten bytes are more than any of these texts needs, so whatever is missing was dropped for
        // want of a CP932 form and not for length.
        EXPECT_EQ(records::CutCp932(c.text, 10), c.cut) << c.text.toStdString();
    }
}

// The quick check before a save says what the full one says.
TEST(Cp932Text, FitsColumnAgreesWithTheColumnCheck)
{
    struct Case { QString text; bool fits; };
    // A column of 16 takes 32 bytes. 32 digits, 16 kanji, or 31 letters with one half-width kana
    // fill it exactly; one more byte makes 33 and no longer fits.
    const std::vector<Case> cases = {
        {"", true},
        {QString(32, QChar(u'9')), true},
        {QString(33, QChar(u'9')), false},         // ASCII: one byte each
        {QString(16, QChar(u'髙')), true},
        {QString(16, QChar(u'髙')) + "a", false},  // two bytes each
        {QString(31, QChar(u'a')) + "ｱ", true},     // half-width kana: one byte
        {"\t\n", true},
        {"😀", false},                               // no CP932 form
        {QString(QChar(0xD800)), false},             // a lone surrogate
    };
    for (const Case &c : cases) {
        EXPECT_EQ(records::FitsColumn(c.text, 16), c.fits) << c.text.toStdString();
        // ColumnProblem gives an empty text when there is nothing to report. Testing both
        // functions against the same expected value keeps them from drifting apart.
        EXPECT_EQ(records::ColumnProblem({"摘要", c.text, 16}).isEmpty(), c.fits) << c.text.toStdString();
    }
}

TEST_F(MastersTest, JobTableWithTextStyleColumnStillSaves)
{
    // Older files gained YOUSIKI as VARCHAR(128).
    testsupport::makeEmptyDatabase(GetDbFileName());
    // The table has to exist before TKoji is constructed, so that the constructor meets a table
    // with columns missing and adds them, rather than creating a complete one.
    execSql("create table KOJI (CODE VARCHAR(16), KOJIMEI VARCHAR(128), TANTOUSYA VARCHAR(16), "
            "HACYU VARCHAR(128), UKEOI VARCHAR(128))");
    TKoji koji;  // adds YOUSIKI and GOZAILIST
    koji.fCode = "A";
    koji.kojimei = "旧";
    koji.Yousiki = 2;
    ASSERT_TRUE(koji.PutData());
    // Compared with a quoted '2', so the count holds for a text column.
    EXPECT_EQ(countOf("select count(*) as N from KOJI where YOUSIKI='2'"), 1);
}

TEST_F(MastersTest, PersonInChargeIsRegisteredAsMeasurer)
{
    TKoji koji;
    koji.Tantousya = "髙田";
    // Saved twice on purpose: a name already in SIMEI must not get a second row.
    ASSERT_TRUE(koji.SimePutData());
    ASSERT_TRUE(koji.SimePutData());
    execSql("insert into SIMEI (SOKUTEISYA) values ('')");
    QStringList list;
    list = koji.MakeTantousyaList();
    EXPECT_EQ(list, QStringList{"髙田"});  // once, and the empty name is skipped
    // TSimei works on the same table, so its list also shows the name registered through the job.
    TSimei simei;
    simei.sokuteisya = "佐藤";
    ASSERT_TRUE(simei.PutData());
    list = simei.MakeSokuteisyaList();
    // Sorted here because the order of this list is not part of the test.
    list.sort();
    EXPECT_EQ(list, (QStringList{"佐藤", "髙田"}));
    // Deletes by the name still held in sokuteisya, 佐藤, and leaves the other one.
    simei.DeleteData();
    list = simei.MakeSokuteisyaList();
    EXPECT_EQ(list, QStringList{"髙田"});
}

TEST_F(MastersTest, WorkTypesNumberedAndListedBySortId)
{
    TKousyu kousyu;
    // In an empty table numbering starts at 1.
    EXPECT_EQ(kousyu.NewID(), 1);
    for (const char *name : {"表層工", "上層路盤工", "下層路盤工"}) {
        kousyu.Kousyumei = name;
        ASSERT_TRUE(kousyu.PutData());
    }
    EXPECT_EQ(kousyu.ID, 3);
    EXPECT_EQ(kousyu.NewID(), 4);

    kousyu.Kousyumei = "表層工";
    // A wrong number is set on purpose. For a stored name PutData takes the row's own number, so
    // ID comes back as 1 and the 99 is not written.
    kousyu.ID = 99;
    ASSERT_TRUE(kousyu.PutData());  // keeps the stored number
    EXPECT_EQ(kousyu.ID, 1);
    EXPECT_EQ(countOf("select count(*) as N from KOUSYUMEI"), 3);

    execSql("insert into KOUSYUMEI (KOUSYU,SORTID) values ('', 10)");
    // The rows now carry the numbers 1, 2, 3, 10 and 20. The doubled name is listed once, at its
    // first place 2, and the empty name is listed too, which the section list does not do.
    execSql("insert into KOUSYUMEI (KOUSYU,SORTID) values ('上層路盤工', 20)");  // a name stored twice
    QStringList list;
    list = kousyu.GetData();
    EXPECT_EQ(list, (QStringList{"表層工", "上層路盤工", "下層路盤工", ""}));

    kousyu.Kousyumei = "上層路盤工";
    // Both rows of the name go, 2 as well as 20; if one were left, the name would still be in the
    // list.
    kousyu.DeleteData();
    list = kousyu.GetData();
    EXPECT_EQ(list, (QStringList{"表層工", "下層路盤工", ""}));
}

TEST_F(MastersTest, SectionsNumberedWithinTheJobName)
{
    TKouku kouku;
    kouku.koujimei = "工事A";
    kouku.KOUJIID = "A1";
    EXPECT_EQ(kouku.NewID(), 1);

    // The empty name gets 0 although NewID has just given 1, so the first named section can still
    // take 1.
    kouku.Koukumei.clear();
    ASSERT_TRUE(kouku.PutDate());
    EXPECT_EQ(kouku.ID, 0);  // the empty-name row of the job
    // Stored in an order that is not alphabetical, so the later list shows sorting by number and
    // not by name.
    for (const char *name : {"第3工区", "第1工区", "第2工区"}) {
        kouku.Koukumei = name;
        ASSERT_TRUE(kouku.PutDate());
    }
    EXPECT_EQ(kouku.ID, 3);
    kouku.Koukumei = "第3工区";
    // As with work types, the stored number 1 wins over the one set here.
    kouku.ID = 50;
    ASSERT_TRUE(kouku.PutDate());
    EXPECT_EQ(kouku.ID, 1);

    // Another job numbers from 1.
    TKouku other;
    other.koujimei = "工事B";
    other.KOUJIID = "B1";
    other.Koukumei = "第1工区";
    ASSERT_TRUE(other.PutDate());
    EXPECT_EQ(other.ID, 1);

    QStringList list;
    list = kouku.GetDate();
    EXPECT_EQ(list, (QStringList{"第3工区", "第1工区", "第2工区"}));

    // Deleting takes only this job's section: another job of the same name
    // (another code) and another job keep theirs.
    execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事A','A2',9)");
    kouku.Koukumei = "第1工区";
    kouku.DeleteDate();
    // Three rows had this name: those of A1, A2 and B1. Only the first is deleted.
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI where KOUKU='第1工区'"), 2);  // A2's, 工事B's
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI where KOUKU='第1工区' and KOUJIID='A1'"), 0);
    list = kouku.GetDate();
    EXPECT_EQ(list, (QStringList{"第3工区", "第2工区"}));
}

// A section is the row of its name and job code, NULL read as "": saving
// updates such a row and keeps its number; the job's empty-name row is not
// listed.
TEST_F(MastersTest, SectionKeyTakesNullAsEmpty)
{
    // Constructed before the inserts so that the KOUKUMEI table exists.
    TKouku kouku;
    execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事A',NULL,7)");
    execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values (NULL,'工事A','C3',5)");
    // The first case meets a row whose job code is NULL, the second a row whose section name is
    // NULL. If NULL did not match "", each save would insert a third row and give a new number.
    const struct { const char *code, *name; int id; } cases[] = {
        {"", "第1工区", 7},
        {"C3", "", 5},
    };
    for (const auto &c : cases) {
        kouku.KOUJIID = c.code;
        kouku.koujimei = "工事A";
        kouku.Koukumei = c.name;
        kouku.ID = 99;
        ASSERT_TRUE(kouku.PutDate());
        EXPECT_EQ(kouku.ID, c.id) << c.code;
        EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI"), 2) << c.code;
    }
    QStringList list;
    // The empty code also finds the row whose code is NULL. Under C3 there is just the row without
    // a name, so that list is empty.
    kouku.KOUJIID = "";
    list = kouku.GetDate();
    EXPECT_EQ(list, QStringList{"第1工区"});
    kouku.KOUJIID = "C3";
    list = kouku.GetDate();
    EXPECT_EQ(list, QStringList());
}

// Deleting a section goes by its name and job code; without a code, by its
// name and job name among the rows without a code.
TEST_F(MastersTest, SectionDeleteWithoutCodeGoesByJobName)
{
    // The last field lists the numbers of the rows that remain out of 1 to 6. Without a code, 工事A
    // takes rows 1 and 2 but leaves row 4, which has a code. With neither code nor job name
    // nothing matches. An empty section name takes row 6, whose name is NULL.
    const struct { const char *code, *job, *name, *left; } cases[] = {
        {"", "工事A", "第1工区", "3,4,5,6"},
        {"C1", "工事B", "第1工区", "1,2,3,5,6"},  // the code decides, not the name
        {"", "", "第1工区", "1,2,3,4,5,6"},
        {"", "工事A", "", "1,2,3,4,5"},
        {"C2", "", "第1工区", "1,2,3,4,6"},
    };
    TKouku kouku;
    for (const auto &c : cases) {
        // The rows are built afresh for each case, because the one before has deleted some of
        // them.
        execSql("delete from KOUKUMEI");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事A','',1)");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事A',NULL,2)");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事B',NULL,3)");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事A','C1',4)");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','工事B','C2',5)");
        execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values (NULL,'工事A',NULL,6)");
        kouku.KOUJIID = c.code;
        kouku.koujimei = c.job;
        kouku.Koukumei = c.name;
        kouku.DeleteDate();
        // The numbers serve as row names here, so one string shows exactly which rows were
        // deleted.
        EXPECT_EQ(testsupport::textsOf("select SORTID from KOUKUMEI order by SORTID", "SORTID").join(','), c.left)
            << c.code << " " << c.job << " " << c.name;
    }
}

TEST_F(MastersTest, DetailItemsUpsertAndList)
{
    // The same name twice gives one row, and the empty name is stored like any other.
    TSaimoku saimoku;
    for (const char *name : {"細目①", "細目①", ""}) {
        saimoku.Saimokumei = name;
        ASSERT_TRUE(saimoku.PutData());
    }
    QStringList list;
    list = saimoku.GetData();
    list.sort();
    EXPECT_EQ(list, (QStringList{"", "細目①"}));
    saimoku.Saimokumei = "細目①";
    saimoku.DeleteData();
    list = saimoku.GetData();
    EXPECT_EQ(list, QStringList{""});
}

TEST_F(MastersTest, OrderingPartiesAndContractors)
{
    THacyu hacyu;
    hacyu.HacyuName = "北海道開発局";
    hacyu.SyokuSi = "所長 髙橋";
    ASSERT_TRUE(hacyu.PutData());
    EXPECT_EQ(notices, 1);  // the record shows the notice itself
    hacyu.HacyuName = "another";
    // The object is used again, so the first party's title would otherwise be saved with the
    // second.
    hacyu.SyokuSi.clear();
    ASSERT_TRUE(hacyu.PutData());

    THacyu h2;
    // A name without a row keeps the name and clears the title, so nothing of an earlier party is
    // carried into a new one.
    h2.SyokuSi = "stale";
    h2.GetData("未登録");
    EXPECT_EQ(h2.HacyuName, "未登録");
    EXPECT_EQ(h2.SyokuSi, QString());
    h2.GetData("北海道開発局");
    EXPECT_EQ(h2.SyokuSi, "所長 髙橋");
    EXPECT_TRUE(h2.GetDataCheck("北海道開発局"));
    EXPECT_FALSE(h2.GetDataCheck("未登録"));
    QStringList list;
    list = h2.GetHacyuList();
    EXPECT_EQ(list, (QStringList{"another", "北海道開発局"}));
    // This deletes 北海道開発局, the party last loaded: the GetDataCheck calls in between looked up
    // other names without changing the one held.
    h2.DeleteData();
    list = h2.GetHacyuList();
    EXPECT_EQ(list, QStringList{"another"});

    TUkeoi ukeoi;
    ukeoi.UkeoiName = "髙建設";
    ukeoi.Jyusyo = "札幌市";
    ukeoi.KaisyaName = "髙建設株式会社";
    ukeoi.Daihyou = "代表";
    ukeoi.JVCheck = "True";
    ASSERT_TRUE(ukeoi.PutData());
    // The second save under the same name changes the address in place, so one row remains.
    ukeoi.Jyusyo = "旭川市";
    ASSERT_TRUE(ukeoi.PutData());
    EXPECT_EQ(countOf("select count(*) as N from UKEOI"), 1);

    TUkeoi u2;
    // Loading an unknown contractor clears the text fields but not JVCheck, and DBClear leaves it
    // alone as well. Code that reuses the object has to set the flag itself.
    u2.JVCheck = "False";
    u2.Jyusyo = "stale";
    u2.GetData("未登録");
    EXPECT_EQ(u2.UkeoiName, "未登録");
    EXPECT_EQ(u2.Jyusyo, QString());
    EXPECT_EQ(u2.JVCheck, "False");  // left as it was
    u2.GetData("髙建設");
    EXPECT_EQ(u2.Jyusyo, "旭川市");
    EXPECT_EQ(u2.JVCheck, "True");
    u2.DBClear();
    EXPECT_EQ(u2.UkeoiName, QString());
    EXPECT_EQ(u2.JVCheck, "True");
}

TEST_F(MastersTest, EachMasterStoresItsRowRefusesALongTextAndShowsItsNotice)
{
    // Each master saves a text in its last text column; too long, it is
    // refused by name and nothing is written.
    THacyu hacyu;
    // The records live outside the table of cases, because its lambdas hold references to them.
    TUkeoi ukeoi;
    TSaimoku saimoku;
    TSimei simei;
    TKousyu kousyu;
    TKoji koji;
    // One case for each master. The save function puts the text into the tested column and sets
    // the other fields the row needs to fixed values.
    struct Case {
        QString table;
        QString column;
        QString label;
        int notices;  // per save
        std::function<bool(const QString &)> save;
    };
    // Parties and contractors show one notice per save from PutData itself; the other masters show
    // none. In the tables with a single text column the tested text is also the key.
    const std::vector<Case> cases = {
        {"HACYU", "SYOKUSI", "職氏名", 1,
         [&](const QString &t) { hacyu.HacyuName = "発注①"; hacyu.SyokuSi = t; return hacyu.PutData(); }},
        {"UKEOI", "JVCHECK", "JV", 1,
         [&](const QString &t) { ukeoi.UkeoiName = "請負①"; ukeoi.JVCheck = t; return ukeoi.PutData(); }},
        {"SAIMOKU", "SAIMOKUMEI", "細目名", 0, [&](const QString &t) { saimoku.Saimokumei = t; return saimoku.PutData(); }},
        {"SIMEI", "SOKUTEISYA", "測定者名", 0, [&](const QString &t) { simei.sokuteisya = t; return simei.PutData(); }},
        {"KOUSYUMEI", "KOUSYU", "工種名", 0, [&](const QString &t) { kousyu.Kousyumei = t; return kousyu.PutData(); }},
        {"KOJI", "UKEOI", "請負者名", 0,
         [&](const QString &t) { koji.fCode = "K①"; koji.kojimei = "工事"; koji.Ukeoi = t; return koji.PutData(); }},
    };
    // A mix of two-byte characters and a one-byte kana, short enough for all of these columns,
    // that must come back unchanged.
    const QString stored = "髙～①ｱ";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Reads the column afresh at each call, so it can be compared before and after the refused
        // save.
        const auto rows = [&] { return testsupport::textsOf(QStringLiteral("select %1 from %2").arg(c.column, c.table), c.column); };
        notices = 0;
        messages.clear();
        ASSERT_TRUE(c.save(stored));
        ASSERT_TRUE(c.save(stored));  // the second save updates the row
        EXPECT_EQ(rows(), QStringList{stored});
        EXPECT_EQ(notices, 2 * c.notices);
        // 200 full-width characters are 400 bytes, too long for each of the columns tested.
        EXPECT_FALSE(c.save(QString(200, QChar(u'髙'))));
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().at(0).startsWith(c.label + "が長すぎます")) << messages.texts().at(0).toStdString();
        EXPECT_EQ(rows(), QStringList{stored});
        // Still the count from the two good saves: a refusal does not show the notice.
        EXPECT_EQ(notices, 2 * c.notices);
    }
}

// ---- the order lists and the job save ----

using mastertest::kLong65;
using mastertest::MasterTables;

// order lists

TEST(OrderList, MovingARow)
{
    // The selected index goes in by reference and follows the row. Moving B from index 1 up gives
    // B,A,C with 0 selected. At either end, or with nothing selected, the call returns false and
    // changes nothing.
    const struct { int selected; int delta; bool moved; int after; const char *rows; } cases[] = {
        {1, -1, true, 0, "B,A,C"},
        {1, +1, true, 2, "A,C,B"},
        {0, -1, false, 0, "A,B,C"},   // first row up
        {2, +1, false, 2, "A,B,C"},   // last row down
        {-1, -1, false, -1, "A,B,C"}, // nothing selected
        {-1, +1, false, -1, "A,B,C"},
    };
    for (const auto &c : cases) {
        QStringList rows{"A", "B", "C"};
        int selected = c.selected;
        EXPECT_EQ(MoveListRow(rows, selected, c.delta), c.moved) << c.selected << c.delta;
        EXPECT_EQ(selected, c.after);
        EXPECT_EQ(rows.join(','), c.rows);
    }
}

TEST_F(MasterTables, SectionOrderIsStoredAndANewSectionSortsAfter)
{
    TKouku kouku;
    kouku.KOUJIID = "J1";
    kouku.koujimei = "工事A";
    for (const char *name : {"A", "B", "C"}) {
        kouku.Koukumei = name;
        ASSERT_TRUE(kouku.PutDate());
    }
    // The same job name under another code keeps its own numbers.
    TKouku other;
    other.KOUJIID = "J2";
    other.koujimei = "工事A";
    other.Koukumei = "A";
    // Numbers run on across codes that share a job name, so after A, B and C of J1 this section
    // gets 4.
    ASSERT_TRUE(other.PutDate());

    EXPECT_EQ(KoukuOrderList("J1"), (QStringList{"A", "B", "C"}));
    QStringList rows = KoukuOrderList("J1");
    int selected = 2;
    // C goes from index 2 to 1 and then to 0.
    MoveListRow(rows, selected, -1);
    MoveListRow(rows, selected, -1);  // C, A, B
    // The rows are numbered from 0 in list order, and an empty-name row with 1000 is added for the
    // job. That row does not show up in the lists below.
    ASSERT_TRUE(SaveKoukuOrder("J1", "工事A", rows));
    EXPECT_EQ(koukuSort("C", "J1"), 0);
    EXPECT_EQ(koukuSort("A", "J1"), 1);
    EXPECT_EQ(koukuSort("B", "J1"), 2);
    EXPECT_EQ(koukuSort("", "J1"), 1000);
    EXPECT_EQ(koukuSort("A", "J2"), 4);  // numbered within the job name

    kouku.Koukumei = "D";
    ASSERT_TRUE(kouku.PutDate());
    // A new section takes the highest number of the job name plus one. The row at 1000 thus puts
    // it behind every section that was ordered.
    EXPECT_EQ(kouku.ID, 1001);
    EXPECT_EQ(KoukuOrderList("J1"), (QStringList{"C", "A", "B", "D"}));
    QStringList shown;
    shown = kouku.GetDate();
    EXPECT_EQ(shown, (QStringList{"C", "A", "B", "D"}));

    // Nothing to store for an empty list; a name too long is refused whole.
    const int rowsBefore = countOf("select count(*) as N from KOUKUMEI");
    // An empty list returns false without a message, so the one message counted below belongs to
    // the long name.
    EXPECT_FALSE(SaveKoukuOrder("J1", "工事A", {}));
    EXPECT_FALSE(SaveKoukuOrder("J1", "工事A", {"B", kLong65}));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("工区名")) << messages.texts().first().toStdString();
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI"), rowsBefore);
    // B came first in the refused list and would have become 0. It still has 2, so all names are
    // checked before any is written.
    EXPECT_EQ(koukuSort("B", "J1"), 2);
}

TEST_F(MasterTables, WorkTypeOrderIsStoredAndANewWorkTypeGetsTheNextNumber)
{
    TKousyu kousyu;
    for (const char *name : {"W3", "W1", "W2"}) {
        kousyu.Kousyumei = name;
        ASSERT_TRUE(kousyu.PutData());
    }
    // Before an order is saved, the list follows the order of registration, numbers 1 to 3.
    EXPECT_EQ(KousyuOrderList(), (QStringList{"W3", "W1", "W2"}));
    ASSERT_TRUE(SaveKousyuOrder({"W1", "W2", "W3"}));
    EXPECT_EQ(kousyuSort("W1"), 0);
    EXPECT_EQ(kousyuSort("W2"), 1);
    EXPECT_EQ(kousyuSort("W3"), 2);
    kousyu.Kousyumei = "W4";
    ASSERT_TRUE(kousyu.PutData());
    // Saving an order of work types adds no row at 1000, so the next number is simply one above
    // the highest, 2.
    EXPECT_EQ(kousyu.ID, 3);
    kousyu.Kousyumei = "W1";  // registering a stored name keeps its number
    ASSERT_TRUE(kousyu.PutData());
    EXPECT_EQ(kousyuSort("W1"), 0);
    QStringList list;
    list = kousyu.GetData();
    EXPECT_EQ(list, (QStringList{"W1", "W2", "W3", "W4"}));

    EXPECT_FALSE(SaveKousyuOrder({"W4", "W3", QStringLiteral("工種\U0001F600")}));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("工種名")) << messages.texts().first().toStdString();
    // W4 stood first in the refused list and would have become 0; the bad name at the end stopped
    // the save before it was written.
    EXPECT_EQ(kousyuSort("W4"), 3);
}

// the job

TEST(Gouzai, ChosenNamesGoIntoTheFreeRows)
{
    // Free rows are filled from the top, and the return value counts the names placed. In the
    // first case As1 is already there and the second As2 is a repeat, so one is placed. In the
    // last, the empty name is passed over and N1 takes the first row.
    const struct { QStringList rows; QStringList chosen; int placed; QStringList after; } cases[] = {
        // A name the job has, or chosen twice, is placed once.
        {{"As1", "", "", ""}, {"As1", "As2", "As2"}, 1, {"As1", "As2", "", ""}},
        // More names than free rows: the first ones fill the rows.
        {{"", "X", "", "Y"}, {"N1", "N2", "N3"}, 2, {"N1", "X", "N2", "Y"}},
        {{"X", "Y"}, {"N1"}, 0, {"X", "Y"}},
        {{"", ""}, {"", "N1"}, 1, {"N1", ""}},
    };
    for (const auto &c : cases) {
        // PlaceGouzai changes the list it is given, so it works on a copy of the case.
        QStringList rows = c.rows;
        EXPECT_EQ(PlaceGouzai(rows, c.chosen), c.placed);
        EXPECT_EQ(rows, c.after);
    }
}

TEST_F(MasterTables, JobSaveWritesJobMeasurerSectionPartyAndContractor)
{
    TKoji koji;
    koji.fCode = "K1";
    koji.kojimei = "国道改良工事";
    koji.Tantousya = "山田";
    koji.Hacyu = "北海道開発局";
    koji.Ukeoi = "大地建設";
    koji.SetGouzaiName(1, "密粒度As");
    // One call writes to five tables, each checked below: the job, its person in charge as
    // measurer, its empty-name section, the party and the contractor.
    ASSERT_TRUE(SaveKojiData(koji, koji.Hacyu, koji.Ukeoi));
    EXPECT_EQ(notices, 3);  // the job, the contractor, the party
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
    EXPECT_EQ(countOf("select count(*) as N from KOJI where CODE='K1'"), 1);
    EXPECT_EQ(countOf("select count(*) as N from SIMEI where SOKUTEISYA=:A", "山田"), 1);
    EXPECT_EQ(koukuSort("", "K1"), 0);
    EXPECT_EQ(countOf("select count(*) as N from UKEOI where UKEOINAME=:A", "大地建設"), 1);
    EXPECT_EQ(countOf("select count(*) as N from HACYU where HACYUNAME=:A", "北海道開発局"), 1);

    // Saved again: party and contractor are known, one notice.
    notices = 0;
    // The code stays the same, so the new name replaces the old one in the same job row.
    koji.kojimei = "国道改良工事（その2）";
    ASSERT_TRUE(SaveKojiData(koji, koji.Hacyu, koji.Ukeoi));
    EXPECT_EQ(notices, 1);
    TKoji back;
    back.SetCode("K1");
    EXPECT_EQ(back.kojimei, "国道改良工事（その2）");
    EXPECT_EQ(back.GouzaiName(1), "密粒度As");
    EXPECT_EQ(countOf("select count(*) as N from UKEOI"), 1);
}

TEST_F(MasterTables, JobSaveRefusalsWriteNothing)
{
    // One bad field per case: 17 kanji for the person, 33 digits where 32 bytes fit, 129 kanji for
    // the party, and a character without a CP932 form. The contractor is good each time, so a row
    // in UKEOI would show a save that wrote before it had checked everything.
    const struct { const char *field; QString code, name, tantousya, hacyu; bool message; } cases[] = {
        {"担当者", "K2", "工事", QString(17, QChar(u'山')), "発注者X", true},
        {"工事コード", QString(33, QChar('1')), "工事", "", "発注者X", true},
        {"発注者名", "K2", "工事", "", QString(129, QChar(u'発')), true},
        {"工事名", "K2", QStringLiteral("工事\U0001F600"), "", "発注者X", true},
    };
    for (const auto &c : cases) {
        messages.clear();
        TKoji koji;
        koji.fCode = c.code;
        koji.kojimei = c.name;
        koji.Tantousya = c.tantousya;
        koji.Hacyu = c.hacyu;
        EXPECT_FALSE(SaveKojiData(koji, c.hacyu, "請負Y")) << c.field;
        ASSERT_EQ(messages.texts().size(), 1) << c.field;
        // The message has to begin with the name of the field at fault, so the user knows which
        // entry to correct.
        EXPECT_TRUE(messages.texts().first().startsWith(c.field)) << messages.texts().first().toStdString();
        for (const char *table : {"KOJI", "SIMEI", "KOUKUMEI", "UKEOI", "HACYU"})
            EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from %1").arg(table)), 0) << table << c.field;
    }
    EXPECT_EQ(notices, 0);

    // Without a code or a name nothing is saved, and the message names the empty field.
    struct Empty {
        const char *code, *name, *message;
    };
    // With both fields empty there is still just one message, for the code, which is checked
    // before the name.
    for (const Empty &c : {Empty{"", "工事", "工事コードが空白です。入力してください。"},
                           Empty{"K3", "", "工事名が空白です。入力してください。"},
                           Empty{"", "", "工事コードが空白です。入力してください。"}}) {
        messages.clear();
        TKoji koji;
        koji.fCode = c.code;
        koji.kojimei = c.name;
        // Person, party and contractor are all filled in, so there would be something to write if
        // the refusal came too late.
        koji.Tantousya = "田中";
        EXPECT_FALSE(SaveKojiData(koji, "発注者X", "請負Y"));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        for (const char *table : {"KOJI", "SIMEI", "KOUKUMEI", "UKEOI", "HACYU"})
            EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from %1").arg(table)), 0) << table;
    }
    EXPECT_EQ(notices, 0);
}

}  // namespace

// Defined at namespace scope so that it is constructed before the tests run.
static const testsupport::TestProgram program(testsupport::AppKind::Core);

// Tolerance rule record TKikaku against real database files in temp folders.
#include "DataFolderFixture.h"
#include "MessageService.h"
#include "TestMessages.h"
#include "Registry.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "uKikakuti.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A data folder of its own with a fresh main database file, and every
// message recorded; questions answered Yes unless a test says otherwise.
class KikakuTest : public testsupport::DataFolderTest {
protected:
    // The base class makes the folder and its database before the record is built, and TearDown
    // goes the other way round, so the record is gone before the folder it reads from is taken
    // down.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        rec = std::make_unique<TKikaku>();
    }
    void TearDown() override
    {
        rec.reset();
        DataFolderTest::TearDown();
    }

    // The argument is a complete clause including the word "where", because it is pasted onto the
    // statement as it is. Called without an argument, it counts the whole table.
    int count(const QString &where = QString())
    {
        return testsupport::countOf("select count(*) as N from DEKIGATAKIKAKU " + where);
    }
    // Sets the three key texts and the eleven value texts but leaves ID alone, so a test that
    // refills one record and saves it under another key depends on KikakuPutData to settle the ID.
    // The values differ from the defaults on purpose. 髙 and ① are vendor extensions of Shift_JIS,
    // and ～ is a character on which conversion tables disagree, so a lossy conversion shows up in
    // the round trip.
    void fill(TKikaku &r, const QString &ks, const QString &km, const QString &sm)
    {
        r.kousyumei = ks;
        r.Koumokumei = km;
        r.Saimokumei = sm;
        r.kubunmei = "1";
        r.kikakuue = "+15";
        r.kikakushita = "-10";
        r.gouhi = "Checked";
        r.jyouken = "n≧10";
        r.jisyamei = "社内規格";
        r.jisyaue = "12";
        r.jisyashita = "-8";
        r.Tekiou = "髙橋～①";
        r.JyougenMoji = "以内";
        r.KagenMoji = "以上";
    }

    std::unique_ptr<TKikaku> rec;
};

// An empty table gives 1, so IDs start there and 0 stays free to mean "no stored rule". With 3 and
// 7 stored the answer is 7 + 1 = 8: the gap at 4 is not filled, and the number of rows plays no
// part.
TEST_F(KikakuTest, NewIdFollowsLargestStoredId)
{
    EXPECT_EQ(rec->NewID(), 1);
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI) values (3,'a','b','')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI) values (7,'a','c','')");
    EXPECT_EQ(rec->NewID(), 8);
}

// The record is first filled with other values and given ID 42, so each default seen afterwards
// must come from the load and not from a fresh object. ID 0 tells the caller that nothing was
// found, while the three key texts stay, ready for a save under the same key.
TEST_F(KikakuTest, UnstoredKeyLoadsDefaultsAndKeepsKey)
{
    fill(*rec, "舗装工", "厚さ", "表層");
    rec->ID = 42;
    rec->KikakuGetData();
    EXPECT_EQ(rec->ID, 0);
    EXPECT_EQ(rec->kubunmei, "-1");
    EXPECT_EQ(rec->gouhi, "UnChecked");
    EXPECT_EQ(rec->jisyamei, "自社規格");
    // Pointers let one loop check the eight texts whose default is empty; the failure message
    // prints the text that was left behind.
    for (const QString *f : {&rec->kikakuue, &rec->kikakushita, &rec->jisyaue, &rec->jisyashita,
                             &rec->Tekiou, &rec->jyouken, &rec->JyougenMoji, &rec->KagenMoji})
        EXPECT_TRUE(f->isEmpty()) << f->toStdString();
    EXPECT_EQ(rec->kousyumei, "舗装工");
    EXPECT_EQ(rec->Koumokumei, "厚さ");
    EXPECT_EQ(rec->Saimokumei, "表層");
}

// The save and the load use two separate records, so the values compared can only have travelled
// through the database. A first save under a key shows a notice but asks no question, which is why
// notices is 1 and the message list is empty.
TEST_F(KikakuTest, SaveLoadRoundTripKeepsEveryField)
{
    fill(*rec, "舗装工", "厚さ", "表層");
    ASSERT_TRUE(rec->KikakuPutData());
    EXPECT_EQ(rec->ID, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(messages.all.isEmpty());

    // Just the key is set here. The lookup goes by work type, item and detail, and the load then
    // supplies the ID and the other fields.
    TKikaku back;
    back.kousyumei = "舗装工";
    back.Koumokumei = "厚さ";
    back.Saimokumei = "表層";
    back.KikakuGetData();
    EXPECT_EQ(back.ID, 1);
    EXPECT_EQ(back.kubunmei, "1");
    EXPECT_EQ(back.kikakuue, "+15");
    EXPECT_EQ(back.kikakushita, "-10");
    EXPECT_EQ(back.gouhi, "Checked");
    EXPECT_EQ(back.jyouken, "n≧10");
    EXPECT_EQ(back.jisyamei, "社内規格");
    EXPECT_EQ(back.jisyaue, "12");
    EXPECT_EQ(back.jisyashita, "-8");
    EXPECT_EQ(back.Tekiou, "髙橋～①");
    EXPECT_EQ(back.JyougenMoji, "以内");
    EXPECT_EQ(back.KagenMoji, "以上");
}

// "UnChecked" has nine letters, one more than the cut form "UnChecke" that GouhiCheckCases puts
// into the table. The column is read with plain SQL, so nothing the record does while loading can
// hide a shortened value.
TEST_F(KikakuTest, UnCheckedIsStoredWhole)
{
    fill(*rec, "舗装工", "厚さ", "");
    rec->gouhi = "UnChecked";
    ASSERT_TRUE(rec->KikakuPutData());
    EXPECT_EQ(testsupport::textsOf("select GOUHI from DEKIGATAKIKAKU", "GOUHI"), QStringList{"UnChecked"});
}

// An unrelated rule takes ID 1 first, so the rule being overwritten has ID 2 and cannot be
// mistaken for the first row. The overwriting record comes with ID 99, and the row found by its
// key decides the ID instead.
TEST_F(KikakuTest, OverwriteYesKeepsIdAndReplacesEveryColumn)
{
    fill(*rec, "other", "x", "");
    ASSERT_TRUE(rec->KikakuPutData());  // ID 1
    fill(*rec, "舗装工", "厚さ", "");
    ASSERT_TRUE(rec->KikakuPutData());  // ID 2
    ASSERT_EQ(rec->ID, 2);

    TKikaku r;
    r.kousyumei = "舗装工";
    r.Koumokumei = "厚さ";
    // The defaults leave the key alone, so they may follow it, but a value that should differ from
    // its default has to be set after this call, as kikakuue is on the next line.
    r.KikakuDefaults();
    r.kikakuue = "20";
    r.ID = 99;  // whatever it held before, the stored ID wins
    messages.otherwise = msg::Answer::Yes;
    // Drops what earlier saves recorded, so the list below holds just the texts of this one save.
    messages.clear();
    ASSERT_TRUE(r.KikakuPutData());
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(r.ID, 2);
    // Two inserts and one overwrite make three notices, while the row count stays at 2 because the
    // overwrite updates a row in place.
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(count(), 2);

    // The first version of this rule held texts in Tekiou and JyougenMoji. Finding them empty now
    // shows that an overwrite also writes empty values and does not merge the new rule into the
    // old one.
    TKikaku back;
    back.kousyumei = "舗装工";
    back.Koumokumei = "厚さ";
    back.KikakuGetData();
    EXPECT_EQ(back.ID, 2);
    EXPECT_EQ(back.kikakuue, "20");
    EXPECT_EQ(back.kubunmei, "-1");
    EXPECT_EQ(back.gouhi, "UnChecked");
    EXPECT_EQ(back.jisyamei, "自社規格");
    EXPECT_TRUE(back.Tekiou.isEmpty());
    EXPECT_TRUE(back.JyougenMoji.isEmpty());
}

// Answering No makes the save return false. The notice count stays at the 1 of the first save and
// the column still holds "+15", although the record in memory already says "99".
TEST_F(KikakuTest, OverwriteNoChangesNothingAndShowsNoNotice)
{
    fill(*rec, "舗装工", "厚さ", "");
    ASSERT_TRUE(rec->KikakuPutData());
    rec->kikakuue = "99";
    messages.otherwise = msg::Answer::No;
    EXPECT_FALSE(rec->KikakuPutData());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(testsupport::textsOf("select KIKAKUUE from DEKIGATAKIKAKU", "KIKAKUUE"), QStringList{"+15"});
}

// One save attempt. The message list also fixes the other expectations: an empty list means the
// save returns true and leaves one row, and a list with texts means it returns false and leaves
// none.
struct RefusalCase {
    const char *name;
    QString kousyu, koumoku, field;  // field: value for JYOUKEN
    QStringList messages;            // texts shown, in order (empty = stored)
};

TEST_F(KikakuTest, SaveRefusesEmptyKeysAndTextsThatDoNotFit)
{
    const QString tooLong = "12345678901234567";          // 17 bytes > VARCHAR(8)
    const QString fullWidthFit = "あいうえおかきく";        // 16 bytes
    const QString fullWidthLong = "あいうえおかきくけ";     // 18 bytes
    // QString holds this single character as two code units, so the expected message also checks
    // that it is quoted whole and not cut in half.
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80");  // no Shift_JIS form
    const QString longMsg = "条件が長すぎます。全角8文字（半角16文字）以内で入力してください。";
    // The limit counts Shift_JIS bytes, not characters: a full-width character takes two, so eight
    // of them make 16 and fit, while nine make 18 and are refused. With both keys empty, both
    // texts appear, work type first, so the check does not stop at the first problem it meets.
    const std::vector<RefusalCase> cases = {
        {"empty item", "舗装工", "", "", {"項目名が空白です。入力してください。"}},
        {"empty work type", "", "厚さ", "", {"工種項目が空白です。入力してください。"}},
        {"both empty", "", "", "",
         {"工種項目が空白です。入力してください。", "項目名が空白です。入力してください。"}},
        {"17 half-width", "舗装工", "厚さ", tooLong, {longMsg}},
        {"9 full-width", "舗装工", "厚さ", fullWidthLong, {longMsg}},
        {"not Shift_JIS", "舗装工", "厚さ", wide, {"条件に保存できない文字「" + wide + "」が含まれています。"}},
        {"16 half-width fits", "舗装工", "厚さ", "1234567890123456", {}},
        {"8 full-width fits", "舗装工", "厚さ", fullWidthFit, {}},
    };
    for (const RefusalCase &c : cases) {
        // The table is emptied for each case because the count below expects exactly 0 or 1 rows,
        // and because the two fitting cases share a key: the second would otherwise meet the first
        // one's row and ask about overwriting.
        testsupport::execSql("delete from DEKIGATAKIKAKU");
        messages.clear();
        TKikaku r;
        r.kousyumei = c.kousyu;
        r.Koumokumei = c.koumoku;
        r.KikakuDefaults();
        // Set after the defaults, so the text under test is the one that gets saved.
        r.jyouken = c.field;
        const bool stored = r.KikakuPutData();
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(stored, c.messages.isEmpty()) << c.name;
        EXPECT_EQ(count(), c.messages.isEmpty() ? 1 : 0) << c.name;
        // Reading the column back shows that a text of exactly 16 bytes is stored whole and not
        // shortened to fit.
        if (stored) {
            EXPECT_EQ(testsupport::textsOf("select JYOUKEN from DEKIGATAKIKAKU", "JYOUKEN"), QStringList{c.field})
                << c.name;
        }
    }
}

// The rows go in by plain SQL, which allows a NULL detail and switch texts that differ from the
// usual two. The answer is true just for a stored text equal to "Checked": "UnChecke" and
// "checked" both give false, and so does a key without a row. The key of 70 characters must give
// false as well, not a database error.
TEST_F(KikakuTest, GouhiCheckCases)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(1,'舗装工','厚さ','表層','Checked')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(2,'舗装工','厚さ','基層','UnChecked')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(3,'舗装工','幅','','UnChecke')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(4,'路盤工','厚さ',NULL,'Checked')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(5,'路盤工','幅','','checked')");
    struct Case {
        QString ks, km, sm;
        bool on;
    };
    const std::vector<Case> cases = {
        {"舗装工", "厚さ", "表層", true},
        {"舗装工", "厚さ", "基層", false},
        {"舗装工", "厚さ", "", false},           // no rule for the empty detail
        {"舗装工", "幅", "", false},             // value cut to eight characters
        {"路盤工", "厚さ", "", true},            // NULL detail found with the empty one
        {"路盤工", "幅", "", false},             // compared exactly
        {"無い工種", "厚さ", "", false},
        {QString(70, u'長'), "厚さ", "", false},  // a key longer than its column
    };
    for (const Case &c : cases)
        EXPECT_EQ(rec->GetGouhiCheck(c.ks, c.km, c.sm), c.on)
            << c.ks.toStdString() << "/" << c.km.toStdString() << "/" << c.sm.toStdString();
}

// Asking a record leaves its own fields as they were, whatever the rule found.
TEST_F(KikakuTest, GouhiCheckLeavesTheRecordAsked)
{
    // The rules asked about belong to another key than the one the record holds. The first case
    // tells the most: the stored switch is "Checked" while the record holds "UnChecked", so a
    // lookup that loaded into the record would change it.
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(1,'舗装工','厚さ','','Checked')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,GOUHI) values "
         "(2,'舗装工','幅','','UnChecked')");
    const struct { const char *km; bool on; } cases[] = {{"厚さ", true}, {"幅", false}, {"無い項目", false}};
    for (const auto &c : cases) {
        // Refilled for each case because the three questions go to the same record. fill sets the
        // switch to "Checked", so the opposite value has to be assigned after it.
        fill(*rec, "路盤工", "高さ", "");
        rec->gouhi = "UnChecked";
        EXPECT_EQ(rec->GetGouhiCheck("舗装工", QString::fromUtf8(c.km), ""), c.on) << c.km;
        EXPECT_EQ(rec->gouhi, "UnChecked") << c.km;
        EXPECT_EQ(rec->kousyumei, "路盤工") << c.km;
    }
}

// Joins the two halves that the other tests take separately: one record saves the switch, and
// another that has loaded nothing answers from the table. Both rules share the work type, so the
// item alone decides between them.
TEST_F(KikakuTest, SavedSwitchAnswersGouhiCheck)
{
    fill(*rec, "舗装工", "厚さ", "");
    rec->gouhi = "Checked";
    ASSERT_TRUE(rec->KikakuPutData());
    fill(*rec, "舗装工", "幅", "");
    rec->gouhi = "UnChecked";
    ASSERT_TRUE(rec->KikakuPutData());
    TKikaku sheetSide;
    EXPECT_TRUE(sheetSide.GetGouhiCheck("舗装工", "厚さ", ""));
    EXPECT_FALSE(sheetSide.GetGouhiCheck("舗装工", "幅", ""));
}

TEST_F(KikakuTest, ColumnLimitIsTheEnginesLimit)
{
    // VARCHAR(8) of SJIS_0208 holds 16 bytes: the engine takes 16 and refuses
    // 17, so the refusal before writing matches what could be stored.
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,JYOUKEN) values (1,'1234567890123456')");
    // One byte more than the row above. The insert bypasses TKikaku, so the error comes from the
    // database itself, and the limit of 16 bytes in the record's own check can be compared with
    // it.
    EXPECT_THROW(testsupport::execSql("insert into DEKIGATAKIKAKU (ID,JYOUKEN) values (2,'12345678901234567')"),
                 fb::DbError);
}

// A plain TEST without the fixture, since the point is that there is no data folder yet. The
// settings path leads into an empty temp folder, and building the record must not throw there, so
// the constructor cannot depend on a readable database.
TEST(KikakuNoFolder, RecordCanBeMadeBeforeADataFolderIsChosen)
{
    QTemporaryDir dir;
    setSettingsFile(dir.filePath("verdano.ini"));
    EXPECT_NO_THROW(TKikaku());
    // The path is reset while dir still exists, so tests that run later in this program are not
    // left with settings inside a folder that has been removed.
    setSettingsFile(QString());
}

// Two rules share work type and item and differ in the detail alone, so a delete that ignored the
// detail would remove both. The first delete uses an unknown detail and leaves the count at 2.
TEST_F(KikakuTest, DeleteRemovesOnlyTheRuleOfTheKey)
{
    fill(*rec, "舗装工", "厚さ", "表層");
    ASSERT_TRUE(rec->KikakuPutData());
    fill(*rec, "舗装工", "厚さ", "");
    ASSERT_TRUE(rec->KikakuPutData());
    messages.clear();

    TKikaku r;
    r.kousyumei = "舗装工";
    r.Koumokumei = "厚さ";
    r.Saimokumei = "無い細目";
    r.KikakuDeleteData();  // no rule: nothing happens
    EXPECT_EQ(count(), 2);

    r.Saimokumei = "表層";
    r.KikakuDeleteData();
    // The record never loaded this rule, so ID 1 comes from the lookup that the delete makes by
    // key. The row left is the one with the empty detail, and the delete asks no question on its
    // own.
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(testsupport::textsOf("select SAIMOKUMEI from DEKIGATAKIKAKU", "SAIMOKUMEI"), QStringList{""});
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST_F(KikakuTest, LoadAllTurnsNullDetailsIntoEmptyTextsOnly)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,SAIMOKUMEI) values "
         "(1,'舗装工','厚さ','10',NULL)");
    // Two rows sharing an ID (an old file): neither takes the other's values.
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,SAIMOKUMEI) values "
         "(2,'路盤工','厚さ','20',NULL)");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,SAIMOKUMEI,JYOUGENMOJI) "
         "values (2,'路盤工','幅','30','','以内')");
    // After this call no detail is NULL. The rest of each row has to stay as it was, also for the
    // two rows that share ID 2: an update addressed by ID alone must not copy values from one to
    // the other.
    rec->KikakuLoadAll();
    EXPECT_EQ(count("where SAIMOKUMEI is null"), 0);
    // In SQL, joining texts with || gives NULL as soon as one part is NULL, so JYOUGENMOJI needs
    // coalesce here; SAIMOKUMEI goes without because it was just filled. Sorting by KIKAKUUE gives
    // a fixed order, which the shared ID could not.
    EXPECT_EQ(testsupport::textsOf("select KOUSYUMEI||'/'||KOUKUMEI||'/'||KIKAKUUE||'/'||SAIMOKUMEI||'/'||"
                                   "coalesce(JYOUGENMOJI,'-') as R from DEKIGATAKIKAKU order by KIKAKUUE",
                                   "R"),
              (QStringList{"舗装工/厚さ/10//-", "路盤工/厚さ/20//-", "路盤工/幅/30//以内"}));

    // A rule stored with a NULL detail is then found with the empty detail.
    TKikaku r;
    r.kousyumei = "舗装工";
    r.Koumokumei = "厚さ";
    r.KikakuGetData();
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(r.kikakuue, "10");
}

// The row has a NULL detail and KikakuLoadAll is not called. The save must still match it with the
// empty detail: it asks about overwriting, keeps ID 5 and leaves one row, where a missed match
// would have added a second. The update also turns the NULL into an empty text.
TEST_F(KikakuTest, NullDetailIsFoundAndUpdatedWithoutLoadAll)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,SAIMOKUMEI) values "
         "(5,'舗装工','厚さ','10',NULL)");
    fill(*rec, "舗装工", "厚さ", "");
    messages.otherwise = msg::Answer::Yes;
    ASSERT_TRUE(rec->KikakuPutData());
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(rec->ID, 5);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(testsupport::textsOf("select SAIMOKUMEI from DEKIGATAKIKAKU", "SAIMOKUMEI"), QStringList{""});
}

TEST_F(KikakuTest, FillerInAStoredColumnReadsAsEmpty)
{
    fb::DbOperation op(GetDbFileName());
    op.query().setSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,TEKIOU,"
                      "JYOUKEN) values (1,'舗装工','厚さ','',:A,:A)");
    // A single line feed is the filler. One parameter fills both columns because :A stands twice
    // in the statement.
    op.query().setText("A", "\n");
    op.query().exec();
    // Closed before the record reads, so the insert is finished by the time KikakuGetData looks
    // for the row.
    op.close();
    rec->kousyumei = "舗装工";
    rec->Koumokumei = "厚さ";
    rec->Saimokumei = "";
    rec->KikakuGetData();
    EXPECT_EQ(rec->ID, 1);
    EXPECT_TRUE(rec->Tekiou.isEmpty());
    EXPECT_TRUE(rec->jyouken.isEmpty());
}

TEST_F(KikakuTest, KoumokuListHoldsEachItemOnce)
{
    // Four rules with three different items: 厚さ is used by both a and b and has to appear once.
    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // the items arrive.
    for (auto [ks, km] : std::vector<std::pair<QString, QString>>{
             {"a", "厚さ"}, {"b", "厚さ"}, {"a", "幅"}, {"c", "高さ"}}) {
        fill(*rec, ks, km, "");
        ASSERT_TRUE(rec->KikakuPutData());
    }
    QStringList list{"stale"};
    list = rec->KikakuKoumokuList();
    list.sort();
    QStringList expected{"厚さ", "幅", "高さ"};
    expected.sort();
    EXPECT_EQ(list, expected);
}

// The name is taken from the record passed in, not from the one called. A name already registered
// counts as success but adds no row, and an empty name gives false without a message. SORTID stays
// NULL, which textsOf shows as "<null>". 65 characters exceed the limit of 64 and give false with
// a message.
TEST_F(KikakuTest, KousyuPutDataRegistersTheWorkTypeOnce)
{
    TKikaku r;
    r.kousyumei = "舗装工";
    EXPECT_TRUE(rec->KousyuPutData(r));
    EXPECT_TRUE(rec->KousyuPutData(r));
    r.kousyumei = "";
    EXPECT_FALSE(rec->KousyuPutData(r));
    EXPECT_EQ(testsupport::textsOf("select KOUSYU from KOUSYUMEI", "KOUSYU"), QStringList{"舗装工"});
    EXPECT_EQ(testsupport::textsOf("select SORTID from KOUSYUMEI", "SORTID"), QStringList{"<null>"});
    r.kousyumei = QString(65, u'工');
    EXPECT_FALSE(rec->KousyuPutData(r));
    EXPECT_EQ(messages.texts(), QStringList{"工種名が長すぎます。全角64文字（半角128文字）以内で入力してください。"});
}

// The five rules are saved out of order, so the list has to sort by work type, item and detail.
// The row saved last has ID 5 but comes first, because its detail "-1" sorts before "0".
TEST_F(KikakuTest, PrintListHasOneOrderedRowPerRule)
{
    struct R {
        QString ks, km, kubun;
    };
    for (const R &r : std::vector<R>{{"b", "x", "0"}, {"a", "y", "2"}, {"a", "x", "0"},
                                     {"a", "x2", "1"}, {"a", "x", "-1"}}) {
        // Keys differ by detail where work type and item repeat.
        fill(*rec, r.ks, r.km, r.kubun);
        rec->kubunmei = r.kubun;
        // The TAB separates the fields of a print row, so one inside a text would make 13 fields
        // out of 12. The list shows it as a space, as the expected "摘 要" below confirms.
        rec->Tekiou = "摘\t要";
        ASSERT_TRUE(rec->KikakuPutData());
    }
    // MakePrevDateList appends to what is there: one entry kept and five rules make six. Its
    // caller has to empty the list when a fresh one is wanted, and the loop below starts at 1 to
    // step over the kept entry.
    rec->PrevDate = QStringList{"kept"};
    rec->MakePrevDateList(*rec);
    ASSERT_EQ(rec->PrevDate.size(), 6);
    EXPECT_EQ(rec->PrevDate.at(0), "kept");
    QStringList order;
    for (int i = 1; i < rec->PrevDate.size(); ++i) {
        const QStringList f = rec->PrevDate.at(i).split('\t');
        ASSERT_EQ(f.size(), 12) << rec->PrevDate.at(i).toStdString();
        order << f.at(1) + "/" + f.at(2) + "/" + f.at(3);
    }
    EXPECT_EQ(order, (QStringList{"a/x/-1", "a/x/0", "a/x2/1", "a/y/2", "b/x/0"}));
    const QStringList first = rec->PrevDate.at(1).split('\t');
    // The twelve fields are ID, the three key texts, upper and lower limit, the switch, the
    // condition, the second pair of limits, the remark with its TAB replaced, and kubunmei. The
    // "-1" appears twice because this test uses the same text for the detail and for kubunmei.
    EXPECT_EQ(first, (QStringList{"5", "a", "x", "-1", "+15", "-10", "Checked", "n≧10", "12",
                                  "-8", "摘 要", "-1"}));
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

// Sheet storage against real embedded Firebird files in temporary folders.
#include "DataFolderFixture.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "uEditkoji.h"
#include "UserAction.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::countOf;
using testsupport::execSql;

// The filler of unused LINE columns, as a stored row holds it.
const QString F = QStringLiteral("\n");

// Reads the table directly instead of through LoadLineData, so a check of what was saved does not
// depend on the loader. The fields are joined as ID, LINE1 to LINE18, LINENO, the layout of a
// LineDate row, so the two can be compared as texts.
QStringList storedRows(int id)
{
    QStringList rows;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // LINENO is a text, and its zero padding makes text order equal to number order: "0003" comes
    // before "0012".
    q.setSql("select * from DEKIGATALINE where ID=:A order by LINENO");
    q.setInt("A", id);
    for (q.open(); !q.eof(); q.next()) {
        QStringList f{QString::number(q.integer("ID"))};
        for (int n = 1; n <= 18; ++n)
            f << q.text(QStringLiteral("LINE%1").arg(n));
        f << q.text("LINENO");
        rows << linedate::JoinFields(f);
    }
    op.close();
    return rows;
}

class StorageTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        rec = std::make_unique<Tdeki>();
    }
    void TearDown() override
    {
        // Released here because members are destroyed after TearDown, when the base class has
        // already cleaned up.
        rec.reset();
        DataFolderTest::TearDown();
    }

    // A 3-point height sheet with texts outside ASCII.
    void fillSheet(Tdeki &r)
    {
        // 髙 and ① are in Windows code page 932 but not in plain JIS X 0208, so a conversion
        // through the narrower set would lose them on the way to the database and back.
        r.Kouji->kojimei = "髙橋①線道路改良工事～第2工区";
        r.Kouji->fCode = "R06-001";
        r.Kousyu->Kousyumei = "上層路盤工";
        r.Kouku->Koukumei = "①工区";
        r.Koumoku = "基準高";
        r.SaimokuMei = "髙規格";
        r.Sokuteibi = QDate(2024, 5, 17);
        r.Shimei->sokuteisya = "髙田";
        r.koumokusu = "0";
        r.yousiki = "0";
        r.sokutenmei = "1";
        r.Sokutenkyori = "20";
        r.nyuryoku1 = "m";
        r.nyuryoku2 = "mm";
        r.syuturyoku1 = "3";
        r.syuturyoku2 = "1";
        r.omosa = "Checked";
        r.sagari = "UnChecked";  // nine characters into VARCHAR(8)
        r.goukei = "-12";
        r.sokutensu = "3";
        r.heikinti = "-4.0";
        r.jyougen1 = "+50";
        r.jyougen2 = "+40";
        r.kagen1 = "-50";
        r.kagen2 = "-40";
        r.kubun = "1";
        r.tekiyou = "摘要～①";
        r.Bunpu = "5";
        r.SanoKetasu = "0";
        r.KanrizuMemori = "10";
        r.Hiduke1 = "2024/05/01";
        r.Hiduke2 = "2024/05/31";
        // Tests call this again on the same record to restore it; without the clear, the three
        // rows would be added to those already there.
        r.LineDate.clear();
        // The remark is LINE12 and is left empty in the second row. Row numbers are 2, 4 and 6, so
        // a loader that renumbered rows by position would be noticed.
        for (int i = 1; i <= 3; ++i)
            r.LineDate << linedate::MakeRow(r.ID, {QStringLiteral("No.%1").arg(i), "0", "10.000", "10.010", "10",
                                                   "10.100", "10.090", "-10", "10.200", "10.200", "0",
                                                   i == 2 ? QString() : QStringLiteral("髙～①%1").arg(i)},
                                            i * 2);
    }

    // Carries over just the five texts that form a sheet's key. Whatever else the returned record
    // holds after a load must have come from the database.
    std::unique_ptr<Tdeki> fresh(const Tdeki &key)
    {
        auto r = std::make_unique<Tdeki>();
        r->Kouji->kojimei = key.Kouji->kojimei;
        r->Kousyu->Kousyumei = key.Kousyu->Kousyumei;
        r->Kouku->Koukumei = key.Kouku->Koukumei;
        r->Koumoku = key.Koumoku;
        r->SaimokuMei = key.SaimokuMei;
        return r;
    }

    std::unique_ptr<Tdeki> rec;
};

TEST_F(StorageTest, SaveAndLoadRoundTripKeepsEveryField)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    // The table was empty, so the first sheet gets ID 1. SaveHeadData puts the ID into the record,
    // where ReplaceLineData takes it from.
    EXPECT_EQ(rec->ID, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join('|').toStdString();  // a new key asks nothing
    // Rows built before the ID was known are stored under the sheet's ID.
    ASSERT_TRUE(ReplaceLineData(*rec));

    auto back = fresh(*rec);
    ASSERT_TRUE(LoadHeadData(*back));
    const Tdeki &a = *rec, &b = *back;
    EXPECT_EQ(b.ID, 1);
    EXPECT_EQ(b.Sokuteibi, QDate(2024, 5, 17));
    // Both lists name the fields in the same order, so one comparison covers them. A new header
    // field has to be added to both at the same position.
    const QStringList fa = {a.Shimei->sokuteisya, a.koumokusu, a.yousiki, a.sokutenmei, a.Sokutenkyori,
                            a.nyuryoku1, a.nyuryoku2, a.syuturyoku1, a.syuturyoku2, a.jyougen1, a.jyougen2,
                            a.kagen1, a.kagen2, a.goukei, a.sokutensu, a.heikinti, a.omosa, a.sagari,
                            a.kubun, a.tekiyou, a.Bunpu, a.SaimokuMei, a.SanoKetasu, a.KanrizuMemori,
                            a.Hiduke1, a.Hiduke2, a.KojiMei(), a.KousyuMei(), a.KoukuMei(), a.Koumoku};
    const QStringList fb_ = {b.Shimei->sokuteisya, b.koumokusu, b.yousiki, b.sokutenmei, b.Sokutenkyori,
                             b.nyuryoku1, b.nyuryoku2, b.syuturyoku1, b.syuturyoku2, b.jyougen1, b.jyougen2,
                             b.kagen1, b.kagen2, b.goukei, b.sokutensu, b.heikinti, b.omosa, b.sagari,
                             b.kubun, b.tekiyou, b.Bunpu, b.SaimokuMei, b.SanoKetasu, b.KanrizuMemori,
                             b.Hiduke1, b.Hiduke2, b.KojiMei(), b.KousyuMei(), b.KoukuMei(), b.Koumoku};
    EXPECT_EQ(fb_, fa);
    EXPECT_EQ(b.sagari, "UnChecked");  // stored whole

    LoadLineData(*back);
    ASSERT_EQ(back->LineDate.size(), 3);
    // The expected row is the one fillSheet built, with its ID field set to 1, since the rows were
    // made before the save had assigned an ID.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back->LineDate.at(i), linedate::WithId(rec->LineDate.at(i), 1)) << i;
    // Field numbers are one higher than LINE numbers because field 1 is the ID: field 14 is
    // LINE13, the first unused column, and field 13 is LINE12, the remark. Line() takes the LINE
    // number itself.
    EXPECT_TRUE(linedate::IsFiller(back->LineDate.at(0), 14));       // stored as a line feed
    EXPECT_FALSE(linedate::IsFiller(back->LineDate.at(1), 13));      // empty remark stays empty
    EXPECT_EQ(linedate::Field(back->LineDate.at(1), 13), QString());
    EXPECT_EQ(linedate::Line(back->LineDate.at(2), 12), "髙～①3");
    EXPECT_EQ(linedate::RowNo(back->LineDate.at(2)), "0006");

    // The job code is written with the header but not read back.
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED where KOJIID='R06-001'"), 1);
}

TEST_F(StorageTest, UnstoredKeyGetsDefaults)
{
    fillSheet(*rec);
    // An ID left from another sheet must not survive a failed load, or a later save of rows could
    // go to that sheet. It has to come back as 0.
    rec->ID = 9;
    EXPECT_FALSE(LoadHeadData(*rec));
    EXPECT_EQ(rec->ID, 0);
    EXPECT_EQ(rec->Shimei->sokuteisya, QString());
    EXPECT_EQ(rec->sokutenmei, "3");
    EXPECT_EQ(rec->nyuryoku1, "mm");
    EXPECT_EQ(rec->nyuryoku2, "mm");
    EXPECT_EQ(rec->syuturyoku1, "0");
    EXPECT_EQ(rec->SanoKetasu, "0");
    EXPECT_EQ(rec->omosa, "UnChecked");
    EXPECT_EQ(rec->goukei, QString());
    // A failed load resets part of the header only, so values outside that group carry over to the
    // new sheet.
    EXPECT_EQ(rec->tekiyou, "摘要～①");  // other fields keep their values
    EXPECT_EQ(rec->kubun, "1");
}

TEST_F(StorageTest, NewIdsFollowTheLargestStoredId)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    EXPECT_EQ(rec->ID, 1);
    // With 1, 3 and 7 stored, the next ID is 7 + 1 = 8; the gaps at 2 and 4 to 6 are not filled.
    execSql("insert into DEKIGATAHAED (ID,KOJIMEI) values (3,'a')");
    execSql("insert into DEKIGATAHAED (ID,KOJIMEI) values (7,'b')");
    // Another Koumoku makes this a new key. With the old one the save would update sheet 1 instead
    // of taking a new ID.
    rec->Koumoku = "幅";
    ASSERT_TRUE(SaveHeadData(*rec));
    EXPECT_EQ(rec->ID, 8);
}

TEST_F(StorageTest, OverwriteQuestionYesUpdatesNoKeepsStored)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    ASSERT_TRUE(ReplaceLineData(*rec));
    // Empties the message record so that the checks below see just the question of the next save.
    messages.clear();

    rec->tekiyou = "変更後";
    messages.otherwise = msg::Answer::No;
    // Declining returns false, and the notice count stays at 1, so a caller can tell a declined
    // save from a finished one.
    EXPECT_FALSE(SaveHeadData(*rec));
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED where TEKIYOU='摘要～①'"), 1);

    messages.clear();
    messages.otherwise = msg::Answer::Yes;
    rec->ID = 42;  // a stale ID is replaced by the stored one
    EXPECT_TRUE(SaveHeadData(*rec));
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(rec->ID, 1);
    EXPECT_EQ(notices, 2);
    // Still one header: the confirmed save updates the stored record instead of inserting a second
    // one with the same key.
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 1);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED where ID=1 and TEKIYOU='変更後'"), 1);
    EXPECT_EQ(storedRows(1).size(), 3);  // the header save leaves the rows alone
}

TEST_F(StorageTest, MissingKeyPartsAreRefusedInOrder)
{
    fillSheet(*rec);
    rec->Kouji->kojimei.clear();
    rec->Koumoku.clear();
    rec->Kousyu->Kousyumei.clear();
    // The checks do not stop at the first gap: one call reports the three missing parts, in a
    // fixed order. Koukumei and SaimokuMei are not among them, and other tests here save sheets
    // with those empty.
    EXPECT_FALSE(SaveHeadData(*rec));
    EXPECT_EQ(messages.texts(), (QStringList{"工事名が空白です。入力してください。", "測定項目が空白です。入力してください。",
                                     "工種項目が空白です。入力してください。"}));
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 0);
    EXPECT_EQ(notices, 0);
}

TEST_F(StorageTest, TooLongHeaderTextIsRefusedNotCut)
{
    fillSheet(*rec);
    // One character over the limit. The limit counts characters, not bytes: 128 of these kanji
    // pass although they take 256 bytes in Shift_JIS.
    rec->tekiyou = QString(129, QChar(u'髙'));
    EXPECT_FALSE(SaveHeadData(*rec));
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all.at(0).text.startsWith("摘要が長すぎます")) << messages.all.at(0).text.toStdString();
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 0);

    messages.clear();
    rec->tekiyou = QString(128, QChar(u'髙'));  // exactly the column
    EXPECT_TRUE(SaveHeadData(*rec));
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST_F(StorageTest, NullKeyPartsOfOlderFilesMatchEmptyTexts)
{
    // In SQL a comparison of NULL with '' is not true, so a plain equality on KOUKUMEI or
    // SAIMOKUMEI would miss this header and a save would add a second one. The lookup has to treat
    // NULL as the empty text.
    execSql("insert into DEKIGATAHAED (ID,KOJIMEI,KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SAIMOKUMEI,TEKIYOU) "
            "values (5,'旧工事','表層工',NULL,'厚さ',NULL,'old')");
    execSql("insert into DEKIGATALINE (ID,LINE1,LINENO) values (5,'No.1','0001')");
    rec->Kouji->kojimei = "旧工事";
    rec->Kousyu->Kousyumei = "表層工";
    rec->Koumoku = "厚さ";
    EXPECT_TRUE(HeadExists("旧工事", "表層工", "", "厚さ", ""));
    ASSERT_TRUE(LoadHeadData(*rec));
    EXPECT_EQ(rec->ID, 5);
    EXPECT_EQ(rec->KoukuMei(), QString());
    EXPECT_EQ(rec->SaimokuMei, QString());
    LoadLineData(*rec);
    ASSERT_EQ(rec->LineDate.size(), 1);
    EXPECT_EQ(linedate::Field(rec->LineDate.at(0), 2), "No.1");
    EXPECT_EQ(linedate::Field(rec->LineDate.at(0), 3), QString());  // NULL column → empty field
    // Each entry is the Kousyumei, a '#' and the detail. The '#' stays when the detail is empty,
    // so an entry can be split the same way in both cases.
    EXPECT_EQ(GetKousyuSaimokuList("旧工事", "", "厚さ"), QStringList{"表層工#"});
    // The NULL matches the empty text alone, not a name that is filled in.
    EXPECT_FALSE(HeadExists("旧工事", "表層工", "工区", "厚さ", ""));
    // A NULL job name is found as the empty one, and only so.
    execSql("insert into DEKIGATAHAED (ID,KOJIMEI,KOUSYUMEI,KOUKUMEI,SOKUTEIKOUMOKU,SAIMOKUMEI) "
            "values (6,NULL,'表層工','','厚さ','')");
    EXPECT_TRUE(HeadExists("", "表層工", "", "厚さ", ""));
    EXPECT_FALSE(HeadExists("旧", "表層工", "", "厚さ", ""));

    rec->tekiyou = "new";
    // The save finds header 5 in spite of its NULLs and asks before overwriting. The total of two
    // is this header and the one added under ID 6.
    EXPECT_TRUE(SaveHeadData(*rec));
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(rec->ID, 5);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 2);
    // The update writes empty texts, never NULL.
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED where KOUKUMEI='' and SAIMOKUMEI='' "
                      "and TEKIYOU='new'"),
              1);
}

TEST_F(StorageTest, SheetsDifferingOnlyInDetailAreTwoSheets)
{
    fillSheet(*rec);
    rec->SaimokuMei.clear();
    ASSERT_TRUE(SaveHeadData(*rec));
    // The detail is part of the key, so the second save finds no stored sheet: it asks nothing and
    // assigns ID 2.
    rec->SaimokuMei = "細目A";
    ASSERT_TRUE(SaveHeadData(*rec));
    EXPECT_TRUE(messages.all.isEmpty());
    EXPECT_EQ(rec->ID, 2);
    EXPECT_EQ(GetKousyuSaimokuList(rec->KojiMei(), rec->KoukuMei(), rec->Koumoku),
              (QStringList{"上層路盤工#", "上層路盤工#細目A"}));
}

TEST_F(StorageTest, FailedLineReplaceKeepsStoredRows)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    rec->yousiki = "1";  // thickness: remark is LINE6
    // Builds 500 rows with the same remark, except that badRow gets 17 characters, one more than
    // LINE6 takes. Rows count from 1, so 0 means no bad row.
    auto thicknessRows = [&](const QString &tag, int badRow) {
        QStringList rows;
        for (int i = 1; i <= 500; ++i) {
            const QString remark = i == badRow ? QString(17, QChar(u'髙')) : tag;
            rows << linedate::MakeRow(rec->ID, {QStringLiteral("No.%1").arg(i), "0", "100", "101", "1", remark}, i);
        }
        return rows;
    };
    rec->LineDate = thicknessRows("old", 0);
    ASSERT_TRUE(ReplaceLineData(*rec));
    // The full rows are kept, not just their number: a partial replace could leave 500 rows of
    // mixed content.
    const QStringList before = storedRows(rec->ID);
    ASSERT_EQ(before.size(), 500);

    messages.clear();
    // The bad row lies in the middle, so a replace that deleted the old rows first, or wrote rows
    // as it checked them, would show up as a difference from the snapshot.
    rec->LineDate = thicknessRows("new", 300);
    EXPECT_FALSE(ReplaceLineData(*rec));
    ASSERT_EQ(messages.all.size(), 1);
    // The message has to name both the survey point and the column, since the user must find one
    // cell among 500 rows.
    EXPECT_TRUE(messages.all.at(0).text.contains("No.300")) << messages.all.at(0).text.toStdString();
    EXPECT_TRUE(messages.all.at(0).text.contains("摘要")) << messages.all.at(0).text.toStdString();
    EXPECT_EQ(storedRows(rec->ID), before);

    // A character without a Shift_JIS form is refused the same way.
    messages.clear();
    rec->LineDate = thicknessRows("new", 0);
    // Index 41 holds row 42, as the rows count from 1.
    rec->LineDate[41] = linedate::MakeRow(rec->ID, {"No.42", "0", "100", "101", "1", "😀"}, 42);
    EXPECT_FALSE(ReplaceLineData(*rec));
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all.at(0).text.contains("No.42"));
    EXPECT_EQ(storedRows(rec->ID), before);

    // 16 full-width characters fit VARCHAR(16).
    messages.clear();
    rec->LineDate = thicknessRows("new", 0);
    rec->LineDate[0] = linedate::MakeRow(rec->ID, {"No.1", "0", "100", "101", "1", QString(16, QChar(u'髙'))}, 1);
    // After two refusals the same record saves normally, so a refused replace leaves nothing
    // behind that blocks the next one.
    EXPECT_TRUE(ReplaceLineData(*rec));
    EXPECT_TRUE(messages.all.isEmpty());
    const QStringList after = storedRows(rec->ID);
    ASSERT_EQ(after.size(), 500);
    EXPECT_EQ(linedate::Line(after.at(0), 6), QString(16, QChar(u'髙')));
    EXPECT_EQ(linedate::Line(after.at(499), 6), "new");
}

TEST_F(StorageTest, EngineRefusalMidwayRollsBackTheWholeReplace)
{
    // A file whose LINE6 is narrower than usual: the engine refuses row 300
    // after 299 rows went in; the old rows must all still be there.
    rec.reset();
    // The embedded engine can keep the database file open between operations. Idle connections
    // must be let go before the file is removed and made anew under the same name.
    fb::releaseIdleAttachments();
    ASSERT_TRUE(QFile::remove(GetDbFileName()));
    testsupport::makeEmptyDatabase(GetDbFileName());
    // LINE6 gets 4 characters here instead of 16. A remark of five then passes the program's own
    // length check and is stopped by the engine, which is the way a failure in the middle of the
    // writing can be provoked.
    QString ddl = "create table DEKIGATALINE (ID INTEGER";
    for (int n = 1; n <= 18; ++n)
        ddl += QStringLiteral(", LINE%1 VARCHAR(%2)").arg(n).arg(n == 6 ? 4 : 16);
    execSql(ddl + ", LINENO VARCHAR(8))");
    rec = std::make_unique<Tdeki>();
    fillSheet(*rec);
    rec->yousiki = "1";
    ASSERT_TRUE(SaveHeadData(*rec));
    // Row badRow gets a remark of five characters, the others "ok", which fits the narrow column;
    // 0 gives a set without a bad row.
    auto rows = [&](int badRow) {
        QStringList out;
        for (int i = 1; i <= 500; ++i)
            out << linedate::MakeRow(rec->ID, {QStringLiteral("No.%1").arg(i), "0", "100", "101", "1",
                                               i == badRow ? QString(5, QChar(u'髙')) : QStringLiteral("ok")},
                                     i);
        return out;
    };
    rec->LineDate = rows(0);
    ASSERT_TRUE(ReplaceLineData(*rec));
    const QStringList before = storedRows(rec->ID);
    messages.clear();
    rec->LineDate = rows(300);
    // Row 1 is written before the engine refuses row 300. If the earlier writes were kept,
    // "changed" would appear in the stored rows.
    rec->LineDate[0] = linedate::MakeRow(rec->ID, {"changed"}, 1);
    // The error ends the action: one message, through the action's wrapper.
    EXPECT_FALSE(useraction::run(QStringLiteral("保存"), [&] { ReplaceLineData(*rec); }));
    ASSERT_EQ(messages.all.size(), 1);
    // ReplaceLineData does not report this failure itself: the error leaves it as an exception,
    // and the wrapper turns it into one message that names the action.
    EXPECT_TRUE(messages.all.at(0).text.startsWith("「保存」を実行できませんでした。\n")) << messages.all.at(0).text.toStdString();
    EXPECT_EQ(storedRows(rec->ID), before);
}

TEST_F(StorageTest, WholeSheetSaveIsAllOrNothing)
{
    fillSheet(*rec);
    // The 17 characters are in LINE12, the remark of this sheet kind, one over the column's 16.
    rec->LineDate[1] = linedate::MakeRow(0, {"No.2", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0",
                                             QString(17, QChar(u'髙'))}, 4);
    // The rows are checked before the header is written. Saving the header first would leave a
    // sheet without rows and would already have sent a notice.
    EXPECT_FALSE(SaveSheetData(*rec));  // a bad cell: not even the header is written
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all.at(0).text.contains("No.2"));
    EXPECT_TRUE(messages.all.at(0).text.contains("摘要"));
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 0);
    EXPECT_EQ(notices, 0);

    // Rebuilds the three good rows; the clear inside fillSheet drops the bad one.
    fillSheet(*rec);
    messages.clear();
    ASSERT_TRUE(SaveSheetData(*rec));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(storedRows(rec->ID).size(), 3);

    // Declining the overwrite leaves header and rows as stored.
    rec->LineDate.removeLast();
    messages.otherwise = msg::Answer::No;
    EXPECT_FALSE(SaveSheetData(*rec));
    EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});
    EXPECT_EQ(storedRows(rec->ID).size(), 3);

    messages.otherwise = msg::Answer::Yes;
    ASSERT_TRUE(SaveSheetData(*rec));
    EXPECT_EQ(storedRows(rec->ID).size(), 2);

    auto back = fresh(*rec);
    // LoadSheetData has to drop this entry. It differs there from LoadLineData, which appends to
    // the rows already held.
    back->LineDate << "stale";
    ASSERT_TRUE(LoadSheetData(*back));
    EXPECT_EQ(back->ID, rec->ID);
    EXPECT_EQ(back->tekiyou, rec->tekiyou);
    EXPECT_EQ(back->LineDate, storedRows(rec->ID));

    back->Koumoku = "未登録";
    EXPECT_FALSE(LoadSheetData(*back));
    EXPECT_EQ(back->ID, 0);
    // When the key is not found the ID becomes 0 but the rows stay, so a caller has to go by the
    // return value, not by whether LineDate is empty.
    EXPECT_EQ(back->LineDate.size(), 2);  // left as it was
}

// A text the engine would refuse (one that ends on a code the engine reads
// across into what follows, README) is refused by name, in the header and
// in the rows, before anything is written; an IBM extension kanji there is
// stored in its NEC-selected code; the characters next to these codes store.
TEST_F(StorageTest, CharactersTheEngineRefusesAreRefusedByNameBeforeAnythingIsWritten)
{
    // Builds a character from its code page 932 bytes, so the tables can name characters that have
    // no readable form in source text.
    const auto at = [](const char *hex) { return fb::fromCp932(QByteArray::fromHex(hex)); };
    const struct {
        QString c;
        QString shown;  // how the message names it
        bool inRow;     // a row's remark, else the header's
    } cases[] = {
        {at("80"), "U+0080", false},
        {QString(QChar(0xFEFF)), "U+FEFF", true},
        {at("f080"), "U+E03F", true},
        {at("f0ef"), "U+E0AE", false},
        {at("f99f"), "U+E6FA", true},
        {at("f9e0"), "U+E73B", false},
    };
    // The character under test is put at the end of the text, the place where the user-defined
    // codes in the table are refused. The same kind of character in front of a letter can be
    // stored, as the byte-for-byte test shows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        fillSheet(*rec);
        if (c.inRow)
            rec->LineDate[1] = linedate::MakeRow(0, {"No.2", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0", "前" + c.c}, 4);
        else
            rec->tekiyou = "摘要" + c.c;
        messages.clear();
        // An engine error here means the program's check let the character through. Catching it
        // records a failure and lets the remaining cases run.
        try {
            EXPECT_FALSE(SaveSheetData(*rec));
        } catch (const fb::DbError &e) {
            ADD_FAILURE() << e.what();
        }
        // A bad cell in a row is introduced by its survey point, a bad header text by the field
        // name alone. The character is given as a code point, since these have no visible form.
        EXPECT_EQ(messages.texts(), QStringList{(c.inRow ? "測点「No.2」の" : "") + QStringLiteral("摘要に保存できない文字「") +
                                                c.shown + "」が含まれています。"});
        // Empty tables also let the next case start with an unstored key, so no overwrite question
        // joins its messages.
        EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 0);
        EXPECT_EQ(countOf("select count(*) as N from DEKIGATALINE"), 0);
    }

    // At the end of a text an IBM extension kanji takes its NEC-selected
    // code; before an ASCII letter, Windows' code.
    const struct {
        const char *windows, *nec;
    } kanji[] = {
        {"fa80", "ed63"}, {"fa90", "ed73"}, {"fae0", "edc4"}, {"fb82", "ee65"}, {"fb92", "ee75"}, {"fbe8", "eecc"},
    };
    // The same character is placed in two positions: at the end of the header remark, where the
    // nec code is expected, and before an "A" in the row, where the windows code is.
    for (const auto &k : kanji) {
        SCOPED_TRACE(k.windows);
        fillSheet(*rec);
        rec->tekiyou = "摘要" + at(k.windows);
        rec->LineDate[1] = linedate::MakeRow(0, {"No.2", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0", at(k.windows) + "A"}, 4);
        messages.clear();
        ASSERT_TRUE(SaveSheetData(*rec));
        EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join('|').toStdString();
        fb::DbOperation op(GetDbFileName());
        // The cast to OCTETS hands over the bytes as stored, without a character set conversion.
        // Read as text, the two codes of a kanji would look the same and the check would prove
        // nothing.
        op.query().setSql(QStringLiteral("select cast(h.TEKIYOU as varchar(200) character set octets) as H, "
                                         "cast(l.LINE12 as varchar(200) character set octets) as L from DEKIGATAHAED h "
                                         "join DEKIGATALINE l on l.ID = h.ID where l.LINE1 = 'No.2'"));
        op.query().open();
        EXPECT_EQ(op.query().blob(QStringLiteral("H")).toHex(), fb::toCp932("摘要").toHex() + k.nec);
        // The trailing 41 is the hexadecimal code of the letter A that follows the kanji.
        EXPECT_EQ(op.query().blob(QStringLiteral("L")).toHex(), QByteArray(k.windows) + "41");
        auto back = fresh(*rec);
        ASSERT_TRUE(LoadSheetData(*back));
        // Both codes are read back as the same character, so the choice of code stays inside the
        // database and the record does not change through a save and load.
        EXPECT_EQ(back->tekiyou, rec->tekiyou);
        EXPECT_EQ(linedate::Line(back->LineDate.at(1), 12), at(k.windows) + "A");
        // Each pass saves the same key. Without emptying both tables the next save would ask to
        // overwrite, and the check for no messages would fail.
        op.query().setSql(QStringLiteral("delete from DEKIGATALINE"));
        op.query().exec();
        op.query().setSql(QStringLiteral("delete from DEKIGATAHAED"));
        op.query().exec();
        op.close();
        rec = std::make_unique<Tdeki>();
    }

    // The neighbouring codes are joined into one text, so one save covers them. The text has 15
    // characters and so still fits LINE12, which takes 16.
    QString near;
    for (const char *hex : {"a0", "f07e", "f0a0", "f0df", "f0f0", "f97e", "f9f0", "fa7e", "faa0", "fadf", "faf0",
                            "fb7e", "fba0", "fbdf", "fbf0"})
        near += at(hex);
    fillSheet(*rec);
    rec->tekiyou = near;
    rec->LineDate[1] = linedate::MakeRow(0, {"No.2", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0", near}, 4);
    messages.clear();
    ASSERT_TRUE(SaveSheetData(*rec));
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join('|').toStdString();
    auto back = fresh(*rec);
    ASSERT_TRUE(LoadSheetData(*back));
    EXPECT_EQ(back->tekiyou, near);
    EXPECT_EQ(linedate::Line(back->LineDate.at(1), 12), near);
}

// A sheet another client stored, with codes the engine took where they
// stand (in the survey point and the remarks), loads and saves again byte
// for byte.
TEST_F(StorageTest, ASheetAnotherClientStoredSavesAgainByteForByte)
{
    // The literals are split before "A" because a hexadecimal escape in C++ takes in as many hex
    // digits as follow, and A is one of them.
    const QByteArray stored[] = {
        "No\xf0\x80" "A",  // a user-defined character before a letter
        "\xfa\x80" "A",    // 兤 in Windows' code before a letter
        "\xed\x63",        // 兤 in its NEC-selected code at the end
        "\x80 1",          // U+0080 before a space
        "\xf9\xef\xf0\x40",
    };
    for (const QByteArray &bytes : stored) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        rec = std::make_unique<Tdeki>();
        fillSheet(*rec);
        ASSERT_TRUE(SaveSheetData(*rec));
        // Returns the header remark and the LINE1 of one row as raw bytes, joined by '|'. Row
        // number 0004 is the second row that fillSheet builds.
        auto raw = [&] {
            fb::DbOperation op(GetDbFileName());
            op.query().setSql(QStringLiteral("select cast(h.TEKIYOU as varchar(200) character set octets) as H, "
                                             "cast(l.LINE1 as varchar(200) character set octets) as L from DEKIGATAHAED h "
                                             "join DEKIGATALINE l on l.ID = h.ID where l.LINENO = '0004'"));
            op.query().open();
            const QByteArray both = op.query().blob(QStringLiteral("H")) + '|' + op.query().blob(QStringLiteral("L"));
            op.close();
            return both;
        };
        {
            // setBlob hands over the bytes unconverted; setText would encode a text and might
            // choose another code. The block closes this operation before the bytes are read
            // again.
            fb::DbOperation op(GetDbFileName());  // the bytes as the other client wrote them
            op.query().setSql(QStringLiteral("update DEKIGATAHAED set TEKIYOU = :A"));
            op.query().setBlob(QStringLiteral("A"), bytes);
            op.query().exec();
            op.query().setSql(QStringLiteral("update DEKIGATALINE set LINE1 = :A where LINENO = '0004'"));
            op.query().setBlob(QStringLiteral("A"), bytes);
            op.query().exec();
            op.close();
        }
        const QByteArray before = raw();
        // Makes sure that the engine stored the bytes unchanged; otherwise the comparison after
        // the save would start from something else.
        ASSERT_EQ(before, bytes + '|' + bytes);
        auto back = fresh(*rec);
        ASSERT_TRUE(LoadSheetData(*back));
        EXPECT_EQ(back->tekiyou, fb::fromCp932(bytes));
        messages.clear();
        // This save takes the texts from a loaded record, so the bytes must survive decoding and
        // encoding. Kanji are included in either code, and the encoder has to arrive at the one
        // that was stored for each position.
        ASSERT_TRUE(SaveSheetData(*back));
        EXPECT_EQ(messages.texts(), QStringList{"データを上書き保存しますか？"});  // answered yes
        EXPECT_EQ(raw().toHex(), before.toHex());
        // The next pass saves the same key again and has to find both tables empty, as the first
        // save is meant to be a new sheet.
        fb::DbOperation op(GetDbFileName());
        op.query().setSql(QStringLiteral("delete from DEKIGATALINE"));
        op.query().exec();
        op.query().setSql(QStringLiteral("delete from DEKIGATAHAED"));
        op.query().exec();
        op.close();
    }
}

TEST_F(StorageTest, LinesLoadInLineNumberOrderAndAppend)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    rec->LineDate.clear();
    // The rows are written out of order on purpose. The load returns 3, 7, 12, so the order comes
    // from LINENO and not from the order of insertion.
    for (int n : {12, 3, 7})
        rec->LineDate << linedate::MakeRow(rec->ID, {QStringLiteral("No.%1").arg(n)}, n);
    ASSERT_TRUE(ReplaceLineData(*rec));
    // LoadLineData does not clear the list. A caller that wants just the stored rows has to empty
    // LineDate first.
    rec->LineDate = QStringList{"keep"};
    LoadLineData(*rec);
    ASSERT_EQ(rec->LineDate.size(), 4);
    EXPECT_EQ(rec->LineDate.at(0), "keep");
    EXPECT_EQ(linedate::RowNo(rec->LineDate.at(1)), "0003");
    EXPECT_EQ(linedate::RowNo(rec->LineDate.at(2)), "0007");
    EXPECT_EQ(linedate::RowNo(rec->LineDate.at(3)), "0012");
}

// The load of a print: the rule fields of the key the record holds before
// (when asked), the window's values, then the stored header and rows of the
// key they give; an unstored key leaves no rows and the header defaults.
TEST_F(StorageTest, LoadToPrintReadsTheRuleOfTheKeyHeldThenTheStoredSheet)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveSheetData(*rec));
    // The rule belongs to the key the record holds before the window's values arrive, and the
    // stored sheet to the key after. This is how the test can tell which key each part was read
    // with.
    execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,JISYAMEI,JYOUGENMOJI,KAGENMOJI) "
            "values (1,'前の工種','前の項目','','前の社内規格','上','下')");
    // The second case must leave the rule fields as they are. In the third the sheet is not
    // stored, but the rule is still filled in because it was read earlier, with the previous key.
    const struct {
        bool readRule;
        const char *koumoku;  // what the window's values give
        bool found;
        const char *jisyakikaku, *jyougenMoji;
        int rows;
    } cases[] = {
        {true, "基準高", true, "前の社内規格", "上", 3},
        {false, "基準高", true, "そのまま", "そのまま", 3},
        {true, "未登録の項目", false, "前の社内規格", "上", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.readRule << " " << c.koumoku);
        // The previous pass left the window's key in the record, so the earlier key is put back,
        // along with marker values that show whether a field was written.
        rec->Kousyu->Kousyumei = "前の工種";
        rec->Koumoku = "前の項目";
        rec->SaimokuMei.clear();
        rec->jisyakikaku = rec->JyougenMoji = "そのまま";
        rec->LineDate = QStringList{"未保存"};
        rec->heikinti = "未保存";
        int calls = 0;
        // Plays the part of the window that fills in the key. The check inside it proves that
        // StartSheetToPrint has already dropped the unsaved rows by the time the window's values
        // are set.
        auto windowValues = [&] {
            ++calls;
            EXPECT_TRUE(rec->LineDate.isEmpty());
            rec->Kousyu->Kousyumei = "上層路盤工";
            rec->Koumoku = QString::fromUtf8(c.koumoku);
            rec->SaimokuMei = "髙規格";
        };
        // The order of these three calls matters: the rule is read with the key still held, then
        // the key is replaced, then the sheet is loaded. Setting the window's values first would
        // read the rule of the wrong key.
        StartSheetToPrint(*rec, c.readRule);
        windowValues();
        const bool found = LoadSheetData(*rec);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(rec->jisyakikaku, QString::fromUtf8(c.jisyakikaku));
        EXPECT_EQ(rec->JyougenMoji, QString::fromUtf8(c.jyougenMoji));
        EXPECT_EQ(rec->LineDate.size(), c.rows);
        EXPECT_EQ(rec->ID, c.found ? 1 : 0);
        // A found sheet brings back the stored "-4.0", an unstored one the empty default. In
        // neither case may the unsaved text remain.
        EXPECT_EQ(rec->heikinti, c.found ? "-4.0" : "");
        if (c.rows) {
            EXPECT_EQ(linedate::Line(rec->LineDate.at(2), 12), "髙～①3");
        }
    }
}

TEST_F(StorageTest, DeleteSheetAndDeleteJobSheets)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    ASSERT_TRUE(ReplaceLineData(*rec));
    // Three sheets of three rows each are stored: two of the first job and one of another, nine
    // rows in total. The IDs are kept to check later whose rows are gone.
    const int first = rec->ID;
    rec->Koumoku = "幅";
    ASSERT_TRUE(SaveHeadData(*rec));
    ASSERT_TRUE(ReplaceLineData(*rec));
    rec->Kouji->kojimei = "別工事";
    ASSERT_TRUE(SaveHeadData(*rec));
    ASSERT_TRUE(ReplaceLineData(*rec));
    const int other = rec->ID;

    // An unstored key deletes nothing.
    auto unstored = fresh(*rec);
    unstored->Koumoku = "無い";
    DeleteSheetData(*unstored);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 3);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATALINE"), 9);

    // rec now holds the key of the last sheet, so job and Koumoku are set back to those of the
    // first one.
    auto one = fresh(*rec);
    one->Kouji->kojimei = "髙橋①線道路改良工事～第2工区";
    one->Koumoku = "基準高";
    DeleteSheetData(*one);
    // The caller gives just the key; DeleteSheetData looks up the ID and leaves it in the record.
    EXPECT_EQ(one->ID, first);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 2);
    EXPECT_TRUE(storedRows(first).isEmpty());

    // This call goes by the job name. The record still carries the ID and Koumoku of the sheet
    // deleted above, and yet the job's other sheet is removed, while the other job keeps its three
    // rows.
    DeleteKojiSheets(*one);  // the remaining sheet of that job
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAHAED"), 1);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATALINE"), 3);
    EXPECT_EQ(storedRows(other).size(), 3);
}

TEST_F(StorageTest, LoadJobByName)
{
    rec->Kouji->fCode = "K-1";
    rec->Kouji->kojimei = "工事甲";
    rec->Kouji->Tantousya = "担当";
    ASSERT_TRUE(rec->Kouji->PutData());

    auto r = std::make_unique<Tdeki>();
    r->Kouji->kojimei = "工事甲";
    LoadKojiByName(*r);
    EXPECT_EQ(r->Kouji->Code(), "K-1");
    EXPECT_EQ(r->Kouji->Tantousya, "担当");

    // An unknown name clears the job completely, including the name that was searched for, so no
    // details of the job loaded before remain under it.
    r->Kouji->kojimei = "無い工事";
    LoadKojiByName(*r);
    EXPECT_EQ(r->Kouji->Code(), QString());
    EXPECT_EQ(r->Kouji->kojimei, QString());
    EXPECT_EQ(r->Kouji->Tantousya, QString());
}

TEST_F(StorageTest, UnknownJobNameNeverLoadsAJobStoredWithoutCode)
{
    // An older file may hold a job whose code is empty.
    execSql("insert into KOJI (CODE,KOJIMEI,TANTOUSYA,HACYU) values ('','コード無し工事','乙','発注者乙')");
    auto r = std::make_unique<Tdeki>();
    r->Kouji->kojimei = "無い工事";
    // Old values are set first, so the empty results below prove that the fields were cleared and
    // not just never filled.
    r->Kouji->fCode = "K-9";
    r->Kouji->Tantousya = "前の担当";
    LoadKojiByName(*r);
    EXPECT_EQ(r->Kouji->Code(), QString());
    EXPECT_EQ(r->Kouji->kojimei, QString());
    EXPECT_EQ(r->Kouji->Tantousya, QString());
    EXPECT_EQ(r->Kouji->Hacyu, QString());
}

TEST_F(StorageTest, TabsAndLineBreaksInCellsAreStoredExactly)
{
    fillSheet(*rec);
    ASSERT_TRUE(SaveHeadData(*rec));
    // Written: every cell as it is (a TAB in its field, CR and LF kept); a
    // cell that is exactly the filler stays the filler.
    const QStringList written = {"a\rb", "a\nb", "\r\n", "末尾\r", "\n", "ok", "1\t2", "\t", "x\ty\r\nz"};
    rec->LineDate.clear();
    for (int i = 0; i < written.size(); ++i) {
        // The row is put together field by field: the ID, LINE1 to LINE12 with the tested text
        // last, six fillers and the row number, 20 fields in all.
        QStringList f{QString::number(rec->ID), "No.1", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0",
                      written[i]};
        for (int n = 13; n <= 18; ++n)
            f << F;
        f << linedate::LineNoText(i + 1);
        rec->LineDate << linedate::JoinFields(f);
    }
    ASSERT_TRUE(ReplaceLineData(*rec));
    const QStringList back = storedRows(rec->ID);
    ASSERT_EQ(back.size(), written.size());
    for (int i = 0; i < written.size(); ++i) {
        // RawField 13 is LINE12, as field 1 is the ID. The row number after it shows that a TAB in
        // the cell did not push the later fields along.
        EXPECT_EQ(linedate::RawField(back.at(i), 13), written[i]) << i;
        EXPECT_EQ(linedate::RowNo(back.at(i)), linedate::LineNoText(i + 1)) << i;
    }
    // storedRows joins and splits the fields again, which could hide a changed text in the table.
    // This reads the column itself to show that no escaped form was stored.
    EXPECT_EQ(testsupport::textsOf(
                  QStringLiteral("select LINE12 from DEKIGATALINE where ID=%1 order by LINENO").arg(rec->ID), "LINE12"),
              written)
        << "the column holds the text itself";

    // Read: a TAB, CR or LF that another program stored inside a cell stays
    // in its field and does not move the later fields of the row.
    const QStringList read = {"a\tb", "\t", "x\ty\r\nz", "\n", "c\rr"};
    // The rows are replaced by ones inserted with plain SQL, so the second half tests the loader
    // without ReplaceLineData having prepared the cells.
    execSql(QStringLiteral("delete from DEKIGATALINE where ID=%1").arg(rec->ID));
    {
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        // The tested text goes into LINE1 and LINE3, with fixed values in LINE2 and LINE18. A
        // shift caused by either cell would then show in a column after it.
        q.setSql("insert into DEKIGATALINE (ID,LINE1,LINE2,LINE3,LINE18,LINENO) values (:A,:B,'0',:C,'r',:D)");
        for (int i = 0; i < read.size(); ++i) {
            q.setInt("A", rec->ID);
            q.setText("B", read[i]);
            q.setText("C", read[i]);
            q.setText("D", linedate::LineNoText(i + 1));
            q.exec();
        }
        op.close();
    }
    rec->LineDate.clear();
    LoadLineData(*rec);
    ASSERT_EQ(rec->LineDate.size(), read.size());
    for (int i = 0; i < read.size(); ++i) {
        const QString &row = rec->LineDate.at(i);
        EXPECT_EQ(linedate::SplitRow(row).size(), linedate::kFieldCount);
        // A row has one TAB between neighbouring fields and none besides, so a TAB within a cell
        // has to be held in another form inside the row and turned back by RawField.
        EXPECT_EQ(row.count(QChar(u'\t')), linedate::kFieldCount - 1) << i;
        EXPECT_EQ(linedate::RawField(row, 2), read[i]) << i;
        EXPECT_EQ(linedate::Line(row, 2), "0") << i;
        // Field 4 is LINE3, which comes after the first tested cell and the fixed "0".
        EXPECT_EQ(linedate::RawField(row, 4), read[i]) << i;
        EXPECT_EQ(linedate::Line(row, 18), "r") << i;
        EXPECT_EQ(linedate::RowNo(row), linedate::LineNoText(i + 1)) << i;
    }
}

TEST_F(StorageTest, MeasuredItemListComesFromTheRules)
{
    // 厚さ is stored for two Kousyumei values and must be listed once. The list is taken from
    // KOUKUMEI of the rules, so it has entries although no sheet is stored.
    execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI) values (1,'a','厚さ')");
    execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI) values (2,'b','厚さ')");
    execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI) values (3,'b','幅')");
    QStringList list{"stale"};
    list = GetKoumokuList();
    // Sorted before the comparison, so the test does not depend on the order in which the list is
    // returned.
    list.sort();
    EXPECT_EQ(list, (QStringList{"厚さ", "幅"}));
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

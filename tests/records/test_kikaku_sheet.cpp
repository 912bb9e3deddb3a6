// The sheet's side of the tolerance rules: GetKikakuti, EnsureKikakuData, the
// pass/fail question of the data sheets and the work-type / section
// drop-down lists, on real database files.
#include "DataFolderFixture.h"
#include "DekiKikaku.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tdeki.h"
#include "TestMessages.h"
#include "TestSupport.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Holds a sheet whose key is 舗装工 / 厚さ / 表層. The sheet keeps the work type in its Kousyu object and
// the item and detail in fields of its own, and these three texts together select a rule, so a
// test changes one of them to reach another rule or none.
class KikakuSheetTest : public testsupport::DataFolderTest {
protected:
    // The folder is made before the sheet and outlives it, as TearDown releases the sheet first.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        rec = std::make_unique<Tdeki>();
        rec->Kousyu->Kousyumei = "舗装工";
        rec->Koumoku = "厚さ";
        rec->SaimokuMei = "表層";
    }
    void TearDown() override
    {
        rec.reset();
        DataFolderTest::TearDown();
    }
    // Every rule as one text: ID and the 14 text columns ("~" for NULL).
    QStringList rules()
    {
        QStringList cols{"KOUSYUMEI", "KOUKUMEI", "KUBUN", "KIKAKUUE", "KIKAKUSHITA", "GOUHI",
                         "JYOUKEN", "JISYAMEI", "JISYAUE", "JISYASHITA", "TEKIOU",
                         "SAIMOKUMEI", "JYOUGENMOJI", "KAGENMOJI"};
        // A NULL in one column would turn the whole joined text into NULL, so each name is wrapped
        // before joining. "~" also keeps a NULL apart from an empty text, which shows as nothing
        // between two bars.
        for (QString &c : cols)
            c = "coalesce(" + c + ",'~')";
        return testsupport::textsOf("select ID||'|'||" + cols.join("||'|'||") + " as R from DEKIGATAKIKAKU order by ID",
                                    "R");
    }
    // Fills what EnsureKikakuData copies into a new rule. The first pair of limits goes to
    // KIKAKUUE and KIKAKUSHITA, the second to JISYAUE and JISYASHITA. The switch, the condition
    // and the name in JISYAMEI come from the sheet's kikaku record, not from the sheet itself. The
    // detail is left alone.
    void setSheetTolerances()
    {
        rec->jyougen1 = "+10";
        rec->kagen1 = "-5";
        rec->jyougen2 = "8";
        rec->kagen2 = "-4";
        rec->kubun = "1";
        rec->tekiyou = "摘要①";
        rec->kikaku->gouhi = "UnChecked";
        rec->kikaku->jyouken.clear();
        rec->kikaku->jisyamei = "社内規格";
    }

    std::unique_ptr<Tdeki> rec;
};

// The second rule differs from the wanted one in the detail alone, and its limit of 99 would
// betray a lookup that ignored the detail. The key and heikinti are checked too, because they
// belong to the sheet and a rule must not overwrite them.
TEST_F(KikakuSheetTest, GetKikakutiReadsTheRuleOfTheKey)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KUBUN,KIKAKUUE,KIKAKUSHITA,GOUHI,"
         "JYOUKEN,JISYAMEI,JISYAUE,JISYASHITA,TEKIOU,SAIMOKUMEI,JYOUGENMOJI,KAGENMOJI) values "
         "(4,'舗装工','厚さ','2','+7','-7','Checked','c','自社','5','-5','備考','表層','以内','以上')");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KUBUN,KIKAKUUE,SAIMOKUMEI) values "
         "(5,'舗装工','厚さ','0','99','基層')");
    rec->heikinti = "1.2";
    GetKikakuti(*rec);
    EXPECT_EQ(rec->jyougen1, "+7");
    EXPECT_EQ(rec->kagen1, "-7");
    EXPECT_EQ(rec->jyougen2, "5");
    EXPECT_EQ(rec->kagen2, "-5");
    EXPECT_EQ(rec->kubun, "2");
    EXPECT_EQ(rec->tekiyou, "備考");
    EXPECT_EQ(rec->jisyakikaku, "自社");
    EXPECT_EQ(rec->JyougenMoji, "以内");
    EXPECT_EQ(rec->KagenMoji, "以上");
    EXPECT_EQ(rec->Kousyu->Kousyumei, "舗装工");
    EXPECT_EQ(rec->Koumoku, "厚さ");
    EXPECT_EQ(rec->SaimokuMei, "表層");
    EXPECT_EQ(rec->heikinti, "1.2");
    EXPECT_TRUE(messages.all.isEmpty());
}

// A rule for the same work type and item exists under another detail and must not be taken as a
// substitute. The fields are filled beforehand, so finding them empty shows that the call cleared
// them. kubun becomes empty here, unlike the "-1" that TKikaku loads for a missing rule.
TEST_F(KikakuSheetTest, GetKikakutiWithoutRuleEmptiesTheToleranceFields)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,SAIMOKUMEI) values "
         "(1,'舗装工','厚さ','9','基層')");
    setSheetTolerances();
    rec->jisyakikaku = "x";
    rec->JyougenMoji = "x";
    rec->KagenMoji = "x";
    rec->heikinti = "1.2";
    rec->ID = 17;
    GetKikakuti(*rec);
    for (const QString *f : {&rec->jyougen1, &rec->jyougen2, &rec->kagen1, &rec->kagen2,
                             &rec->tekiyou, &rec->kubun, &rec->jisyakikaku, &rec->JyougenMoji,
                             &rec->KagenMoji})
        EXPECT_TRUE(f->isEmpty()) << f->toStdString();
    EXPECT_EQ(rec->SaimokuMei, "表層");
    EXPECT_EQ(rec->heikinti, "1.2");
    EXPECT_EQ(rec->ID, 17);

    // A detail longer than its rule column cannot have a rule: no error either.
    rec->SaimokuMei = QString(100, u'細');
    // Filled again because the first call emptied it; otherwise the check after the second call
    // would prove nothing.
    rec->kubun = "0";
    GetKikakuti(*rec);
    EXPECT_TRUE(rec->kubun.isEmpty());
    EXPECT_TRUE(messages.all.isEmpty());
}

// Covers two forms found in stored rows: a NULL detail must match the sheet's empty one, and a
// remark holding just the line feed filler must arrive as an empty text.
TEST_F(KikakuSheetTest, GetKikakutiFindsARuleWithNullDetailAndFillerCells)
{
    fb::DbOperation op(GetDbFileName());
    op.query().setSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KIKAKUUE,TEKIOU,"
                      "SAIMOKUMEI) values (1,'舗装工','厚さ','3',:A,NULL)");
    op.query().setText("A", "\n");
    op.query().exec();
    op.close();
    rec->SaimokuMei.clear();
    GetKikakuti(*rec);
    EXPECT_EQ(rec->jyougen1, "3");
    EXPECT_TRUE(rec->tekiyou.isEmpty());
    EXPECT_TRUE(rec->SaimokuMei.isEmpty());
}

TEST_F(KikakuSheetTest, EnsureRegistersARuleOnlyWhenNoneExists)
{
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI) values (6,'a','b','')");
    setSheetTolerances();
    // The sheet's ID differs from both the stored rule's 6 and the new rule's 7, so a mix-up
    // between sheet IDs and rule IDs would be visible.
    rec->ID = 3;
    ASSERT_TRUE(EnsureKikakuData(*rec));
    EXPECT_EQ(rec->ID, 3);  // the sheet keeps its own ID
    // ID 7 is the largest stored ID plus one. The empty place after UnChecked is the condition,
    // stored as an empty text, while the two "~" at the end show that JYOUGENMOJI and KAGENMOJI
    // are left NULL.
    const QString first = "7|舗装工|厚さ|1|+10|-5|UnChecked||社内規格|8|-4|摘要①|表層|~|~";
    EXPECT_EQ(rules(), (QStringList{"6|a|b|~|~|~|~|~|~|~|~|~||~|~", first}));

    // Saved again with other tolerances: the rule stays as it was.
    rec->jyougen1 = "+20";
    rec->kubun = "0";
    // False also means "a rule was already there", so a caller cannot take it for an error; the
    // empty message list is what tells this case from a refusal.
    EXPECT_FALSE(EnsureKikakuData(*rec));
    EXPECT_EQ(rules().value(1), first);
    EXPECT_TRUE(messages.all.isEmpty());
}

// The dialog's rule differs from the sheet in its limit and in the switch. Comparing the complete
// rows before and after shows that saving a sheet does not alter a rule made by hand, not even in
// part.
TEST_F(KikakuSheetTest, EnsureLeavesARuleSavedByTheDialog)
{
    TKikaku dialogRule;
    dialogRule.kousyumei = "舗装工";
    dialogRule.Koumokumei = "厚さ";
    dialogRule.Saimokumei = "表層";
    dialogRule.KikakuDefaults();
    dialogRule.gouhi = "Checked";
    dialogRule.kikakuue = "12";
    ASSERT_TRUE(dialogRule.KikakuPutData());
    const QStringList before = rules();
    setSheetTolerances();
    EXPECT_FALSE(EnsureKikakuData(*rec));
    EXPECT_EQ(rules(), before);
}

// Unlike an existing rule, a text that does not fit is reported: the message opens with the failed
// registration and then names the field and its limit. The detail may have 64 characters, so 65
// are refused; the upper limit may have 16 bytes, so 17 are refused.
TEST_F(KikakuSheetTest, EnsureRefusesTextsThatDoNotFitAndWritesNothing)
{
    struct Case {
        const char *name;
        std::function<void(Tdeki &)> set;
        QString message;
    };
    const std::vector<Case> cases = {
        {"detail of 65 characters", [](Tdeki &r) { r.SaimokuMei = QString(65, u'細'); },
         "規格値を登録できません。細目名が長すぎます。全角64文字（半角128文字）以内で入力してください。"},
        {"upper limit of 17 bytes", [](Tdeki &r) { r.jyougen1 = "12345678901234567"; },
         "規格値を登録できません。規格値の上限値が長すぎます。全角8文字（半角16文字）以内で入力してください。"},
    };
    for (const Case &c : cases) {
        // The detail is restored here because a case may have changed it and setSheetTolerances
        // does not set it. Without this the second case would still carry the long detail of the
        // first.
        rec->SaimokuMei = "表層";
        setSheetTolerances();
        c.set(*rec);
        messages.clear();
        EXPECT_FALSE(EnsureKikakuData(*rec)) << c.name;
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.name;
        EXPECT_TRUE(rules().isEmpty()) << c.name;
    }
}

// An empty kubun on the sheet is stored as "-1", the same value KikakuDefaults gives a rule.
TEST_F(KikakuSheetTest, EnsureStoresNoAuthorityAsMinusOne)
{
    setSheetTolerances();
    rec->kubun.clear();
    ASSERT_TRUE(EnsureKikakuData(*rec));
    EXPECT_EQ(testsupport::textsOf("select KUBUN from DEKIGATAKIKAKU", "KUBUN"), QStringList{"-1"});
}

// Work type and detail are still set, so the missing item alone stops the registration, and no
// incomplete rule is written.
TEST_F(KikakuSheetTest, EnsureNeedsWorkTypeAndItem)
{
    setSheetTolerances();
    rec->Koumoku.clear();
    EXPECT_FALSE(EnsureKikakuData(*rec));
    EXPECT_TRUE(rules().isEmpty());
}

TEST_F(KikakuSheetTest, GouhiFromTheStoredRule)
{
    // No rule is stored yet, so the answer is off, the same as for a rule whose switch is off.
    EXPECT_FALSE(SheetRuleGouhi(*rec).on());
    TKikaku rule;
    rule.kousyumei = rec->KousyuMei();
    rule.Koumokumei = rec->Koumoku;
    rule.Saimokumei = rec->SaimokuMei;
    rule.kikakuue = "30";
    rule.kikakushita = "-20";
    rule.kubunmei = "0";
    rule.gouhi = "Checked";
    rule.jisyamei = "自社規格";
    ASSERT_TRUE(rule.KikakuPutData());
    EXPECT_TRUE(SheetRuleGouhi(*rec).on());
    // The tolerance dialog's record keeps the switch of the rule found; a key
    // without a rule leaves it as it was.
    TKikaku dialogRecord;
    RuleGouhi read = SheetRuleGouhi(*rec);
    EXPECT_TRUE(read.on());
    // SheetRuleGouhi returns its finding as a value and changes no record; the switch reaches the
    // dialog's record when KeepGouhi is called with it.
    EXPECT_TRUE(dialogRecord.gouhi.isEmpty());  // reading wrote nothing
    dialogRecord.KeepGouhi(read);
    EXPECT_EQ(dialogRecord.gouhi, "Checked");
    rec->Koumoku = "幅";
    read = SheetRuleGouhi(*rec);
    EXPECT_FALSE(read.on());
    // on() is false both for a missing rule and for one switched off, so found is needed to tell
    // them apart. KeepGouhi relies on that difference: with nothing found, the "Checked" kept
    // earlier stays.
    EXPECT_FALSE(read.found);
    dialogRecord.KeepGouhi(read);
    EXPECT_EQ(dialogRecord.gouhi, "Checked");
}

// 舗装工 is registered twice with different sort numbers and must be listed once. The lists are
// sorted before comparing, so their order is left open.
TEST_F(KikakuSheetTest, WorkTypeAndSectionLists)
{
    testsupport::execSql("insert into KOUSYUMEI (KOUSYU,SORTID) values ('舗装工',1)");
    testsupport::execSql("insert into KOUSYUMEI (KOUSYU,SORTID) values ('路盤工',2)");
    testsupport::execSql("insert into KOUSYUMEI (KOUSYU,SORTID) values ('舗装工',3)");
    QStringList list{"stale"};
    list = GetKousyuList();
    list.sort();
    QStringList expected{"舗装工", "路盤工"};
    expected.sort();
    EXPECT_EQ(list, expected);

    testsupport::execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第1工区','国道工事','1',1)");
    testsupport::execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第2工区','国道工事','1',2)");
    testsupport::execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('第9工区','他の工事','2',1)");
    testsupport::execSql("insert into KOUKUMEI (KOUKU,KOJIMEI,KOUJIID,SORTID) values ('名無し',NULL,'',1)");
    // Sections are picked by the name of the construction work, so the row of 他の工事 drops out. With
    // an empty name the row whose KOJIMEI is NULL is found, and a name of 200 characters gives an
    // empty list instead of a database error.
    rec->Kouji->kojimei = "国道工事";
    list = QStringList{"stale"};
    list = GetKoukuList(*rec);
    list.sort();
    EXPECT_EQ(list, (QStringList{"第1工区", "第2工区"}));
    rec->Kouji->kojimei = "";
    list = GetKoukuList(*rec);
    EXPECT_EQ(list, QStringList{"名無し"});
    rec->Kouji->kojimei = QString(200, u'工');
    list = GetKoukuList(*rec);
    EXPECT_TRUE(list.isEmpty());
}

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);

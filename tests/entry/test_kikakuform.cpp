// The tolerance rules without their dialog, on real database files: the
// stored 区分 text as the dialog reads it, the dialog's fields registered,
// loaded back, updated and deleted, the refusals, and the headings of the
// printed list (the dialog in test_kikakuti.cpp).
#include "KikakuForm.h"
#include "KikakuList.h"

#include "MessageService.h"
#include "TestSupport.h"
#include "kikaku_fixture.h"
#include "plPrev.h"
#include "uKikakuti.h"

#include <gtest/gtest.h>

namespace {

using kikakutest::KikakuRules;
using testsupport::countOf;

}  // namespace

// The stored 区分 text as the tolerance dialog reads it: as a number (read
// exactly in tests/records/test_authority.cpp).
TEST(KikakuKubun, StoredTextToAuthority)
{
    const struct { const char *text; int index; } cases[] = {
        {"-1", -1}, {"0", 0},  {"1", 1},  {"2", 2},   {"", -1},   {"x", -1},  {"1.5", -1}, {" 2", 2},
        {"3", -1},  {" 1", 1}, {"2 ", 2}, {"01", 1},  {"+2", 2},  {"1.0", -1}, {"２", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthorityIndex(AuthorityOfNumber(c.text)), c.index) << c.text;
}

TEST_F(KikakuRules, RegisterLoadUpdateAndDelete)
{
    TKikaku rec;
    KikakuFields f;
    f.kousyu = "舗装工";
    f.koumoku = "厚さ";
    f.saimoku = "表層";
    f.authority = Authority::Dogen;
    f.ue = "+10";
    f.shita = "-5";
    f.gouhi = true;
    f.jyouken = "10個以上";
    f.jisyamei = "社内規格";
    f.jisyaue = "+8";
    f.jisyashita = "-4";
    f.tekiou = "摘要";
    f.jyougenMoji = "上";
    f.kagenMoji = "下";
    KikakuFieldsToRecord(f, rec);
    ASSERT_TRUE(KikakuRegister(rec));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(countOf("select count(*) as N from KOUSYUMEI where KOUSYU=:A", "舗装工"), 1);
    EXPECT_EQ(countOf("select ID as N from DEKIGATAKIKAKU where KUBUN='1'"), 1);

    // Loaded back through the key; another detail shows the defaults.
    KikakuFields shown;
    shown.kousyu = "舗装工";
    shown.koumoku = "厚さ";
    shown.saimoku = "表層";
    KikakuShowKey(rec, shown);
    EXPECT_EQ(shown, f);
    shown.saimoku = "基層";
    KikakuShowKey(rec, shown);
    KikakuFields defaults;
    defaults.kousyu = "舗装工";
    defaults.koumoku = "厚さ";
    defaults.saimoku = "基層";
    EXPECT_EQ(shown, defaults);

    // Update after the overwrite question; No keeps the stored rule.
    f.ue = "+12";
    KikakuFieldsToRecord(f, rec);
    messages.answers = {msg::Answer::No, msg::Answer::Yes};
    EXPECT_FALSE(KikakuRegister(rec));
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU where KIKAKUUE='+10'"), 1);
    ASSERT_TRUE(KikakuRegister(rec));
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU where KIKAKUUE='+12' and ID=1"), 1);
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU"), 1);

    rec.KikakuDeleteData();
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU"), 0);
}

TEST_F(KikakuRules, RegisterRefusals)
{
    const struct { const char *ks; const char *km; QString jyouken; QStringList texts; } cases[] = {
        {"舗装工", "", "", {"項目名が空白です。入力してください。"}},
        {"", "", "", {"工種項目が空白です。入力してください。", "項目名が空白です。入力してください。"}},
        {"", "厚さ", "", {"工種項目が空白です。入力してください。"}},
        // 条件 holds 8 characters (16 bytes): nine full-width ones are refused
        // before the work type is registered.
        {"新工種", "厚さ", QString(9, QChar(u'条')), {}},
    };
    for (const auto &c : cases) {
        messages.clear();
        TKikaku rec;
        KikakuFields f;
        f.kousyu = c.ks;
        f.koumoku = c.km;
        f.jyouken = c.jyouken;
        KikakuFieldsToRecord(f, rec);
        EXPECT_FALSE(KikakuRegister(rec));
        if (c.texts.isEmpty()) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts().first().contains("条件")) << messages.texts().first().toStdString();
        } else {
            EXPECT_EQ(messages.texts(), c.texts);
        }
    }
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU"), 0);
    EXPECT_EQ(countOf("select count(*) as N from KOUSYUMEI"), 0);
    EXPECT_EQ(notices, 0);
}

// Every heading of the list prints whole inside its box, clear of the frame
// lines on both sides (a text wider than its box is squeezed against them).
TEST(KikakuListForm, HeadingsFitTheirBoxes)
{
    TplPrev pl;
    pl.BeginDoc();
    MakeKikakuListForm(pl);
    pl.EndDoc();
    int headings = 0;
    for (const TplPrev::Op &op : pl.Pages().at(0).ops) {
        if (op.text.isEmpty() || op.v[2] < 300 || op.v[3] > 400)
            continue;  // the heading row, 3.0 to 4.0 cm
        ++headings;
        TplPrev face;
        face.SetFontName(op.state.fontName);
        face.SetFontSize(op.state.fontSize);
        const int frame = 3;  // the frame's pen, 0.3 mm
        EXPECT_EQ(op.kind, TplPrev::OpKind::TextRectCC) << op.text.toStdString();
        EXPECT_LE(face.TextWidth(op.text) + frame, op.v[1] - op.v[0])
            << op.text.toStdString() << " at " << op.state.fontSize << " pt";
    }
    EXPECT_EQ(headings, 10);
}

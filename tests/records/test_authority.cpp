// 区分, the ordering authority of a sheet or rule: the stored texts read
// exactly, the text an authority is stored as, the name printed and the
// radio-group index.
#include "Authority.h"
#include "TestMain.h"

#include <gtest/gtest.h>

// The stored 区分 text read exactly (the batch print, the printed rule list;
// the tolerance dialog reads it as a number, tests/entry/test_kikakuform.cpp);
// the text an authority is stored as and the name the list prints.
TEST(Authority, StoredTextsReadExactly)
{
    using A = Authority;
    const struct {
        const char *text;
        A exact;
    } cases[] = {
        {"0", A::Kaihatu}, {"1", A::Dogen},  {"2", A::Sicyou}, {"", A::None},   {"-1", A::None},
        {"3", A::None},    {" 1", A::None},  {"2 ", A::None},  {"01", A::None}, {"+2", A::None},
        {"1.0", A::None},  {"２", A::None},   {"x", A::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthorityOfText(c.text), c.exact) << c.text;
    const struct {
        A a;
        const char *text, *name;
        int index;
    } stored[] = {
        {A::Kaihatu, "0", "開発局", 0}, {A::Dogen, "1", "土木現業所", 1},
        {A::Sicyou, "2", "支庁", 2},    {A::None, "-1", "", -1},
    };
    for (const auto &s : stored) {
        EXPECT_EQ(AuthorityText(s.a), s.text);
        EXPECT_EQ(AuthorityName(s.a), s.name);
        EXPECT_EQ(AuthorityOfIndex(s.index), s.a);
        EXPECT_EQ(AuthorityIndex(s.a), s.index);
    }
    EXPECT_EQ(AuthorityOfIndex(3), A::None);
}

static const testsupport::TestProgram program(testsupport::AppKind::None);

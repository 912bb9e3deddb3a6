// 支庁 sheets: the thickness/width list (two blocks of 12 lines, column D in
// the difference unit with "〃" below its first line on a page, heads in t
// with 重さ) and the height lists (3 and 5 points: stacked prefix, position,
// heads), plus the shared header, on the operation log.
#include "test_sheet_fixture.h"

#include "Print.h"
#include "SicyouAtusa.h"
#include "SicyouTakasa.h"

#include <QApplication>

using namespace sheettest;

namespace {

constexpr float OX = 2.0f, OY = 2.8f;  // thickness list origin
const QString kDitto = QStringLiteral("〃");

class Sicyou : public SheetFixture {
protected:
    // Texts in column D of a block (bx 0 or 13.1), top to bottom.
    static QStringList columnD(const TplPrev &pl, int page, float bx)
    {
        static const QRegularExpression re(QStringLiteral("^Text\\w+ [-\\d ]+ \"(.*)\" font"));
        QStringList out;
        for (const QString &l : pl.PageLog(page)) {
            const QList<int> b = boxOf(l);
            if (b.size() == 4 && b[0] == PLUnitX(OX + bx + 8.5f) && b[2] >= PLUnitY(OY + 5.5f) - 1)
                out << re.match(l).captured(1);
        }
        return out;
    }
};

TEST_F(Sicyou, ColumnDShowsTheRangeOnTheFirstLineOfEachPageAndDittoBelow)
{
    fillSheet(*rec, "2", 1, 30);
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    rec->nyuryoku2 = "cm";
    TplPrev pl;
    ASSERT_EQ(recordLayout(pl, *rec, SicyouSaFukasaLayout()), 2);
    const QString range = QStringLiteral("-2 ～ 2");
    // Page 1: 12 lines in each block; the second block starts with "〃".
    EXPECT_EQ(columnD(pl, 1, 0), QStringList{range} + QStringList(11, kDitto));
    EXPECT_EQ(columnD(pl, 1, 13.1f), QStringList(12, kDitto));
    // Page 2: rows 25-30 in the left block, the range again on its first line.
    EXPECT_EQ(columnD(pl, 2, 0), QStringList{range} + QStringList(5, kDitto));
    EXPECT_TRUE(columnD(pl, 2, 13.1f).isEmpty());

    const QString first = linesWithText(pl, 2, range).value(0);
    EXPECT_EQ(fontSizeOf(first), 10);
    EXPECT_EQ(fontColourOf(first), 0);
    EXPECT_EQ(boxOf(first).mid(0, 3), (QList<int>{PLUnitX(OX + 8.5f), PLUnitX(OX + 10.5f), PLUnitY(OY + 5.5f)}));
    for (const QString &l : linesWithText(pl, 1, kDitto))
        EXPECT_EQ(fontSizeOf(l), 11) << l.toStdString();
    // The ditto on the right block's first line sits level with row 1.
    const QString right = linesWithText(pl, 1, "No.13").value(0);
    EXPECT_EQ(boxOf(right).value(0), PLUnitX(OX + 13.1f + 0.1f));
    EXPECT_EQ(boxOf(right).value(2), boxOf(linesWithText(pl, 1, "No.1").value(0)).value(2));
}

TEST_F(Sicyou, ColumnDInTheDifferenceUnit)
{
    struct Case { QString upper, lower, unit, text; };
    const Case cases[] = {
        {"20", "-20", "cm", "-2 ～ 2"},
        {"20", "-20", "m", "-0.02 ～ 0.02"},
        {"20", "-20", "mm", "-20 ～ 20"},
        {"25", "", "cm", " ～ 2.5"},
        {"15", "", "mm", " ～ 15"},
        {"", "-5", "mm", "-5 ～ "},
        {"20", "-20", "ft", "-20 ～ 20"},  // any other unit divides by 1
        {"20", "-20", "", "-20 ～ 20"},
        {"20", "-20", "CM", "-20 ～ 20"},
        {"+20", "-0", "cm", "0 ～ 2"},     // a stored "+" parses; never "-0"
        {"なし", "-20", "cm", "-2 ～ 0"},   // text counts as 0
        {"", "", "mm", ""},
    };
    for (const Case &c : cases) {
        const std::string name = (c.upper + "|" + c.lower + "|" + c.unit).toStdString();
        fillSheet(*rec, "2", 1, 2);
        rec->jyougen1 = c.upper;
        rec->kagen1 = c.lower;
        rec->nyuryoku2 = c.unit;
        TplPrev pl;
        recordLayout(pl, *rec, SicyouSaFukasaLayout());
        const QStringList expected = c.text.isEmpty() ? QStringList{} : QStringList{c.text, kDitto};
        EXPECT_EQ(columnD(pl, 1, 0), expected) << name;
    }
}

TEST_F(Sicyou, WeightSwitchShowsTonnesInTheThicknessHeads)
{
    fillSheet(*rec, "2", 1, 1);
    rec->nyuryoku1 = "mm";
    rec->nyuryoku2 = "cm";
    rec->jyougen1 = "20";
    rec->kagen1 = "-20";
    struct Case { QString omosa; QStringList heads; };
    const Case cases[] = {
        {"Checked", {"Ａ(t)", "Ｂ(t)", "C=B-A(t)", "Ｄ(t)", "Ｅ＝Ｂ－Ｄ"}},
        {"UnChecked", {"Ａ(mm)", "Ｂ(mm)", "C=B-A(cm)", "Ｄ(cm)", "Ｅ＝Ｂ－Ｄ"}},
    };
    for (const Case &c : cases) {
        rec->omosa = c.omosa;
        TplPrev pl;
        recordLayout(pl, *rec, SicyouSaFukasaLayout());
        const QStringList t = pageTexts(pl, 1);
        for (const QString &h : c.heads)
            EXPECT_EQ(t.count(h), 2) << c.omosa.toStdString() << " " << h.toStdString();  // one a block
        // Column D stays in the difference unit.
        EXPECT_EQ(columnD(pl, 1, 0), QStringList{"-2 ～ 2"}) << c.omosa.toStdString();
    }
}

TEST_F(Sicyou, ThicknessRowCellsAndNoRemark)
{
    hyoujyunStore().Ad8 = {255, 32768, 16711680};
    hyoujyunStore().RadioGroup2 = 0;
    fillSheet(*rec, "2", 1, 1);  // design 150, measured 149, difference -1
    setField(0, 3, "CL");
    setField(0, 7, QStringLiteral("立会"));
    TplPrev pl;
    recordLayout(pl, *rec, SicyouSaFukasaLayout());
    const int top = PLUnitY(OY + 5.5f), bottom = PLUnitY(float(OY + 5.5 + 0.85));
    struct Cell { QString text; int edge; float x; int colour; bool lowerHalf; };
    const Cell cells[] = {
        {"No.1", 0, 0.1f, 0, false},   {"CL", 1, 2.5f, 255, true},       {"150", 1, 4.4f, 255, false},
        {"149", 1, 6.4f, 32768, false}, {"-1", 1, 8.4f, 16711680, false},
    };
    for (const Cell &c : cells) {
        const QString l = linesWithText(pl, 1, c.text).value(0);
        ASSERT_FALSE(l.isEmpty()) << c.text.toStdString();
        const QList<int> b = boxOf(l);
        EXPECT_EQ(b[c.edge], PLUnitX(OX + c.x)) << l.toStdString();
        EXPECT_NEAR(b[2], c.lowerHalf ? (top + bottom) / 2 : top, 1) << l.toStdString();
        EXPECT_NEAR(b[3], bottom, 1) << l.toStdString();
        EXPECT_EQ(fontSizeOf(l), 11) << l.toStdString();
        EXPECT_EQ(fontColourOf(l), c.colour) << l.toStdString();
    }
    // Neither the row's remark nor a tolerance remark: the limits stand in column D.
    const QStringList t = pageTexts(pl, 1);
    EXPECT_FALSE(t.contains(QStringLiteral("立会")));
    for (const QString &s : t)
        EXPECT_FALSE(s.startsWith(QStringLiteral("規格値 ")) || s.startsWith(QStringLiteral("自社規格")))
            << s.toStdString();
}

TEST_F(Sicyou, HeightSheetsLabelAndPosition)
{
    hyoujyunStore().Ad8 = {255, 32768, 16711680};
    struct Case { const SheetLayoutDef &(*def)(); int points; float ox, x2; };
    const Case cases[] = {{SicyouTakasaLayout, 3, 2.2f, 2.4f}, {SicyouTakasa5Layout, 5, 2.0f, 1.6f}};
    const float top = 2.2f + 5.46f;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        fillSheet(*rec, "2", c.points, 2);
        rec->sokutenmei = "0";
        setField(0, 2, "5");
        setField(0, 3, QStringLiteral("左"));
        setField(1, 2, "SP7");
        TplPrev pl;
        recordLayout(pl, *rec, c.def());
        // Position: right-aligned in the lower half, design colour, size 8.
        const QString pos = linesWithText(pl, 1, QStringLiteral("左")).value(0);
        ASSERT_FALSE(pos.isEmpty());
        EXPECT_EQ(boxOf(pos)[1], PLUnitX(c.ox + c.x2));
        EXPECT_NEAR(boxOf(pos)[2], PLUnitY(top + 0.34f), 1);
        EXPECT_EQ(fontSizeOf(pos), 8);
        EXPECT_EQ(fontColourOf(pos), 255);
        // SP7 already holds the prefix: one text over the whole line 1.
        const QList<int> whole = boxOf(linesWithText(pl, 1, "SP7").value(0));
        ASSERT_EQ(whole.size(), 4);
        EXPECT_NEAR(whole[2], PLUnitY(top + 0.68f), 1);
        EXPECT_NEAR(whole[3], PLUnitY(top + 1.36f), 1);
        if (c.points == 3) {
            EXPECT_EQ(linesWithText(pl, 1, "SP5").size(), 1);
            EXPECT_TRUE(linesWithText(pl, 1, "SP").isEmpty());
            continue;
        }
        // Five points: SP above 5, both size 10.
        EXPECT_TRUE(linesWithText(pl, 1, "SP5").isEmpty());
        const QString prefix = linesWithText(pl, 1, "SP").value(0), field = linesWithText(pl, 1, "5").value(0);
        ASSERT_FALSE(prefix.isEmpty());
        ASSERT_FALSE(field.isEmpty());
        EXPECT_EQ(boxOf(prefix)[0], PLUnitX(c.ox + 0.05f));
        EXPECT_NEAR(boxOf(prefix)[2], PLUnitY(top), 1);
        EXPECT_NEAR(boxOf(prefix)[3], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(boxOf(field)[2], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(boxOf(field)[3], PLUnitY(top + 0.68f), 1);
        EXPECT_EQ(fontSizeOf(prefix), 10);
        EXPECT_EQ(fontSizeOf(field), 10);
    }
}

TEST_F(Sicyou, HeightHeadsCarryUnitsOnlyWithSheetTaniAndIgnoreWeight)
{
    fillSheet(*rec, "2", 3, 1);
    rec->nyuryoku1 = "mm";
    rec->nyuryoku2 = "cm";
    rec->omosa = "Checked";
    struct Case { SheetFrameFn frame; int points; const char *tani; QStringList heads; };
    const Case cases[] = {
        {SicyouTakasaForm, 3, "True", {"設計値(mm)", "測定値(mm)", "差(cm)"}},
        {SicyouTakasaForm, 3, "False", {"設計値", "測定値", "差"}},
        {SicyouTakasa5Form, 5, "True", {"設計値(mm)", "測定値(mm)", "差(cm)"}},
        {SicyouTakasa5Form, 5, "", {"設計値", "測定値", "差"}},
    };
    for (const Case &c : cases) {
        WriteRegString("SheetTani", c.tani);
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        const QStringList t = pageTexts(pl, 1);
        for (const QString &h : c.heads)
            EXPECT_EQ(t.count(h), c.points) << c.points << " " << c.tani << " " << h.toStdString();
        EXPECT_EQ(t.filter("(t)").size(), 0);
    }
}

TEST_F(Sicyou, ContractorLabelAndCompanyName)
{
    fillSheet(*rec, "2", 1, 1);
    struct Case { QString jyucyu, company, label; };
    const Case cases[] = {
        {"False", "", "請負会社名"},
        {"True", "北海道建設株式会社", "受注者"},
        {"", "北海道建設株式会社", "受注者"},
    };
    for (const SheetFrameFn frame : {SicyouSaFukasaForm, SicyouTakasaForm, SicyouTakasa5Form}) {
        for (const Case &c : cases) {
            WriteRegString("DekigataJyucyuPrint", c.jyucyu);
            hyoujyunStore().Edit1 = c.company;
            TplPrev pl;
            recordFrame(pl, frame, *rec);
            const QStringList t = pageTexts(pl, 1);
            const std::string name = c.jyucyu.toStdString() + "|" + c.company.toStdString();
            EXPECT_EQ(t.count(c.label), 1) << name;
            EXPECT_EQ(t.count(QStringLiteral("北海道建設株式会社")), c.company.isEmpty() ? 0 : 1) << name;
            EXPECT_FALSE(t.contains(QString())) << name;
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

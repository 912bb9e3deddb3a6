// Batch change: the checks, the shift of a sheet's rows, the dialog's lists
// and the command on stored sheets of each data form, saved back.
#include "WindowFixture.h"

#include "AdvStringGrid.h"
#include "EntryGrid.h"
#include "Ikatuhenkou.h"
#include "LineDate.h"
#include "uikatuhenkou.h"

#include <QLineEdit>
#include <QPushButton>

using MainWindowTest = wintest::Window;

namespace {

// One choice and what the check makes of it. An empty message means the choice is accepted, and
// only then is amount compared.
struct CheckCase {
    const char *name;
    // The parts in order are the amount, job, work type, measured item, 工区 and detail, as the
    // messages of the cases below show.
    ikatu::Choice choice;
    const char *message;
    int amount;
};

class BatchCheck : public ::testing::TestWithParam<CheckCase> {};

// Only the first problem is reported. In "Text" the amount is wrong and all the other parts are
// empty, yet the message is about the amount.
TEST_P(BatchCheck, MessagesInOrder)
{
    const CheckCase c = GetParam();
    const ikatu::ChoiceCheck check = ikatu::CheckChoice(c.choice);
    EXPECT_EQ(check.problem, QString::fromUtf8(c.message));
    if (!*c.message) {
        EXPECT_EQ(check.amount, c.amount);
    }
}

// An empty 工区 is accepted, as "Complete" shows, but an empty detail is refused. The entries 工区名無し
// and 細目名無し count as choices, and blanks around the amount are ignored, so " -3 " gives -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchCheck,
    ::testing::Values(
        CheckCase{"Complete", {"5", "J", "K", "高さ", "", "S"}, "", 5},
        CheckCase{"NegativeWithBlanks", {" -3 ", "J", "K", "高さ", "工区名無し", "細目名無し"}, "", -3},
        CheckCase{"NoAmount", {"", "", "", "", "", ""}, "変化量を入力してください。", 0},
        CheckCase{"Fraction", {"1.5", "J", "K", "高さ", "", "S"}, "変化量は整数(mm)で入力してください。", 0},
        CheckCase{"Text", {"abc", "", "", "", "", ""}, "変化量は整数(mm)で入力してください。", 0},
        CheckCase{"NoJob", {"5", "", "K", "高さ", "", "S"}, "工事名を選択してください。", 0},
        CheckCase{"NoWorkType", {"5", "J", "", "高さ", "", "S"}, "工種名を選択してください。", 0},
        CheckCase{"NoItem", {"5", "J", "K", "", "", "S"}, "測定項目を選択してください。", 0},
        CheckCase{"NoDetail", {"5", "J", "K", "高さ", "", ""}, "細目名を選択してください。", 0}),
    [](const auto &info) { return std::string(info.param.name); });

using Cells = std::vector<std::pair<int, const char *>>;

// Builds one stored row from just the cells a case cares about; the others stay empty. Columns
// count from 1 as in the grid and must lie between 1 and 18, because they index the list directly.
QString row(const Cells &cells)
{
    QStringList c;
    for (int k = 1; k <= 18; ++k)
        c << QString();
    for (const auto &[col, text] : cells)
        c[col - 1] = QString::fromUtf8(text);
    return linedate::MakeRow(1, c, 1);
}

// The shift is in the unit of the sheet, not in mm: 5 mm on a sheet in metres is 0.005. Cells in
// shown are the only ones compared, so a case must list a column to have it checked.
struct ShiftCase {
    const char *name;
    entry::Layout layout;
    double shift;
    const char *decimals;
    Cells stored, shown;
};

TEST(BatchShift, ValueColumnsMoveOthersAreCopied)
{
    TempSettings settings;
    // Which columns move depends on the layout. Single moves 3 and 4 but copies the difference in
    // 5. Height5 also moves 9, 10, 15 and 16 and copies 17 and 18. In Height3 column 12 is the
    // remark, so its "5" stays although it is a number, and the 7 stored in column 13 is not
    // shown. Without a usable pattern 10.25 + 1 becomes 11.3 and 10 + 1 becomes 11, with no
    // trailing zero.
    const ShiftCase cases[] = {
        // Metres, 3 decimals, 5 mm: 0.005 m.
        {"Metres", entry::Layout::Single, 0.005, "3",
         {{1, "No.1"}, {2, "L"}, {3, "12.345"}, {4, "12.360"}, {5, "15"}, {6, "備考"}},
         {{1, "No.1"}, {2, "L"}, {3, "12.350"}, {4, "12.365"}, {5, "15"}, {6, "備考"}}},
        {"Millimetres", entry::Layout::Single, -3, "0", {{1, "20"}, {3, "150"}, {4, ""}},
         {{1, "20"}, {3, "147"}, {4, ""}}},
        // Decimals that are no pattern: one decimal, general form.
        {"NoPattern", entry::Layout::Single, 1, "x", {{3, "10.25"}, {4, "10"}}, {{3, "11.3"}, {4, "11"}}},
        {"TextStays", entry::Layout::Single, 1, "1", {{3, "abc"}, {4, "1"}}, {{3, "abc"}, {4, "2.0"}}},
        {"FivePoints", entry::Layout::Height5, 2, "0",
         {{3, "1"}, {9, "5"}, {10, "6"}, {15, "7"}, {16, "8"}, {17, "1"}, {18, "9"}},
         {{3, "3"}, {9, "7"}, {10, "8"}, {15, "9"}, {16, "10"}, {17, "1"}, {18, "9"}}},
        {"ThreePointsRemark", entry::Layout::Height3, 2, "0", {{12, "5"}, {13, "7"}, {6, "1"}},
         {{12, "5"}, {13, ""}, {6, "3"}}},
    };
    for (const ShiftCase &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g(19, entry::kAd1Rows);
        g.setColCount(entry::ColumnCountOf(c.layout));
        // The second row has only its first cell filled. It shows that an empty value cell stays
        // empty instead of turning into the shift itself.
        ikatu::FillShiftedRows(g, {row(c.stored), row({{1, "No.2"}})}, c.layout, c.shift,
                               QString::fromUtf8(c.decimals));
        // Grid row 0 is left for the headings, so the first stored row is found in row 1.
        for (const auto &[col, text] : c.shown)
            EXPECT_EQ(g.cell(col, 1), QString::fromUtf8(text)) << "column " << col;
        EXPECT_EQ(g.cell(1, 2), QStringLiteral("No.2"));
        EXPECT_EQ(g.cell(3, 2), QString());
    }
}

// ---- the command on stored sheets ----------------------------------------------

struct FormCase {
    const char *name;
    // dataForm is the button of RadioGroup2. points is the button of RadioGroup1 and is used only
    // when dataForm is 0.
    int dataForm, points;
    const char *unit, *dec, *avgDec, *diffDec, *kouku;
    std::vector<Cells> rows;
    // Always in mm, whatever the unit of the sheet, so "10" on a sheet in cm moves the values by
    // 1.0.
    const char *amount;
    std::vector<Cells> shifted;
    // The expected totals of the differences, in mm.
    const char *sum, *count, *average;
};

// storeSheet puts a sheet into the store and clears the window, runBatch fills in the dialog and
// carries out the command, and storedRows reads back what the store holds.
struct BatchChange : MainWindowTest {
    void storeSheet(const FormCase &c)
    {
        w->N1Click();
        wintest::clickRadio(w->RadioGroup2, c.dataForm);
        if (c.dataForm == 0)
            wintest::clickRadio(w->RadioGroup1, c.points);
        setUnits(QString::fromUtf8(c.unit), QStringLiteral("mm"), QString::fromUtf8(c.dec),
                 QString::fromUtf8(c.avgDec), QString::fromUtf8(c.diffDec));
        setKey(QStringLiteral("道路工事"), QStringLiteral("舗装工"), QString::fromUtf8(c.kouku),
               QStringLiteral("高さ"), QStringLiteral("表層"));
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (const auto &[col, text] : c.rows[r])
                w->Ad1->setCell(col, int(r) + 1, QString::fromUtf8(text));
        // The differences and totals are calculated before the sheet is saved, since the cells
        // above were set by code.
        w->recalcButton()->click();
        w->Button5Click();
        ASSERT_TRUE(w->sheetSaved());
        // With the window empty, whatever it shows after the batch change must have come from the
        // store and not from the cells typed above.
        w->N1Click();  // another, empty sheet in the window
    }
    void runBatch(const QString &amount, const QString &kouku)
    {
        Tfikatuhenkou *d = fikatuhenkou();
        // The filling in is registered before I1Click brings up the dialog. The lambda copies
        // amount and kouku, so it doesn't depend on how long the references live.
        wintest::whenShown(d, [=] {
            d->ComboBox1->setEditText(QStringLiteral("道路工事"));
            // Each list is refilled only after the choice before it is set, as it offers what is
            // stored under that choice. The order is job, work type, detail, 工区, item, which is
            // not the order of the box numbers. A findText made before the refill could miss the
            // entry.
            d->HenkouKousyuList();
            d->ComboBox2->setCurrentIndex(d->ComboBox2->findText(QStringLiteral("舗装工")));
            d->HenkouSaimokuList();
            d->ComboBox5->setCurrentIndex(d->ComboBox5->findText(QStringLiteral("表層")));
            d->HenkouKoukuList();
            d->ComboBox4->setCurrentIndex(d->ComboBox4->findText(kouku));
            d->HenkouKoumokuList();
            d->ComboBox3->setCurrentIndex(d->ComboBox3->findText(QStringLiteral("高さ")));
            d->Edit1->setText(amount);
        });
        I1Click(*w);
    }
    QStringList storedRows(const QString &kouku)
    {
        // The key order is job, work type, 工区, item, detail, the same as in setKey but not the
        // order in which the dialog is filled in.
        return wintest::storedRows({QStringLiteral("道路工事"), QStringLiteral("舗装工"), kouku,
                                    QStringLiteral("高さ"), QStringLiteral("表層")});
    }
};

TEST_F(BatchChange, EachDataFormShiftsRecalculatesAndSavesWhatIsShown)
{
    // Design and measured value move together, so the differences stay as they were. In the first
    // case they are 15 and -10, giving sum 5, count 2 and average 2.5. In "Thickness" 21.4 - 21.0
    // is 0.4 cm, shown as 4 mm; the row without design has no difference and isn't counted, so the
    // count is 1.
    const FormCase cases[] = {
        // 12.345 / 12.360 (15 mm) and 10.000 / 9.990 (-10 mm), plus 5 mm.
        {"HeightThreePoints", 0, 0, "m", "3", "1", "0", "",
         {{{1, "No.1"}, {3, "12.345"}, {4, "12.360"}, {6, "10.000"}, {7, "9.990"}, {12, "備考"}}},
         "5",
         {{{1, "No.1"}, {3, "12.350"}, {4, "12.365"}, {5, "15"}, {6, "10.005"}, {7, "9.995"}, {8, "-10"},
           {9, ""}, {10, ""}, {11, ""}, {12, "備考"}}},
         "5", "2", "2.5"},
        // 150 / 152 (2) and 200 / 197 (-3), minus 3 mm.
        {"HeightFivePoints", 0, 1, "mm", "0", "1", "0", "A工区",
         {{{1, "SP1"}, {3, "150"}, {4, "152"}, {15, "200"}, {16, "197"}, {18, "r"}}},
         "-3",
         {{{1, "SP1"}, {3, "147"}, {4, "149"}, {5, "2"}, {15, "197"}, {16, "194"}, {17, "-3"}, {18, "r"}}},
         "-1", "2", "-0.5"},
        // Centimetres: 10 mm is 1 cm; a row without design keeps it empty.
        {"Thickness", 1, 0, "cm", "1", "1", "0", "B工区",
         {{{1, "20"}, {2, "中央"}, {3, "20.0"}, {4, "20.4"}}, {{1, "40"}, {4, "30.0"}}},
         "10",
         {{{1, "20"}, {2, "中央"}, {3, "21.0"}, {4, "21.4"}, {5, "4"}}, {{1, "40"}, {3, ""}, {4, "31.0"}, {5, ""}}},
         "4", "1", "4.0"},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.name);
        storeSheet(c);
        const QString kouku = QString::fromUtf8(c.kouku);
        // A sheet stored without 工区 is picked in the dialog through the entry kNoKouku, but the
        // window then shows the empty name again.
        runBatch(QString::fromUtf8(c.amount), kouku.isEmpty() ? ikatu::kNoKouku : kouku);
        EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("道路工事"));
        EXPECT_EQ(w->ComboBox3->currentText(), kouku);
        EXPECT_EQ(w->RadioGroup2->itemIndex(), c.dataForm);
        for (size_t r = 0; r < c.shifted.size(); ++r)
            for (const auto &[col, text] : c.shifted[r])
                EXPECT_EQ(w->Ad1->cell(col, int(r) + 1), QString::fromUtf8(text)) << "row " << r + 1 << " column " << col;
        EXPECT_EQ(w->Ad3->cell(1, 0), QString::fromUtf8(c.sum));
        EXPECT_EQ(w->Ad3->cell(1, 1), QString::fromUtf8(c.count));
        EXPECT_EQ(w->Ad3->cell(1, 2), QString::fromUtf8(c.average));
        // The command only shows the shifted sheet. The store keeps the old values until 登録.
        EXPECT_FALSE(w->sheetSaved());

        // 登録 overwrites the stored sheet with what the grid shows.
        messages.answers = {msg::Answer::Yes};
        w->Button5Click();
        EXPECT_TRUE(w->sheetSaved());
        w->LineGetDate();
        EXPECT_EQ(storedRows(kouku), w->record().LineDate);
        // Ties the stored row to the grid itself: for the first case field 3 must be 12.350, the
        // shifted value and not the 12.345 stored before.
        EXPECT_EQ(linedate::Line(storedRows(kouku).value(0), 3), w->Ad1->cell(3, 1));
    }
}

TEST_F(BatchChange, ListsOfferTheStoredSheetsWithTheirEmptyParts)
{
    // Only the fields storeSheet uses are filled: data form, units, decimals and rows. The empty
    // 工区 is what the list of ComboBox4 is tested with.
    FormCase c{"", 1, 0, "mm", "0", "0", "0", "", {{{1, "1"}, {3, "5"}}}, "", {}, "", "", ""};
    storeSheet(c);
    Tfikatuhenkou *d = fikatuhenkou();
    d->ComboBox1->setEditText(QStringLiteral("道路工事"));
    d->HenkouKousyuList();
    EXPECT_EQ(d->ComboBox2->itemText(0), QStringLiteral("舗装工"));
    d->ComboBox2->setEditText(QStringLiteral("舗装工"));
    d->HenkouSaimokuList();
    EXPECT_EQ(d->ComboBox5->count(), 1);
    d->ComboBox5->setEditText(QStringLiteral("表層"));
    d->HenkouKoukuList();
    EXPECT_EQ(d->ComboBox4->itemText(0), ikatu::kNoKouku);
    d->ComboBox4->setEditText(ikatu::kNoKouku);
    d->HenkouKoumokuList();
    EXPECT_EQ(d->ComboBox3->itemText(0), QStringLiteral("高さ"));
    // Another job offers nothing.
    d->ComboBox1->setEditText(QStringLiteral("別工事"));
    d->HenkouKousyuList();
    EXPECT_EQ(d->ComboBox2->count(), 0);
}

TEST_F(BatchChange, FractionAndCancelledReplaceChangeNothing)
{
    FormCase c{"", 1, 0, "mm", "0", "0", "0", "", {{{1, "1"}, {3, "5"}, {4, "6"}}}, "", {}, "", "", ""};
    storeSheet(c);
    w->Ad1->setCell(1, 1, QStringLiteral("typed"));
    // The flag is cleared by hand so that the window surely counts as changed, whatever setCell
    // does to it. Without unsaved data there would be no question to cancel.
    w->setSheetSaved(false);

    messages.all.clear();
    runBatch(QStringLiteral("1.5"), ikatu::kNoKouku);
    // The amount is checked before the question about saving, so a wrong amount gives this message
    // alone.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("変化量は整数(mm)で入力してください。")});
    EXPECT_EQ(w->Ad1->cell(1, 1), QStringLiteral("typed"));

    messages.all.clear();
    messages.answers = {msg::Answer::Cancel};
    runBatch(QStringLiteral("2"), ikatu::kNoKouku);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("データを保存しますか？")});
    EXPECT_EQ(w->Ad1->cell(1, 1), QStringLiteral("typed"));
    EXPECT_FALSE(w->sheetSaved());

    // いいえ discards the typed row and shows the shifted sheet.
    messages.answers = {msg::Answer::No};
    runBatch(QStringLiteral("2"), ikatu::kNoKouku);
    EXPECT_EQ(w->Ad1->cell(1, 1), QStringLiteral("1"));
    // 5 + 2 = 7, and the measured 6 becomes 8, so the difference in column 5 is still 1.
    EXPECT_EQ(w->Ad1->cell(3, 1), QStringLiteral("7"));
    EXPECT_EQ(w->Ad1->cell(5, 1), QStringLiteral("1"));
}

}  // namespace

static const testsupport::TestProgram program(wintest::windowTestStart(wintest::SavingNotice::Program));

// The standard-values dialog over the store: showing, clicks, unsaved
// colours, 登録 and the reset (the store alone in
// tests/records/test_hyoujyunstore.cpp).
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "Registry.h"
#include "TestSettings.h"
#include "plPrev.h"
#include "uhyoujyun.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace hyoujyun;

namespace {
// The stored names of the standard values.
const char *const kColor2 = "qx71DekigataColor2";
// The value has several lines. Everything from the fourth line on is Edit1's text and
// RadioGroup1's index, each followed by a tab, as in 会社, tab, 1, tab.
const char *const kHyoujyun = "qx71DekigataHyoujyun";
const char *const kColor3 = "qx71DekigataColor3";
const char *const kMarume = "DekiKikakuMarumehouhou";

std::array<int, 5> ad3Defaults() { return {65280, 16744448, 32896, 16711808, 16744576}; }
}  // namespace

class HyoujyunDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        msg::setPaceFactor(0);
        msg::setSavingNotice([this] { ++notices; });
        // No colour window opens in these tests: a negative nextColor stands for a cancelled
        // choice, and any other value is the colour picked.
        TfHyoujyun::setColorChooser([this](int) -> std::optional<int> {
            if (nextColor < 0)
                return std::nullopt;
            return nextColor;
        });
    }
    void TearDown() override
    {
        // Both handlers hold this and outlive the test, so they are cleared before the fixture is
        // destroyed.
        msg::setSavingNotice({});
        TfHyoujyun::setColorChooser({});
    }
    // Declared before the store, so the temporary settings exist before the store is built and
    // outlast it.
    TempSettings settings;
    THyoujyunStore store;
    int notices = 0;
    int nextColor = -1;
};

TEST_F(HyoujyunDialog, ShowingSetsTheSwitchesAndAClickWritesAtOnce)
{
    // The switch text is matched with its case: "true" leaves CheckBox3 off, while "True" checks
    // CheckBox5.
    WriteRegString("SheetTani", "true");
    WriteRegString("Sheetpurasu", "True");
    WriteRegString("XKANRIZUHIDUKEBYOUGA", "True");
    TfHyoujyun dlg(store);
    dlg.show();
    EXPECT_FALSE(dlg.checkBox("CheckBox3")->isChecked());
    EXPECT_TRUE(dlg.checkBox("CheckBox5")->isChecked());
    EXPECT_TRUE(dlg.checkBox("CheckBox10")->isChecked());
    EXPECT_FALSE(dlg.checkBox("CheckBox11")->isChecked());
    EXPECT_EQ(ReadRegString("SheetTani"), "true");  // showing writes no switch

    dlg.checkBox("CheckBox3")->click();
    EXPECT_EQ(ReadRegString("SheetTani"), "True");
    dlg.checkBox("CheckBox5")->click();
    EXPECT_EQ(ReadRegString("Sheetpurasu"), "False");
    EXPECT_EQ(notices, 0);
    dlg.hide();
}

TEST_F(HyoujyunDialog, UnsavedColourIsUsedUntilTheNextShowing)
{
    store.Save();  // stored: the defaults
    TfHyoujyun dlg(store);
    dlg.show();
    nextColor = 0x123456;
    // The signal is emitted directly, so no mouse position is needed. The column is the index of
    // the colour: column 2 changes sheetColours[2].
    emit dlg.grid(8)->cellDoubleClicked(0, 2);
    EXPECT_EQ(store.sheetColours[2], 0x123456);
    EXPECT_EQ(dlg.grid(8)->item(0, 2)->background().color(), TColorToQColor(0x123456));
    nextColor = -1;  // cancelled: nothing changes
    emit dlg.grid(8)->cellDoubleClicked(0, 2);
    EXPECT_EQ(store.sheetColours[2], 0x123456);

    dlg.CloseButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(store.sheetColours[2], 0x123456);  // prints of this run use it
    // The third field is still the 0 saved at the start, so neither the choice nor closing wrote
    // the colour.
    EXPECT_EQ(ReadRegString(kColor3), "0\t0\t0\t1");

    dlg.show();  // reloads from the settings
    EXPECT_EQ(store.sheetColours[2], 0);
    dlg.hide();
}

TEST_F(HyoujyunDialog, TourokuWritesAndShowsTheNotice)
{
    TfHyoujyun dlg(store);
    dlg.show();
    nextColor = 255;
    // Section 4 of the header sets the fifth colour, which is why field 4 of the stored text is
    // read below.
    emit dlg.grid(3)->horizontalHeader()->sectionDoubleClicked(4);  // header cell too
    dlg.Edit1()->setText(QStringLiteral("会社"));
    dlg.RadioGroup1()->button(1)->click();
    dlg.RadioGroup3()->button(2)->click();
    dlg.TourokuButton()->click();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(dlg.isVisible());  // stays open
    EXPECT_EQ(ReadRegString(kColor2).section('\t', 4, 4), "255");
    EXPECT_EQ(ReadRegString(kHyoujyun).section('\n', 3), QStringLiteral("会社\t1\t"));
    // The rounding choice is stored as its Japanese text, not as the index 2 of the button.
    EXPECT_EQ(ReadRegString(kMarume), QStringLiteral("切下"));
    dlg.hide();
}

TEST_F(HyoujyunDialog, ResetButtonRestoresTheGridOnlyInMemory)
{
    store.seriesColours = {1, 2, 3, 4, 5};
    store.Save();
    TfHyoujyun dlg(store);
    dlg.show();
    EXPECT_EQ(store.seriesColours, (std::array<int, 5>{1, 2, 3, 4, 5}));
    dlg.ResetGrid(dlg.grid(3));
    EXPECT_EQ(store.seriesColours, ad3Defaults());
    // The stored first colour is still 1 although the store already holds the defaults. Showing
    // the dialog again would bring the old colours back.
    EXPECT_EQ(ReadRegString(kColor2).section('\t', 0, 0), "1");
    dlg.hide();
}

// The simulation through the main window: the SIM, OS and Shift+click
// handlers and the bars of the dialogs (the fill alone in test_dekisim.cpp).
#include "WindowFixture.h"

#include "AceLib.h"
#include "AdvStringGrid.h"
#include "DekiSim.h"
#include "EntryGrid.h"
#include "uDekiSim.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

using MainWindowTest = wintest::Window;

namespace {

// Runs the random fill of measured values from the main window and checks the sheet, the stored
// width and the dialog's bars. The fixture prepares five rows with design value 100 in three
// column groups; each group is design, measured, difference in neighbouring columns. Tests
// schedule what happens in a modal dialog first and then call the handler that opens it. The bar
// test without a fixture builds its dialogs directly, and the last test switches the hidden mode
// on and off.
struct Simulation : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fixed seed gives each run the same random differences.
        SetRandomSeed(5);
        setUnits(QStringLiteral("mm"), QStringLiteral("mm"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("1"));
        for (int r = 1; r <= 5; ++r) {
            w->Ad1->setCell(1, r, QStringLiteral("No.%1").arg(r));
            for (int c : {3, 6, 9})
                w->Ad1->setCell(c, r, QStringLiteral("100"));
        }
        // Away from the first cell, so that the tests can see the cursor being moved to column 1,
        // row 1.
        w->Ad1->setCurrentCell(4, 3);
        // Set after the cells are filled, so that a later unsaved mark can only come from the
        // simulation.
        w->setSheetSaved(true);
        // Puts the bars back to their starting heights, so that positions set by another test
        // cannot carry over.
        for (int k = 0; k < sim::kBars; ++k)
            fDekiSim()->setPosition(k, sim::kInitialBars[size_t(k)]);
    }
    // A copy of the five rows for comparing before and after; column 0 is left out.
    QStringList cells() const
    {
        QStringList t;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c < w->Ad1->colCount(); ++c)
                t << w->Ad1->cell(c, r);
        return t;
    }
};

TEST_F(Simulation, FillWritesEveryDifferenceRecalculatesAndMarksUnsaved)
{
    QString unitShown;
    wintest::whenShown(fDekiSim(), [&] {
        unitShown = fDekiSim()->Label13->text();
        EXPECT_EQ(fDekiSim()->Edit1->text(), QStringLiteral("1"));  // nothing stored yet
        fDekiSim()->Edit1->setText(QStringLiteral("2"));
    });
    SimButton19Click(*w);
    EXPECT_EQ(unitShown, QStringLiteral("mm"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("シミュレーション終了です")});
    EXPECT_FALSE(w->sheetSaved());
    EXPECT_EQ(ReadRegString(QStringLiteral("DekiSimBunpu")), QStringLiteral("2"));
    // Added up from the cells themselves, to be compared with the total the main window shows.
    double sum = 0;
    for (int r = 1; r <= 5; ++r)
        for (int c : {3, 6, 9}) {
            const QString diff = w->Ad1->cell(c + 2, r);
            ASSERT_FALSE(diff.isEmpty());
            // Measured values have no decimals; the recalculated difference follows them.
            EXPECT_EQ(w->Ad1->cell(c + 1, r), FormatFixed(RoundDecimals(100 + diff.toDouble(), 0), 0));
            // The difference is taken from the rounded measured value: a measured 101 gives 101 -
            // 100 = 1.0.
            EXPECT_EQ(diff, FormatFixed(w->Ad1->cell(c + 1, r).toDouble() - 100, 1));
            sum += diff.toDouble();
        }
    // 5 rows x 3 groups = 15 differences.
    EXPECT_EQ(w->Ad3->cell(1, 1), QStringLiteral("15"));
    EXPECT_EQ(w->Ad3->cell(1, 0), FormatFixed(sum, 1));
    EXPECT_EQ(w->Ad1->row(), 1);
    EXPECT_EQ(w->Ad1->col(), 1);

    // The width is offered again next time.
    wintest::whenShown(fDekiSim(), [&] { unitShown = fDekiSim()->Edit1->text(); }, false);
    SimButton19Click(*w);
    EXPECT_EQ(unitShown, QStringLiteral("2"));
}

// One way to leave the dialog without a fill: the width typed, whether the bars are flattened,
// whether it is accepted, and the message expected.
struct RefusedCase {
    const char *name;
    const char *width;
    bool zeroBars;
    bool accept;
    const char *message;  // "" = none
};

// The cancelled case has a valid width and normal bars, so only the cancelling can keep the sheet
// unchanged.
TEST_F(Simulation, CancelAndRefusalsChangeNothing)
{
    const RefusedCase cases[] = {
        {"Cancel", "2", false, false, ""},
        {"ZeroWidth", "0", false, true, "分布には0より大きい数値を入力してください。"},
        {"NegativeWidth", "-1", false, true, "分布には0より大きい数値を入力してください。"},
        {"TextWidth", "abc", false, true, "分布には0より大きい数値を入力してください。"},
        {"AllBarsZero", "1", true, true, "ヒストグラムの棒がすべて0です。棒の高さを設定してください。"},
    };
    const QStringList before = cells();
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.all.clear();
        // Each pass leaves the cursor at the first cell, so it is moved away again for the next
        // one.
        w->Ad1->setCurrentCell(4, 3);
        wintest::whenShown(
            fDekiSim(),
            [&] {
                fDekiSim()->Edit1->setText(QString::fromUtf8(c.width));
                for (int k = 0; k < sim::kBars; ++k)
                    fDekiSim()->setPosition(k, c.zeroBars ? 0 : sim::kInitialBars[size_t(k)]);
            },
            c.accept);
        SimButton19Click(*w);
        // With no message the joined text is empty, which matches the "" of the cancelled case.
        EXPECT_EQ(messages.texts().join('|'), QString::fromUtf8(c.message));
        EXPECT_EQ(cells(), before);
        EXPECT_TRUE(w->sheetSaved());
        // A refused or cancelled width is not stored either.
        EXPECT_EQ(ReadRegString(QStringLiteral("DekiSimBunpu")), QString());
        // The cursor goes to the first cell even when nothing was filled.
        EXPECT_EQ(w->Ad1->row(), 1);
        EXPECT_EQ(w->Ad1->col(), 1);
    }
}

TEST_F(Simulation, BarClicksMoveTheBarAndItsShare)
{
    TfDekiSim *d = fDekiSim();
    // All bars stand on one base line; a bar that grows must move its top and keep this edge.
    const int bottom = d->Shape[5]->geometry().bottom();
    d->UpDown[5]->stepUp();  // 200 → 200 (the top of the range)
    d->UpDown[0]->stepUp();  // 10 → 20
    EXPECT_EQ(d->Shape[0]->height(), 20);
    EXPECT_EQ(d->Shape[0]->geometry().bottom(), bottom);
    // 630 in all: 20/630 = 3.17 %, 200/630 = 31.75 %.
    EXPECT_EQ(d->Label[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(d->Label[5]->text(), QStringLiteral("32"));
    // The share of a bar that was not clicked is also worked out from the new total.
    EXPECT_EQ(d->Label[6]->text(), QStringLiteral("16"));
}

TEST(SimBars, EveryBarStaysInsideItsWindow)
{
    // The histogram dialog's middle bar starts above the up-downs' range.
    TfDekiSimulation hist;
    TfDekiSim fill;
    for (TSimBarsDialog *d : std::initializer_list<TSimBarsDialog *>{&hist, &fill}) {
        for (int k = 0; k < sim::kBars; ++k) {
            const QWidget *area = d->Shape[k]->parentWidget();
            // The first pass looks at the bar as the dialog was built, the second at the bar
            // raised to its maximum.
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_TRUE(area->rect().contains(d->Shape[k]->geometry()))
                    << d->windowTitle().toStdString() << " bar " << k << " pass " << pass;
                d->setPosition(k, d->UpDown[k]->maximum());
            }
            EXPECT_EQ(d->Shape[k]->geometry().bottom(), d->Shape[0]->geometry().bottom()) << k;
        }
    }
}

TEST_F(Simulation, ShiftClickOnTheLeftPanelSwitchesTheHiddenMode)
{
    QWidget *panel7 = w->findChild<QWidget *>(QStringLiteral("Panel7"));
    ASSERT_NE(panel7, nullptr);
    // isVisibleTo asks whether the button would show if the window did, so the window itself need
    // not be on screen.
    EXPECT_FALSE(w->simButton()->isVisibleTo(w.get()));
    // A click without Shift does nothing.
    QTest::mouseClick(panel7, Qt::LeftButton, Qt::NoModifier, QPoint(2, panel7->height() - 2));
    EXPECT_FALSE(fOSKanrisyayou()->isVisible());

    // Queued before the click, because the modal dialog holds up the call; its event loop then
    // runs the timer and presses the button.
    QTimer::singleShot(0, [] { fOSKanrisyayou()->BitBtn1->click(); });
    QTest::mouseClick(panel7, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, panel7->height() - 2));
    EXPECT_TRUE(w->simButton()->isVisibleTo(w.get()));
    EXPECT_EQ(settings::SimMode.read(), QStringLiteral("0482"));

    QTimer::singleShot(0, [] { fOSKanrisyayou()->BitBtn2->click(); });
    SimButton20Click(*w);
    EXPECT_FALSE(w->simButton()->isVisibleTo(w.get()));
    // Leaving the mode must also change the stored setting, not just hide the button.
    EXPECT_NE(settings::SimMode.read(), QStringLiteral("0482"));
}

}  // namespace

static const testsupport::TestProgram program(wintest::windowTestStart(wintest::SavingNotice::Program));

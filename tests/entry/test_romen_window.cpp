// The road-surface plan dialog on the main window: transfer, save, a
// cancelled データ読み込み and the preview through the print cycle.
#include "MainWindowFixture.h"

#include "Romen.h"
#include "TfSelectCode.h"
#include "uDekiPrinter.h"
#include "uRomenkeikaku.h"

#include <QLineEdit>

using winfix::MainWindowTest;

namespace {

struct RomenWindow : MainWindowTest {
    std::unique_ptr<TfRomenkeikaku> d;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        d = std::make_unique<TfRomenkeikaku>(*w);
        d->ComboBox1->setEditText(QStringLiteral("道路工事"));
        d->Clear();
        GridModel &g = *d->Ad1->grid();
        g.setCell(2, 1, QStringLiteral("20"));
        g.setCell(8, 1, QStringLiteral("10"));
        g.setCell(6, 1, QStringLiteral("3"));
        g.setCell(7, 1, QStringLiteral("1.6"));
        g.setCell(9, 1, QStringLiteral("2"));
        g.setCell(10, 1, QStringLiteral("3.5"));
        g.setCheckBoxState(1, 1, true);
        d->Saikeisan();
        d->Edit1->setText(QStringLiteral("20"));
    }
    void TearDown() override
    {
        d.reset();
        SetPrintCycleHooks({});
        MainWindowTest::TearDown();
    }
};

TEST_F(RomenWindow, TransferSetsDesignValuesUnitsAndMarksUnsaved)
{
    d->Button6Click();
    EXPECT_EQ(w->Ad1->cell(1, 1), QStringLiteral("20.00"));
    EXPECT_EQ(w->Ad1->cell(3, 1), QStringLiteral("9.952"));
    EXPECT_EQ(w->Ad1->cell(6, 1), QStringLiteral("10.000"));
    EXPECT_EQ(w->Ad1->cell(9, 1), QStringLiteral("9.930"));
    EXPECT_EQ(w->ComboBox7->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->ComboBox8->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->ComboBox9->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->ComboBox10->currentText(), QStringLiteral("3"));
    EXPECT_FALSE(SheetSaved);

    // A thickness sheet is refused and left as it was.
    w->N1Click();
    winfix::clickRadio(w->RadioGroup2, 1);
    messages.all.clear();
    d->Button6Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("路面計画は高さのデータにだけ転送できます。")});
    EXPECT_EQ(w->Ad1->cell(1, 1), QString());
}

TEST_F(RomenWindow, SaveThenCancelledReadKeepsTheGrid)
{
    d->Button2Click();
    EXPECT_EQ(romen::Load(QStringLiteral("道路工事")).size(), 1);
    d->Ad1->setCell(8, 2, QStringLiteral("edited"));
    winfix::whenShown(fSelectCode(), nullptr, false);
    d->ReadClick();
    EXPECT_EQ(d->Ad1->cell(8, 2), QStringLiteral("edited"));
    EXPECT_EQ(d->Ad1->cell(2, 1), QStringLiteral("20.00"));
}

TEST_F(RomenWindow, PreviewLeavesTheIntervalAndPrintsThePlan)
{
    int dialogs = 0, pages = 0;
    QStringList page;
    PrintCycleHooks hooks;
    hooks.runPrinterDialog = [&](TfDekiPrinter &) { return dialogs++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0; };
    hooks.showPreview = [&](TplPrev &pl) {
        pages = pl.PageCount();
        page = pl.PageLog(1);
    };
    SetPrintCycleHooks(hooks);
    d->Button3Click();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("20"));
    EXPECT_TRUE(page.filter(QStringLiteral("\"9.952\"")).size() == 1);
}

}  // namespace

int main(int argc, char **argv) { return winfix::runWindowTests(argc, argv); }

// The control-chart print job and the 管理図 button on stored sheets: chart
// by authority, landscape pages, the step and class-width defaults, the
// refused step, the unsaved question and the Edit4 rule.
#include "../sheets/test_sheet_fixture.h"

#include "KanrizuScale.h"
#include "Xkanrizu.h"
#include "uDekiPrinter.h"

#include <QApplication>

using namespace sheettest;

namespace {

// Runs the print job without a real dialog or preview window. The dialog hook hands out queued
// answers, and the preview hook copies what it is shown into members, because a test of the button
// never gets hold of the pages itself.
class KanrizuJobTest : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        PrintCycleHooks hooks;
        // An empty queue answers 0, which ends the print cycle, so a test without queued answers
        // cannot loop.
        hooks.runPrinterDialog = [this](TfDekiPrinter &) { return dialogAnswers.isEmpty() ? 0 : dialogAnswers.takeFirst(); };
        hooks.showPreview = [this](TplPrev &pl) {
            ++previews;
            shownPages = pl.PageCount();
            shownTitle = pl.Title();
            shownLandscape = pl.PageCount() > 0 && pl.PageLandscape(1);
            shownTexts = pageTexts(pl, 1);
        };
        SetPrintCycleHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks hold this fixture's pointer and must be gone before it is destroyed.
        SetPrintCycleHooks({});
        SheetFixture::TearDown();
    }

    // A stored sheet of the authority with n rows and the given step.
    void storedSheet(const QString &kubun, int rows, const QString &memori)
    {
        // Step and class width are set between filling and storing, so that they belong to the
        // stored sheet.
        fillSheet(*rec, kubun, 1, rows);
        rec->KanrizuMemori = memori;
        rec->Bunpu = "2";
        store(*rec);
    }

    ChartJobInput input(int kubun)
    {
        ChartJobInput in;
        in.record = rec.get();
        in.jobName = QStringLiteral("国道改良工事");
        in.kubun = kubun;
        // The class width box differs from the stored width 2, which shows when the box is wrongly
        // taken. The step box only matters when the stored step is empty.
        in.edit4 = "3";
        in.edit5 = "2";
        return in;
    }

    QList<int> dialogAnswers;
    int previews = 0;
    int shownPages = 0;
    QString shownTitle;
    bool shownLandscape = false;
    QStringList shownTexts;
};

// At 20 points a page, 21 rows need a second page. Authorities 0 and 1 share one chart and 2 has
// its own.
TEST_F(KanrizuJobTest, ChartOfTheAuthorityOnLandscapePages)
{
    const struct {
        int kubun;
        const char *title;
    } cases[] = {{0, "Ｘ管理図"}, {1, "Ｘ管理図"}, {2, "出来形管理図表"}};
    for (const auto &c : cases) {
        storedSheet(QString::number(c.kubun), 21, "5");
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, input(c.kubun), 0), 2) << c.kubun;
        EXPECT_EQ(shownPages, 2) << c.kubun;
        EXPECT_TRUE(shownLandscape) << c.kubun;
        EXPECT_EQ(shownTitle, QStringLiteral("国道改良工事 管理図")) << c.kubun;
        EXPECT_TRUE(shownTexts.contains(QString::fromUtf8(c.title))) << c.kubun;
        EXPECT_EQ(rec->LineDate.size(), 21) << c.kubun;
    }
    EXPECT_EQ(previews, 3);
}

// The stored step wins over the box, the box over 1, and the step used is written back to the
// record.
TEST_F(KanrizuJobTest, EmptyStepAndClassWidthTakeTheBoxesThenOne)
{
    const struct {
        const char *stored, *edit5, *memori;
    } cases[] = {{"", "2", "2"}, {"", "", "1"}, {"5", "2", "5"}};
    for (const auto &c : cases) {
        storedSheet("0", 3, c.stored);
        ChartJobInput in = input(0);
        in.edit5 = c.edit5;
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, in, 0), 1) << c.stored << "/" << c.edit5;
        EXPECT_EQ(rec->KanrizuMemori, QString::fromUtf8(c.memori)) << c.stored << "/" << c.edit5;
        EXPECT_EQ(rec->Bunpu, "2");
    }
}

// Zero, a negative number and a text each give one message and no page.
TEST_F(KanrizuJobTest, StepThatIsNoPositiveNumberIsRefusedBeforeThePage)
{
    for (const char *memori : {"0", "-2", "abc"}) {
        storedSheet("0", 3, memori);
        messages.clear();
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, input(0), 0), 0) << memori;
        EXPECT_EQ(pl.PageCount(), 0) << memori;
        EXPECT_EQ(messages, QStringList{KanrizuMemoriError()}) << memori;
    }
    EXPECT_EQ(previews, 0);
}

// The record is filled but never stored: the job returns 0 without a message.
TEST_F(KanrizuJobTest, SheetNotStoredRecordsNothing)
{
    fillSheet(*rec, "0", 1, 3);
    TplPrev pl;
    EXPECT_EQ(XkanrizuClickPL(pl, input(0), 0), 0);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages.isEmpty());
}

// A class width box that holds no number comes back as "1", and "4" stays even when printing is
// called off. No stops the print just as Cancel does; only Yes saves and goes on.
TEST_F(KanrizuJobTest, ButtonAsksWhileUnsavedAndSetsTheClassWidthBox)
{
    const struct {
        const char *edit4;
        bool saved;
        msg::Answer answer;
        const char *edit4After;
        int questions;
        int previewsAfter;
    } cases[] = {
        {"Edit1", true, msg::Answer::Yes, "1", 0, 1},
        {"", true, msg::Answer::Yes, "1", 0, 1},
        {"4", false, msg::Answer::Yes, "4", 1, 1},
        {"4", false, msg::Answer::No, "4", 1, 0},
        {"4", false, msg::Answer::Cancel, "4", 1, 0},
    };
    for (const auto &c : cases) {
        // The same answer serves the overwrite question of storing and the question under test, so
        // it is Yes here and takes the case's value only afterwards.
        answer = msg::Answer::Yes;  // overwrite the stored sheet
        storedSheet("0", 3, "5");
        // Drops the messages from storing, so that only the button's own questions are counted.
        messages.clear();
        previews = 0;
        answer = c.answer;
        // The dialog comes back after a preview, and the 0 then closes it. The queue is set anew
        // because a refused print leaves its answers unused.
        dialogAnswers = {TfDekiPrinter::ResultPreview, 0};
        int saves = 0;
        ChartJobInput in = input(0);
        in.edit4 = QString::fromUtf8(c.edit4);
        in.sheetSaved = c.saved;
        in.save = [&saves] {
            ++saves;
            return true;
        };
        EXPECT_EQ(KanrizuButtonPrint(in), QString::fromUtf8(c.edit4After)) << c.edit4;
        EXPECT_EQ(messages.count(QStringLiteral("データを保存しますか？")), c.questions) << c.edit4;
        EXPECT_EQ(saves, c.answer == msg::Answer::Yes && !c.saved ? 1 : 0) << c.edit4;
        EXPECT_EQ(previews, c.previewsAfter) << c.edit4;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget, and it has to outlive the tests.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

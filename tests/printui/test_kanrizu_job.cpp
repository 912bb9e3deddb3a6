// The control-chart print job and the 管理図 button on stored sheets: chart
// by authority, landscape pages, the step and class-width defaults, the
// step refused by the Ｘ管理図 only, the unsaved question and the Edit4 rule.
#include "StoredSheetFixture.h"

#include "DekiKikaku.h"
#include "KanrizuScale.h"
#include "Xkanrizu.h"
#include "ChartJobs.h"
#include "uDekiPrinter.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdlib>

using namespace sheettest;

namespace {

class KanrizuJobTest : public StoredSheetFixture {
protected:
    void SetUp() override
    {
        StoredSheetFixture::SetUp();
        PrintCycleHooks hooks;
        hooks.runPrinterDialog = [this](TfDekiPrinter &) { return dialogAnswers.isEmpty() ? 0 : dialogAnswers.takeFirst(); };
        hooks.showPreview = [this](TplPrev &pl) {
            ++previews;
            shownPages = pl.PageCount();
            shownTitle = pl.Title();
            shownLandscape = pl.PageCount() > 0 && pl.PageLandscape(1);
            shownTexts = pageTexts(pl, 1);
            shownFileName = pl.FileName();
        };
        SetPrintCycleHooks(hooks);
    }
    void TearDown() override
    {
        SetPrintCycleHooks({});
        StoredSheetFixture::TearDown();
    }

    // A stored sheet of the authority with n rows and the given step.
    void storedSheet(const QString &kubun, int rows, const QString &memori)
    {
        fillSheet(*rec, kubun, 1, rows);
        rec->KanrizuMemori = memori;
        rec->Bunpu = "2";
        store(*rec);
    }

    ChartJobInput input(int kubun)
    {
        ChartJobInput in;
        in.standard = &hyoujyunStore();
        in.record = rec.get();
        in.jobName = QStringLiteral("国道改良工事");
        in.authority = AuthorityOfIndex(kubun);
        in.classWidth = "3";
        in.chartStep = "2";
        return in;
    }

    QList<int> dialogAnswers;
    int previews = 0;
    int shownPages = 0;
    QString shownTitle;
    QString shownFileName;  // the name a PDF is proposed under
    bool shownLandscape = false;
    QStringList shownTexts;
};

TEST_F(KanrizuJobTest, ChartOfTheAuthorityOnLandscapePages)
{
    const struct {
        int kubun;
        const char *title;
        const char *pdf;  // the proposed PDF name after the sheet's key
    } cases[] = {{0, "Ｘ管理図", " 管理図"}, {1, "Ｘ管理図", " 管理図"}, {2, "出来形管理図表", " 出来形管理図表"}};
    for (const auto &c : cases) {
        storedSheet(QString::number(c.kubun), 21, "5");
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, input(c.kubun), 0, nullptr), 2) << c.kubun;
        EXPECT_EQ(shownPages, 2) << c.kubun;
        EXPECT_TRUE(shownLandscape) << c.kubun;
        EXPECT_EQ(shownTitle, QStringLiteral("国道改良工事 管理図")) << c.kubun;
        EXPECT_TRUE(shownTexts.contains(QString::fromUtf8(c.title))) << c.kubun;
        EXPECT_EQ(shownFileName, SheetKeyName(SheetToDraw(*rec)) + QString::fromUtf8(c.pdf)) << c.kubun;
        EXPECT_EQ(rec->LineDate.size(), 21) << c.kubun;
    }
    EXPECT_EQ(previews, 3);
}

TEST_F(KanrizuJobTest, EmptyStepAndClassWidthTakeTheBoxesThenOne)
{
    const struct {
        const char *stored, *edit5, *memori;
    } cases[] = {{"", "2", "2"}, {"", "", "1"}, {"5", "2", "5"}};
    for (const auto &c : cases) {
        storedSheet("0", 3, c.stored);
        ChartJobInput in = input(0);
        in.chartStep = c.edit5;
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, in, 0, nullptr), 1) << c.stored << "/" << c.edit5;
        EXPECT_EQ(rec->KanrizuMemori, QString::fromUtf8(c.memori)) << c.stored << "/" << c.edit5;
        EXPECT_EQ(rec->Bunpu, "2");
    }
}

// Scale ticks of page 1: short horizontal lines ending on the left edge of
// the graph paper (x 5.8 on the Ｘ管理図, 7.0 on the 支庁 chart), and the
// texts that read as scale labels.
int scaleTicks(const TplPrev &pl, int x2)
{
    int n = 0;
    for (const TplPrev::Op &op : pl.Pages()[0].ops)
        if (op.kind == TplPrev::OpKind::LineTo && op.v[1] == op.v[3] && std::abs(op.v[2] - x2) <= 1 &&
            std::abs(op.v[0] - (x2 - 10)) <= 1)
            ++n;
    return n;
}

// A step (管理図目盛) that is not a positive number: the Ｘ管理図 refuses it
// before the page; the 支庁 chart draws its page without ticks and labels.
TEST_F(KanrizuJobTest, StepThatIsNoPositiveNumberRefusesOnlyTheXChart)
{
    const struct {
        int kubun;
        const char *memori;
        bool drawn, ticks;
    } cases[] = {
        {0, "1", true, true},   {0, "0", false, false}, {1, "-2", false, false}, {0, "abc", false, false},
        {2, "1", true, true},   {2, "0", true, false},  {2, "-2", true, false},  {2, "abc", true, false},
    };
    const QRegularExpression label("^-?\\d+\\.\\d$");
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("kubun %1, step \"%2\"").arg(c.kubun).arg(c.memori).toStdString());
        storedSheet(QString::number(c.kubun), 3, c.memori);
        messages.clear();
        previews = 0;
        TplPrev pl;
        EXPECT_EQ(XkanrizuClickPL(pl, input(c.kubun), 0, nullptr), c.drawn ? 1 : 0);
        EXPECT_EQ(previews, c.drawn ? 1 : 0);
        if (!c.drawn) {
            EXPECT_EQ(pl.PageCount(), 0);
            EXPECT_EQ(messages.texts(), QStringList{KanrizuMemoriError()});
            continue;
        }
        EXPECT_TRUE(messages.all.isEmpty());
        const int ticks = scaleTicks(pl, c.kubun == 2 ? 700 : 580);
        const int labels = int(pageTexts(pl, 1).filter(label).size());
        if (c.ticks) {
            EXPECT_GT(ticks, 2);
            EXPECT_GT(labels, 2);
        } else {
            EXPECT_EQ(ticks, 0);
            EXPECT_EQ(labels, 0);
            // The rest of the page is there: paper, frame, points.
            EXPECT_TRUE(shownTexts.contains(QStringLiteral("出来形管理図表")));
        }
    }
}

// The job draws the sheet it is handed, with the database out of reach:
// the chart of the authority on landscape pages, title, file name; the 支庁
// chart without ticks for a step that is no positive number. Without a
// sheet it records an empty document.
TEST_F(KanrizuJobTest, JobDrawsTheSheetItIsHandedWithoutTheDatabase)
{
    const struct {
        int kubun;
        const char *memori, *title, *pdf;
        bool ticks;
    } cases[] = {
        {0, "5", "Ｘ管理図", " 管理図", true},
        {1, "5", "Ｘ管理図", " 管理図", true},
        {2, "5", "出来形管理図表", " 出来形管理図表", true},
        {2, "0", "出来形管理図表", " 出来形管理図表", false},
    };
    dataFolderGone();
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("kubun %1, step \"%2\"").arg(c.kubun).arg(c.memori).toStdString());
        fillSheet(*rec, QString::number(c.kubun), 1, 21);
        rec->ID = 1;  // a stored sheet: its statistics count
        LoadedTakasaMaxMin(*rec);
        rec->Bunpu = "2";
        rec->KanrizuMemori = c.memori;
        ChartJob job;
        job.jobName = QStringLiteral("国道改良工事");
        job.authority = AuthorityOfIndex(c.kubun);
        job.sheet = SheetToDraw(*rec);
        TplPrev pl;
        EXPECT_TRUE(RecordKanrizuJob(pl, job));
        ASSERT_EQ(pl.PageCount(), 2);
        EXPECT_TRUE(pl.PageLandscape(1));
        EXPECT_TRUE(pl.PageLandscape(2));
        EXPECT_EQ(pl.Title(), QStringLiteral("国道改良工事 管理図"));
        EXPECT_EQ(pl.FileName(), SheetKeyName(SheetToDraw(*rec)) + QString::fromUtf8(c.pdf));
        EXPECT_TRUE(pageTexts(pl, 1).contains(QString::fromUtf8(c.title)));
        const int ticks = scaleTicks(pl, c.kubun == 2 ? 700 : 580);
        if (c.ticks)
            EXPECT_GT(ticks, 2);
        else
            EXPECT_EQ(ticks, 0);
        job.sheet = std::nullopt;
        EXPECT_FALSE(RecordKanrizuJob(pl, job));
        EXPECT_EQ(pl.PageCount(), 0);
    }
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST_F(KanrizuJobTest, SheetNotStoredRecordsNothing)
{
    fillSheet(*rec, "0", 1, 3);
    TplPrev pl;
    EXPECT_EQ(XkanrizuClickPL(pl, input(0), 0, nullptr), 0);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages.all.isEmpty());
}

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
        messages.otherwise = msg::Answer::Yes;  // overwrite the stored sheet
        storedSheet("0", 3, "5");
        messages.clear();
        previews = 0;
        messages.otherwise = c.answer;
        dialogAnswers = {TfDekiPrinter::ResultPreview, 0};
        int saves = 0;
        ChartJobInput in = input(0);
        in.classWidth = QString::fromUtf8(c.edit4);
        in.sheetSaved = c.saved;
        in.save = [&saves] {
            ++saves;
            return true;
        };
        EXPECT_EQ(KanrizuButtonPrint(in, nullptr), QString::fromUtf8(c.edit4After)) << c.edit4;
        EXPECT_EQ(messages.texts().count(QStringLiteral("データを保存しますか？")), c.questions) << c.edit4;
        EXPECT_EQ(saves, c.answer == msg::Answer::Yes && !c.saved ? 1 : 0) << c.edit4;
        EXPECT_EQ(previews, c.previewsAfter) << c.edit4;
    }
}

}  // namespace

// The histogram job: the class-width refusal, the stored sheet of each
// authority, the sheet it is handed without the database, the PDF names and
// the button.
#include "chart_print_fixture.h"

#include "ChartJobs.h"
#include "DekiKikaku.h"
#include "Dosuhyou.h"
#include "HistForm.h"
#include "Xkanrizu.h"

#include <QApplication>

using namespace charttest;

// The class width box as typed: an empty box draws with width 1; a text
// that is not a positive number is refused before the page begins.
TEST_F(ChartPrintFixture, ClassWidthTextIsUsedOrRefusedBeforeThePage)
{
    fillKaihatuThickness(*rec, 20);
    store(*rec);
    // A null in the second column means the width is refused. Being a number is not enough: "0.0"
    // parses but is not positive.
    const struct { const char *text; const char *used; } cases[] = {
        {"", "1"}, {"1", "1"}, {"2", "2"}, {"0.5", "0.5"},
        {"0", nullptr}, {"-1", nullptr}, {"abc", nullptr}, {"0.0", nullptr},
    };
    // Authorities 0 and 2 draw different pages, the summary figure and the frequency table, so the
    // width check is tried with both.
    for (const int kubun : {0, 2}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QString("kubun %1, width \"%2\"").arg(kubun).arg(c.text).toStdString());
            messages.clear();
            previews.clear();
            ChartJobInput in;
            in.standard = &hyoujyunStore();
            in.record = rec.get();
            in.jobName = "国道改良工事";
            in.authority = AuthorityOfIndex(kubun);
            in.classWidth = c.text;
            TplPrev pl;
            const int pages = HistClickPL(pl, in, 0, nullptr);
            if (c.used) {
                EXPECT_EQ(pages, 1);
                EXPECT_TRUE(messages.all.isEmpty());
                EXPECT_EQ(previews.size(), 1);
                // The job writes the width it used into the record, so the empty text shows up
                // there as "1".
                EXPECT_EQ(rec->Bunpu, c.used);
                // The same page as the width typed out.
                ChartJobInput typed = in;
                // Comparing whole logs proves that the replacement width has the same effect as a
                // typed one, not just that some page was drawn.
                typed.classWidth = c.used;
                TplPrev same;
                HistClickPL(same, typed, 0, nullptr);
                EXPECT_EQ(pl.OperationLog(), same.OperationLog());
                continue;
            }
            EXPECT_EQ(pages, 0);
            // The refusal comes before a page is begun, so the document is empty rather than
            // holding a blank page.
            EXPECT_EQ(pl.PageCount(), 0);
            EXPECT_EQ(messages.texts(), QStringList{"ヒストグラム分布(mm)に正の数値を入力してください。"});
            EXPECT_TRUE(previews.isEmpty());
            // the page methods themselves draw nothing with such a width
            rec->Bunpu = c.text;
            TplPrev direct;
            record(direct, [&](TplPrev &p) {
                HistForm(p, SheetToDraw(*rec), ChartInputs{}, ReadChartSettings(hyoujyunStore()));
                Dosuhyou(p, SheetToDraw(*rec), ChartInputs{}, ReadChartSettings(hyoujyunStore()));
            });
            EXPECT_EQ(direct.PageCount(), 0);
        }
    }
}

TEST_F(ChartPrintFixture, HistogramJobPrintsTheStoredSheetByAuthority)
{
    fillKaihatuThickness(*rec, 20);
    store(*rec);
    // Authorities 0 and 1 share the portrait figure; authority 2 gets the landscape table.
    const struct { int kubun; bool landscape; const char *title; } cases[] = {
        {0, false, "でき形測定取りまとめ図"}, {1, false, "でき形測定取りまとめ図"}, {2, true, "度数表"},
    };
    for (const auto &c : cases) {
        previews.clear();
        ChartJobInput in;
        in.standard = &hyoujyunStore();
        in.record = rec.get();
        in.jobName = "国道改良工事";
        in.authority = AuthorityOfIndex(c.kubun);
        in.classWidth = "1";
        rec->LineDate.clear();   // the job reloads the stored rows
        TplPrev pl;
        EXPECT_EQ(HistClickPL(pl, in, 0, nullptr), 1) << c.kubun;
        EXPECT_EQ(pl.Title(), "国道改良工事 ヒストグラム");
        EXPECT_EQ(pl.PageLandscape(1), c.landscape) << c.kubun;
        EXPECT_EQ(pl.plSetPrinter.PaperNumber, 9);
        ASSERT_EQ(previews.size(), 1);
        EXPECT_FALSE(linesWithText(pl, 1, c.title).isEmpty()) << c.kubun;
        // The record was emptied before the call, so these 20 rows can only come from the reload.
        EXPECT_EQ(rec->LineDate.size(), 20);
    }
    // 20 rows, differences (i % 5) - 2: classes -2 … 2, four values each
    EXPECT_EQ(rec->Bunpu, "1");
}

// The job draws the sheet it is handed, with the database out of reach:
// orientation and form of the authority, title, file name; without a sheet
// it records an empty document.
TEST_F(ChartPrintFixture, HistogramJobDrawsTheSheetItIsHandedWithoutTheDatabase)
{
    fillKaihatuThickness(*rec, 20);
    rec->ID = 1;  // a stored sheet: its statistics count
    // The job is handed a finished sheet, so its extremes and its class width are put into the
    // record by hand before the database goes away.
    LoadedTakasaMaxMin(*rec);
    rec->Bunpu = "1";
    // From here on a read from the database fails, so a page recorded below was drawn from the
    // sheet alone.
    dataFolderGone();
    const struct { int kubun; bool landscape; const char *title; } cases[] = {
        {0, false, "でき形測定取りまとめ図"}, {1, false, "でき形測定取りまとめ図"}, {2, true, "度数表"},
    };
    for (const auto &c : cases) {
        ChartJob job;
        job.jobName = "国道改良工事";
        job.authority = AuthorityOfIndex(c.kubun);
        job.sheet = SheetToDraw(*rec);
        TplPrev pl;
        EXPECT_TRUE(RecordHistJob(pl, job)) << c.kubun;
        EXPECT_EQ(pl.PageCount(), 1) << c.kubun;
        EXPECT_EQ(pl.Title(), "国道改良工事 ヒストグラム");
        EXPECT_EQ(pl.FileName(), SheetKeyName(SheetToDraw(*rec)) + " ヒストグラム");
        EXPECT_EQ(pl.PageLandscape(1), c.landscape) << c.kubun;
        EXPECT_FALSE(linesWithText(pl, 1, c.title).isEmpty()) << c.kubun;
        // The same document is used again, still holding a page. Without a sheet it must drop to 0
        // pages, or the previous histogram could be shown or printed as this one.
        job.sheet = std::nullopt;
        EXPECT_FALSE(RecordHistJob(pl, job)) << c.kubun;
        EXPECT_EQ(pl.PageCount(), 0) << c.kubun;
    }
}

TEST_F(ChartPrintFixture, TwoSheetsOfOneJobProposeTheirOwnPdfNames)
{
    fillKaihatuThickness(*rec, 20);
    store(*rec);
    // With ID 0 the next store adds a second sheet instead of changing the first.
    rec->ID = 0;
    rec->Kouku->Koukumei = QStringLiteral("第2工区");
    rec->SaimokuMei = QStringLiteral("表層");
    store(*rec);
    for (const char *kouku : {"第1工区", "第2工区"}) {
        ChartJobInput in;
        in.standard = &hyoujyunStore();
        in.record = rec.get();
        in.jobName = "国道改良工事";
        in.authority = AuthorityOfIndex(0);
        in.classWidth = "1";
        in.chartStep = "1";
        const QString k = QString::fromUtf8(kouku);
        // The whole key is set, detail name included. A detail left over from the other sheet
        // would make a key that was never stored.
        in.formToDb = [&] {
            rec->Kouku->Koukumei = k;
            rec->SaimokuMei = k == "第2工区" ? QStringLiteral("表層") : QString();
        };
        // One preview, then close. Each button uses up both results, so the list is filled again
        // before the second one.
        results = {1, 0};
        HistButtonPrint(in, nullptr);
        results = {1, 0};
        KanrizuButtonPrint(in, nullptr);
    }
    // Two names per section, in the order of the clicks. The empty detail of the first sheet
    // leaves a closing hyphen; the second sheet has 表層 in that place.
    EXPECT_EQ(fileNames, (QStringList{"国道改良工事-下層路盤工-第1工区-厚さ- ヒストグラム",
                                      "国道改良工事-下層路盤工-第1工区-厚さ- 管理図",
                                      "国道改良工事-下層路盤工-第2工区-厚さ-表層 ヒストグラム",
                                      "国道改良工事-下層路盤工-第2工区-厚さ-表層 管理図"}));
}

TEST_F(ChartPrintFixture, ButtonReplacesEdit1AndAsksWhileUnsaved)
{
    fillKaihatuThickness(*rec, 20);
    store(*rec);
    ChartJobInput in;
    in.standard = &hyoujyunStore();
    in.record = rec.get();
    in.jobName = "国道改良工事";
    in.authority = AuthorityOfIndex(0);
    in.classWidth = "Edit1";
    in.sheetSaved = false;
    int saves = 0;
    in.save = [&] { ++saves; return true; };

    messages.otherwise = msg::Answer::No;
    // This preview must not happen: answering No ends the print, yet the returned width is already
    // "1" instead of "Edit1".
    results = {1};
    EXPECT_EQ(HistButtonPrint(in, nullptr), "1");
    EXPECT_EQ(messages.texts(), QStringList{"データを保存しますか？"});
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(saves, 0);

    messages.otherwise = msg::Answer::Yes;
    messages.clear();
    results = {1, 1, 0};   // preview twice, then 閉じる
    EXPECT_EQ(HistButtonPrint(in, nullptr), "1");
    // Two previews but one save: the question belongs to the button and is asked before the cycle,
    // not before each job.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(previews.size(), 2);
}

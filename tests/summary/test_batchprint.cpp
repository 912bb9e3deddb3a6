// Batch printing below the window: listing a job's sheets, the print loop's
// documents (which, in which order, which orientation, the row's 80 %/50 %
// switches), rows whose sheet is gone, a 区分 without a data-sheet layout,
// and the run into one PDF file.
#include "batch_fixture.h"

#include "SheetList.h"
#include "uIkatuprinter.h"
#include "uInsatuDateAll.h"
#include "uKikakuti.h"

#include <QApplication>
#include <QFile>

using namespace batchtest;

namespace {

class BatchRun : public BatchFixture {
protected:
    // Runs the loop over rows on one component; collects each printed
    // document's log. Prints into one PDF file.
    BatchRunResult run(const QList<BatchRow> &rows, const ChartInputs &chart = {})
    {
        logs.clear();
        pdf = std::make_unique<TplPdfDocument>(dataDir.filePath("run.pdf"), kJob);
        TplPrev PL;
        PL.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        PL.plSetPrinter.PdfDocument = pdf.get();
        BatchRunInput in;
        in.jobName = kJob;
        in.chart = chart;
        in.rows = rows;
        in.onPrinted = [this](const TplPrev &pl, const BatchDocument &) { logs << pl.OperationLog(); };
        const QString before = rule ? rule->gouhi : QString();
        const BatchRunResult r = holder.PrintAll(PL, in);
        if (rule) {
            EXPECT_EQ(rule->gouhi, before);  // the run itself writes nothing into it
            rule->KeepGouhi(holder.RuleRead());  // as the batch dialog does
        }
        EXPECT_TRUE(pdf->Close());
        return r;
    }

    TDateAll holder;
    TKikaku *rule = nullptr;  // the rule record that keeps the switch the run read
    std::unique_ptr<TplPdfDocument> pdf;
    QList<QStringList> logs;
};

TEST_F(BatchRun, ListsTheJobsSheetsByWorkType)
{
    // Another job's sheet is not listed.
    storeSheet({"0", 1, "00他工事", 3}, "別工事");
    const QList<HeadListRow> sheets = StoredHeadList(kJob, HeadListOrder::WorkType);
    ASSERT_EQ(sheets.size(), fixtureSheets().size());
    for (int i = 0; i < sheets.size(); ++i) {
        const SheetSpec &s = fixtureSheets()[i];
        EXPECT_EQ(sheets[i].kousyumei, s.kousyu);
        EXPECT_EQ(sheets[i].koumoku, s.points == 1 ? "厚さ" : "高さ");
        EXPECT_EQ(sheets[i].koukumei, "第1工区");
        EXPECT_EQ(sheets[i].saimokumei, "");
        EXPECT_GT(sheets[i].id, 0);
    }
    EXPECT_TRUE(StoredHeadList("無い工事", HeadListOrder::WorkType).isEmpty());
}

TEST_F(BatchRun, NullKeyColumnsListAsEmptyAndStillPrint)
{
    testsupport::execSql("update DEKIGATAHAED set KOUKUMEI=NULL, SAIMOKUMEI=NULL where KOUSYUMEI='04土現厚さ'");
    const QList<HeadListRow> sheets = StoredHeadList(kJob, HeadListOrder::WorkType);
    ASSERT_EQ(sheets.size(), fixtureSheets().size());
    EXPECT_EQ(sheets[3].kousyumei, "04土現厚さ");
    EXPECT_EQ(sheets[3].koukumei, "");
    EXPECT_EQ(sheets[3].saimokumei, "");

    BatchRow row = rowOf(4, "04土現厚さ");
    row.kouku.clear();
    row.histogram = row.chart = false;
    const BatchRunResult r = run({row});
    EXPECT_TRUE(r.skipped.isEmpty());
    ASSERT_EQ(r.documents.size(), 1);
    EXPECT_EQ(r.documents[0].title, "国道改良工事 データシート");
    EXPECT_TRUE(logs[0].join('\n').contains("\"No.5\""));
}

// Kinds per row as ticked; documents in row order, within a row data sheet,
// histogram, control chart; each with its title and orientation, and drawn
// as the same sheet prints on its own.
TEST_F(BatchRun, ChosenMixPrintsItsDocumentsInOrder)
{
    struct Pick { QString kousyu; bool data, hist, chart, l80, l50; };
    const QList<Pick> picks = {
        {"01開発厚さ", true, true, true, true, true},
        {"02開発高さ3", false, true, false, true, false},     // histogram only
        {"03開発高さ5", true, false, true, false, true},
        {"04土現厚さ", false, false, false, true, true},      // nothing ticked
        {"05土現高さ3", true, false, false, false, false},
        {"06土現高さ5", true, true, true, false, false},
        {"07支庁厚さ", true, true, true, true, false},
        {"08支庁高さ3", false, false, true, true, true},
        {"09支庁高さ5", true, true, false, false, false},
    };
    // Orientation of the data sheet by authority and points; the histogram
    // is landscape for 支庁 only; the control chart always landscape.
    auto dataOrientation = [](const SheetSpec &s) {
        if (s.kubun == "0")
            return s.points == 5 ? poLandscape : poPortrait;
        if (s.kubun == "1")
            return s.points == 1 ? poPortrait : poLandscape;
        return poLandscape;
    };
    ChartInputs base;
    base.company80 = true;   // the main window's own switches reach every chart
    QList<BatchRow> rows;
    struct Expected { int row; BatchKind kind; QString title; TPrinterOrientation o; QStringList log; };
    QList<Expected> expected;
    for (int i = 0; i < picks.size(); ++i) {
        const Pick &p = picks[i];
        BatchRow r = rowOf(i + 1, p.kousyu);
        r.dataSheet = p.data;
        r.histogram = p.hist;
        r.chart = p.chart;
        r.line80 = p.l80;
        r.line50 = p.l50;
        rows << r;
        ChartInputs in = base;
        in.line80 = p.l80;
        in.line50 = p.l50;
        const SheetSpec s = spec(p.kousyu);
        const bool sicyou = s.kubun == "2";
        auto add = [&](bool on, BatchKind k, const QString &kind, TPrinterOrientation o) {
            if (!on)
                return;
            const QStringList log = expectedLog(p.kousyu, k, in);
            if (pagesOf(log) > 0)
                expected << Expected{i + 1, k, kJob + " " + kind, o, log};
        };
        add(p.data, BatchKind::DataSheet, "データシート", dataOrientation(s));
        add(p.hist, BatchKind::Histogram, "ヒストグラム", sicyou ? poLandscape : poPortrait);
        add(p.chart, BatchKind::ControlChart, "管理図", poLandscape);
    }
    const BatchRunResult r = run(rows, base);
    EXPECT_TRUE(r.skipped.isEmpty());
    ASSERT_EQ(r.documents.size(), expected.size());
    ASSERT_EQ(logs.size(), expected.size());
    int pages = 0;
    for (int i = 0; i < expected.size(); ++i) {
        const BatchDocument &d = r.documents[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(QString("document %1 (row %2)").arg(i).arg(e.row).toStdString());
        EXPECT_EQ(d.row, e.row);
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(d.title, e.title);
        EXPECT_EQ(d.orientation, e.o);
        const QString o = e.o == poLandscape ? " landscape" : " portrait";
        for (const QString &l : logs[i].filter(QRegularExpression("^Page \\d+ ")))
            EXPECT_TRUE(l.endsWith(o)) << l.toStdString();
        EXPECT_EQ(logs[i], e.log);
        EXPECT_EQ(d.pages, pagesOf(e.log));
        pages += d.pages;
    }
    // Every data sheet that was ticked printed (they are drawn today).
    EXPECT_EQ(std::count_if(r.documents.begin(), r.documents.end(),
                            [](const BatchDocument &d) { return d.kind == BatchKind::DataSheet; }),
              6);
    // The 25-row thickness sheet runs over two pages.
    EXPECT_EQ(r.documents[0].pages, 2);
    EXPECT_EQ(pdf->PageCount(), pages);
    if (pdfPages(pdf->FileName()) >= 0) {
        EXPECT_EQ(pdfPages(pdf->FileName()), pages);
    }
}

// The same sheet in two rows, the first with its 80 %/50 % lines and the
// second without, while the main window's own boxes would say the opposite:
// each row's charts follow the row.
TEST_F(BatchRun, EightyAndFiftyPercentLinesFollowEachRow)
{
    for (const QString kousyu : {"01開発厚さ", "08支庁高さ3"}) {
        SCOPED_TRACE(kousyu.toStdString());
        BatchRow with = rowOf(1, kousyu);
        with.dataSheet = false;
        BatchRow without = with;
        without.row = 2;
        without.line80 = without.line50 = false;
        ChartInputs mainWindow;
        mainWindow.line80 = false;
        mainWindow.line50 = true;
        const BatchRunResult r = run({with, without}, mainWindow);
        ChartInputs on, off;
        on.line80 = on.line50 = true;
        for (const BatchKind kind : {BatchKind::Histogram, BatchKind::ControlChart}) {
            const QStringList expectOn = expectedLog(kousyu, kind, on);
            const QStringList expectOff = expectedLog(kousyu, kind, off);
            QStringList gotOn, gotOff;
            for (int i = 0; i < r.documents.size(); ++i)
                if (r.documents[i].kind == kind)
                    (r.documents[i].row == 1 ? gotOn : gotOff) = logs[i];
            EXPECT_EQ(gotOn, expectOn.isEmpty() ? QStringList() : expectOn);
            EXPECT_EQ(gotOff, expectOff.isEmpty() ? QStringList() : expectOff);
            if (kind == BatchKind::ControlChart && !gotOn.isEmpty()) {
                // The 80 % and 50 % colours of the standard values, only where asked.
                const QString joinedOn = gotOn.join('\n'), joinedOff = gotOff.join('\n');
                EXPECT_TRUE(joinedOn.contains("pen=4227072,"));
                EXPECT_TRUE(joinedOn.contains("pen=4227327,"));
                EXPECT_FALSE(joinedOff.contains("pen=4227072,"));
                EXPECT_FALSE(joinedOff.contains("pen=4227327,"));
            }
        }
    }
}

TEST_F(BatchRun, SheetDeletedAfterListingIsSkippedNotPrintedFromThePreviousOne)
{
    const QList<HeadListRow> sheets = StoredHeadList(kJob, HeadListOrder::WorkType);
    const QList<BatchRow> rows = {rowOf(1, "01開発厚さ"), rowOf(2, "02開発高さ3"), rowOf(3, "03開発高さ5")};
    // The second sheet goes after the listing.
    testsupport::execSql(QString("delete from DEKIGATALINE where ID=%1").arg(sheets[1].id));
    testsupport::execSql(QString("delete from DEKIGATAHAED where ID=%1").arg(sheets[1].id));
    const BatchRunResult r = run(rows);
    EXPECT_EQ(r.skipped, QList<int>{2});
    QList<int> printedRows;
    for (const BatchDocument &d : r.documents)
        printedRows << d.row;
    EXPECT_FALSE(printedRows.contains(2));
    EXPECT_TRUE(printedRows.contains(1));
    EXPECT_TRUE(printedRows.contains(3));
    // The third row prints its own sheet: its five-point landscape data sheet.
    const auto third = std::find_if(r.documents.begin(), r.documents.end(), [](const BatchDocument &d) {
        return d.row == 3 && d.kind == BatchKind::DataSheet;
    });
    ASSERT_NE(third, r.documents.end());
    EXPECT_EQ(third->orientation, poLandscape);
    EXPECT_EQ(holder.record().Kousyu->Kousyumei, "03開発高さ5");
}

// A 区分 other than "0", "1", "2": the row prints its histogram sheet
// (portrait) and its Ｘ管理図, as the sheet would print them under 開発局;
// its data sheet has no layout, is left out and is named after the run.
TEST_F(BatchRun, UnknownAuthorityPrintsTheChartsAndNamesTheMissingDataSheet)
{
    for (const QString kubun : {"7", "", "開発局"}) {
        SCOPED_TRACE(kubun.toStdString());
        testsupport::execSql(QString("update DEKIGATAHAED set KUBUN='%1' where KOUSYUMEI='05土現高さ3'").arg(kubun));
        const BatchRunResult r = run({rowOf(4, "04土現厚さ"), rowOf(5, "05土現高さ3"), rowOf(6, "06土現高さ5")});
        EXPECT_TRUE(r.skipped.isEmpty());
        QList<std::pair<int, BatchKind>> printed;
        for (const BatchDocument &d : r.documents)
            printed << std::pair{d.row, d.kind};
        const QList<std::pair<int, BatchKind>> expected = {
            {4, BatchKind::DataSheet}, {4, BatchKind::Histogram}, {4, BatchKind::ControlChart},
            {5, BatchKind::Histogram}, {5, BatchKind::ControlChart},
            {6, BatchKind::DataSheet}, {6, BatchKind::Histogram}, {6, BatchKind::ControlChart},
        };
        ASSERT_EQ(printed, expected);
        // Row 5's charts are those of the same sheet under 土木現業所.
        const ChartInputs on{false, true, true};
        EXPECT_EQ(r.documents[3].orientation, poPortrait);
        EXPECT_EQ(r.documents[3].title, kJob + " ヒストグラム");
        EXPECT_EQ(logs[3], expectedLog("05土現高さ3", BatchKind::Histogram, on));
        EXPECT_EQ(r.documents[4].orientation, poLandscape);
        EXPECT_EQ(r.documents[4].title, kJob + " 管理図");
        EXPECT_EQ(logs[4], expectedLog("05土現高さ3", BatchKind::ControlChart, on));

        ASSERT_EQ(r.leftOut.size(), 1);
        EXPECT_EQ(r.leftOut[0].row, 5);
        EXPECT_EQ(r.leftOut[0].kind, BatchKind::DataSheet);
        EXPECT_EQ(r.leftOut[0].sheet, "05土現高さ3／高さ／第1工区");
        EXPECT_EQ(r.leftOut[0].value, kubun);
    }
    // A 支庁 sheet stored as 区分 "7" prints the histogram sheet, not the
    // frequency table, and the Ｘ管理図.
    testsupport::execSql("update DEKIGATAHAED set KUBUN='7' where KOUSYUMEI='08支庁高さ3'");
    BatchRow row = rowOf(2, "08支庁高さ3");
    row.dataSheet = false;
    const BatchRunResult r = run({row});
    EXPECT_TRUE(r.leftOut.isEmpty());   // no data sheet asked, none missing
    ASSERT_EQ(r.documents.size(), 2);
    EXPECT_EQ(r.documents[0].orientation, poPortrait);
    EXPECT_TRUE(logs[0].join('\n').contains("でき形測定取りまとめ図"));
    EXPECT_TRUE(logs[1].join('\n').contains("Ｘ管理図"));
    EXPECT_FALSE(logs[1].join('\n').contains("出来形管理図表"));

    EXPECT_EQ(BatchLeftOutMessage({{5, BatchKind::DataSheet, "05土現高さ3／高さ／第1工区", "7"},
                                   {9, BatchKind::ControlChart, "B", "0"}}),
              "次の図表は印刷しませんでした。\n"
              "・5行目 05土現高さ3／高さ／第1工区 のデータシート：区分「7」のデータシートの様式はありません。\n"
              "・9行目 B の管理図：管理図目盛「0」が0より大きい数値ではありません。\n"
              "データを開いて値を直し、登録してから印刷し直してください。");
    EXPECT_EQ(AuthorityOfText("0"), Authority::Kaihatu);
    EXPECT_EQ(AuthorityOfText("2"), Authority::Sicyou);
    EXPECT_EQ(AuthorityOfText(" 1"), Authority::None);
    EXPECT_TRUE(messages.all.isEmpty());   // the loop itself shows nothing
}

TEST_F(BatchRun, EmptyClassWidthAndStepBecomeOneForTheCharts)
{
    BatchRow row = rowOf(1, "01開発厚さ");
    row.dataSheet = false;
    run({row});
    EXPECT_EQ(holder.record().Bunpu, "1");
    EXPECT_EQ(holder.record().KanrizuMemori, "1");

    testsupport::execSql("update DEKIGATAHAED set BUNPU='2', KANRIZUMEMORI='0.5' where KOUSYUMEI='01開発厚さ'");
    run({row});
    EXPECT_EQ(holder.record().Bunpu, "2");
    EXPECT_EQ(holder.record().KanrizuMemori, "0.5");
}

// A stored chart step (or class width) that is not a positive number: that
// chart is left out, not drawn with another step; the row's other documents
// and the other sheets still print, and the run reports what it left out.
TEST_F(BatchRun, ChartWithAnUnusableStoredStepIsLeftOutAndReported)
{
    struct Case {
        QString kousyu;   // the sheet with the bad value, grid row 2
        QString column;   // KANRIZUMEMORI or BUNPU
        QString value;
        BatchKind kind;
    };
    const QList<Case> cases = {
        {"02開発高さ3", "KANRIZUMEMORI", "0", BatchKind::ControlChart},
        {"02開発高さ3", "KANRIZUMEMORI", "-5", BatchKind::ControlChart},
        {"02開発高さ3", "KANRIZUMEMORI", "目盛", BatchKind::ControlChart},
        {"02開発高さ3", "KANRIZUMEMORI", "1e-50", BatchKind::ControlChart},   // 0 in single precision
        {"02開発高さ3", "BUNPU", "0", BatchKind::Histogram},
        {"08支庁高さ3", "BUNPU", "-1", BatchKind::Histogram},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kousyu + " " + c.column + "=" + c.value).toStdString());
        testsupport::execSql("update DEKIGATAHAED set BUNPU='', KANRIZUMEMORI=''");
        testsupport::execSql(
            QString("update DEKIGATAHAED set %1='%2' where KOUSYUMEI='%3'").arg(c.column, c.value, c.kousyu));
        const BatchRunResult r = run({rowOf(1, "01開発厚さ"), rowOf(2, c.kousyu)});

        ASSERT_EQ(r.leftOut.size(), 1);
        EXPECT_EQ(r.leftOut[0].row, 2);
        EXPECT_EQ(r.leftOut[0].kind, c.kind);
        EXPECT_EQ(r.leftOut[0].sheet, c.kousyu + "／高さ／第1工区");
        EXPECT_EQ(r.leftOut[0].value, c.value);
        EXPECT_TRUE(r.skipped.isEmpty());

        // Row 1 prints all three; row 2 everything but the refused chart.
        QList<std::pair<int, BatchKind>> printed;
        int pages = 0;
        for (const BatchDocument &d : r.documents) {
            printed << std::pair{d.row, d.kind};
            pages += d.pages;
        }
        QList<std::pair<int, BatchKind>> expected;
        for (const int row : {1, 2})
            for (const BatchKind k : {BatchKind::DataSheet, BatchKind::Histogram, BatchKind::ControlChart})
                if (row == 1 || k != c.kind)
                    expected << std::pair{row, k};
        EXPECT_EQ(printed, expected);
        // Row 2's other chart is the one the sheet prints on its own.
        const BatchKind other = c.kind == BatchKind::Histogram ? BatchKind::ControlChart : BatchKind::Histogram;
        ASSERT_EQ(logs.size(), 5);
        EXPECT_EQ(logs[4], expectedLog(c.kousyu, other, ChartInputs{false, true, true}));
        EXPECT_EQ(pdf->PageCount(), pages);
    }

    const QString chart = "次の図は印刷しませんでした。\n"
                          "・2行目 02開発高さ3／高さ／第1工区 の管理図：管理図目盛「0」が0より大きい数値ではありません。\n"
                          "データを開いて値を直し、登録してから印刷し直してください。";
    EXPECT_EQ(BatchLeftOutMessage({{2, BatchKind::ControlChart, "02開発高さ3／高さ／第1工区", "0"}}), chart);
    EXPECT_EQ(BatchLeftOutMessage({{7, BatchKind::ControlChart, "A", "x"}, {9, BatchKind::Histogram, "B", "-1"}}),
              "次の図は印刷しませんでした。\n"
              "・7行目 A の管理図：管理図目盛「x」が0より大きい数値ではありません。\n"
              "・9行目 B のヒストグラム：ヒストグラム分布「-1」が0より大きい数値ではありません。\n"
              "データを開いて値を直し、登録してから印刷し直してください。");
    EXPECT_EQ(BatchLeftOutMessage({}), "");
    EXPECT_TRUE(messages.all.isEmpty());   // the loop itself shows nothing
}

// The 支庁 chart takes any stored step: one that is not a positive number
// draws the page without ticks, as the chart job does.
TEST_F(BatchRun, SicyouChartWithAStepThatIsNoPositiveNumberPrintsWithoutTicks)
{
    for (const QString memori : {"1", "0", "-5", "目盛"}) {
        SCOPED_TRACE(memori.toStdString());
        testsupport::execSql(
            QString("update DEKIGATAHAED set KANRIZUMEMORI='%1' where KOUSYUMEI='08支庁高さ3'").arg(memori));
        BatchRow row = rowOf(2, "08支庁高さ3");
        row.dataSheet = row.histogram = false;
        const BatchRunResult r = run({row});
        EXPECT_TRUE(r.leftOut.isEmpty());
        ASSERT_EQ(r.documents.size(), 1);
        EXPECT_EQ(r.documents[0].kind, BatchKind::ControlChart);
        EXPECT_EQ(holder.record().KanrizuMemori, memori);
        // Ticks in the column left of the paper (x 6.9 to 7.0) for 1 only.
        EXPECT_EQ(logs[0].join('\n').contains("MoveTo 690 "), memori == "1");
        EXPECT_TRUE(logs[0].join('\n').contains("出来形管理図表"));
    }
}

// The data sheet asks the rule record the run is given (the tolerance
// dialog's), which keeps the pass/fail switch of the row's rule.
TEST_F(BatchRun, DataSheetAsksTheRuleRecordOfTheRun)
{
    testsupport::execSql("delete from DEKIGATAKIKAKU");
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,KUBUN,GOUHI) "
                         "values (1,'01開発厚さ','厚さ','','0','Checked')");
    TKikaku dialogRecord;
    rule = &dialogRecord;
    BatchRow row = rowOf(1, "01開発厚さ");
    row.histogram = row.chart = false;
    const BatchRunResult r = run({row});
    ASSERT_EQ(r.documents.size(), 1);
    EXPECT_EQ(dialogRecord.gouhi, "Checked");
}

TEST_F(BatchRun, RowsWithoutWorkTypeAreNotLoaded)
{
    BatchRow empty;
    empty.row = 1;
    empty.dataSheet = true;
    const BatchRunResult r = run({empty});
    EXPECT_TRUE(r.documents.isEmpty());
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_FALSE(QFile::exists(dataDir.filePath("run.pdf")));
}

}  // namespace

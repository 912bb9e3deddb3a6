// Print dispatch and printer dialogs: the data-sheet button's cycle (save
// question, previews, print), reload of the stored sheet, the printer choice
// and the 作業中 notice (the layout table in tests/sheets/test_sheet_layouts.cpp).
#include "StoredSheetFixture.h"

#include "ChartJobs.h"
#include "NkPrinters.h"
#include "plOutput.h"
#include "SheetDispatch.h"
#include "uDekiPrinter.h"
#include "uKikakuti.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <iterator>

using namespace sheettest;

namespace {

// The stored name of the printer last chosen.
const char *const kPrinterNameValue = "DekigataPrintNameNo";

// The button's cycle on a stored 開発局 thickness sheet.
class PrintCycle : public StoredSheetFixture {
protected:
    // The base set-up runs first, since the lines below fill and store rec and build a path in
    // dataDir. TearDown goes the other way round and calls the base last.
    void SetUp() override
    {
        StoredSheetFixture::SetUp();
        // With no system printers and no default name, the PDF entry is what remains to print to,
        // so a print ends in the file chooser below and not on a real device.
        NkPrinter().SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });
        fillKaihatuThickness(*rec, 20);
        store(*rec);
        pdf = dataDir.filePath("out.pdf");
        // The chooser ignores the suggested name and gives back pdf, read at the moment of the
        // call. Whether that file exists afterwards tells a test if anything was printed.
        SetPdfFileChooser([this](const QString &) { return pdf; });
        // Stands in for running the dialog: it notes the title, calls FormShow as a real showing
        // would, and hands over the next queued result. An exhausted queue gives 0, which closes
        // the dialog, so a test with too few results ends instead of looping.
        SetPrintCycleHooks({[this](TfDekiPrinter &dlg) {
                                dialogs << dlg.windowTitle();
                                dlg.FormShow();
                                return results.isEmpty() ? 0 : results.takeFirst();
                            },
                            [this](TplPrev &pl) {
                                // The preview hook sees the recorded document and copies its log
                                // and title, so tests can compare them after the cycle has ended.
                                previews << pl.OperationLog();
                                titles << pl.Title();
                            }});
        WriteRegString("DekigataPagePrint", "True");
    }
    void TearDown() override
    {
        // The hooks and the chooser capture this fixture. Left installed, they would be called by
        // a later test through a dangling pointer.
        SetPrintCycleHooks({});
        SetPdfFileChooser({});
        NkPrinter().SetPrinterSource({}, {});
        StoredSheetFixture::TearDown();
    }
    // Printer dialogs still alive (the cycle frees its own).
    static int printerDialogs()
    {
        // allWidgets also lists widgets that are not shown, so a dialog that was closed but not
        // deleted is still counted. Each successful cast adds 1.
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<TfDekiPrinter *>(w) != nullptr;
        return n;
    }
    // The starting point of the tests: authority index 0, the thickness form, a sheet already
    // saved. The callbacks capture the fixture and count their calls; a test overrides the fields
    // it is about.
    DataSheetPrintInput input()
    {
        DataSheetPrintInput in;
        in.standard = &hyoujyunStore();
        in.record = rec.get();
        in.jobName = "国道改良工事";
        in.authority = AuthorityOfIndex(0);
        in.yousiki = 1;
        in.points = 0;
        // The text "Edit1" stands for a class width nobody typed; the tests expect it back as "1".
        in.classWidth = "Edit1";
        in.sheetSaved = true;
        // saveResult is read when the callback runs, so a test can change the answer after it has
        // built the input.
        in.save = [this] { ++saves; return saveResult; };
        in.formToDb = [this] { ++formToDbCalls; };
        return in;
    }

    // 1 previews and shows the dialog again, 6 prints and ends the cycle, 0 closes it. So 1, 1, 6
    // gives two previews and one print.
    QList<int> results;        // printer dialog results, in order
    QStringList dialogs;
    QList<QStringList> previews;
    QStringList titles;
    QString pdf;
    int saves = 0;
    bool saveResult = true;
    int formToDbCalls = 0;
};

TEST_F(PrintCycle, UnsavedSheetAnsweredNoOrCancelPrintsNothing)
{
    // No and Cancel must behave alike: both stop the print before the dialog, not just the save.
    for (const msg::Answer a : {msg::Answer::No, msg::Answer::Cancel}) {
        messages.otherwise = a;
        messages.clear();
        DataSheetPrintInput in = input();
        in.sheetSaved = false;
        // These results are not meant to be used. If the cycle went on despite the answer, it
        // would preview and print, and the checks on dialogs and on the file would notice.
        results = {1, 6};
        const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
        EXPECT_EQ(messages.texts(), QStringList{"データを保存しますか？"});
        EXPECT_EQ(r.jobs, 0);
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_EQ(saves, 0);
        // "Edit1" is replaced even though no job ran; an empty width behaves differently, see
        // CloseRightAwayRunsNoJob.
        EXPECT_EQ(r.classWidth, "1");
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCycle, UnsavedSheetAnsweredYesSavesFirstAndARefusedSaveStops)
{
    messages.otherwise = msg::Answer::Yes;
    DataSheetPrintInput in = input();
    in.sheetSaved = false;
    // The save is tried once and reports failure, so the dialog must not open.
    saveResult = false;
    results = {1};
    EXPECT_EQ(PrintDataSheet(in, nullptr).jobs, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(dialogs.isEmpty());

    saveResult = true;
    // After the one preview the queue is empty and the hook answers 0. That makes one job but two
    // showings of the dialog. saves is not reset, hence 2 below.
    results = {1};
    EXPECT_EQ(PrintDataSheet(in, nullptr).jobs, 1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(dialogs, (QStringList{"印刷設定", "印刷設定"}));  // shown again after the preview
}

TEST_F(PrintCycle, PreviewTwiceThenPrintRunsThreeJobsOnTheStoredSheet)
{
    // Unsaved edits in the record do not reach the print: the job reloads.
    rec->LineDate.clear();
    // The record in memory now holds a single row with a recognisable name, while the database
    // still holds the 20 stored ones.
    rec->LineDate << linedate::MakeRow(rec->ID, {"未保存", "", "1", "1", "0", ""}, 1);
    results = {1, 1, 6};
    const DataSheetPrintResult r = PrintDataSheet(input(), nullptr);
    // The two previews and the print each count as a job. The print does not pass the preview
    // hook, so previews holds two logs.
    EXPECT_EQ(r.jobs, 3);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(dialogs.size(), 3);
    ASSERT_EQ(previews.size(), 2);
    // Equal logs show that the second job starts from a fresh document and adds nothing to the
    // first.
    EXPECT_EQ(previews[0], previews[1]);
    EXPECT_EQ(titles.value(0), "国道改良工事 データシート");
    // formToDb runs once per job, not once per cycle, so the key is taken anew before each reload.
    EXPECT_EQ(formToDbCalls, 3);
    // The reload fills the caller's record itself: its one unsaved row is replaced by the 20
    // stored rows.
    EXPECT_EQ(rec->LineDate.size(), 20);
    const QString log = previews[0].join("\n");
    EXPECT_TRUE(previews[0].contains("Page 1 portrait"));
    EXPECT_TRUE(previews[0].contains("Page 2 portrait"));
    EXPECT_FALSE(log.contains("未保存"));
    EXPECT_TRUE(log.contains("\"No.20\""));
    EXPECT_TRUE(log.contains("\"2/2\""));
    // Statistics of the reloaded rows (differences -2 … 2).
    EXPECT_TRUE(log.contains("\"-2 ～ +2(mm)\""));
    EXPECT_TRUE(log.contains("\"150(mm)\""));
    // The print went to the PDF entry, the only printer here.
    EXPECT_TRUE(QFile::exists(pdf));
    // A bare existence check would also accept an empty file, so a minimum size is asked for.
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_EQ(r.classWidth, "1");
}

TEST_F(PrintCycle, TwoSheetsOfOneJobProposeTheirOwnPdfNames)
{
    // A second section of the same job; the record ends up on the first.
    rec->Kouku->Koukumei = QStringLiteral("第2工区");
    // An ID of 0 marks a sheet not stored yet, so this adds a second sheet beside the one from
    // SetUp instead of changing it.
    rec->ID = 0;
    store(*rec);
    QStringList suggested;
    SetPdfFileChooser([&](const QString &s) {
        suggested << QFileInfo(s).fileName();
        return QString();  // cancelled: nothing written
    });
    for (const char *kouku : {"第1工区", "第2工区"}) {
        DataSheetPrintInput in = input();
        // The section is set in formToDb because the job calls it before the reload: the key it
        // leaves in the record decides which sheet is loaded and named.
        in.formToDb = [this, kouku] { rec->Kouku->Koukumei = QString::fromUtf8(kouku); };
        results = {6};
        PrintDataSheet(in, nullptr);
    }
    // The name joins the job and the parts of the sheet's key with hyphens. The last part is empty
    // here, which leaves the hyphen after 厚さ.
    EXPECT_EQ(suggested, (QStringList{"国道改良工事-下層路盤工-第1工区-厚さ- データシート.pdf",
                                      "国道改良工事-下層路盤工-第2工区-厚さ- データシート.pdf"}));
    EXPECT_EQ(titles, QStringList());  // printed, not previewed
}

// The pass/fail comparison follows the stored rule of the sheet's key; the
// print returns the rule's switch, which the window keeps in the tolerance
// dialog's record when there is one.
TEST_F(PrintCycle, ComparisonFollowsTheStoredRuleAskedOfTheDialogRecord)
{
    // Runs one preview and tells whether the page shows a comparison, recognised by the sign " ≦
    // ". A null rule plays the window without a tolerance dialog.
    auto compares = [&](TKikaku *rule) {
        previews.clear();
        DataSheetPrintInput in = input();
        results = {1, 0};
        const QString before = rule ? rule->gouhi : QString();
        const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
        if (rule) {
            EXPECT_EQ(rule->gouhi, before);  // the print itself writes nothing into it
            rule->KeepGouhi(r.rule);          // as the window does
        }
        // The size is tested first, so a cycle without a preview gives false instead of reading
        // past the end of the list.
        return previews.size() == 1 && previews[0].join("\n").contains(" ≦ ");
    };
    TKikaku dialogRecord;
    dialogRecord.gouhi = "UnChecked";
    // No rule is stored yet, so nothing is compared, with or without a dialog record.
    EXPECT_FALSE(compares(nullptr));
    EXPECT_FALSE(compares(&dialogRecord));
    EXPECT_EQ(dialogRecord.gouhi, "UnChecked");

    // The row carries the key of the stored sheet: the same work type and item, an empty detail
    // name, and KUBUN 0 for authority index 0. With another key the sheet would not find its rule.
    testsupport::execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,KUBUN,GOUHI) "
                         "values (1,'下層路盤工','厚さ','','0','Checked')");
    EXPECT_TRUE(compares(nullptr));
    // The run without a dialog record must leave this one alone. The next run starts with
    // "UnChecked" in it and still compares, because the stored rule decides; KeepGouhi then turns
    // it to "Checked".
    EXPECT_EQ(dialogRecord.gouhi, "UnChecked");
    EXPECT_TRUE(compares(&dialogRecord));
    EXPECT_EQ(dialogRecord.gouhi, "Checked");
}

// Each job draws the statistics of the reloaded rows from its own value of
// the sheet: the record it is handed keeps the statistics it held.
TEST_F(PrintCycle, PrintJobsLeaveTheStatisticsOfTheRecordTheyAreHanded)
{
    // Gathers the eight statistics into one list, so that a single comparison covers them all.
    auto statistics = [&] {
        return QList<double>{rec->sekkeiMax, rec->SekkeiMin, rec->SaMax,     rec->SaMin,
                             rec->tMax,      rec->tMin,      rec->purasukei, rec->mainasukei};
    };
    // 12345 lies far from anything these sheets produce, so it is easy to spot when it leaks into
    // a page and when it has been overwritten.
    const QList<double> held(8, 12345);
    struct Case { int yousiki, points; };
    // points is the number of points per row here: the thickness sheet from SetUp has 1, the
    // height sheet stored below has 3.
    for (const Case c : {Case{1, 1}, Case{0, 3}}) {
        if (c.points == 3) {  // a stored height sheet besides the thickness sheet
            fillSheet(*rec, "0", 3, 20);
            rec->ID = 0;
            store(*rec);
        }
        // The jobs are called directly, without the dialog. Each still passes its document to the
        // preview hook, which is where the logs come from.
        const std::function<int(TplPrev &)> jobs[] = {
            [&](TplPrev &pl) {
                DataSheetPrintInput in = input();
                in.yousiki = c.yousiki;
                return DateSheetClickPL(pl, in, 0, nullptr);
            },
            [&](TplPrev &pl) {
                ChartJobInput in;
                // The assignment copies just the part both input types share. Fields that belong
                // to the chart, such as the width and the step, are set afterwards.
                static_cast<SheetPrintInput &>(in) = input();
                // The histogram refuses a text that is not a positive number and would then give
                // no preview to look at.
                in.classWidth = "1";
                return HistClickPL(pl, in, 0, nullptr);
            },
            [&](TplPrev &pl) {
                ChartJobInput in;
                static_cast<SheetPrintInput &>(in) = input();
                in.chartStep = "1";
                return XkanrizuClickPL(pl, in, 0, nullptr);
            },
        };
        for (size_t j = 0; j < std::size(jobs); ++j) {
            SCOPED_TRACE(testing::Message() << "points " << c.points << ", job " << j);
            // Set again before each job, so that a change made by one job is not blamed on the
            // next.
            rec->sekkeiMax = rec->SekkeiMin = rec->SaMax = rec->SaMin = 12345;
            rec->tMax = rec->tMin = rec->purasukei = rec->mainasukei = 12345;
            previews.clear();
            TplPrev pl;
            EXPECT_GE(jobs[j](pl), 1);
            EXPECT_EQ(statistics(), held);
            ASSERT_EQ(previews.size(), 1);
            // A page with 12345 on it would mean that the job drew the statistics of the record
            // instead of computing them from the reloaded rows.
            EXPECT_FALSE(previews[0].join("\n").contains("12345"));
            if (j == 0) {  // the data sheet's range of the differences -2 … 2
                EXPECT_TRUE(previews[0].join("\n").contains("\"-2 ～ +2(mm)\""));
            }
        }
    }
}

TEST_F(PrintCycle, CloseRightAwayRunsNoJob)
{
    results = {0};
    DataSheetPrintInput in = input();
    // Unlike "Edit1", an empty width stays as it is when the dialog is closed at once, and becomes
    // "1" when a job runs, as the second half shows.
    in.classWidth = "";
    const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
    EXPECT_EQ(r.jobs, 0);
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(formToDbCalls, 0);
    EXPECT_EQ(r.classWidth, "");  // only a job fills an empty class width
    // The cycle must have deleted its dialog by the time it returns, not merely hidden it.
    EXPECT_EQ(printerDialogs(), 0);
    EXPECT_FALSE(QFile::exists(pdf));

    results = {1, 0};
    EXPECT_EQ(PrintDataSheet(in, nullptr).classWidth, "1");
}

TEST_F(PrintCycle, EveryAuthorityAndDataFormPreviewsItsStoredSheet)
{
    // A stored sheet of each form, 30 rows: at least two pages on every layout.
    struct Case { int kubun, yousiki, points, pointCount; const char *orientation; };
    // points is the choice made in the form and pointCount the number of points filled in: for
    // heights, choice 0 goes with 3 points and choice 1 with 5. The thickness forms have 1.
    const Case cases[] = {
        {0, 0, 0, 3, "portrait"},  {0, 0, 1, 5, "landscape"}, {1, 1, 0, 1, "portrait"},
        {1, 0, 0, 3, "landscape"}, {1, 0, 1, 5, "landscape"}, {2, 2, 0, 1, "landscape"},
        {2, 0, 0, 3, "landscape"}, {2, 0, 1, 5, "landscape"},
    };
    for (const Case &c : cases) {
        fillSheet(*rec, QString::number(c.kubun), c.pointCount, 30);
        // The item name differs per case, for example 項目101 for kubun 1, yousiki 0, points 1. The
        // reload then finds this sheet and not one stored by an earlier round.
        rec->Koumoku = QStringLiteral("項目%1%2%3").arg(c.kubun).arg(c.yousiki).arg(c.points);
        rec->ID = 0;
        store(*rec);
        previews.clear();
        DataSheetPrintInput in = input();
        in.authority = AuthorityOfIndex(c.kubun);
        in.yousiki = c.yousiki;
        in.points = c.points;
        results = {1, 0};
        const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
        // Asserted, not expected, because the next line takes the first element.
        ASSERT_EQ(previews.size(), 1) << c.kubun << c.yousiki << c.points;
        const QStringList &log = previews[0];
        const QString o = QString::fromLatin1(c.orientation);
        EXPECT_TRUE(log.contains("Page 1 " + o)) << c.kubun << c.yousiki << c.points;
        EXPECT_TRUE(log.contains("Page 2 " + o)) << c.kubun << c.yousiki << c.points;
        // The last of the 30 rows must be on paper; a layout that stopped after its first page
        // would fail here.
        EXPECT_TRUE(log.join("\n").contains("\"No.30\""))
            << c.kubun << c.yousiki << c.points;
        EXPECT_EQ(r.jobs, 1);
    }
}

TEST_F(PrintCycle, NothingRecordedShowsAndPrintsNothing)
{
    // No data form, no authority, and a sheet never stored.
    struct Case { int kubun, yousiki; bool storedKey; };
    // The first two cases have a stored sheet but no layout to draw it with; the third has a
    // layout but a key that finds no sheet.
    const Case cases[] = {{0, -1, true}, {-1, 1, true}, {0, 1, false}};
    for (const Case &c : cases) {
        DataSheetPrintInput in = input();
        in.authority = AuthorityOfIndex(c.kubun);
        in.yousiki = c.yousiki;
        // The key is changed inside the callback, just before the job looks the sheet up.
        if (!c.storedKey)
            in.formToDb = [this] { rec->Koumoku = "未登録の項目"; };
        results = {1, 6};
        const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
        // Jobs counts the dialog answers acted on, not the documents made: the empty preview and
        // the empty print both count, while printed stays false.
        EXPECT_EQ(r.jobs, 2) << c.kubun;
        EXPECT_FALSE(r.printed) << c.kubun;
        EXPECT_TRUE(previews.isEmpty()) << c.kubun;
        EXPECT_FALSE(QFile::exists(pdf)) << c.kubun;
        // Puts the stored item name back, so that a case following the changed key would find its
        // sheet again.
        rec->Koumoku = "厚さ";
    }
}

TEST_F(PrintCycle, ADatabaseFailureEndsTheCycleWithItsMessage)
{
    results = {1, 1};
    DataSheetPrintInput in = input();
    // The data folder is moved away after the dialog has answered and before the reload, so the
    // failure happens inside the first job.
    in.formToDb = [this] { WriteRegString("qx71passdata", dataDir.filePath("missing")); };
    const DataSheetPrintResult r = PrintDataSheet(in, nullptr);
    // A job that fails is not counted.
    EXPECT_EQ(r.jobs, 0);
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_FALSE(messages.all[0].text.isEmpty());
    EXPECT_EQ(printerDialogs(), 0);
    EXPECT_EQ(results, QList<int>{1});  // the dialog was not shown again
    // The folder is put back for whatever still uses the database after this, the fixture's
    // TearDown included.
    WriteRegString("qx71passdata", dataDir.path());
}

// The printer dialog's choice.
class PrinterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // def is read through this at each call, so a test can change the default printer between
        // dialogs.
        NkPrinter().SetPrinterSource([] { return QStringList{"P1", "P2"}; }, [this] { return def; });
    }
    // The source captures the fixture and has to go before the fixture does.
    void TearDown() override { NkPrinter().SetPrinterSource({}, {}); }
    TempSettings settings;
    QString def = "P2";
};

TEST_F(PrinterDialog, SelectsTheStoredPrinterByName)
{
    const QString pdfName = TNkPrinter::PdfPrinterName();
    struct Case { QString stored; QString def; QString selected; };
    // The fallback goes from the stored name to the default printer and then to PDF. With "Gone"
    // stored, the default "P2" wins; with no default either, the PDF entry is selected.
    const Case cases[] = {
        {"P1", "P2", "P1"},
        {"P2", "P2", "P2"},
        {pdfName, "P2", pdfName},
        {"Gone", "P2", "P2"},         // unknown: the default printer
        {"Gone", "", pdfName},        // no default: PDF
    };
    for (const Case &c : cases) {
        WriteRegString(kPrinterNameValue, c.stored);
        def = c.def;
        TfDekiPrinter dlg;
        // This dialog fills and selects its list in FormShow, while the batch dialog below has its
        // selection right after construction.
        dlg.FormShow();
        // P1, P2 and the PDF entry, which is added to what the source lists.
        EXPECT_EQ(dlg.ComboBox1->count(), 3);
        EXPECT_EQ(dlg.ComboBox1->currentText(), c.selected) << c.stored.toStdString();
        // Showing the dialog already makes the selected printer the current one; nobody has to
        // choose it.
        EXPECT_EQ(NkPrinter().PrinterName(), c.selected) << c.stored.toStdString();
        TfRomenPrintSet batch;
        EXPECT_EQ(batch.ComboBox1->currentText(), c.selected) << c.stored.toStdString();
    }
}

TEST_F(PrinterDialog, WithoutStoredNameTheCurrentPrinterAndChoosingStoresAtOnce)
{
    // An empty name is not treated like an unknown one: the printer set just below stays selected,
    // although the default is P2.
    WriteRegString(kPrinterNameValue, "");
    NkPrinter().SetIndex(0);
    TfDekiPrinter dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.ComboBox1->currentText(), "P1");
    // Setting the index in code does not emit Qt's activated signal, which stands for a choice by
    // the user, so the handler is called directly.
    dlg.ComboBox1->setCurrentIndex(1);
    dlg.ComboBox1Choose(1);
    EXPECT_EQ(ReadRegString(kPrinterNameValue), "P2");
    EXPECT_EQ(NkPrinter().PrinterName(), "P2");
    dlg.reject();  // closed without printing: the choice stays stored
    EXPECT_EQ(ReadRegString(kPrinterNameValue), "P2");
}

TEST_F(PrinterDialog, ButtonsCloseWithTheirResults)
{
    TfDekiPrinter dlg;
    EXPECT_EQ(dlg.windowTitle(), "印刷設定");
    dlg.FormShow();
    dlg.ComboBox1->setCurrentIndex(0);
    // The dialog is never run, so its result is read after each click. These are the numbers the
    // print cycle acts on: 1, 6 and 0.
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(NkPrinter().PrinterName(), "P1");
    dlg.BitBtn2->click();
    EXPECT_EQ(dlg.result(), 6);
    dlg.Button1->click();
    EXPECT_EQ(dlg.result(), 0);
    int opened = 0;
    // The opener is replaced by a counter, so the click opens no window. It is reset at the end
    // because it refers to a local variable.
    setHyoujyunDialogOpener([&] { ++opened; });
    dlg.Button2->click();
    EXPECT_EQ(opened, 1);
    setHyoujyunDialogOpener({});
}

TEST_F(PrinterDialog, BatchPrinterDialogStoresOnOk)
{
    WriteRegString(kPrinterNameValue, "P1");
    TfRomenPrintSet dlg;
    EXPECT_EQ(dlg.windowTitle(), "印刷設定");
    EXPECT_EQ(dlg.findChildren<QPushButton *>().size(), 1);  // OK only, no printer button
    // The same two steps store the name at once in the other printer dialog; here they change
    // nothing until OK.
    dlg.ComboBox1->setCurrentIndex(1);
    dlg.ComboBox1Choose(1);
    EXPECT_EQ(ReadRegString(kPrinterNameValue), "P1");  // not before OK
    dlg.Button3->click();
    EXPECT_EQ(ReadRegString(kPrinterNameValue), "P2");
}

// The batch print's printer list is one per main window and keeps a choice
// made without OK while that window lives.
TEST_F(PrinterDialog, BatchPrinterListBelongsToItsMainWindow)
{
    WriteRegString(kPrinterNameValue, "P1");
    // Held by a pointer so that the window can be destroyed in the middle of the test.
    auto main = std::make_unique<QMainWindow>();
    TfRomenPrintSet &list = RomenPrintSetOf(main.get());
    EXPECT_EQ(list.parent(), main.get());
    list.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(&RomenPrintSetOf(main.get()), &list);
    EXPECT_EQ(RomenPrintSetOf(main.get()).ComboBox1->currentText(), "P2");
    // The second window gets a list of its own. It starts with the stored P1, because the choice
    // of P2 in the first window was never confirmed.
    QMainWindow other;
    EXPECT_EQ(RomenPrintSetOf(&other).ComboBox1->currentText(), "P1");
    // A QPointer turns null when its object is deleted. After the reset the reference list
    // dangles, so the check goes through this pointer.
    const QPointer<TfRomenPrintSet> gone(&list);
    main.reset();
    EXPECT_TRUE(gone.isNull());
}

TEST(AbortNotice, OneNoticePerMainWindowFreedWithIt)
{
    // The notice is a child of the window and is deleted with it. A caller must not keep the
    // reference from AbortFormOf beyond the life of its window.
    auto main = std::make_unique<QMainWindow>();
    TAbortForm &notice = AbortFormOf(main.get());
    EXPECT_EQ(notice.parent(), main.get());
    EXPECT_EQ(&AbortFormOf(main.get()), &notice);
    QMainWindow other;
    EXPECT_NE(&AbortFormOf(&other), &notice);
    const QPointer<TAbortForm> gone(&notice);
    main.reset();
    EXPECT_TRUE(gone.isNull());
}

TEST(AbortNotice, PrintingNoticeDisablesTheMainWindowWhileShown)
{
    QMainWindow main;
    main.show();
    // Declared after its parent, so it is destroyed first. In the other order the window would try
    // to delete a child that lives on the stack.
    TAbortForm notice(&main);
    EXPECT_EQ(notice.windowTitle(), "作業中");
    notice.ShowPrinting();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.Label1->text(), "印刷中です。");
    EXPECT_TRUE(notice.BitBtn1->isHidden());
    EXPECT_TRUE(notice.ProgressBar1->isHidden());
    EXPECT_FALSE(main.isEnabled());
    // Disabling a Qt widget also disables its children, and the notice is a child of the main
    // window. It has to be enabled in its own right to stay usable.
    EXPECT_TRUE(notice.isEnabled());
    notice.close();
    // Closing the notice is what gives the window back; without it the user would be left with a
    // dead main window.
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace

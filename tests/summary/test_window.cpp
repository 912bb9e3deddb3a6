// The summary window over real database files: opening, 読み直し, 検索,
// 検索2, 登録, the maker list behind Shift+F1, row commands and options.
#include "summary_fixture.h"

#include "KeyState.h"
#include "ProgressWatch.h"
#include "QuitSignals.h"
#include "TestMain.h"
#include "Torimatome.h"
#include "uDekiPrinter.h"
#include "uTorimatomehyou.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QStyle>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

using namespace sumtest;
using testsupport::countOf;

// Gives each test a window over a database that holds one job with its measurement sheets, and
// catches what would be printed. Tests press the buttons by calling their handlers, then look at
// the grid, the recorded messages and the tables.
class WindowTest : public SummaryFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, because the job and the KOJI row go into the database file
        // it provides.
        SummaryFixture::SetUp();
        addJob(GetDbFileName());
        testsupport::execSql("insert into KOJI (CODE, KOJIMEI) values ('K-1', '" + kJob + "')");
        w = std::make_unique<TfTorimatomehyou>();
        // The preview opens at once; a printer dialog would be counted.
        PrintCycleHooks hooks;
        // A first call would choose the preview and later ones return 0, so even an unwanted
        // dialog can't block the test; the count tells that it came up.
        hooks.runPrinterDialog = [this](TfDekiPrinter &) { return dialogRuns++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0; };
        // Stands in for the preview window: notes the page count, the proposed name and the text
        // of page 1. With no pages the text of the preview before stays.
        hooks.showPreview = [this](TplPrev &pl) {
            previews << pl.PageCount();
            pdfName = pl.FileName();
            if (pl.PageCount() > 0)
                firstPageTexts = pl.PageLog(1).join('\n');
        };
        SetPrintCycleHooks(hooks);
    }
    void TearDown() override
    {
        // The window goes before the hooks and keys are reset. Hooks and forced keys outlive the
        // test object, and the hooks point into it, so leaving them set would disturb later tests.
        w.reset();
        SetPrintCycleHooks({});
        keystate::setForTest(Qt::Key_Shift, std::nullopt);
        keystate::setForTest(Qt::Key_F1, std::nullopt);
        SummaryFixture::TearDown();
    }
    QString cell(int c, int r) const { return w->Ad1->cell(c, r); }
    void preview()
    {
        // Starts the count again, so that a test's check concerns its last preview alone.
        dialogRuns = 0;
        w->Button3Click();
    }

    std::unique_ptr<TfTorimatomehyou> w;
    int dialogRuns = 0;
    QList<int> previews;
    QString firstPageTexts;
    QString pdfName;  // the name a PDF is proposed under
};

// Follows one job through two openings. Without saved rows the window reports it and extracts;
// once saved, the table is shown without a message, hand-typed cells included. The code box shows
// the code handed in at first, then K-1 from the KOJI table.
TEST_F(WindowTest, OpeningExtractsFirstThenShowsTheSavedTable)
{
    w->FormShow(kJob, "main-code");
    EXPECT_EQ(messages.texts(), QStringList{"取りまとめデータがありません。ソルベナデータを読み込みます。"});
    EXPECT_EQ(w->Edit1->text(), "main-code");
    EXPECT_EQ(w->Edit2->text(), kJob);
    EXPECT_EQ(cell(1, 1), "舗装工");
    EXPECT_EQ(cell(1, 5), "側溝工");
    EXPECT_EQ(w->Edit3->text(), dataDir.path());

    w->Ad1->setCell(13, 2, "手入力の備考");
    w->Button4Click();   // nothing saved yet: no question
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(countOf("select count(*) as N from TORIMATOME where KOJIMEI=:A", kJob), 200);

    messages.clear();
    w->FormShow(kJob, "main-code");
    EXPECT_TRUE(messages.all.isEmpty());
    EXPECT_EQ(cell(13, 2), "手入力の備考");
    EXPECT_EQ(w->Edit1->text(), "K-1");

    // A second save asks; いいえ keeps the stored rows.
    w->Ad1->setCell(13, 2, "変更");
    // Sets the answer given to the coming question, first No and then Yes, so both branches of the
    // overwrite question run on the same changed cell.
    messages.otherwise = msg::Answer::No;
    w->Button4Click();
    EXPECT_EQ(messages.all.last().text, "データを上書き保存しますか？");
    // Row 2, column 13 of the grid, as the loaded lists count from 0.
    EXPECT_EQ(summary::LoadSummaryRows(kJob)[1][12], "手入力の備考");
    messages.otherwise = msg::Answer::Yes;
    w->Button4Click();
    EXPECT_EQ(summary::LoadSummaryRows(kJob)[1][12], "変更");
}

TEST_F(WindowTest, WithoutJobNothingIsReadOrSaved)
{
    w->FormShow(QString(), QString());
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    EXPECT_EQ(cell(1, 1), "");
    // Save, extract again and second search share the same demand for a job name; each has to stop
    // with just this one message.
    for (auto action : {&TfTorimatomehyou::Button4Click, &TfTorimatomehyou::Button2Click,
                        &TfTorimatomehyou::BitBtn3Click}) {
        messages.clear();
        (w.get()->*action)();
        EXPECT_EQ(messages.texts(), QStringList{"工事名が空白です。入力してください。"});
    }
    EXPECT_EQ(countOf("select count(*) as N from TORIMATOME"), 0);
}

// The name is checked before anything is read or written. The message must speak of 工事名, the label
// the user knows, and neither of the column KOJIMEI nor of bytes.
TEST_F(WindowTest, AJobNameNoJobCanHaveIsRefusedInTheUsersTerms)
{
    w->FormShow(kJob, "K-1");
    const struct {
        const char *name;
        QString job;
        const char *said;
    } cases[] = {
        {"too long", QString(129, QChar(u'髙')), "工事名が長すぎます"},
        {"no Shift_JIS form", QStringLiteral("工事🙂"), "工事名に保存できない文字"},
    };
    // Both names run through all three actions, six refusals in all, without opening the window
    // again; a grid changed by one of them would show in the checks that follow.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->Edit2->setText(c.job);
        for (auto action : {&TfTorimatomehyou::Button4Click, &TfTorimatomehyou::Button2Click,
                            &TfTorimatomehyou::BitBtn3Click}) {
            messages.clear();
            (w.get()->*action)();
            ASSERT_EQ(messages.all.size(), 1);
            EXPECT_TRUE(messages.all[0].text.startsWith(QString::fromUtf8(c.said))) << messages.all[0].text.toStdString();
            EXPECT_FALSE(messages.all[0].text.contains("KOJIMEI")) << messages.all[0].text.toStdString();
            EXPECT_FALSE(messages.all[0].text.contains("バイト")) << messages.all[0].text.toStdString();
        }
        EXPECT_EQ(cell(1, 1), "舗装工");  // the grid as it was
    }
    EXPECT_EQ(countOf("select count(*) as N from TORIMATOME"), 0);
}

// The second search adds its rows below those already in the grid instead of replacing them. The
// job's own sheets fill rows 1 to 5, so the sheet added here appears in row 6.
TEST_F(WindowTest, SearchTwoUsesTheJobBoxAndKeepsTheGridOnAMissingFile)
{
    w->FormShow(kJob, "K-1");
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    addSheet(file, 1, head("舗装工", "", "平坦性", "", "mm", "", "3", "", "", "9", "1", "1", "0"), {});

    // The grid before: rows 1-5 extracted.
    w->Edit3->setText(second.path() + "/nowhere");
    // With a folder that doesn't exist, row 6 stays empty and row 5 keeps its text: the search
    // gives up before it touches the grid.
    messages.clear();
    w->BitBtn3Click();
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all[0].text.startsWith("検索2のファイルが見つかりません。"));
    EXPECT_EQ(cell(1, 6), "");
    EXPECT_EQ(cell(1, 5), "側溝工");

    w->Edit3->setText(second.path());
    w->BitBtn3Click();
    EXPECT_EQ(cell(3, 6), "平坦性");
    // The sheet has only an upper limit of 3, so the range has nothing before the wave.
    EXPECT_EQ(cell(6, 6), "～3");
    EXPECT_EQ(cell(1, 5), "側溝工");
}

// The extractions show their progress per sheet, 検索2 after that of its
// private copy in megabytes; 中止 leaves the grid as it was and says so, and
// in the copy leaves no copy behind; without it the rows come in.
TEST_F(WindowTest, ExtractionStoppedLeavesTheGridAsItWas)
{
    w->FormShow(kJob, "K-1");
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    for (int id = 1; id <= 3; ++id)
        addSheet(file, id, head("舗装工", "", QStringLiteral("平坦性%1").arg(id), "", "mm", "", "3", "", "", "9", "1", "1", "0"), {});
    w->Edit3->setText(second.path());
    // A cell that no sheet supplies: it would be lost if a stopped extraction had already refilled
    // the grid.
    w->Ad1->setCell(13, 1, "手入力");
    // Takes every cell as text, with the headings in row 0 and the numbers in column 0, so a
    // change anywhere shows in one comparison.
    auto grid = [this] {
        QStringList cells;
        for (int r = 0; r <= summary::kRows; ++r)
            for (int c = 0; c < summary::kCols; ++c)
                cells << cell(c, r);
        return cells;
    };
    // The private copy goes to the temporary folder.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const testsupport::TmpDirSet tmpDir(temp.path());
    // Rounds up to whole megabytes: a file of 2,500,000 bytes is about 2.4 MB and counts as 3.
    const qint64 megabytes = (QFileInfo(file).size() + (1 << 20) - 1) >> 20;
    // The third case stops the copy at the count of 2, which a smaller file would never reach.
    ASSERT_GE(megabytes, 2);
    const QString copying = "ファイルをコピーしています。", extracting = "データを抽出しています。";
    const QStringList before = grid();
    // All three stop at the count of 2 but at different stages. Extracting again has 5 sheets and
    // no copy. The second search is stopped once among its 3 sheets, when the copy has run to its
    // full size, and once inside the copy, so that no sheet is counted at all.
    const struct {
        const char *name;
        void (TfTorimatomehyou::*action)();
        QString stopIn;
        QStringList texts;
        QStringList counts;  // of the sheets
        qint64 copiedTo;     // the last megabyte count of the copy (-1: no copy)
    } cases[] = {
        {"再抽出", &TfTorimatomehyou::Button2Click, QString(), {extracting}, {"0 / 5", "1 / 5", "2 / 5"}, -1},
        {"検索2", &TfTorimatomehyou::BitBtn3Click, extracting, {copying, extracting}, {"0 / 3", "1 / 3", "2 / 3"},
         megabytes},
        {"検索2, in the copy", &TfTorimatomehyou::BitBtn3Click, copying, {copying}, {}, 2},
    };
    for (const auto &c : cases) {
        // A new watch for each case, so counts and texts of the case before don't mix in.
        testsupport::ProgressWatch watch;
        watch.stopAt = 2;
        watch.stopIn = c.stopIn;
        messages.clear();
        (w.get()->*c.action)();
        QStringList sheets, copied;
        // Both stages report to the same list; the ending " MB" tells the counts of the copy from
        // those of the sheets.
        for (const QString &count : watch.counts)
            (count.endsWith(" MB") ? copied : sheets) << count;
        EXPECT_EQ(sheets, c.counts) << c.name;
        EXPECT_EQ(watch.texts, c.texts) << c.name;
        if (c.copiedTo < 0) {
            EXPECT_TRUE(copied.isEmpty()) << c.name;
        } else {
            ASSERT_FALSE(copied.isEmpty()) << c.name;
            EXPECT_EQ(copied.first(), QStringLiteral("0 / %1 MB").arg(megabytes)) << c.name;
            EXPECT_EQ(copied.last(), QStringLiteral("%1 / %2 MB").arg(c.copiedTo).arg(megabytes)) << c.name;
        }
        EXPECT_EQ(watch.captions, QStringList({"出来形とりまとめ表"})) << c.name;
        EXPECT_EQ(messages.texts(), QStringList({"抽出を中止しました。表は元のままです。"})) << c.name;
        EXPECT_EQ(grid(), before) << c.name;
        // Hidden entries are listed too, so a copy under a name with a leading dot would also be
        // found.
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList())
            << c.name;
    }
    // The same search with a watch that stops nothing. It runs through to 3 / 3 and adds rows 6 to
    // 8, which shows that the stopped runs left nothing behind that hinders a later one.
    testsupport::ProgressWatch watch;
    messages.clear();
    w->BitBtn3Click();
    // On an empty list this asks for index -1 and gets an empty string, so the check fails without
    // a crash.
    EXPECT_EQ(watch.counts.value(watch.counts.size() - 1), "3 / 3");
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(cell(3, 6), "平坦性1");
    EXPECT_EQ(cell(3, 8), "平坦性3");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(WindowTest, SearchChoosesSavedTableOrExtraction)
{
    w->FormShow(QString(), QString());
    // Takes the place of the job list dialog and returns the one job at once.
    w->pickJob = [] { return std::optional<KojiListItem>(KojiListItem{"K-1", kJob}); };
    int choice = TfTorimatomehyouSentakuCheck::ResultCancel;
    // Captures the variable by reference: each new value of choice below is the answer to the next
    // click.
    w->askDataChoice = [&choice] { return choice; };
    w->Ad1->setCell(1, 1, "手入力");
    w->Button1Click();   // キャンセル: nothing changes
    EXPECT_EQ(cell(1, 1), "手入力");
    EXPECT_TRUE(w->Edit2->text().isEmpty());

    // Closing the question differs from キャンセル: the hand-typed cell is gone and the grid empty.
    choice = TfTorimatomehyouSentakuCheck::ResultClosed;
    w->Button1Click();
    EXPECT_EQ(cell(1, 1), "");

    choice = TfTorimatomehyouSentakuCheck::ResultSaved;   // no saved rows: empty, no message
    messages.clear();
    w->Button1Click();
    EXPECT_EQ(w->Edit2->text(), kJob);
    EXPECT_EQ(w->Edit1->text(), "K-1");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_TRUE(messages.all.isEmpty());

    // The same job again, this time from its sheets, so the grid fills although nothing is saved
    // for it.
    choice = TfTorimatomehyouSentakuCheck::ResultExtract;
    w->Button1Click();
    EXPECT_EQ(cell(1, 2), "路盤工");
}

// Holding both keys while the preview button is pressed switches the window to the maker layout.
// From then on saving and row commands work on that layout, until the data is read again. The test
// walks through this in order, and each part relies on the state the one before left.
TEST_F(WindowTest, MakerListBehindShiftAndF1)
{
    w->FormShow(kJob, "K-1");
    keystate::setForTest(Qt::Key_Shift, true);
    keystate::setForTest(Qt::Key_F1, true);
    messages.clear();
    preview();
    EXPECT_EQ(messages.texts(), QStringList{"ヴェルダノ用データを読み込みます。（ソルベナデータ）"});
    EXPECT_TRUE(w->makerLayoutShown());
    EXPECT_EQ(w->Ad1->cell(3, 0), "単位");
    EXPECT_EQ(cell(5, 2), "150.0");
    EXPECT_EQ(w->Edit1->text(), "1");
    // One entry of value 1: a single preview, of one page.
    ASSERT_EQ(previews, QList<int>{1});
    EXPECT_EQ(dialogRuns, 0);  // no printer dialog before or after the preview
    EXPECT_TRUE(firstPageTexts.contains("出来形測定結果一覧表"));

    // 登録 saves the layout that is shown, without a question.
    keystate::setForTest(Qt::Key_Shift, false);
    keystate::setForTest(Qt::Key_F1, false);
    w->Ad1->setCell(12, 2, "メーカー備考");
    w->Button4Click();
    EXPECT_EQ(countOf("select count(*) as N from VERDANOTORIMATOME where KOJIMEI=:A", kJob), 200);
    EXPECT_EQ(countOf("select count(*) as N from TORIMATOME"), 0);
    // Row commands keep the maker headings.
    w->Ad1->setCurrentCell(1, 3);
    w->E1Click();
    EXPECT_EQ(w->Ad1->cell(3, 0), "単位");

    // A second maker preview shows the saved rows.
    keystate::setForTest(Qt::Key_Shift, true);
    keystate::setForTest(Qt::Key_F1, true);
    messages.clear();
    preview();
    EXPECT_TRUE(messages.all.isEmpty());
    EXPECT_EQ(cell(12, 2), "メーカー備考");
    EXPECT_EQ(w->Edit1->text(), "1");

    // Standard preview after reading again.
    keystate::setForTest(Qt::Key_Shift, false);
    w->Button2Click();
    EXPECT_FALSE(w->makerLayoutShown());
    // Empties the list, which still holds the maker previews, so the next check sees only the
    // standard one.
    previews.clear();
    preview();
    ASSERT_EQ(previews, QList<int>{1});
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_TRUE(firstPageTexts.contains("出来形管理総括表"));
    EXPECT_EQ(pdfName, kJob + " 出来形管理総括表");
    // The box takes effect at the next preview, without reading the data again.
    w->CheckBox3->setChecked(true);
    preview();
    EXPECT_TRUE(firstPageTexts.contains("様式±５"));
}

// The range columns show long ranges of m values and every extracted range
// whole (not elided) at the grid's font, as laid out first, with extracted
// rows and after a row command.
TEST_F(WindowTest, RangeColumnsShowLongRangesWhole)
{
    const QStringList ranges{"10.180" + summary::kWave + "12.345", "-1234.567" + summary::kWave + "-1234.567",
                             summary::kWidestRange};
    // Works out the room a cell leaves for text and asks for each text to be shortened to it. A
    // text that fits comes back unchanged, so any difference means the user would see an ellipsis.
    auto check = [&](const char *when) {
        const QFontMetrics fm(w->Ad1->font());
        // The margin Qt's item delegate keeps on each side of a cell's text.
        const int textMargin = w->Ad1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->Ad1) + 1;
        for (int c : {summary::kDesignRangeCol, summary::kMeasuredRangeCol}) {
            // Both margins and one pixel for the grid line are taken off: a column of 120 pixels
            // with a margin of 3 leaves 113.
            const int room = w->Ad1->columnWidth(c) - 2 * textMargin - 1;
            // The model and the widget each keep a width; a layout step that sets just one of them
            // fails here.
            EXPECT_EQ(w->Ad1->grid()->colWidth(c), w->Ad1->columnWidth(c)) << when;
            QStringList texts = ranges;
            for (int r = 1; r <= summary::kRows; ++r)
                texts << cell(c, r);
            for (const QString &t : texts)
                EXPECT_EQ(fm.elidedText(t, Qt::ElideRight, room), t) << when << " column " << c;
        }
    };
    check("new window");
    w->FormShow(kJob, "K-1");
    // Makes sure there is an extracted range to measure; with empty cells the next check would
    // only repeat the fixed texts.
    ASSERT_FALSE(cell(summary::kMeasuredRangeCol, 1).isEmpty());
    check("extracted");
    w->Ad1->setCurrentCell(1, 3);
    w->E1Click();
    check("row deleted");
}

// Rows 1 and 200 are the limits: a move past either does nothing, and an insert that would push
// text out of row 200 is refused with a message.
TEST_F(WindowTest, RowCommands)
{
    w->FormShow(kJob, "K-1");
    w->Ad1->setCell(13, 200, "最終行");
    w->Ad1->setCurrentCell(1, 1);
    messages.clear();
    w->I1Click();
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_EQ(cell(13, 200), "最終行");
    EXPECT_EQ(cell(1, 1), "舗装工");

    w->BitBtn1Click();   // row 1: nothing
    EXPECT_EQ(cell(1, 1), "舗装工");
    w->BitBtn2Click();
    EXPECT_EQ(cell(1, 2), "舗装工");
    // The current row follows the moved text, so pressing again moves the same row further.
    EXPECT_EQ(w->Ad1->row(), 2);
    w->Ad1->setCurrentCell(1, 200);
    w->BitBtn2Click();   // row 200: nothing
    EXPECT_EQ(cell(13, 200), "最終行");

    // The rectangle is given as column and row: columns 1 to 3 of rows 1 and 2. The command
    // empties just these cells; column 4 and the row number keep their text.
    w->Ad1->selectRange(QRect(QPoint(1, 1), QPoint(3, 2)));
    w->D1Click();
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(4, 1), "第1工区");
    EXPECT_EQ(cell(0, 2), "2");
}

// The stored text is compared exactly: "True" checks a box, while "true" does not. CheckBox6 is
// the exception, being checked for an empty value as well.
TEST_F(WindowTest, OptionBoxesShowTheStoredValues)
{
    struct Case {
        const char *value;
        QCheckBox *TfTorimatomehyou::*box;
        bool checked;
    } cases[] = {
        {"True", &TfTorimatomehyou::CheckBox1, true},  {"true", &TfTorimatomehyou::CheckBox2, false},
        {"true", &TfTorimatomehyou::CheckBox4, false}, {"True", &TfTorimatomehyou::CheckBox5, true},
        {"False", &TfTorimatomehyou::CheckBox6, false}, {"", &TfTorimatomehyou::CheckBox6, true},
    };
    const char *names[] = {"DekiSoukatsuKoukuCheck", "DekiSoukatsuSaimokuCheck", "DekiBikouGraph",
                           "DekiBikouKasouLine", "DekiBikouHeikinMake", "DekiBikouHeikinMake"};
    // FormShow reads the settings each time, so one window serves all cases. Names and cases are
    // matched by index and have to be kept in step.
    for (int k = 0; k < 6; ++k) {
        WriteRegString(names[k], cases[k].value);
        w->FormShow(QString(), QString());
        EXPECT_EQ((w.get()->*cases[k].box)->isChecked(), cases[k].checked) << names[k] << " " << cases[k].value;
        // The box and the print agree.
        if (k >= 4) {
            // The last two cases concern CheckBox6, whose meaning is reversed for printing:
            // "False" leaves it unchecked and turns the marks on.
            EXPECT_EQ(w->printOptions().maxMinMarks, !cases[k].checked);
        }
    }
    // A click writes the box's state.
    w->CheckBox4->click();
    EXPECT_EQ(ReadRegString("DekiBikouGraph"), "True");
    EXPECT_TRUE(w->printOptions().graph);
    w->CheckBox6->click();
    EXPECT_EQ(ReadRegString("DekiBikouHeikinMake"), "False");
    EXPECT_TRUE(w->printOptions().maxMinMarks);
}

const char *const kSearchUntilSignalArg = "--second-search-until-signal";

// Child: the summary window over the data folder argv[3] runs 検索2 of the
// job from the folder argv[2], its progress window at once. Prints "copied" when the copy's count is
// full and "message: TEXT" for each message; a quit signal ends the event
// loop with 0.
int runSecondSearchUntilSignal(int argc, char **argv)
{
    quitsignals::install();
    QApplication app(argc, argv);
    // Otherwise closing the progress window, the only one on screen, could end the event loop;
    // here the signal should be what ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quitsignals::listen([](int) { QCoreApplication::exit(0); });
    // Starting the database engine can replace signal handlers, so the program's own are put back
    // afterwards.
    fb::setEngineStartedHook(quitsignals::reinstall);
    TempSettings settings;
    // Written before the window exists, so that it works on the parent's data folder.
    WriteRegString(QStringLiteral("qx71passdata"), QString::fromLocal8Bit(argv[3]));
    // Answers at once, as nobody can press a button here. Output to a pipe is buffered, and
    // without the flush the parent would wait for text that is already written.
    msg::setHandler([](const msg::Message &m) {
        std::printf("message: %s\n", m.text.toUtf8().constData());
        std::fflush(stdout);
        return msg::Answer::Ok;
    });
    progress::setDelay(0);
    // The flag lives in the lambda, so the line is printed once although the later sheet count can
    // also become full. The test for a total above 0 keeps a start at 0 of 0 from counting as
    // finished.
    ProgressWindow::setWatcher([copied = false](ProgressDialog &, qint64 done, qint64 total) mutable {
        if (!copied && total > 0 && done == total) {
            copied = true;
            std::puts("copied");
            std::fflush(stdout);
        }
    });
    TfTorimatomehyou w;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // Starts the search from inside the event loop. The exit asked for by the signal needs a
    // running loop; before exec() it would have no effect.
    QTimer::singleShot(0, &w, [&w, folder] {
        w.Edit2->setText(kJob);
        w.Edit3->setText(folder);
        w.BitBtn3Click();
    });
    const int rc = app.exec();
    // Closes the kept database connections while the application object still exists.
    fb::releaseIdleAttachments();
    return rc;
}

// SIGTERM right after 検索2's copy, while the copy is checked and its sheet
// list read: 検索2 stops within a second as 中止 does (the message, the grid
// as it was, no copy left), the program quits with 0 and the second file is
// as it was, byte for byte.
TEST_F(WindowTest, QuitSignalAfterTheSecondSearchsCopyStopsItWithinASecond)
{
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    // So many sheets make the reading after the copy last long enough for the signal to arrive in
    // the middle of it.
    addManySheets(file, kJob, 30000);
    auto sha = [&file] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = sha();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child's copy goes to a folder of its own, which can be searched for leftovers at the
    // end.
    env.insert("TMPDIR", temp.path());
    QProcess child;
    child.setProcessEnvironment(env);
    const QString dataFolder = QFileInfo(GetDbFileName()).path();
    // The parent gives up its idle connections before another process opens the same database
    // files.
    fb::releaseIdleAttachments();
    child.start(QCoreApplication::applicationFilePath(), {kSearchUntilSignalArg, second.path(), dataFolder});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    // Once this line arrives the copy is complete, so the signal can't fall into the copying
    // stage, which another test covers.
    ASSERT_TRUE(testsupport::readChildUntil(child, output, "copied\n", 60000)) << output.toStdString();
    QElapsedTimer stopping;
    stopping.start();
    ::kill(pid_t(child.processId()), SIGTERM);
    // The long limit lets a slow stop still be measured, so the check below reports it as too
    // late. The message marks the end of the search; the time the process takes to quit isn't
    // included.
    testsupport::readChildUntil(child, output, "message: ", 30000);
    EXPECT_LT(stopping.elapsed(), 1000);
    // waitForFinished returns false for a process that has already ended, hence the look at its
    // state first.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
    // Takes in what came after the words waited for, so that the message can be compared whole.
    output += child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    // The comparison is at the end of the output, so no further message may follow the one about
    // stopping.
    EXPECT_TRUE(output.endsWith("message: 抽出を中止しました。表は元のままです。\n")) << output.toStdString();
    EXPECT_EQ(QDir(temp.path()).entryList({"verdano-*"}, QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList());
    EXPECT_EQ(sha(), before);
}

}  // namespace

// 検索2 that a quit signal stops runs as a child process of this program.
static testsupport::TestStart summaryWindowTestStart()
{
    testsupport::TestStart start;
    // Four arguments are the program name, the switch and the two folders. For anything else the
    // empty result means that no child was asked for, and the tests run as usual.
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc == 4 && std::strcmp(argv[1], kSearchUntilSignalArg) == 0)
            return runSecondSearchUntilSignal(argc, argv);
        return std::nullopt;
    };
    return start;
}

// An object at file level, so it is built, and the child's entry known, before main runs.
static const testsupport::TestProgram program(summaryWindowTestStart());

// Exchange files through the main window on real database files: export,
// import, the refusals and a quit signal during an export (the files alone
// in test_exchangefile.cpp).
#include "DataListForms.h"
#include "DataLists.h"
#include "ExchangeFile.h"
#include "exchange_cases.h"
#include "FileErrors.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "ProgressWatch.h"
#include "QuitSignals.h"
#include "ChildWindowStart.h"
#include "WindowFixture.h"

#include "AdvStringGrid.h"
#include "EntryGridView.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace wintest;

namespace {

using exchangetest::HostileCase;
using exchangetest::hostileCases;

// ---- through the main window --------------------------------------------------------------

struct Exchange : Window {
    // Each test gets its own empty folder, removed with the fixture, so the file lists that tests
    // compare hold nothing from another test.
    QTemporaryDir out;

    // Picks the form by the position of the buttons in findChildren order, so both arguments are
    // indexes: yousiki 0 is 高さ, 1 is 厚さ and 2 is 幅; points 0 is 3点 and 1 is 5点. The second group
    // is clicked for 高さ alone, which is why the other forms pass 0 for points.
    void setForm(int yousiki, int points)
    {
        w->RadioGroup2->findChildren<QRadioButton *>().at(yousiki)->click();
        if (yousiki == 0)
            w->RadioGroup1->findChildren<QRadioButton *>().at(points)->click();
    }
    // Finds the sheet in the stored head list by three fields of the key and exports what matches.
    // The other two key fields are not compared, so a test must not store two sheets that differ
    // in those alone. The checks are EXPECT because an ASSERT cannot be used in a function that
    // returns a value; if nothing was written, the result is an empty string.
    QString exportOne(const SheetKey &k)
    {
        QList<HeadListRow> sheets;
        for (const HeadListRow &r : StoredHeadList())
            if (r.kojimei == k.job && r.kousyumei == k.kousyu && r.koumoku == k.koumoku)
                sheets << r;
        EXPECT_EQ(sheets.size(), 1);
        QStringList written;
        QString error;
        EXPECT_TRUE(ExportSheets(sheets, out.path(), &written, &error)) << error.toStdString();
        return written.value(0);
    }
};

// Follows one sheet per form along the whole way: stored rows, exported file, rows read back, grid
// cells. Comparing at each stop shows which step changed a cell.
TEST_F(Exchange, RoundTripOfEveryDataForm)
{
    struct Form {
        const char *name;
        QString yousiki, koumokusu;
        int cols;
    } forms[] = {{"高さ3点", "0", "0", 12}, {"高さ5点", "0", "1", 18}, {"厚さ", "1", "0", 6}, {"幅", "2", "0", 6}};
    for (const Form &f : forms) {
        // The key holds characters that matter in XML and in file names. In the file name "<" and
        // ">" become "_", while "&" and "～" stay; the two empty key fields still leave their
        // hyphens, hence "--" and the final "-".
        const SheetKey key{QStringLiteral("道路&工事<1>"), QStringLiteral("舗装工～"), QString(),
                           QString::fromUtf8(f.name), QString()};
        QList<QStringList> rows;
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            // Column 2 is left empty and the later columns carry their own number, so a lost empty
            // cell or a shift by one column shows up in the comparison.
            for (int c = 1; c <= f.cols; ++c)
                cells << (c == 1 ? QStringLiteral("No.%1").arg(r) : c == 2 ? QString() : QStringLiteral("%1～&<").arg(c));
            rows << cells;
        }
        storeSheet(key, f.yousiki, f.koumokusu, rows);
        const QStringList stored = storedRows(key);
        ASSERT_EQ(stored.size(), 3) << f.name;

        const QString file = exportOne(key);
        EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("道路&工事_1_-舗装工～--%1-.dtx").arg(f.name)) << f.name;
        const dtx::ReadResult back = dtx::ReadFile(file);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        EXPECT_EQ(back.rows, stored) << f.name;

        // Into a window of the same form: the grid shows the stored cells.
        setForm(f.yousiki.toInt(), f.koumokusu.toInt());
        // Row 9 lies below the three rows to be imported, so its text can disappear only if the
        // import empties the grid and does not merely overwrite the first rows. The sheet is then
        // marked saved so that the import has no unsaved data to ask about.
        w->Ad1->setCell(1, 9, QStringLiteral("old row"));
        w->setSheetSaved(true);
        ASSERT_TRUE(w->TextToGrid(file)) << f.name << messages.texts().join('/').toStdString();
        QStringList expected;
        // Field 0 of a stored row is the sheet's ID, so the cells of the grid are fields 1 to
        // f.cols.
        for (const QString &row : stored) {
            QStringList cells;
            for (int c = 1; c <= f.cols; ++c)
                cells << linedate::Line(row, c);
            expected << cells.join('|');
        }
        EXPECT_EQ(gridRows(3, f.cols), expected) << f.name;
        // A CR (which only a file can bring) reaches the cell.
        const QString withCr = QString(stored[0]).replace(QStringLiteral("3～&<"), QStringLiteral("3\r～"));
        // The replacement also hits "13～&<" in the 18-column form, since that text contains
        // "3～&<". This does no harm, as the check below looks at column 3 alone.
        ASSERT_TRUE(dtx::SaveFile(out.filePath("cr.dtx"), {withCr}));
        w->setSheetSaved(true);
        ASSERT_TRUE(w->TextToGrid(out.filePath("cr.dtx")));
        EXPECT_EQ(w->Ad1->cell(3, 1), QStringLiteral("3\r～")) << f.name;
        EXPECT_EQ(w->Ad1->cell(1, 9), "") << f.name << ": the grid is emptied first";
        EXPECT_FALSE(w->sheetSaved()) << f.name;
        // Both tables and the extra file are cleared so that the next form starts without stored
        // sheets and without cr.dtx.
        testsupport::execSql(QStringLiteral("delete from DEKIGATALINE"));
        testsupport::execSql(QStringLiteral("delete from DEKIGATAHAED"));
        QFile::remove(out.filePath("cr.dtx"));
        w->setSheetSaved(true);
    }
}

// Runs refused files one after another against the same grid, then one oversized file that is
// accepted in part. Because a refusal must change nothing, one snapshot of the grid serves for the
// whole loop.
TEST_F(Exchange, RefusedImportsLeaveGridAndDatabase)
{
    const SheetKey key{"工事A", "舗装工", "", "厚さ", ""};
    storeSheet(key, "1", "0", {{"No.1", "100", "102", "2", "", "m"}});
    const QString thickFile = exportOne(key);
    QList<QStringList> many;
    // 501 rows are one more than the input grid takes, the smallest number that makes the import
    // leave something out.
    for (int i = 0; i < 501; ++i)
        many << QStringList{QStringLiteral("P%1").arg(i + 1), "10", "11", "1", "", ""};
    const SheetKey big{"工事B", "舗装工", "", "幅", ""};
    storeSheet(big, "2", "0", many);
    const QString bigFile = exportOne(big);
    const QString broken = out.filePath("broken.dtx");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The last 16 bytes are 8 UTF-16 units, which is exactly the closing root tag of six
        // characters between and including "</" and its end, plus ">" and the newline. What
        // remains is a document whose root is never closed, although its row is complete.
        f.write(dtx::WriteDocument({"1\tx\t\n\t0001"}).chopped(16));
    }

    setForm(0, 0);  // 高さ 3点
    w->Ad1->setCell(1, 1, "keep");
    w->Ad1->setCell(3, 1, "10");
    w->setSheetSaved(true);
    // Taken after the form is set and the cells are typed, since these are what a refused import
    // has to leave alone. The head count is kept for the check after the oversized import.
    const QStringList gridBefore = gridRows(3, 12);
    const int headsBefore = testsupport::countOf("select count(*) as N from DEKIGATAHAED");

    struct Case {
        QString file;
        QString message;
    } cases[] = {
        {thickFile, "ファイルのデータ様式（厚さ・幅）が表示中のデータ様式（高さ 3点）と異なるため、読み込めません。"},
        {broken, "ファイルを読み込めませんでした。"},
        {out.filePath("none.dtx"), "ファイルを読み込めませんでした。"},
    };
    // Copied into a vector so that the shared malformed documents can be appended and go through
    // the same checks as the three cases above.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const HostileCase &h : hostileCases()) {
        const QString path = out.filePath(QString::fromUtf8(h.name) + ".dtx");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(h.bytes);
        f.close();
        // The expected text is the general line followed by the reason for this document, so a
        // refusal for some other reason fails the test.
        all.push_back({path, QStringLiteral("ファイルを読み込めませんでした。\n") + QString::fromUtf8(h.message)});
    }
    for (const Case &c : all) {
        // Emptied for each file, so the count of one below belongs to this import. The sheet stays
        // marked saved throughout, so a question about saving would also show as a second message.
        messages.all.clear();
        EXPECT_FALSE(w->TextToGrid(c.file));
        ASSERT_EQ(messages.all.size(), 1);
        EXPECT_TRUE(messages.all[0].text.startsWith(c.message)) << messages.all[0].text.toStdString();
        EXPECT_EQ(gridRows(3, 12), gridBefore);
        EXPECT_TRUE(w->sheetSaved());
    }

    // Too many rows: the first 500 and a message; nothing stored.
    setForm(2, 0);
    messages.all.clear();
    // An import cut at the last row still counts as done: it returns true and the message only
    // informs.
    EXPECT_TRUE(w->TextToGrid(bigFile));
    EXPECT_EQ(messages.texts(), QStringList({"入力表の行数を超えるため、先頭の500行を読み込みました。残りの1行は読み込んでいません。"}));
    EXPECT_EQ(w->Ad1->cell(1, 500), "P500");
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATAHAED"), headsBefore);
    EXPECT_EQ(storedRows(key).size(), 1);
    // The stored sheet must keep its 501 rows; an import that saved the shortened grid would leave
    // 500.
    EXPECT_EQ(storedRows(big).size(), 501);
}

// Answers the save question in two ways for the same file: Cancel gives up the import and keeps
// the typed cell, No drops the typed cell and imports. The second half shows that imported data
// counts as unsaved.
TEST_F(Exchange, ImportIntoUnsavedSheetAsksAndCloseAsksAfterwards)
{
    const SheetKey key{"工事A", "舗装工", "", "厚さ", ""};
    storeSheet(key, "1", "0", {{"No.1", "", "100", "102", "2", ""}});
    const QString file = exportOne(key);
    setForm(1, 0);
    w->Ad1->setCell(1, 1, "typed");
    w->setSheetSaved(false);
    messages.answers = {msg::Answer::Cancel};
    EXPECT_FALSE(w->TextToGrid(file));
    EXPECT_EQ(w->Ad1->cell(1, 1), "typed");
    messages.answers = {msg::Answer::No};
    EXPECT_TRUE(w->TextToGrid(file));
    EXPECT_EQ(w->Ad1->cell(1, 1), "No.1");
    EXPECT_EQ(w->Ad3->cell(1, 0), "2");  // totals of the rows now shown
    // Closing asks; Cancel keeps the window open.
    messages.all.clear();
    messages.answers = {msg::Answer::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages.texts(), QStringList({"データを保存しますか？"}));
    // Marked saved again, so that a later close of this window has nothing to ask about.
    w->setSheetSaved(true);
}

// Each way of changing cells must clear the saved mark, whether it comes from a grid handler or
// from the keyboard. Otherwise the window could be closed without a question and the change lost.
TEST_F(Exchange, PasteCutAndDeleteMarkTheSheetUnsaved)
{
    EXPECT_TRUE(w->N21->isEnabled());
    setForm(1, 0);
    QApplication::clipboard()->setText("12");
    entry::EntryGrid *g = w->entryGrid();
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"paste", [g] { g->V1Click(); }},
        {"cut", [g] { g->X1Click(); }},
        {"delete", [g] { g->D2Click(); }},
        {"ctrl+v", [this] {
             // The key is sent to the grid widget itself, so the focus is put there first as it
             // would be for a user.
             w->Ad1->setFocus();
             QTest::keyClick(w->Ad1, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto &[name, act] : actions) {
        // Set before each action, because the mark left cleared by the previous one would let the
        // next check pass by itself. The selection runs from column 2, row 1 to column 3, row 2,
        // both corners included.
        w->setSheetSaved(true);
        w->Ad1->selectRange(QRect(QPoint(2, 1), QPoint(3, 2)));
        act();
        EXPECT_FALSE(w->sheetSaved()) << name;
    }
    w->setSheetSaved(true);
}

// A paste with more lines than the rows from its origin down fills what
// fits and says how many lines were left out, as the import does.
TEST_F(Exchange, PasteBeyondTheGridSaysHowManyLinesWereLeftOut)
{
    setForm(1, 0);
    entry::EntryGrid *g = w->entryGrid();
    const auto menu = [g] { g->V1Click(); };
    const auto ctrlV = [this] {
        w->Ad1->setFocus();
        QTest::keyClick(w->Ad1, Qt::Key_V, Qt::ControlModifier);
    };
    // origin is the row where the paste starts and lastRow the last one it fills. Starting at row
    // 10, rows 10 to 500 take 491 lines, so 600 - 491 = 109 are left out and row 500 holds P491.
    const struct {
        const char *name;
        std::function<void()> paste;
        int lines, origin, lastRow;
        QStringList texts;
    } cases[] = {
        {"menu 600", menu, 600, 1, 500, {"入力表の行数を超えるため、先頭の500行を読み込みました。残りの100行は読み込んでいません。"}},
        {"ctrl+v 600", ctrlV, 600, 1, 500, {"入力表の行数を超えるため、先頭の500行を読み込みました。残りの100行は読み込んでいません。"}},
        {"ctrl+v 600 at row 10", ctrlV, 600, 10, 500,
         {"入力表の行数を超えるため、先頭の491行を読み込みました。残りの109行は読み込んでいません。"}},
        {"menu 500 fits", menu, 500, 1, 500, {}},
    };
    // Row 0 is the header, so 501 rows mean 500 for data. The numbers in the cases rest on this,
    // hence an ASSERT before they run.
    ASSERT_EQ(w->Ad1->grid()->rowCount(), 501);
    for (const auto &c : cases) {
        w->Ad1->grid()->clearNormalCells();
        QStringList clip;
        for (int i = 1; i <= c.lines; ++i)
            clip << QStringLiteral("P%1").arg(i);
        QApplication::clipboard()->setText(clip.join("\r\n") + "\r\n");
        // The current cell and the selection are both set to the one origin cell, so that no
        // selection from the previous case decides where the paste starts.
        w->Ad1->setCurrentCell(1, c.origin);
        w->Ad1->selectRange(QRect(QPoint(1, c.origin), QPoint(1, c.origin)));
        messages.all.clear();
        c.paste();
        EXPECT_EQ(messages.texts(), c.texts) << c.name;
        EXPECT_EQ(w->Ad1->grid()->cell(1, c.origin), "P1") << c.name;
        EXPECT_EQ(w->Ad1->grid()->cell(1, c.lastRow), QStringLiteral("P%1").arg(c.lastRow - c.origin + 1)) << c.name;
    }
    w->setSheetSaved(true);
}

// The two sheets cover two naming problems: characters that a file name cannot take, and a name
// that already exists. The dialog is driven by a handler set before the menu action, since the
// action runs the modal dialog.
TEST_F(Exchange, ExportDialogTicksEveryStoredSheetAndWritesSafeNames)
{
    storeSheet({"工事:1/2", "舗装工", "", "厚さ", ""}, "1", "0", {{"No.1", "1", "2", "1", "", ""}});
    storeSheet({"工事B", "路盤工", "1工区", "幅", "細目"}, "2", "0", {{"No.1", "1", "2", "1", "", ""}}, "K-2");
    // An earlier export of the same sheet stays.
    ASSERT_TRUE(dtx::SaveFile(out.filePath("工事B-路盤工-1工区-幅-細目.dtx"), {}));
    onModal<TfDekigataEX2>([this](TfDekigataEX2 &d) {
        EXPECT_EQ(d.Edit1()->text(), dataDir.path());
        d.Edit1()->setText(out.path());
        d.Button3()->click();  // both rows, the one without a job code too
        EXPECT_TRUE(d.Ad1()->grid()->checkBoxState(0, 1));
        EXPECT_TRUE(d.Ad1()->grid()->checkBoxState(0, 2));
        // Row 3 is past the two stored sheets and must stay unticked.
        EXPECT_FALSE(d.Ad1()->grid()->checkBoxState(0, 3));
        d.SaveButton()->click();
    });
    w->N20->trigger();
    QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    // In name order " (2).dtx" comes before ".dtx" because a space sorts before a dot, so files[0]
    // is the newly written file and the earlier, empty export is files[1].
    EXPECT_EQ(files, QStringList({"工事B-路盤工-1工区-幅-細目 (2).dtx", "工事B-路盤工-1工区-幅-細目.dtx",
                                  "工事_1_2-舗装工--厚さ-.dtx"}));
    EXPECT_EQ(dtx::ReadFile(out.filePath(files[0])).rows, storedRows({"工事B", "路盤工", "1工区", "幅", "細目"}));
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join('/').toStdString();
    // The shared sheet record was not touched.
    EXPECT_TRUE(w->record().LineDate.isEmpty());
}

// An export of many sheets shows "N / M" as it goes; 中止 after the 10th file
// keeps those 10 files whole, writes no other and says so.
TEST_F(Exchange, ExportShowsProgressAndStopsBetweenFiles)
{
    // The number is padded to two digits (7 becomes 工種07), so the order by name is also the order
    // of the numbers, and the first ten files can be named in advance.
    auto kousyu = [](int i) { return QStringLiteral("工種%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 1; i <= 30; ++i)
        storeSheet({"工事A", kousyu(i), "", "厚さ", ""}, "1", "0", {{QStringLiteral("No.%1").arg(i), "1", "2", "1", "", ""}});
    testsupport::ProgressWatch watch;
    // The handler that presses 中止 is part of the watch, so it has to be set up before the export
    // starts.
    watch.stopAt = 10;
    onModal<TfDekigataEX2>([this](TfDekigataEX2 &d) {
        d.Edit1()->setText(out.path());
        d.Button3()->click();
        d.SaveButton()->click();
    });
    w->N20->trigger();
    QStringList counts;
    // Counting starts at 0, so stopping after ten files gives eleven texts, "0 / 30" to "10 / 30".
    for (int i = 0; i <= 10; ++i)
        counts << QStringLiteral("%1 / 30").arg(i);
    EXPECT_EQ(watch.counts, counts);
    EXPECT_EQ(watch.captions, QStringList({"データエクスポート"}));
    // Hidden files are listed too, so an unfinished file left under a dot name would raise the
    // count above ten.
    const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(files.size(), 10) << files.join(" / ").toStdString();
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("工事A-%1--厚さ-.dtx").arg(kousyu(i));
        const dtx::ReadResult back = dtx::ReadFile(out.filePath(name));
        ASSERT_TRUE(back.ok) << name.toStdString() << " " << back.error.toStdString();
        EXPECT_EQ(back.rows, storedRows({"工事A", kousyu(i), "", "厚さ", ""})) << i;
    }
    EXPECT_EQ(messages.texts(), QStringList({"エクスポートを中止しました。\n30 件のうち 10 件のファイルを保存しました。"}));
    // The progress window must be gone as well, or it would go on blocking the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Without 中止 every file is written and nothing is said.
    messages.all.clear();
    QTemporaryDir all;
    // With -1 the watch presses nothing. The counts are cleared so that index 30 is the text of
    // the 30th file, the list starting at 0 again.
    watch.stopAt = -1;
    watch.counts.clear();
    onModal<TfDekigataEX2>([&all](TfDekigataEX2 &d) {
        d.Edit1()->setText(all.path());
        d.Button3()->click();
        d.SaveButton()->click();
    });
    w->N20->trigger();
    EXPECT_EQ(watch.counts.value(30), "30 / 30");
    EXPECT_EQ(QDir(all.path()).entryList(QDir::Files | QDir::Hidden).size(), 30);
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join('/').toStdString();
}

// A link to nothing under the name of the second of three sheets: the name
// is taken, so that sheet goes to " (2)"; all three are written and the link
// stays as it was.
TEST_F(Exchange, DanglingLinkUnderAnExportNameIsATakenName)
{
    const QList<SheetKey> keys = {{"工事A", "舗装工", "", "厚さ", ""},
                                  {"工事B", "舗装工", "", "厚さ", ""},
                                  {"工事C", "舗装工", "", "厚さ", ""}};
    for (const SheetKey &k : keys)
        storeSheet(k, "1", "0", {{"No.1", "1", "2", "1", "", ""}});
    const QString linkPath = out.filePath("工事B-舗装工--厚さ-.dtx");
    // The link points into a folder that does not exist, so opening the name to write would fail
    // and asking whether the file exists would say no. Only a look at the link itself shows that
    // the name is taken.
    ASSERT_TRUE(QFile::link(out.filePath("nowhere/target.dtx"), linkPath));
    QStringList written;
    QString error;
    EXPECT_TRUE(ExportSheets(StoredHeadList(), out.path(), &written, &error)) << error.toStdString();
    EXPECT_EQ(written.size(), 3);
    // QDir lists a broken link only with the System filter; without it the list would have three
    // names instead of four.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::System, QDir::Name),
              QStringList({"工事A-舗装工--厚さ-.dtx", "工事B-舗装工--厚さ- (2).dtx", "工事B-舗装工--厚さ-.dtx",
                           "工事C-舗装工--厚さ-.dtx"}));
    EXPECT_EQ(QFileInfo(linkPath).symLinkTarget(), out.filePath("nowhere/target.dtx"));
    // exists() follows the link, so false here means that nothing was created at its target.
    EXPECT_FALSE(QFileInfo::exists(linkPath));
    EXPECT_EQ(dtx::ReadFile(out.filePath("工事B-舗装工--厚さ- (2).dtx")).rows,
              storedRows({"工事B", "舗装工", "", "厚さ", ""}));
}

// A folder that takes no new file (even for root): every sheet is tried and
// the message lists each file with its reason in Japanese.
TEST_F(Exchange, ExportErrorsAreListedInJapanese)
{
    const QString closed = QStringLiteral("/sys");
    // Tries to create a file in the same folder first, both to skip the test where that works and
    // to learn the system's own reason for refusing. The expected message is built from this error
    // number and so does not depend on which reason a machine gives.
    QTemporaryFile probe(closed + QStringLiteral("/verdano-XXXXXX"));
    errno = 0;
    if (probe.open())
        GTEST_SKIP() << "/sys takes new files here";
    // Read straight after the failed open, before another call can overwrite errno.
    const int refused = errno;
    for (const char *job : {"工事A", "工事B", "工事C"})
        storeSheet({job, "舗装工", "", "厚さ", ""}, "1", "0", {{"No.1", "1", "2", "1", "", ""}});
    onModal<TfDekigataEX2>([&](TfDekigataEX2 &d) {
        d.Edit1()->setText(closed);
        d.Button3()->click();
        d.SaveButton()->click();
    });
    w->N20->trigger();
    const QString reason = fileerr::systemErrorMessage(refused);
    ASSERT_EQ(messages.texts().size(), 1);
    // The count of three and the three lines show that the first failure does not end the export.
    EXPECT_EQ(messages.texts()[0], "ファイルを保存できませんでした。\nエクスポート先：/sys\n保存できなかったファイル（3件）"
                                   "\n  工事A-舗装工--厚さ-.dtx：" + reason
                                   + "\n  工事B-舗装工--厚さ-.dtx：" + reason
                                   + "\n  工事C-舗装工--厚さ-.dtx：" + reason
                                   + "\n保存したファイル（0件）");
}

// ---- a quit signal during an export ------------------------------------------

const char *const kExportUntilQuitArg = "--export-until-quit";

// Child: the program's quit handling over a main window on dataFolder and an
// export of every stored sheet into outFolder, the progress window shown
// after delayMs. Prints "shown" when the window shows and "message: TEXT"
// for each message box; returns what the event loop ends with.
int runExportUntilQuit(int argc, char **argv)
{
    // The arguments are fixed by position: argv[2] is the data folder, argv[3] the output folder
    // and argv[4] the delay in milliseconds. The caller checks that there are five before this
    // runs.
    wintest::ChildWindowStart start(argc, argv, QString::fromLocal8Bit(argv[2]));
    progress::setDelay(std::atoi(argv[4]));
    // Prints the word once, at the first call, and keeps that state inside the lambda. The flush
    // is needed because standard output to a pipe is buffered, and the parent waits for this line
    // before it sends the signal.
    ProgressWindow::setWatcher([shown = false](ProgressDialog &, qint64, qint64) mutable {
        if (!shown)
            std::puts("shown");
        std::fflush(stdout);
        shown = true;
    });
    Tfdekigata w;
    w.FormCreate();
    SetQuitWindow(&w);
    w.show();
    const QString out = QString::fromLocal8Bit(argv[3]);
    // Started from the event loop and not called directly, so that the export runs inside exec()
    // and quitting ends that loop with the exit code returned below.
    QTimer::singleShot(0, &w, [&w, out] {
        onModal<TfDekigataEX2>([out](TfDekigataEX2 &d) {
            d.Edit1()->setText(out);
            d.Button3()->click();
            d.SaveButton()->click();
        });
        w.N20->trigger();
    });
    const int rc = start.app.exec();
    fb::releaseIdleAttachments();
    return rc;
}

// Copies of the one stored sheet as sheets 2 … n of work types 工種2 … in one
// transaction (many sheets at once, where saving each takes too long).
void copyFirstSheet(int n)
{
    // All columns copied as they are; ID and KOUSYUMEI are missing because they get new values.
    // The same list fills both the insert and the select part, so a column must be named once here
    // to end up in the right place.
    const QString head = QStringLiteral(
        "KOJIMEI,KOUKUMEI,SOKUTEIKOUMOKU,SOKUTEIBI,SOKUTEISYA,KOUMOKUSU,YOUSHIKI,SOKUTENMEI,SOKUTENKYORI,"
        "NYURYOKUTANI1,NYURYOKUTANI2,SYUTURYOKUTANI1,SYUTURYOKUTANI2,UEKIKAKU,SHITAKIKAKU,KIKAKUTI1,KIKAKUTI2,"
        "GOUKEI,SOKUTENSYU,HEIKINTI,OMOSA,SAGARI,KUBUN,TEKIYOU,BUNPU,SAIMOKUMEI,KOJIID,SANOKETASU,"
        "KANRIZUMEMORI,HIDUKE1,HIDUKE2");
    const QString line = QStringLiteral(
        "LINE1,LINE2,LINE3,LINE4,LINE5,LINE6,LINE7,LINE8,LINE9,LINE10,LINE11,LINE12,LINE13,LINE14,LINE15,"
        "LINE16,LINE17,LINE18,LINENO");
    // The lowest ID is taken as the sheet to copy, so this must run while that sheet is the only
    // one. With a first ID of 7, sheet 2 gets 8 and sheet n gets 7 + n - 1.
    const qint64 first = testsupport::countOf(QStringLiteral("select min(ID) as N from DEKIGATAHAED"));
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    for (int i = 2; i <= n; ++i) {
        q.setSql(QStringLiteral("insert into DEKIGATAHAED (ID,KOUSYUMEI,%1) select :A,:B,%1 from DEKIGATAHAED where ID=:C")
                     .arg(head));
        q.setInt(QStringLiteral("A"), first + i - 1);
        q.setText(QStringLiteral("B"), QStringLiteral("工種%1").arg(i));
        q.setInt(QStringLiteral("C"), first);
        q.exec();
        // LINENO is in the list too, so each copy keeps the line numbers of the original and
        // differs from it only in the ID.
        q.setSql(QStringLiteral("insert into DEKIGATALINE (ID,%1) select :A,%1 from DEKIGATALINE where ID=:C").arg(line));
        q.setInt(QStringLiteral("A"), first + i - 1);
        q.setInt(QStringLiteral("C"), first);
        q.exec();
    }
    op.close();
    fb::releaseIdleAttachments();
}

// SIGTERM early in an export (before its window would show) and with the
// window up: the export stops between files within a second, as 中止 does
// (whole files, the message), and the program quits with 0.
TEST_F(Exchange, QuitSignalStopsAnExportBetweenFilesAndQuits)
{
    // Enough sheets that the export is still running when the signal arrives; if all were written
    // by then, the check on the number of files would fail.
    constexpr int kSheets = 1500;
    storeSheet({"工事A", "工種1", "", "厚さ", ""}, "1", "0", {{"No.1", "1", "2", "1", "", ""}});
    copyFirstSheet(kSheets);
    // A sheet's rows after their first field (the sheet's ID).
    auto cells = [](const QStringList &rows) {
        // Cuts the text up to the first tab: "7\tNo.1\t1" becomes "No.1\t1". The copies have
        // different IDs, and without them each exported file can be compared with the one original
        // sheet.
        QStringList out;
        for (const QString &r : rows)
            out << r.section(QLatin1Char('\t'), 1);
        return out;
    };
    const QStringList rows = cells(storedRows({"工事A", "工種1", "", "厚さ", ""}));
    // This process lets go of its idle database connections before a child opens the same data
    // folder.
    fb::releaseIdleAttachments();
    // A delay of one hour means that the progress window cannot show during the test; a delay of 0
    // shows it at once.
    const struct {
        const char *name;
        int delayMs;
    } cases[] = {{"before the window shows", 60 * 60 * 1000}, {"with the window up", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir exported;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {kExportUntilQuitArg, dataDir.path(), exported.path(), QString::number(c.delayMs)});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Under way: a file written (and the window up when it shows at once).
        QByteArray output;
        QElapsedTimer wait;
        wait.start();
        // Polls in steps of 10 ms for at most 30 seconds. The first case waits for a file only;
        // the second also needs "shown", since a file could be there before that line has been
        // read.
        while (wait.elapsed() < 30000
               && (QDir(exported.path()).isEmpty(QDir::Files) || (c.delayMs == 0 && !output.contains("shown\n")))) {
            child.waitForReadyRead(10);
            output += child.readAllStandardOutput();
        }
        // Started before the signal is sent, so the second allowed below covers the whole time
        // until the message. The 30 seconds for reading are just a limit against hanging.
        QElapsedTimer stopping;
        stopping.start();
        ::kill(pid_t(child.processId()), SIGTERM);
        // Stopped: the message comes; then the program ends.
        testsupport::readChildUntil(child, output, "message: ", 30000);
        EXPECT_LT(stopping.elapsed(), 1000);
        // waitForFinished() returns false for a process that has already ended, so the state is
        // asked first.
        ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
        output += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(output.contains("shown\n"), c.delayMs == 0) << output.toStdString();
        const QStringList files = QDir(exported.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_LT(files.size(), kSheets);
        for (const QString &f : files) {
            const dtx::ReadResult back = dtx::ReadFile(exported.filePath(f));
            ASSERT_TRUE(back.ok) << f.toStdString() << " " << back.error.toStdString();
            EXPECT_EQ(cells(back.rows), rows) << f.toStdString();
        }
        // Where the signal lands differs from run to run, so the expected text takes the number of
        // files found on disk. This ties the count told to the user to what was really written.
        EXPECT_TRUE(output.contains(QStringLiteral("message: エクスポートを中止しました。\n%1 件のうち %2 件のファイルを保存しました。\n")
                                        .arg(kSheets)
                                        .arg(files.size())
                                        .toUtf8()))
            << output.toStdString();
    }
}

}  // namespace

// The export that a quit signal stops runs as a child process of this program.
static testsupport::TestStart exchangeTestStart()
{
    testsupport::TestStart start = wintest::windowTestStart();
    // Called with the program's arguments. A value means that the process was the export child and
    // gives its exit code; nullopt means that this is an ordinary test run.
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc == 5 && std::strcmp(argv[1], kExportUntilQuitArg) == 0)
            return runExportUntilQuit(argc, argv);
        return std::nullopt;
    };
    return start;
}

// Built at namespace scope during start-up, so that the child hook is in place by the time the
// arguments are looked at.
static const testsupport::TestProgram program(exchangeTestStart());

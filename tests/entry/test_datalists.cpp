// Data lists on real database files: the sheet lists (NULL columns, by job),
// the registered-data browser (codes and names kept apart, narrowing by the
// detail), and opening and deleting a listed sheet from the main window.
#include "DataListForms.h"
#include "DataLists.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "TabRow.h"
#include "ProgressWatch.h"
#include "QuitSignals.h"
#include "ChildWindowStart.h"
#include "WindowFixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace wintest;

namespace {

struct DataLists : Window {
    // 工事:A (code K:1) with two details of one section; 工事B (code 2) with
    // a sheet whose section and detail columns are NULL.
    void SetUp() override
    {
        Window::SetUp();
        if (HasFatalFailure())
            return;
        for (auto [code, name] : {std::pair{"K:1", "工事:A"}, std::pair{"2", "工事B"}}) {
            TKoji k;
            k.fCode = code;
            k.kojimei = QString::fromUtf8(name);
            ASSERT_TRUE(k.PutData());
        }
        storeSheet({"工事:A", "舗装工", "1工区", "厚さ", "表層"}, "1", "0", {{"No.1", "", "50", "52", "2", ""}}, "K:1");
        storeSheet({"工事:A", "舗装工", "1工区", "高さ", "基層"}, "0", "1", {{"No.1"}, {"No.2"}}, "K:1");
        storeSheet({"工事:A", "舗装工", "1工区", "幅", "基層"}, "2", "0", {{"No.9"}}, "K:1");
        testsupport::execSql(QStringLiteral(
            "insert into DEKIGATAHAED (ID,KOJIMEI,KOUSYUMEI,SOKUTEIKOUMOKU,KOUMOKUSU,YOUSHIKI) "
            "values (90,'工事B','路盤工','厚さ','0','1')"));
        testsupport::execSql(QStringLiteral(
            "insert into DEKIGATALINE (ID,LINE1,LINE2,LINE3,LINE4,LINE5,LINE6,LINENO) "
            "values (90,'B-1','','10','11','1','','0001')"));
        messages.all.clear();
    }
    QStringList listTexts(QListWidget *l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void choose(TfTourokudataitiran &b, int k, const QString &text)
    {
        const auto found = b.List(k)->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << k << " " << text.toStdString();
        b.List(k)->setCurrentItem(found[0]);
        b.ListClick(k);
    }
    // Chooses texts[i] in list i + 1.
    void chooseAll(TfTourokudataitiran &b, const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            choose(b, i + 1, texts[i]);
    }
};

TEST_F(DataLists, SheetListsReadNullColumnsAsEmpty)
{
    QStringList lines;
    for (const HeadListRow &r : StoredHeadList())
        lines << tabrow::Join(QStringList{r.kojiId} + r.subItems());
    // Ordered as the database collates Shift_JIS (高さ before 幅).
    EXPECT_EQ(lines, QStringList({"K:1\t工事:A\t舗装工\t1工区\t厚さ\t表層", "K:1\t工事:A\t舗装工\t1工区\t高さ\t基層",
                                  "K:1\t工事:A\t舗装工\t1工区\t幅\t基層", "\t工事B\t路盤工\t\t厚さ\t"}));
    const QList<HeadListRow> b = StoredHeadList("工事B");
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].subItems(), QStringList({"工事B", "路盤工", "", "厚さ", ""}));
    EXPECT_TRUE(StoredHeadList("無い工事").isEmpty());
    // The batch print's order: work type, then as stored.
    const QList<HeadListRow> a = StoredHeadList("工事:A", HeadListOrder::WorkType);
    ASSERT_EQ(a.size(), 3);
    EXPECT_GT(a[0].id, 0);
    for (int i = 1; i < a.size(); ++i)
        EXPECT_LT(a[i - 1].id, a[i].id);
}

TEST_F(DataLists, BrowserKeepsCodesApartAndNarrowsByDetail)
{
    Titiran t;
    t.ItiranKojiList();
    ASSERT_EQ(t.Cyusyutu.size(), 2);
    EXPECT_EQ(t.Cyusyutu[1].text, "K:1:工事:A");
    EXPECT_EQ(t.Cyusyutu[1].value, "工事:A");
    EXPECT_EQ(t.Cyusyutu[1].code, "K:1");

    struct Step {
        void (Titiran::*query)();
        QString *choice;
        QString value;
        QStringList texts;
    };
    t.Koujimei = "工事:A";
    const Step steps[] = {
        {&Titiran::ItiranKousyuList, &t.Kousyumei, "舗装工", {"舗装工"}},
        {&Titiran::ItiranKoukuList, &t.Koukumei, "1工区", {"1工区"}},
        {&Titiran::ItiranSaimokuList, &t.Saimokumei, "基層", {"基層", "表層"}},
        {&Titiran::ItiranKoumokuList, &t.yousiki, "高さ", {"高さ", "幅"}},  // not 厚さ (表層)
        {&Titiran::ItiranKoumokusuList, &t.koumokusu, "1", {"5点"}},
        {&Titiran::ItiranSokuteibiList, nullptr, "", {"2024/03/05"}},
    };
    for (const Step &s : steps) {
        t.Cyusyutu.clear();
        (t.*s.query)();
        QStringList texts;
        for (const ItiranItem &it : t.Cyusyutu)
            texts << it.text;
        EXPECT_EQ(texts, s.texts);
        if (s.choice)
            *s.choice = s.value;
    }

    // NULL section and detail: one "…無し" entry each.
    Titiran n;
    n.Koujimei = "工事B";
    n.Kousyumei = "路盤工";
    n.ItiranKoukuList();
    n.ItiranSaimokuList();
    ASSERT_EQ(n.Cyusyutu.size(), 2);
    EXPECT_EQ(n.Cyusyutu[0].text, "工区名無し");
    EXPECT_EQ(n.Cyusyutu[0].value, "");
    EXPECT_EQ(n.Cyusyutu[1].text, "細目名無し");
    n.Cyusyutu.clear();
    n.yousiki = "厚さ";
    n.ItiranKoumokusuList();
    ASSERT_EQ(n.Cyusyutu.size(), 1);
    EXPECT_EQ(n.Cyusyutu[0].text, "3点");
    n.Cyusyutu.clear();
    n.koumokusu = "0";
    n.ItiranSokuteibiList();  // a NULL date gives no entry
    EXPECT_TRUE(n.Cyusyutu.isEmpty());
}

TEST_F(DataLists, BrowserOpensTheChosenSheetAfterTheQuestion)
{
    TfTourokudataitiran &b = *fTourokudataitiran(*w);
    b.Reset();
    EXPECT_EQ(listTexts(b.List(1)), QStringList({"2:工事B", "K:1:工事:A"}));
    chooseAll(b, {"K:1:工事:A", "舗装工", "1工区", "基層", "高さ", "5点", "2024/03/05"});
    EXPECT_EQ(b.EditOf(1)->text(), "工事:A");
    EXPECT_EQ(b.EditOf(7)->text(), "2024/03/05");
    // Another job empties the lists after it.
    choose(b, 1, "2:工事B");
    EXPECT_EQ(listTexts(b.List(2)), QStringList({"路盤工"}));
    for (int k = 3; k <= 7; ++k) {
        EXPECT_EQ(b.List(k)->count(), 0) << k;
        EXPECT_EQ(b.EditOf(k)->text(), "") << k;
    }
    chooseAll(b, {"K:1:工事:A", "舗装工", "1工区", "基層", "高さ", "5点"});

    // An unsaved sheet: Cancel keeps the window's sheet.
    w->Ad1->setCell(1, 1, "typed");
    w->setSheetSaved(false);
    messages.answers = {msg::Answer::Cancel};
    b.Button1Click();
    EXPECT_EQ(w->Ad1->cell(1, 1), "typed");
    messages.answers = {msg::Answer::No};
    b.Button1Click();
    EXPECT_EQ(w->Edit1->text(), "K:1");
    EXPECT_EQ(w->ComboBox1->currentText(), "工事:A");
    EXPECT_EQ(w->ComboBox11->currentText(), "基層");
    EXPECT_EQ(w->RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(w->Ad1->colCount(), 19);
    EXPECT_EQ(w->Ad1->cell(1, 2), "No.2");
    EXPECT_TRUE(w->sheetSaved());
}

TEST_F(DataLists, OpenListSelectsAndOpens)
{
    // 選択 without a row: nothing.
    onModal<TfDatayomikomi>([](TfDatayomikomi &d) { d.SelectButton()->click(); });
    w->O1->trigger();  // the menu item reaches the list
    EXPECT_EQ(w->ComboBox1->currentText(), "");

    onModal<TfDatayomikomi>([](TfDatayomikomi &d) {
        EXPECT_EQ(d.ListView1()->itemCount(), 4);
        for (int i = 0; i < d.ListView1()->itemCount(); ++i)
            if (d.ListView1()->row(i).value(1) == "工事B")
                d.ListView1()->selectRow(i);
        d.SelectButton()->click();
    });
    w->O1Click();
    EXPECT_EQ(w->ComboBox1->currentText(), "工事B");
    EXPECT_EQ(w->ComboBox3->currentText(), "");
    EXPECT_EQ(w->RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(w->Ad1->cell(1, 1), "B-1");

    // By the job shown: only its sheets; an unsaved sheet asks first.
    w->setSheetSaved(false);
    messages.answers = {msg::Answer::No};
    onModal<TfDatayomikomi>([](TfDatayomikomi &d) {
        EXPECT_EQ(d.ListView1()->itemCount(), 1);
        d.ListView1()->selectRow(0);
        d.SelectButton()->click();
    });
    w->N22->trigger();
    EXPECT_EQ(messages.texts(), QStringList({"データを保存しますか？"}));
    EXPECT_TRUE(w->sheetSaved());
}

TEST_F(DataLists, DeleteFromListLeavesTheWindowAndItsRecord)
{
    w->ComboBox1->setEditText("工事:A");
    w->ComboBox2->setEditText("舗装工");
    w->ComboBox3->setEditText("1工区");
    w->ComboBox4->setEditText("厚さ");
    w->ComboBox11->setEditText("表層");
    w->AllOpenDate();
    ASSERT_EQ(w->Ad1->cell(1, 1), "No.1");
    const int id = w->record().ID;
    auto pick = [](const QString &item) {
        onModal<TfDeleteDataDekigataForm>([item](TfDeleteDataDekigataForm &d) {
            for (int i = 0; i < d.ListView1()->itemCount(); ++i)
                if (d.ListView1()->row(i).value(1) == "工事:A" && d.ListView1()->row(i).value(4) == item)
                    d.ListView1()->selectRow(i);
            d.DeleteButton()->click();
        });
    };
    pick("幅");
    messages.answers = {msg::Answer::No};
    w->N17->trigger();
    EXPECT_EQ(storedRows({"工事:A", "舗装工", "1工区", "幅", "基層"}).size(), 1);

    // The sheet shown is deleted; the window and the shared record keep it.
    pick("厚さ");
    messages.answers = {msg::Answer::Yes};
    w->N17Click();
    EXPECT_EQ(messages.texts(), QStringList({"データを削除しますか？", "データを削除しますか？"}));
    EXPECT_EQ(storedRows({"工事:A", "舗装工", "1工区", "厚さ", "表層"}), QStringList({"<no sheet>"}));
    EXPECT_EQ(storedRows({"工事:A", "舗装工", "1工区", "幅", "基層"}).size(), 1);
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATAHAED"), 3);
    EXPECT_EQ(w->Ad1->cell(1, 1), "No.1");
    EXPECT_EQ(w->record().Koumoku, "厚さ");
    EXPECT_EQ(w->record().ID, id);
    EXPECT_EQ(w->record().LineDate.size(), 1);
}

// 選択した工事名データ全て削除 goes sheet by sheet with its progress; 中止
// after the 2nd sheet keeps the other sheets of the job whole and says so.
TEST_F(DataLists, JobDeleteShowsProgressAndStopsBetweenSheets)
{
    const int jobSheets = 3;  // the fixture's sheets of 工事:A
    for (int i = 1; i <= 2; ++i)
        storeSheet({"工事:A", QStringLiteral("路盤工%1").arg(i), "", "厚さ", ""}, "1", "0", {{"No.1"}, {"No.2"}}, "K:1");
    auto sheetsOf = [](const char *job) {
        return testsupport::countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED where KOJIMEI='%1'")
                                        .arg(QString::fromUtf8(job)));
    };
    auto orphanLines = [] {
        return testsupport::countOf(
            "select count(*) as N from DEKIGATALINE L where not exists (select 1 from DEKIGATAHAED H where H.ID = L.ID)");
    };
    ASSERT_EQ(sheetsOf("工事:A"), jobSheets + 2);
    QList<std::pair<SheetKey, QStringList>> before;
    for (const HeadListRow &r : StoredHeadList("工事:A")) {
        const SheetKey k{r.kojimei, r.kousyumei, r.koukumei, r.koumoku, r.saimokumei};
        before.append({k, storedRows(k)});
    }
    testsupport::ProgressWatch watch;
    watch.stopAt = 2;
    w->ComboBox1->setEditText("工事:A");
    messages.answers = {msg::Answer::Yes};
    w->N5->trigger();
    EXPECT_EQ(watch.counts, QStringList({"0 / 5", "1 / 5", "2 / 5"}));
    EXPECT_EQ(messages.texts(),
              QStringList({"データを削除しますか？", "削除を中止しました。\n5 件のうち 2 件のデータを削除しました。"}));
    EXPECT_EQ(sheetsOf("工事:A"), 3);
    EXPECT_EQ(orphanLines(), 0);
    // Each sheet is gone whole or kept whole.
    int gone = 0;
    for (const auto &[key, rows] : before) {
        const QStringList now = storedRows(key);
        if (now == QStringList({"<no sheet>"}))
            ++gone;
        else
            EXPECT_EQ(now, rows) << key.kousyu.toStdString();
    }
    EXPECT_EQ(gone, 2);

    // Again without 中止: the rest goes, the other job stays.
    messages.all.clear();
    watch.stopAt = -1;
    watch.counts.clear();
    w->ComboBox1->setEditText("工事:A");
    messages.answers = {msg::Answer::Yes};
    w->N5->trigger();
    EXPECT_EQ(watch.counts, QStringList({"0 / 3", "1 / 3", "2 / 3", "3 / 3"}));
    EXPECT_EQ(messages.texts(), QStringList({"データを削除しますか？"}));
    EXPECT_EQ(sheetsOf("工事:A"), 0);
    EXPECT_EQ(sheetsOf("工事B"), 1);
    EXPECT_EQ(orphanLines(), 0);
}

const char *const kDeleteUntilSignalArg = "--job-delete-until-signal";

// Child: the main window over the data folder argv[2] deletes the job
// argv[3] (its progress window at once). Prints "deleted N" for each count
// the window shows and "message: TEXT" for each message box; returns what
// the event loop ends with.
int runJobDeleteUntilSignal(int argc, char **argv)
{
    wintest::ChildWindowStart start(argc, argv, QString::fromLocal8Bit(argv[2]), QStringLiteral("データを削除しますか？"));
    progress::setDelay(0);
    ProgressWindow::setWatcher([](ProgressDialog &, qint64 done, qint64 total) {
        if (total != progress::kBeat)
            std::printf("deleted %lld\n", done);
        std::fflush(stdout);
    });
    Tfdekigata w;
    w.FormCreate();
    SetQuitWindow(&w);
    w.show();
    const QString job = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(0, &w, [&w, job] {
        w.ComboBox1->setEditText(job);
        w.N5->trigger();
    });
    const int rc = start.app.exec();
    fb::releaseIdleAttachments();
    return rc;
}

// A job of many sheets, each sheet kLines rows, stored at once with forced
// writes off (then on again, as the program keeps its file).
constexpr int kBigJobSheets = 1500, kBigJobLines = 30;
const QString kBigJob = QStringLiteral("大規模工事");

void storeBigJob()
{
    const QString file = GetDbFileName();
    fb::releaseIdleAttachments();
    fb::setForcedWrites(file, false);
    const QString numbers = QStringLiteral(
        "with recursive a(x) as (select 0 from rdb$database union all select x + 1 from a where x < 99), "
        "s(i) as (select 1000 + a1.x * 100 + a2.x from a a1 cross join a a2 where a1.x * 100 + a2.x < %1), "
        "n(r) as (select x + 1 from a where x < %2) ")
                                .arg(kBigJobSheets)
                                .arg(kBigJobLines);
    fb::DbOperation op(file);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, SOKUTEIKOUMOKU, KOUMOKUSU, YOUSHIKI) ")
             + numbers + QStringLiteral("select i, :A, 'K' || mod(i, 40), 'T' || i, '0', '1' from s"));
    q.setText(QStringLiteral("A"), kBigJob);
    q.exec();
    q.setSql(QStringLiteral("insert into DEKIGATALINE (ID, LINE1, LINE2, LINE3, LINE4, LINE5, LINE6, LINENO) ") + numbers
             + QStringLiteral("select i, 'No.' || r, '20', '150', 150 + mod(r * i, 7), mod(r * i, 7), '', "
                              "lpad(r, 4, '0') from s cross join n"));
    q.exec();
    op.close();
    fb::releaseIdleAttachments();
    fb::setForcedWrites(file, true);
}

// The job's sheets as stored: each sheet's ID with its row count and a sum
// over its values; and the IDs of rows without their sheet.
QMap<qint64, QString> bigJobSheets()
{
    QMap<qint64, QString> sheets;
    fb::DbOperation op(GetDbFileName(), fb::Access::ReadOnly);
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select H.ID, (select count(*) || ':' || coalesce(sum(cast(L.LINE4 as integer) * "
                            "cast(substring(L.LINENO from 1 for 4) as integer)), 0) from DEKIGATALINE L "
                            "where L.ID = H.ID) as S from DEKIGATAHAED H where H.KOJIMEI = :A"));
    q.setText(QStringLiteral("A"), kBigJob);
    for (q.open(); !q.eof(); q.next())
        sheets.insert(q.integer(QStringLiteral("ID")), q.text(QStringLiteral("S")));
    op.close();
    return sheets;
}

// A job delete ended on the way by SIGTERM (the window's 中止, within a
// second: its last batch committed, the message, the program quits with 0)
// or by SIGKILL: every sheet of the job is whole or gone, no row is left
// without its sheet, the other jobs stay, and the same delete again takes
// the rest, its window never more than half a second without a report.
TEST_F(DataLists, JobDeleteEndedByASignalLeavesEverySheetWholeOrGone)
{
    const struct {
        const char *name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGKILL", SIGKILL}};
    auto orphanLines = [] {
        return testsupport::countOf(
            "select count(*) as N from DEKIGATALINE L where not exists (select 1 from DEKIGATAHAED H where H.ID = L.ID)");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeBigJob();
        const QMap<qint64, QString> before = bigJobSheets();
        ASSERT_EQ(before.size(), kBigJobSheets);
        const QStringList others = storedRows({"工事B", "路盤工", "", "厚さ", ""});
        fb::releaseIdleAttachments();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {kDeleteUntilSignalArg, dataDir.path(), kBigJob});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Well under way: 150 sheets deleted.
        QByteArray output;
        ASSERT_TRUE(testsupport::readChildUntil(child, output, "deleted 150\n", 60000)) << output.toStdString();
        QElapsedTimer stopping;
        stopping.start();
        ::kill(pid_t(child.processId()), c.signal);
        if (c.signal == SIGTERM) {
            testsupport::readChildUntil(child, output, QStringLiteral("message: 削除を中止しました。").toUtf8(), 30000);
            EXPECT_LT(stopping.elapsed(), 1000);
        }
        ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
        output += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), c.signal == SIGTERM ? QProcess::NormalExit : QProcess::CrashExit);
        if (c.signal == SIGTERM) {
            EXPECT_EQ(child.exitCode(), 0);
        }

        const QMap<qint64, QString> after = bigJobSheets();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            EXPECT_EQ(it.value(), before.value(it.key())) << it.key();
        EXPECT_EQ(orphanLines(), 0);
        if (c.signal == SIGTERM) {
            EXPECT_LT(after.size(), kBigJobSheets);
            EXPECT_TRUE(output.contains(QStringLiteral("message: 削除を中止しました。\n%1 件のうち %2 件のデータを削除しました。\n")
                                            .arg(kBigJobSheets)
                                            .arg(kBigJobSheets - after.size())
                                            .toUtf8()))
                << output.toStdString();
        }
        EXPECT_EQ(storedRows({"工事B", "路盤工", "", "厚さ", ""}), others);

        // Again, to the end: the window repaints throughout, its commits too.
        testsupport::ProgressWatch watch;
        QElapsedTimer paced;
        qint64 longest = 0, reports = 0;
        ProgressWindow::setWatcher([&](ProgressDialog &, qint64, qint64) {
            if (reports++ > 0)
                longest = std::max(longest, paced.elapsed());
            paced.restart();
        });
        messages.all.clear();
        w->ComboBox1->setEditText(kBigJob);
        messages.answers = {msg::Answer::Yes};
        w->N5->trigger();
        EXPECT_GT(reports, after.size());
        EXPECT_LT(longest, 500);
        EXPECT_EQ(messages.texts(), QStringList({"データを削除しますか？"}));
        EXPECT_TRUE(bigJobSheets().isEmpty());
        EXPECT_EQ(orphanLines(), 0);
        EXPECT_EQ(storedRows({"工事B", "路盤工", "", "厚さ", ""}), others);
    }
}

TEST_F(DataLists, DataListButtonLoadsTheJobCodeAfterwards)
{
    onModal<TfTourokudataitiran>([this](TfTourokudataitiran &b) {
        chooseAll(b, {"2:工事B", "路盤工", "工区名無し", "細目名無し", "厚さ"});
        b.ReadButton()->click();
    });
    ASSERT_TRUE(w->dataListButton()->isEnabled());
    w->dataListButton()->click();
    EXPECT_EQ(w->Edit1->text(), "2");
    EXPECT_EQ(w->Ad1->cell(1, 1), "B-1");
}

}  // namespace

// The job delete that a signal ends runs as a child process of this program.
static testsupport::TestStart dataListsTestStart()
{
    testsupport::TestStart start = wintest::windowTestStart();
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc == 4 && std::strcmp(argv[1], kDeleteUntilSignalArg) == 0)
            return runJobDeleteUntilSignal(argc, argv);
        return std::nullopt;
    };
    return start;
}

static const testsupport::TestProgram program(dataListsTestStart());

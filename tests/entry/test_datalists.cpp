// Data lists on real database files: the sheet lists (NULL columns, by job),
// the registered-data browser (codes and names kept apart, narrowing by the
// detail), and opening and deleting a listed sheet from the main window.
#include "DataListForms.h"
#include "DataLists.h"
#include "TabRow.h"
#include "ProgressWatch.h"
#include "WindowFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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

static const testsupport::TestProgram program(wintest::windowTestStart());

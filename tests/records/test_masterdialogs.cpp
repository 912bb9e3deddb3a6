// The master-data dialogs on real database files: the job dialog's refusals,
// the mixture choice, and the dialogs' handlers (register, load, update,
// delete, refusals). The order lists and the job save alone in
// test_masters.cpp.
#include "AdvStringGrid.h"
#include "DataFolderFixture.h"
#include "MasterLists.h"
#include "masters_fixture.h"
#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "TfCalender.h"
#include "TfEditKoji.h"
#include "TfEditKouku.h"
#include "TfEditKousyu.h"
#include "TfSelectCode.h"
#include "TfSimei.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uHacyusya.h"
#include "uKouku.h"
#include "uSaimoku.h"
#include "uUkeoisya.h"
#include "usimei.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::countOf;
using testsupport::execSql;
using MasterDialogs = mastertest::MasterTables;
using mastertest::kLong65;

}  // namespace

// Every refused text goes into row 3 while row 1 holds a good name, so the message must name the
// bad row and the whole job must stay unsaved, not just that one mixture. Only the start of each
// message is compared, which leaves its closing words free to change.
TEST_F(MasterDialogs, JobSaveRefusesMixtureNamesByRow)
{
    TfEditKoji dlg;
    dlg.Edit1->setText("K8");
    dlg.Edit2->setText("舗装工事");
    dlg.Ad1->setCell(1, 1, "密粒度As");
    // The first three texts are refused for a character, the last two for length in CP932 bytes:
    // 65 full-width characters take 130 bytes and 129 half-width ones take 129, both over the 128
    // an entry can hold.
    const struct {
        const char *name;
        QString text;
        const char *message;
    } refused[] = {
        {"no CP932 form", QStringLiteral("合材\U0001F600"), "合材名（3行目）に保存できない文字「\U0001F600」"},
        {"Korean", QStringLiteral("합재"), "合材名（3行目）に保存できない文字「합」"},
        {"no Windows form", QStringLiteral("No\uF86F1"), "合材名（3行目）に保存できない文字「U+F86F」"},
        {"65 full-width", QString(65, QChar(u'合')), "合材名（3行目）が長すぎます。全角64文字（半角128文字）"},
        {"129 half-width", QString(129, QChar(u'a')), "合材名（3行目）が長すぎます。"},
    };
    for (const auto &c : refused) {
        messages.clear();
        dlg.Ad1->setCell(1, 3, c.text);
        dlg.Button2Click();
        ASSERT_EQ(messages.texts().size(), 1) << c.name;
        EXPECT_TRUE(messages.texts().first().startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << messages.texts().first().toStdString();
        EXPECT_EQ(countOf("select count(*) as N from KOJI"), 0) << c.name;
        EXPECT_EQ(dlg.Ad1->cell(1, 3), c.text) << c.name << ": the typed name stays";
    }
    // At the limits the names are stored whole.
    for (const QString &text : {QString(64, QChar(u'合')), QString(128, QChar(u'a')), QStringLiteral("密粒度～①")}) {
        messages.clear();
        dlg.Ad1->setCell(1, 3, text);
        dlg.Button2Click();
        // A new TKoji reads the names from the database, so the check does not merely see the
        // dialog's own grid. Both long names fill exactly 128 bytes: 64 characters of two bytes,
        // or 128 of one.
        TKoji back;
        back.SetCode("K8");
        EXPECT_EQ(back.GouzaiName(3), text);
        EXPECT_EQ(back.GouzaiName(1), "密粒度As");
    }
}

// ---- the dialogs' handlers ----

TEST_F(MasterDialogs, JobDialogShowsAllMixtureRowsWithoutScrolling)
{
    TfEditKoji dlg;
    dlg.show();
    // The show and layout events have to run first; until then the scroll range and the viewport
    // height are not final.
    QApplication::processEvents();
    EXPECT_EQ(dlg.Ad1->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(dlg.Ad1->verticalScrollBar()->isVisible());
    // The bottom edge of the last mixture row in viewport coordinates, which is its top position
    // plus its height.
    const int last = dlg.Ad1->rowViewportPosition(15) + dlg.Ad1->rowHeight(15);
    EXPECT_LE(last, dlg.Ad1->viewport()->height());
}

TEST_F(MasterDialogs, JobDialogSearchLoadNewAndDelete)
{
    // One job is taken through search, update, clearing, new and delete. The steps build on each
    // other, so their order matters: each starts from what the one before left in the dialog and
    // the table.
    TKoji koji;
    koji.fCode = "K7";
    koji.kojimei = "橋梁工事";
    koji.Tantousya = "佐藤";
    koji.Hacyu = "発注A";
    koji.Ukeoi = "請負B";
    for (int k = 1; k <= 15; ++k)
        koji.SetGouzaiName(k, QStringLiteral("合材%1").arg(k));
    ASSERT_TRUE(koji.PutData());

    TfEditKoji dlg;
    // 閉じる of the picker leaves the dialog as it was.
    QTimer::singleShot(0, [] { fSelectCode()->CancelButton()->click(); });
    // The picker runs its own event loop inside this call, so the click has to be queued
    // beforehand. The zero-delay timer then fires while the picker is open; queued afterwards, it
    // would come too late to close it.
    dlg.Button1Click();
    EXPECT_EQ(dlg.Edit1->text(), "");
    // K7 is the only stored job, so row 0 of the picker must be it.
    QTimer::singleShot(0, [] {
        fSelectCode()->ListView1()->selectRow(0);
        fSelectCode()->SelectButton()->click();
    });
    dlg.Button1Click();
    EXPECT_EQ(dlg.Edit1->text(), "K7");
    EXPECT_EQ(dlg.Edit2->text(), "橋梁工事");
    EXPECT_EQ(dlg.ComboBox1->currentText(), "佐藤");
    EXPECT_EQ(dlg.ComboBox2->currentText(), "発注A");
    EXPECT_EQ(dlg.ComboBox3->currentText(), "請負B");
    EXPECT_EQ(dlg.Ad1->cell(1, 15), "合材15");
    EXPECT_EQ(dlg.Ad1->cell(0, 15), "15");

    // Update through the dialog: the name and one mixture row.
    dlg.Edit2->setText("橋梁補修工事");
    dlg.Ad1->setCell(1, 2, QString());
    // Edit1 still holds K7 from the search, so this save updates that job.
    dlg.Button2Click();
    TKoji back;
    back.SetCode("K7");
    EXPECT_EQ(back.kojimei, "橋梁補修工事");
    EXPECT_EQ(back.GouzaiName(2), "");
    // Row 3 keeps its own name: emptying row 2 must not pull the later mixtures up.
    EXPECT_EQ(back.GouzaiName(3), "合材3");

    // The pop-up 削除 empties the selected cells and renumbers column 0.
    dlg.Ad1->selectRange(QRect(QPoint(0, 3), QPoint(1, 4)));
    // The selection spans columns 0 and 1 of rows 3 and 4, so the row numbers are emptied with the
    // names. Without renumbering, column 0 would lose its "3" and "4".
    dlg.sakujyo1Click();
    EXPECT_EQ(dlg.Ad1->cell(1, 3), "");
    EXPECT_EQ(dlg.Ad1->cell(1, 4), "");
    EXPECT_EQ(dlg.Ad1->cell(0, 3), "3");
    EXPECT_EQ(dlg.Ad1->cell(1, 5), "合材5");

    dlg.N2Click();  // 新規作成
    EXPECT_EQ(dlg.Edit1->text(), "");
    EXPECT_EQ(dlg.Edit2->text(), "");
    EXPECT_EQ(dlg.gouzaiRows(), QStringList(15, QString()));
    EXPECT_EQ(dlg.Ad1->cell(0, 1), "1");

    // Only the code is filled in, which shows that deleting needs nothing but the code. The job
    // row was still there, since 新規作成 clears the dialog and not the table.
    dlg.Edit1->setText("K7");
    dlg.N3Click();  // 削除: no question
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 0);
    EXPECT_EQ(dlg.Edit1->text(), "");
    EXPECT_TRUE(messages.texts().isEmpty());

    // 保存 with the name left empty says so and writes nothing.
    dlg.Edit1->setText("K8");
    dlg.ComboBox1->setEditText("佐藤");
    dlg.Button2Click();
    EXPECT_EQ(messages.texts(), QStringList{"工事名が空白です。入力してください。"});
    EXPECT_EQ(countOf("select count(*) as N from KOJI"), 0);
    // A successful job save also adds an empty-name section row for the job, so the refusal has to
    // be checked in this table as well.
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI where KOUJIID='K8'"), 0);
}

TEST_F(MasterDialogs, MixtureChoiceAddsTheTickedNamesOnce)
{
    for (const char *name : {"As1", "As2", "As3"})
        execSql(QStringLiteral("insert into GOUZAITOUROKU (GOUZAIMEI) values ('%1')").arg(name));
    TfEditKoji dlg;
    QStringList rows(15, QString());
    rows[0] = "As2";
    for (int r = 2; r < 14; ++r)
        rows[r] = QStringLiteral("X%1").arg(r);  // rows 2 and 15 stay free
    // As2 already stands in row 1, and only list indexes 1 and 14 are free. Of the ticked As1, As2
    // and As3, the second is skipped as known, so As1 lands at index 1 and As3 at index 14.
    dlg.setGouzaiRows(rows);
    // Queued before Button4Click because the choice form exists only while that call runs. It is
    // looked up as a child of the dialog.
    QTimer::singleShot(0, [&dlg] {
        auto *choice = dlg.findChild<TfKojiGozaiSentakuForm *>();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->Ad1->rowCount(), 201);
        for (int r = 1; r <= 3; ++r)
            choice->Ad1->grid()->setCheckBoxState(0, r, true);
        // Only three names are registered, so row 4 is blank and its tick must not place an empty
        // name.
        choice->Ad1->grid()->setCheckBoxState(0, 4, true);  // ticked without a name
        choice->Button1->click();
    });
    dlg.Button4Click();
    const QStringList after = dlg.gouzaiRows();
    EXPECT_EQ(after.count("As2"), 1);
    EXPECT_EQ(after.at(1), "As1");
    EXPECT_EQ(after.at(14), "As3");
}

TEST_F(MasterDialogs, SectionDialogRegistersListsAndDeletesOnlyItsJob)
{
    TfEditKouku dlg;
    // All three inputs are set again for each registration, so no call depends on what the handler
    // left in the fields.
    auto registerSection = [&dlg](const char *code, const char *job, const char *name) {
        dlg.Edit1->setText(code);
        dlg.ComboBox2->setEditText(job);
        dlg.ComboBox1->setEditText(name);
        dlg.Button1Click();
    };
    registerSection("J1", "工事A", "第1工区");
    registerSection("J1", "工事A", "第2工区");
    registerSection("J2", "工事A", "第1工区");  // another job of the same name
    registerSection("J1", "工事A", "");          // empty: nothing, silently
    // One notice for each stored section; the empty name gives neither a notice nor a row.
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI"), 3);

    // The drop-down lists the sections of the code in Edit1.
    dlg.Edit1->setText("J2");
    dlg.ComboBox1DropDown();
    // J1 has two sections under the same job name, so a list made by job name would show three
    // entries here.
    EXPECT_EQ(dlg.ComboBox1->count(), 1);

    dlg.Edit1->setText("J1");
    dlg.ComboBox2->setEditText("工事A");
    dlg.ComboBox1->setEditText("第1工区");
    dlg.D1Click();
    EXPECT_EQ(dlg.ComboBox1->currentText(), "");
    EXPECT_EQ(dlg.Edit1->text(), "");
    // koukuSort gives -1 when no row has this name and code. The section of the same name under J2
    // must survive the delete.
    EXPECT_EQ(koukuSort("第1工区", "J1"), -1);
    // Both codes share the name 工事A, so the three registrations were numbered 1, 2 and 3 in one
    // sequence, and deleting number 1 does not renumber the others.
    EXPECT_EQ(koukuSort("第1工区", "J2"), 3);  // numbered within the job name
    EXPECT_EQ(koukuSort("第2工区", "J1"), 2);

    // A name too long is refused with its field named; nothing is written.
    registerSection("J1", "工事A", kLong65.toUtf8().constData());
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().value(0).startsWith("工区名"));
    EXPECT_EQ(notices, 3);
    // Three rows were stored and one deleted; the refused name adds none.
    EXPECT_EQ(countOf("select count(*) as N from KOUKUMEI"), 2);
}

TEST_F(MasterDialogs, OrderDialogsSaveOnlyWithSave)
{
    // The work types get the numbers 1, 2 and 3 as they are stored, so a changed order can be told
    // from the first one.
    TKousyu kousyu;
    for (const char *name : {"W1", "W2", "W3"}) {
        kousyu.Kousyumei = name;
        ASSERT_TRUE(kousyu.PutData());
    }
    {
        TfKousyuList list;
        list.MakeList();
        list.ListView1->selectRow(2);
        list.BitBtn1Click();
        list.BitBtn3->click();  // 閉じる: nothing stored
    }
    // The row was moved up in the open list only, so the table still has its first number.
    EXPECT_EQ(kousyuSort("W3"), 3);
    {
        TfKousyuList list;
        list.MakeList();
        list.BitBtn1Click();  // nothing selected
        EXPECT_EQ(list.rows(), (QStringList{"W1", "W2", "W3"}));
        list.ListView1->selectRow(2);
        // Three moves up from index 2 go to 1, then 0, then stay at 0, and the selection follows
        // the row.
        list.BitBtn1Click();
        list.BitBtn1Click();
        list.BitBtn1Click();  // already first
        EXPECT_EQ(list.rows(), (QStringList{"W3", "W1", "W2"}));
        EXPECT_EQ(list.selectedIndex(), 0);
        list.BitBtn4Click();
    }
    EXPECT_EQ(notices, 1);
    // Saving writes positions counted from 0, unlike registration, which counts from 1.
    EXPECT_EQ(kousyuSort("W3"), 0);
    EXPECT_EQ(kousyuSort("W1"), 1);
    EXPECT_EQ(kousyuSort("W2"), 2);

    TKouku kouku;
    kouku.KOUJIID = "J1";
    kouku.koujimei = "工事A";
    for (const char *name : {"A", "B"}) {
        kouku.Koukumei = name;
        ASSERT_TRUE(kouku.PutDate());
    }
    TfKoukumeiList list;
    // The code and job name must be set before MakeList, which fills the list for that job.
    list.Edit1->setText("J1");
    list.ComboBox1->setEditText("工事A");
    list.MakeList();
    list.ListView1->selectRow(0);
    list.BitBtn2Click();
    list.BitBtn2Click();  // already last
    list.BitBtn4Click();
    EXPECT_EQ(koukuSort("B", "J1"), 0);
    EXPECT_EQ(koukuSort("A", "J1"), 1);
    // Only A and B were registered, so saving the order itself added the job's empty-name row,
    // with 1000 as its number. Sections added later are numbered after it.
    EXPECT_EQ(koukuSort("", "J1"), 1000);
}

TEST_F(MasterDialogs, WorkTypeAndDetailDialogs)
{
    TfEditKousyu kousyu;
    TfSaimokumei saimoku;
    // Both dialogs derive from TNameDialog, so one script drives them and the counts below cover
    // two runs.
    for (TNameDialog *dlg : std::initializer_list<TNameDialog *>{&kousyu, &saimoku}) {
        dlg->ComboBox1->setEditText("");
        dlg->Button1Click();  // empty: nothing
        dlg->D1Click();
        dlg->ComboBox1->setEditText("名前1");
        dlg->Button1Click();
        dlg->Button1Click();  // a stored name: no second row
        dlg->ComboBox1->setEditText("名前2");
        dlg->Button1Click();
        dlg->ComboBox1DropDown();
        EXPECT_EQ(dlg->ComboBox1->count(), 2);
        dlg->ComboBox1->setEditText("名前1");
        dlg->D1Click();
        EXPECT_EQ(dlg->ComboBox1->currentText(), "");
        dlg->ComboBox1->setEditText(kLong65);
        dlg->Button1Click();
    }
    EXPECT_EQ(countOf("select count(*) as N from KOUSYUMEI"), 1);
    EXPECT_EQ(countOf("select count(*) as N from SAIMOKU"), 1);
    EXPECT_EQ(countOf("select count(*) as N from SAIMOKU where SAIMOKUMEI=:A", "名前2"), 1);
    // Three notices per dialog: 名前1, 名前1 again and 名前2. Registering a stored name still reports
    // success, while deleting and the refused long name give no notice.
    EXPECT_EQ(notices, 6);
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts().at(0).startsWith("工種名"));
    EXPECT_TRUE(messages.texts().at(1).startsWith("細目名"));
}

TEST_F(MasterDialogs, MeasurerPartyAndContractorDialogs)
{
    // A row with an empty name, put in by SQL because the dialog does not store one. It is what
    // the delete with an empty box must remove, leaving 測定太郎 as the one row.
    execSql("insert into SIMEI (SOKUTEISYA) values ('')");
    Tfsimei simei;
    simei.ComboBox1->setEditText("測定太郎");
    simei.Button1Click();
    EXPECT_EQ(notices, 1);
    simei.ComboBox1->setEditText("");
    simei.Button1Click();  // empty: silently nothing
    simei.D1Click();       // empty box: only the empty-name rows go
    EXPECT_EQ(countOf("select count(*) as N from SIMEI"), 1);
    // 17 full-width characters take 34 bytes, two more than the 32 that 16 of them need.
    simei.ComboBox1->setEditText(QString(17, QChar(u'山')));
    simei.Button1Click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("測定者名"));
    EXPECT_EQ(countOf("select count(*) as N from SIMEI"), 1);

    messages.clear();
    notices = 0;
    TfHacyusya hacyu;
    // Here an empty name brings a message, where the measurer dialog stays silent.
    hacyu.Button1Click();
    EXPECT_EQ(messages.texts(), QStringList{"発注者名を入力してください。"});
    hacyu.ComboBox1->setEditText("開発建設部");
    hacyu.Edit1->setText("部長 北野");
    hacyu.Button1Click();
    EXPECT_EQ(notices, 1);
    hacyu.N1Click();
    hacyu.ComboBox1->setEditText("開発建設部");
    // The name alone is typed back in; the handler looks it up and fills in the stored title and
    // person.
    hacyu.ComboBox1Click();
    EXPECT_EQ(hacyu.Edit1->text(), "部長 北野");

    messages.clear();
    // Inserted by SQL to get a lower-case 'true' into JVCHECK, since the dialog writes "True" for
    // a ticked box.
    execSql("insert into UKEOI (UKEOINAME,JYUSYO,KAISYANAME,DAIHYOUSYA,JVCHECK) "
            "values ('大地JV','札幌市','大地建設','大地一郎','true')");
    TfUkeoisyaForm ukeoi;
    ukeoi.Button1Click();
    EXPECT_EQ(messages.texts(), QStringList{"請負社名を入力してください。"});
    ukeoi.ComboBox1->setEditText("大地JV");
    ukeoi.ComboBox1Click();
    EXPECT_EQ(ukeoi.Edit1->text(), "札幌市");
    EXPECT_EQ(ukeoi.Edit2->text(), "大地建設");
    EXPECT_EQ(ukeoi.Edit3->text(), "大地一郎");
    EXPECT_FALSE(ukeoi.CheckBox1->isChecked());  // "true" is not "True"
    ukeoi.Edit1->setText("旭川市");
    ukeoi.CheckBox1->setChecked(true);
    ukeoi.Button1Click();
    TUkeoi back;
    back.GetData("大地JV");
    EXPECT_EQ(back.Jyusyo, "旭川市");
    EXPECT_EQ(back.JVCheck, "True");
    ukeoi.D1Click();
    EXPECT_EQ(countOf("select count(*) as N from UKEOI"), 0);
    EXPECT_EQ(ukeoi.Edit2->text(), "大地建設");  // the fields stay after deleting
}

// A plain TEST with its own message collector, as the calendar needs no database folder.
TEST(Calender, YearOrMonthTextThatIsNoNumberLeavesTheCalendar)
{
    testsupport::Messages boxes;
    boxes.install();
    TfCalender cal;
    // A fixed day keeps the expected date independent of the clock.
    cal.setToday(QDate(2024, 3, 31));
    cal.Button2()->click();
    for (QSpinBox *box : {cal.SpinEdit1(), cal.SpinEdit2()}) {
        // A spin box's validator rejects typed letters, so the text is set straight on its inner
        // line edit, which skips validation. Return and the loss of focus are then the two moments
        // when the box takes over its text.
        box->findChild<QLineEdit *>()->setText("ab");
        QTest::keyClick(box, Qt::Key_Return);
        box->clearFocus();
        EXPECT_EQ(cal.Calendar1()->selectedDate(), QDate(2024, 3, 31));
    }
    EXPECT_TRUE(boxes.all.isEmpty()) << boxes.texts().join(" / ").toStdString();
}

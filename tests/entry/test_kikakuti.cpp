// The tolerance-rule dialog, its list print and the registered work-type
// picker on real database files: the rule of the main window's key shown
// and deleted, the printed pages, and 読み込み into the main window (the
// rules without the dialog in test_kikakuform.cpp).
#include "KikakuForm.h"
#include "KikakuList.h"
#include "TfKikakuti.h"
#include "TfTourokuKousyu.h"
#include "udekigata.h"

#include "AceUtil.h"
#include "AdvStringGrid.h"
#include "DataFolderFixture.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "RecordTools.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "kikaku_fixture.h"
#include "plPrev.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uSaimoku.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace {

using testsupport::countOf;
using testsupport::execSql;

class Kikakuti : public kikakutest::KikakuRules {
protected:
    void TearDown() override
    {
        TfKikakuti::setKeySource({});
        SetPrintCycleHooks({});
        KikakuRules::TearDown();
    }
    // The key the main window shows, as the dialog reads it.
    static void mainWindowKeyIs(const QString &ks, const QString &km, const QString &sm)
    {
        TfKikakuti::setKeySource([=](QString &k, QString &i, QString &d) {
            k = ks;
            i = km;
            d = sm;
        });
    }
    // One stored rule: ID, work type, item, authority, limits, switch, detail.
    void rule(int id, const QString &ks, const QString &km, const QString &kubun, const QString &gouhi = "UnChecked",
              const QString &sm = "")
    {
        execSql(QStringLiteral("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KUBUN,KIKAKUUE,KIKAKUSHITA,GOUHI,"
                               "JYOUKEN,JISYAMEI,JISYAUE,JISYASHITA,TEKIOU,SAIMOKUMEI) values "
                               "(%1,'%2','%3','%4','+10','-5','%5','','自社規格','+8','-4','摘要%1','%6')")
                    .arg(id)
                    .arg(ks, km, kubun, gouhi, sm));
    }
};

}  // namespace

TEST_F(Kikakuti, DialogShowsTheRuleOfTheMainWindowKeyAndDeletesIt)
{
    rule(1, "舗装工", "厚さ", "2", "Checked", "表層");
    execSql("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,KUBUN,GOUHI) values (2,'舗装工','幅','x','UnChecked')");
    mainWindowKeyIs("舗装工", "厚さ", "表層");
    TfKikakuti dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.record().Saimokumei, "表層");  // the dialog's record holds the key shown
    EXPECT_EQ(dlg.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(dlg.Edit1->text(), "+10");
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    EXPECT_TRUE(dlg.Edit3->isEnabled());

    // Another detail: the defaults, the typed key kept.
    dlg.ComboBox3->setEditText("基層");
    EXPECT_EQ(dlg.RadioGroup1->itemIndex(), -1);
    EXPECT_EQ(dlg.Edit4->text(), "自社規格");
    EXPECT_FALSE(dlg.CheckBox1->isChecked());
    EXPECT_FALSE(dlg.Edit3->isEnabled());
    EXPECT_FALSE(dlg.Label4->isEnabled());
    EXPECT_EQ(dlg.ComboBox1->currentText(), "舗装工");

    // A stored authority that is no number shows none.
    dlg.ComboBox3->setEditText("");
    dlg.ComboBox2->setEditText("幅");
    EXPECT_EQ(dlg.RadioGroup1->itemIndex(), -1);
    EXPECT_TRUE(messages.texts().isEmpty());

    dlg.ComboBox2->setEditText("厚さ");
    dlg.ComboBox3->setEditText("表層");
    EXPECT_EQ(dlg.RadioGroup1->itemIndex(), 2);
    dlg.D1Click();
    EXPECT_EQ(countOf("select count(*) as N from DEKIGATAKIKAKU where ID=1"), 0);
    EXPECT_EQ(dlg.ComboBox1->currentText(), "");
    EXPECT_EQ(dlg.Edit4->text(), "自社規格");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Each key box's drop-down lists its names (the work types, the items of the
// rules, the details) and keeps the key typed and the values shown: refilled
// quietly, it reloads no rule over a limit typed.
TEST_F(Kikakuti, KeyDropDownsListTheNamesAndReloadNoRule)
{
    rule(1, "舗装工", "厚さ", "2", "Checked", "表層");
    rule(2, "舗装工", "幅", "0");
    TKousyu kousyu;
    kousyu.Kousyumei = "区画線工";
    ASSERT_TRUE(kousyu.PutData());
    TSaimoku saimoku;
    saimoku.Saimokumei = "基層";
    ASSERT_TRUE(saimoku.PutData());
    mainWindowKeyIs("舗装工", "厚さ", "表層");
    TfKikakuti dlg;
    dlg.FormShow();
    ASSERT_EQ(dlg.Edit1->text(), "+10");
    const struct {
        TDropCombo *box;
        const char *listed;
    } cases[] = {{dlg.ComboBox1, "区画線工"}, {dlg.ComboBox2, "幅"}, {dlg.ComboBox3, "基層"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listed);
        dlg.Edit1->setText("+99");
        c.box->onDropDown();
        EXPECT_GE(c.box->findText(c.listed), 0);
        EXPECT_EQ(dlg.ComboBox1->currentText(), "舗装工");
        EXPECT_EQ(dlg.ComboBox2->currentText(), "厚さ");
        EXPECT_EQ(dlg.ComboBox3->currentText(), "表層");
        EXPECT_EQ(dlg.Edit1->text(), "+99");
        EXPECT_EQ(dlg.RadioGroup1->itemIndex(), 2);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Kikakuti, ListPrintPagesAndRows)
{
    for (int id = 1; id <= 26; ++id)
        rule(id, QStringLiteral("工種%1").arg(id, 2, 10, QChar('0')), "厚さ", id == 1 ? "0" : "-1",
             id == 26 ? "Checked" : "UnChecked", id == 2 ? "表層" : "");
    TKikaku rec;
    rec.MakePrevDateList(rec);
    ASSERT_EQ(rec.PrevDate.size(), 26);

    TplPrev pl;
    EXPECT_EQ(RecordKikakuList(pl, rec.PrevDate.mid(0, 25), "t"), 1);
    EXPECT_EQ(RecordKikakuList(pl, rec.PrevDate, "舗装工 規格値登録一覧"), 2);
    EXPECT_EQ(pl.Title(), "舗装工 規格値登録一覧");
    const QStringList page1 = pl.PageLog(1);
    const QStringList page2 = pl.PageLog(2);
    auto has = [](const QStringList &log, const QString &start, const QString &text) {
        for (const QString &line : log)
            if (line.startsWith(start) && line.contains("\"" + text + "\""))
                return true;
        return false;
    };
    // Band 0 runs from 4.0 to 4.96 cm: 400 to 496 in 0.1 mm (4.6 and 6.7 cm
    // are 4.5999999 and 6.6999998 as floats: 459 and 669).
    EXPECT_TRUE(has(page1, "TextRectCC 150 250 400 496", "1"));
    EXPECT_TRUE(has(page1, "TextRectCC 250 459 400 496", "開発局"));
    EXPECT_TRUE(has(page1, "TextRectCC 150 250 496 592", "2"));
    EXPECT_TRUE(has(page1, "TextRectCC 669 880 496 592", "厚さ"));
    EXPECT_TRUE(has(page1, "TextRectCC 1610 1950 496 592", "摘要2"));
    // The 26th rule in the first band of page 2 under a repeated frame.
    EXPECT_TRUE(has(page2, "TextRectCC 150 250 400 496", "26"));
    EXPECT_TRUE(has(page2, "TextRectCC 1300 1400 400 496", "○"));
    EXPECT_TRUE(has(page2, "TextRectCC 150 250 300 400", "ID"));
    EXPECT_FALSE(has(page1, "TextRectCC 1300 1400", "○"));
    // Authority "-1" prints nothing in 区分.
    for (const QString &line : page2)
        EXPECT_FALSE(line.startsWith("TextRectCC 250 459 400 496")) << line.toStdString();

    // The list opens the preview at once, on the stored printer: no printer
    // dialog before it or after it.
    QStringList titles, printers;
    int shown = 0, dialogs = 0;
    SetPrintCycleHooks({[&dialogs](TfDekiPrinter &) {
                            return dialogs++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0;
                        },
                        [&](TplPrev &p) {
                            ++shown;
                            titles << p.Title();
                            printers << p.plSetPrinter.PrinterName;
                            EXPECT_EQ(p.PageCount(), 2);
                        }});
    EXPECT_EQ(PrintKikakuList(nullptr, rec, "舗装工"), 1);
    EXPECT_EQ(rec.PrevDate.size(), 26);  // read again into the record given
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(titles, QStringList{"舗装工 規格値登録一覧"});
    EXPECT_EQ(printers, QStringList{StoredPrinterName()});
}


TEST_F(Kikakuti, PickerListsAndReadsIntoTheMainWindow)
{
    rule(1, "舗装工", "厚さ", "0");
    rule(2, "舗装工", "厚さ", "0", "UnChecked", "表層");
    rule(3, "舗装工", "高さ", "0");
    rule(4, "路盤工", "幅", "1");
    WriteRegString("Dekigata5Ver", FileVersionValue(QString(), "FileVersion"));
    Tfdekigata w;
    w.FormCreate();
    w.show();

    EXPECT_EQ(DataFormOfItem("高さ"), 0);
    EXPECT_EQ(DataFormOfItem("厚さ"), 1);
    EXPECT_EQ(DataFormOfItem("幅"), 2);
    EXPECT_EQ(DataFormOfItem("厚さ "), -1);

    TfTourokuKousyu picker;
    picker.FormShow();
    ASSERT_EQ(picker.ListBox1->count(), 2);
    picker.ListBox1->setCurrentRow(0);
    EXPECT_EQ(picker.Edit1->text(), "舗装工");
    ASSERT_EQ(picker.ListBox2->count(), 2);
    picker.ListBox2->setCurrentRow(0);
    EXPECT_EQ(picker.Edit2->text(), "厚さ");
    ASSERT_EQ(picker.ListBox3->count(), 2);  // the empty detail is an empty line
    picker.ListBox3->setCurrentRow(1);
    EXPECT_EQ(picker.Edit3->text(), "表層");
    picker.ListBox1->setCurrentRow(1);  // another work type empties the rest
    EXPECT_EQ(picker.ListBox3->count(), 0);
    EXPECT_EQ(picker.Edit2->text(), "");
    EXPECT_EQ(picker.Edit3->text(), "");

    // Empty work type or item: nothing happens, nothing is asked.
    w.Ad1->setCell(1, 1, "No.1");
    w.setSheetSaved(false);
    EXPECT_FALSE(LoadRegisteredKey(w, "", "厚さ", ""));
    EXPECT_FALSE(LoadRegisteredKey(w, "舗装工", "", ""));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Unsaved: the question first; キャンセル leaves everything.
    const QString item = w.ComboBox4->currentText();
    messages.answers = {msg::Answer::Cancel};
    EXPECT_FALSE(LoadRegisteredKey(w, "舗装工", "厚さ", "表層"));
    EXPECT_EQ(messages.texts(), QStringList{"データを保存しますか？"});
    EXPECT_EQ(w.ComboBox4->currentText(), item);
    EXPECT_EQ(w.ComboBox11->currentText(), "");
    EXPECT_EQ(w.Ad1->cell(1, 1), "No.1");

    // The same data form is not switched: the typed rows stay.
    messages.clear();
    w.setSheetSaved(true);
    ASSERT_EQ(w.RadioGroup2->itemIndex(), 0);
    EXPECT_TRUE(LoadRegisteredKey(w, "舗装工", "高さ", ""));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w.Ad1->cell(1, 1), "No.1");
    EXPECT_EQ(w.ComboBox2->currentText(), "舗装工");

    // 厚さ switches to the one-point form, which empties the grid.
    w.setSheetSaved(true);
    EXPECT_TRUE(LoadRegisteredKey(w, "舗装工", "厚さ", "表層"));
    EXPECT_EQ(w.RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(w.Ad1->cell(1, 1), "");
    EXPECT_EQ(w.ComboBox11->currentText(), "表層");
    EXPECT_EQ(w.Ad2->cell(1, 1), "+10");  // the rule's tolerance is shown

    // Opened from the window, 読み込み fills that window, and the rule
    // dialog opened from there shows the window's key.
    TfTourokuKousyu &own = *fTourokuKousyu(w);
    own.Edit1->setText("路盤工");
    own.Edit2->setText("幅");
    own.Edit3->setText("");
    w.setSheetSaved(true);
    own.Button1Click();
    EXPECT_EQ(w.ComboBox2->currentText(), "路盤工");
    EXPECT_EQ(w.ComboBox4->currentText(), "幅");
    TfKikakuti::setKeySource({});
    TfKikakuti &rules = *fKikakuti(&w);
    rules.FormShow();
    EXPECT_EQ(rules.fields().kousyu, "路盤工");
    EXPECT_EQ(rules.fields().koumoku, "幅");
}

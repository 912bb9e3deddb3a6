// 印刷データ選択 as a window: the grid and its check boxes, the master switch
// and the pop-up, the job list and a change of job, a grid that grows, and
// 一括印刷 through the printer confirmation into one PDF file.
#include "batch_fixture.h"

#include "AdvStringGrid.h"
#include "SheetList.h"
#include "fbdb.h"
#include "uIkatuprinter.h"
#include "uInsatuDateAll.h"
#include "uKikakuti.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

using namespace batchtest;

namespace {

class BatchDialog : public BatchFixture {
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        for (const auto &[code, name] : {std::pair{QString("K-01"), kJob}, std::pair{QString("K-02"), QString("小工事")}}) {
            TKoji job;
            job.fCode = code;
            job.kojimei = name;
            ASSERT_TRUE(job.PutData());
        }
        storeSheet({"1", 1, "A小工事厚さ", 3}, "小工事");
        storeSheet({"2", 3, "B小工事高さ", 3}, "小工事");
        main = std::make_unique<QMainWindow>();
        dlg = std::make_unique<TfInsatuDateAll>(main.get());
        dlg->SetMainState({kJob, "K-01", {}});
        pdf = dataDir.filePath("batch.pdf");
        SetPdfFileChooser([this](const QString &suggested) {
            asked << suggested;
            return pdf;
        });
    }
    void TearDown() override
    {
        dlg.reset();
        main.reset();
        BatchFixture::TearDown();
    }
    GridModel *grid() const { return dlg->ad1->grid(); }
    QStringList column(int col, int rows) const
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << grid()->cell(col, r);
        return out;
    }
    // The check-box states of a row in the order of batchcol::kChecks.
    QList<bool> checks(int row) const
    {
        QList<bool> out;
        for (const int c : batchcol::kChecks)
            out << grid()->checkBoxState(c, row);
        return out;
    }

    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<TfInsatuDateAll> dlg;
    QString pdf;
    QStringList asked;
};

TEST_F(BatchDialog, ShowListsTheMainWindowsJobWithEverythingTicked)
{
    dlg->FormShow();
    EXPECT_EQ(dlg->windowTitle(), "印刷データ選択");
    EXPECT_EQ(dlg->ComboBox1->currentText(), kJob);
    EXPECT_EQ(dlg->Edit1->text(), "K-01");
    EXPECT_EQ(grid()->colCount(), 12);
    EXPECT_EQ(grid()->rowCount(), 200);
    const QStringList headers = {"", "", "工種", "細目名", "測定項目", "工区名", "データシート", "ヒストグラム",
                                 "管理図", "ID", "80%", "50%"};
    const QList<int> widths = {25, 25, 230, 120, 120, 120, 75, 75, 55, 55, 55, 64};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(grid()->cell(c, 0), headers[c]) << c;
        EXPECT_EQ(grid()->colWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(grid()->alignment(2, 1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(grid()->alignment(9, 1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const int n = int(fixtureSheets().size());
    QStringList kousyu;
    for (const SheetSpec &s : fixtureSheets())
        kousyu << s.kousyu;
    EXPECT_EQ(column(batchcol::Kousyu, n), kousyu);
    EXPECT_EQ(grid()->cell(batchcol::Koumoku, 1), "厚さ");
    EXPECT_EQ(grid()->cell(batchcol::Kouku, 1), "第1工区");
    const QList<HeadListRow> stored = StoredHeadList(kJob, HeadListOrder::WorkType);
    EXPECT_EQ(grid()->cell(batchcol::ID, 1), QString::number(stored[0].id));
    EXPECT_EQ(grid()->cell(batchcol::No, 1), "1");
    EXPECT_EQ(grid()->cell(batchcol::No, 199), "199");
    for (int r = 1; r <= n; ++r)
        EXPECT_EQ(checks(r), QList<bool>(6, true)) << r;
    // Rows below the list carry their boxes, unticked.
    for (const int c : batchcol::kChecks) {
        EXPECT_TRUE(grid()->hasCheckBox(c, n + 1));
        EXPECT_TRUE(grid()->hasCheckBox(c, 199));
    }
    EXPECT_EQ(checks(n + 1), QList<bool>(6, false));
    EXPECT_EQ(dlg->ChosenRows().size(), n);
}

TEST_F(BatchDialog, MasterSwitchAndPopupSetTheRowsKinds)
{
    dlg->FormShow();
    // Unticking column 1 unticks the row's kinds; the row is still chosen.
    grid()->setData(grid()->index(2, batchcol::Print), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(checks(2), QList<bool>(6, false));
    // Ticking one kind alone afterwards.
    grid()->setData(grid()->index(2, batchcol::Histogram), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(checks(2), (QList<bool>{false, false, true, false, false, false}));
    const QList<BatchRow> rows = dlg->ChosenRows();
    ASSERT_EQ(rows.size(), int(fixtureSheets().size()));
    EXPECT_EQ(rows[1].row, 2);
    EXPECT_FALSE(rows[1].dataSheet);
    EXPECT_TRUE(rows[1].histogram);
    EXPECT_FALSE(rows[1].chart);
    EXPECT_FALSE(rows[1].line80);
    // Ticking column 1 again ticks them all.
    grid()->setData(grid()->index(2, batchcol::Print), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(checks(2), QList<bool>(6, true));

    EXPECT_EQ(dlg->N1->text(), "チェックを全て付ける");
    EXPECT_EQ(dlg->N2->text(), "チェックを全て外す");
    EXPECT_EQ(dlg->PopupMenu1->actions().size(), 2);
    dlg->N2->trigger();
    for (int r = 1; r <= int(fixtureSheets().size()); ++r)
        EXPECT_EQ(checks(r), QList<bool>(6, false)) << r;
    dlg->N1->trigger();
    for (int r = 1; r <= int(fixtureSheets().size()); ++r)
        EXPECT_EQ(checks(r), QList<bool>(6, true)) << r;
    // Rows without a work type are left alone.
    EXPECT_EQ(checks(int(fixtureSheets().size()) + 1), QList<bool>(6, false));
}

TEST_F(BatchDialog, JobListAndAChangeOfJobEmptyTheGridFirst)
{
    dlg->FormShow();
    // Opening the list: the grid is emptied and the main window's job is back.
    dlg->ComboBox1->setEditText("何か");
    dlg->ComboBox1DropDown();
    EXPECT_EQ(dlg->ComboBox1->currentText(), kJob);
    EXPECT_EQ(grid()->cell(batchcol::Kousyu, 1), "");
    QStringList items;
    for (int i = 0; i < dlg->ComboBox1->count(); ++i)
        items << dlg->ComboBox1->itemText(i);
    EXPECT_EQ(items.size(), 2);
    EXPECT_TRUE(items.contains(kJob));
    EXPECT_TRUE(items.contains("小工事"));

    // Choosing the small job lists its two sheets, nothing of the other job
    // stays below them, and every box below is unticked.
    dlg->ComboBox1->setCurrentIndex(dlg->ComboBox1->findText("小工事"));
    EXPECT_EQ(dlg->Edit1->text(), "K-02");
    EXPECT_EQ(column(batchcol::Kousyu, 4), (QStringList{"A小工事厚さ", "B小工事高さ", "", ""}));
    EXPECT_EQ(checks(3), QList<bool>(6, false));
    EXPECT_EQ(dlg->ChosenRows().size(), 2);

    // Typing a job name lists it the same way; an unknown name lists nothing.
    dlg->ComboBox1->setEditText(kJob);
    EXPECT_EQ(dlg->Edit1->text(), "K-01");
    EXPECT_EQ(dlg->ChosenRows().size(), int(fixtureSheets().size()));
    dlg->ComboBox1->setEditText("無い工事");
    EXPECT_EQ(dlg->Edit1->text(), "");
    EXPECT_TRUE(dlg->ChosenRows().isEmpty());
    EXPECT_EQ(grid()->cell(batchcol::Kousyu, 1), "");
}

TEST_F(BatchDialog, MoreSheetsThanRowsGrowTheGrid)
{
    {
        fb::DbOperation op(GetDbFileName());
        fb::Query &q = op.query();
        q.setSql("insert into DEKIGATAHAED (ID, KOJIMEI, KOUSYUMEI, KOUKUMEI, SOKUTEIKOUMOKU, SAIMOKUMEI, KUBUN) "
                 "values (:A, '大工事', :B, '', '厚さ', '', '0')");
        for (int i = 1; i <= 230; ++i) {
            q.setInt("A", 1000 + i);
            q.setText("B", QString("工種%1").arg(i, 3, 10, QChar('0')));
            q.exec();
        }
        op.close();
    }
    dlg->SetMainState({"大工事", "", {}});
    dlg->FormShow();
    EXPECT_EQ(grid()->rowCount(), 231);
    EXPECT_EQ(grid()->cell(batchcol::Kousyu, 230), "工種230");
    EXPECT_EQ(grid()->cell(batchcol::No, 230), "230");
    EXPECT_EQ(checks(230), QList<bool>(6, true));
    const QList<BatchRow> rows = dlg->ChosenRows();
    ASSERT_EQ(rows.size(), 230);
    EXPECT_EQ(rows.last().row, 230);

    // Back to a small job: 199 rows again.
    dlg->ComboBox1->setEditText("小工事");
    EXPECT_EQ(grid()->rowCount(), 200);
    EXPECT_EQ(dlg->ChosenRows().size(), 2);
}

// 一括印刷 on the PDF entry: one question for the file, every document of the
// run in it, in order.
TEST_F(BatchDialog, PrintIntoOnePdfAsksOnceAndKeepsEveryDocument)
{
    dlg->FormShow();
    dlg->N2->trigger();
    // Rows 1 (two-page thickness sheet) and 9 (支庁 five points) print all kinds.
    for (const int r : {1, 9})
        grid()->setData(grid()->index(r, batchcol::Print), Qt::Checked, Qt::CheckStateRole);
    QStringList confirmLabels;
    QList<BatchDocument> docs;
    int pages = 0;
    dlg->SetHooks({[&](TfIkatuprinter &c) {
                            confirmLabels << c.Label3->text();
                            EXPECT_EQ(c.windowTitle(), "プリンタ設定");
                            return int(TfIkatuprinter::ResultPrint);
                        },
                        {},
                        [&](const TplPrev &pl, const BatchDocument &d) {
                            docs << d;
                            pages += pl.PageCount();
                            const auto *notice = main->findChild<TAbortForm *>();
                            EXPECT_TRUE(notice && notice->isVisible());
                            EXPECT_FALSE(main->isEnabled());
                        }});
    dlg->Button1->click();
    EXPECT_EQ(dlg->result(), 1);
    EXPECT_EQ(confirmLabels, QStringList{TNkPrinter::PdfPrinterName()});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(kJob + ".pdf")) << asked[0].toStdString();
    ASSERT_FALSE(docs.isEmpty());
    EXPECT_EQ(docs.first().row, 1);
    EXPECT_EQ(docs.first().kind, BatchKind::DataSheet);
    EXPECT_EQ(docs.last().row, 9);
    EXPECT_GE(pages, 3);   // two data-sheet pages of row 1, one of row 9 at least
    ASSERT_TRUE(QFile::exists(pdf));
    if (pdfPages(pdf) >= 0) {
        EXPECT_EQ(pdfPages(pdf), pages);
    }
    EXPECT_FALSE(main->findChild<TAbortForm *>()->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

// Counts the paint events of the watched widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// During the run the wait cursor shows, and a window asked to repaint while
// one document prints is repainted before the next; afterwards the cursor
// is back.
TEST_F(BatchDialog, RunShowsTheWaitCursorAndRepaintsBetweenDocuments)
{
    main->resize(400, 300);
    main->show();
    QApplication::processEvents();
    dlg->FormShow();
    dlg->N2->trigger();
    for (const int r : {1, 9})
        grid()->setData(grid()->index(r, batchcol::Print), Qt::Checked, Qt::CheckStateRole);
    PaintCounter counter;
    main->installEventFilter(&counter);
    QList<int> paintsAtDocument;
    dlg->SetHooks({[&](TfIkatuprinter &) { return int(TfIkatuprinter::ResultPrint); },
                        {},
                        [&](const TplPrev &, const BatchDocument &) {
                            const QCursor *c = QGuiApplication::overrideCursor();
                            EXPECT_TRUE(c && c->shape() == Qt::WaitCursor);
                            paintsAtDocument << counter.paints;
                            main->update();
                        }});
    dlg->Button1->click();
    ASSERT_GE(paintsAtDocument.size(), 3);
    for (int i = 1; i < paintsAtDocument.size(); ++i)
        EXPECT_GT(paintsAtDocument[i], paintsAtDocument[i - 1]) << "document " << i;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A sheet whose stored chart step is unusable and one whose 区分 has no
// data-sheet layout: the run prints the rest and then tells which control
// chart and which data sheet it left out, in one message after the progress
// box.
TEST_F(BatchDialog, LeftOutDocumentsAreReportedOnceAfterTheRun)
{
    testsupport::execSql("update DEKIGATAHAED set KANRIZUMEMORI='0' where KOUSYUMEI='02開発高さ3'");
    testsupport::execSql("update DEKIGATAHAED set KUBUN='7' where KOUSYUMEI='01開発厚さ'");
    dlg->FormShow();
    dlg->N2->trigger();
    for (const int r : {1, 2})
        grid()->setData(grid()->index(r, batchcol::Print), Qt::Checked, Qt::CheckStateRole);
    messages.clear();
    bool progressShown = true;
    messages.onMessage = [&](const msg::Message &) {
        const auto *notice = main->findChild<TAbortForm *>();
        progressShown = notice && notice->isVisible();
    };
    QList<BatchDocument> docs;
    dlg->SetHooks({[](TfIkatuprinter &) { return int(TfIkatuprinter::ResultPrint); }, {},
                        [&](const TplPrev &, const BatchDocument &d) { docs << d; }});
    dlg->Button1->click();
    EXPECT_EQ(dlg->result(), 1);
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_EQ(messages.all[0].kind, msg::Kind::Warning);
    EXPECT_EQ(messages.all[0].text, "次の図表は印刷しませんでした。\n"
                             "・1行目 01開発厚さ／厚さ／第1工区 のデータシート：区分「7」のデータシートの様式はありません。\n"
                             "・2行目 02開発高さ3／高さ／第1工区 の管理図：管理図目盛「0」が0より大きい数値ではありません。\n"
                             "データを開いて値を直し、登録してから印刷し直してください。");
    EXPECT_FALSE(progressShown);
    ASSERT_EQ(docs.size(), 4);
    EXPECT_EQ(docs.first().row, 1);
    EXPECT_EQ(docs.first().kind, BatchKind::Histogram);
    EXPECT_EQ(docs.last().row, 2);
    EXPECT_EQ(docs.last().kind, BatchKind::Histogram);
    ASSERT_TRUE(QFile::exists(pdf));
}

// The run reads the pass/fail switch of each data sheet's rule; the dialog
// keeps the last one read in the tolerance dialog's record it was handed (a
// sheet without a rule leaves the record as it was).
TEST_F(BatchDialog, TheToleranceDialogsRecordKeepsTheSwitchTheRunRead)
{
    const struct { const char *stored; const char *kept; } cases[] = {
        {"Checked", "Checked"}, {"UnChecked", "UnChecked"}, {nullptr, "前の値"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        testsupport::execSql("delete from DEKIGATAKIKAKU");
        if (c.stored)
            testsupport::execSql(QString("insert into DEKIGATAKIKAKU (ID,KOUSYUMEI,KOUKUMEI,SAIMOKUMEI,KUBUN,GOUHI) "
                                         "values (1,'01開発厚さ','厚さ','','0','%1')").arg(c.stored));
        TKikaku dialogRecord;
        dialogRecord.gouhi = "前の値";
        dlg = std::make_unique<TfInsatuDateAll>(main.get());
        dlg->SetMainState({kJob, "K-01", {}, &dialogRecord});
        dlg->FormShow();
        dlg->N2->trigger();
        grid()->setData(grid()->index(1, batchcol::Print), Qt::Checked, Qt::CheckStateRole);
        int sheets = 0;
        dlg->SetHooks({[](TfIkatuprinter &) { return int(TfIkatuprinter::ResultPrint); }, {},
                            [&](const TplPrev &, const BatchDocument &d) { sheets += d.kind == BatchKind::DataSheet; }});
        dlg->RunBatch();
        EXPECT_EQ(sheets, 1);
        EXPECT_EQ(dialogRecord.gouhi, QString::fromUtf8(c.kept));
        dlg.reset();
    }
}

TEST_F(BatchDialog, PrinterConfirmationSettingsCancelAndClose)
{
    NkPrinter().SetPrinterSource([] { return QStringList{"Office"}; }, [] { return QString("Office"); });
    NkPrinter().SetIndex(0);
    struct Case {
        QList<int> answers;     // the confirmation's results, in order
        bool printerList;       // the printer list shown
        bool prints;
    };
    const QList<Case> cases = {
        {{TfIkatuprinter::ResultCancel}, false, false},
        {{TfIkatuprinter::ResultSettings, TfIkatuprinter::ResultPrint}, true, true},
        {{TfIkatuprinter::ResultSettings, TfIkatuprinter::ResultSettings}, true, false},
        {{TfIkatuprinter::ResultSettings, TfIkatuprinter::ResultCancel}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.size() * 10 + c.answers.last());
        dlg = std::make_unique<TfInsatuDateAll>(main.get());
        dlg->SetMainState({"小工事", "K-02", {}});
        dlg->FormShow();
        QList<int> answers = c.answers;
        QStringList labels;
        bool listShown = false;
        int printed = 0;
        dlg->SetHooks({[&](TfIkatuprinter &dlgc) {
                                labels << dlgc.Label3->text();
                                return answers.takeFirst();
                            },
                            [&](TfRomenPrintSet &list) {
                                listShown = true;
                                // The PDF entry is picked in the list.
                                list.ComboBox1->setCurrentIndex(list.ComboBox1->findText(TNkPrinter::PdfPrinterName()));
                                return 1;
                            },
                            [&](const TplPrev &pl, const BatchDocument &) {
                                EXPECT_EQ(pl.plSetPrinter.PrinterName, TNkPrinter::PdfPrinterName());
                                ++printed;
                            }});
        asked.clear();
        QFile::remove(pdf);
        // The confirmation names the printer of the printer list.
        const auto *printers = main->findChild<TfRomenPrintSet *>();
        const QString current = printers ? printers->ComboBox1->currentText() : QString("Office");
        const BatchRunResult r = dlg->RunBatch();
        EXPECT_EQ(listShown, c.printerList);
        EXPECT_EQ(labels.first(), current);
        if (c.printerList) {
            EXPECT_EQ(labels.value(1), TNkPrinter::PdfPrinterName());
        }
        EXPECT_EQ(printed > 0, c.prints);
        EXPECT_EQ(r.documents.size(), printed);
        EXPECT_EQ(asked.size(), c.prints ? 1 : 0);
        EXPECT_EQ(QFile::exists(pdf), c.prints);
    }
    // The dialog closes after 一括印刷 even when nothing was printed.
    dlg->SetHooks({[](TfIkatuprinter &) { return int(TfIkatuprinter::ResultCancel); }, {}, {}});
    dlg->Button1->click();
    EXPECT_EQ(dlg->result(), 1);
}

TEST_F(BatchDialog, CancelledPdfFileQuestionPrintsNothing)
{
    dlg->FormShow();
    SetPdfFileChooser([this](const QString &s) {
        asked << s;
        return QString();
    });
    int printed = 0;
    dlg->SetHooks({[](TfIkatuprinter &) { return int(TfIkatuprinter::ResultPrint); }, {},
                        [&](const TplPrev &, const BatchDocument &) { ++printed; }});
    EXPECT_TRUE(dlg->RunBatch().documents.isEmpty());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(printed, 0);
}

}  // namespace

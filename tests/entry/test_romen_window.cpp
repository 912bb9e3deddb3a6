// The road-surface plan dialog on the main window: transfer, save, a
// cancelled データ読み込み and the preview through the print cycle.
#include "WindowFixture.h"

#include "EntryGridView.h"
#include "Romen.h"
#include "TfSelectCode.h"
#include "uDekiPrinter.h"
#include "uRomenkeikaku.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

using MainWindowTest = wintest::Window;

namespace {

// Runs the road-surface plan dialog against a main window and checks what each command leaves in
// the plan grid, the main sheet and the printed page. RomenWindow fills and recalculates one plan
// row, so the transfer, save and preview tests start from known heights. RomenKeys builds on it
// with a shown, focused dialog and helpers that type keys and trigger pop-up commands. Cells are
// addressed by column first and row second, and row 0 holds the headers. One further test needs no
// prepared plan and opens the dialogs from two main windows.
struct RomenWindow : MainWindowTest {
    std::unique_ptr<TfRomenkeikaku> d;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        d = std::make_unique<TfRomenkeikaku>(*w);
        d->ComboBox1->setEditText(QStringLiteral("道路工事"));
        d->Clear();
        GridModel &g = *d->Ad1->grid();
        // Column 8 is the centre height. The sides fall away from it: 10 - 3 x 1.6 / 100 = 9.952
        // from columns 6 and 7, and 10 - 3.5 x 2 / 100 = 9.930 from columns 9 and 10.
        g.setCell(2, 1, QStringLiteral("20"));
        g.setCell(8, 1, QStringLiteral("10"));
        g.setCell(6, 1, QStringLiteral("3"));
        g.setCell(7, 1, QStringLiteral("1.6"));
        g.setCell(9, 1, QStringLiteral("2"));
        g.setCell(10, 1, QStringLiteral("3.5"));
        g.setCheckBoxState(1, 1, true);
        d->Saikeisan();
        d->Edit1->setText(QStringLiteral("20"));
    }
    void TearDown() override
    {
        // The dialog was built on *w, so it has to go before the base class takes the window down.
        d.reset();
        // The hooks of the preview test refer to its local variables, which no longer exist here;
        // left installed, a later print would call into them.
        SetPrintCycleHooks({});
        MainWindowTest::TearDown();
    }
};

TEST_F(RomenWindow, EveryCellHeadersIncludedIsCentred)
{
    GridModel &g = *d->Ad1->grid();
    // The first and the last body row stand for the rest. Row 0 is also asked through headerData,
    // because a Qt header view takes its alignment from there.
    for (int c = 0; c < romen::kCols; ++c)
        for (int r : {0, 1, romen::kRows - 1}) {
            EXPECT_EQ(g.alignment(c, r), Qt::AlignCenter) << c << "," << r;
            if (r == 0) {
                EXPECT_EQ(g.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                          Qt::AlignCenter)
                    << c;
            }
        }
}

TEST_F(RomenWindow, TransferSetsDesignValuesUnitsAndMarksUnsaved)
{
    ASSERT_EQ(w->ComboBox12->currentText(), QStringLiteral("0"));  // a millimetre sheet's differences
    d->Button6Click();
    // Row 1 of the plan arrives as the survey point in column 1 and the three heights as design
    // values in columns 3, 6 and 9.
    EXPECT_EQ(w->Ad1->cell(1, 1), QStringLiteral("20.00"));
    EXPECT_EQ(w->Ad1->cell(3, 1), QStringLiteral("9.952"));
    EXPECT_EQ(w->Ad1->cell(6, 1), QStringLiteral("10.000"));
    EXPECT_EQ(w->Ad1->cell(9, 1), QStringLiteral("9.930"));
    EXPECT_EQ(w->ComboBox7->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->ComboBox8->currentText(), QStringLiteral("m"));
    EXPECT_EQ(w->ComboBox9->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->ComboBox10->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->ComboBox12->currentText(), QStringLiteral("3"));
    EXPECT_FALSE(w->sheetSaved());
    // A difference of 5 mm in metres keeps its digits.
    w->Ad1->setCell(4, 1, QStringLiteral("9.957"));
    // 9.957 - 9.952 = 0.005; with the 0 decimals the sheet began with, this would be rounded away.
    ASSERT_TRUE(w->entryGrid()->Saikeisan());
    EXPECT_EQ(w->Ad1->cell(5, 1), QStringLiteral("0.005"));

    // A thickness sheet is refused and left as it was.
    w->N1Click();
    wintest::clickRadio(w->RadioGroup2, 1);
    // Drops what the earlier steps said, so that the list compared below holds the refusal alone.
    messages.all.clear();
    d->Button6Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("路面計画は高さのデータにだけ転送できます。")});
    // An accepted transfer would have put 20.00 here, as in the first half of the test.
    EXPECT_EQ(w->Ad1->cell(1, 1), QString());
}

TEST_F(RomenWindow, SaveThenCancelledReadKeepsTheGrid)
{
    d->Button2Click();
    EXPECT_EQ(romen::Load(QStringLiteral("道路工事")).size(), 1);
    // This edit is made after the save, so it exists in the grid only. Without it, a plan wrongly
    // loaded again would look the same as one left alone.
    d->Ad1->setCell(8, 2, QStringLiteral("edited"));
    // Has to be arranged before ReadClick, which opens the selection dialog; false dismisses it
    // without a choice.
    wintest::whenShown(fSelectCode(), nullptr, false);
    d->ReadClick();
    EXPECT_EQ(d->Ad1->cell(8, 2), QStringLiteral("edited"));
    EXPECT_EQ(d->Ad1->cell(2, 1), QStringLiteral("20.00"));
}

TEST_F(RomenWindow, PreviewLeavesTheIntervalAndPrintsThePlan)
{
    int dialogs = 0, pages = 0;
    QStringList page;
    PrintCycleHooks hooks;
    // A printer dialog would be counted (and answered with one preview).
    hooks.runPrinterDialog = [&](TfDekiPrinter &) { return dialogs++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0; };
    int previews = 0;
    // Page count and page text are taken inside the hook, while the preview object is at hand;
    // pages are numbered from 1.
    hooks.showPreview = [&](TplPrev &pl) {
        ++previews;
        pages = pl.PageCount();
        page = pl.PageLog(1);
    };
    SetPrintCycleHooks(hooks);
    d->Button3Click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("20"));
    // The quotation marks belong to the search, so only a logged text that is exactly 9.952
    // matches, not a longer number containing it.
    EXPECT_TRUE(page.filter(QStringLiteral("\"9.952\"")).size() == 1);
}

// The road-plan dialog データ > 路面計画の入力 opens on main, closed at once;
// job is the job it shows.
QPointer<TfRomenkeikaku> roadPlanDialog(Tfdekigata &main, QString *job = nullptr)
{
    // A QPointer turns null when the dialog is destroyed, which lets the caller test its lifetime
    // without touching a dead object.
    QPointer<TfRomenkeikaku> shown;
    // Registered before R1Click, since the modal dialog keeps that call from returning until
    // something closes it.
    wintest::onModal<TfRomenkeikaku>([&](TfRomenkeikaku &d) {
        shown = &d;
        if (job)
            *job = d.ComboBox1->currentText();
        d.reject();
    });
    R1Click(main);
    return shown;
}

// The pointers tell whether a dialog is reused, separate or destroyed, and the job name tells
// whether it reads its own window or another one.
TEST_F(MainWindowTest, EveryMainWindowOpensItsOwnRoadPlanDialog)
{
    w->ComboBox1->setEditText(QStringLiteral("一の工事"));
    QString job;
    const QPointer<TfRomenkeikaku> first = roadPlanDialog(*w, &job);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), w.get());
    EXPECT_EQ(job, QStringLiteral("一の工事"));
    EXPECT_EQ(roadPlanDialog(*w), first);   // kept while its window lives

    auto second = std::make_unique<Tfdekigata>();
    second->FormCreate();
    second->ComboBox1->setEditText(QStringLiteral("二の工事"));
    const QPointer<TfRomenkeikaku> own = roadPlanDialog(*second, &job);
    ASSERT_TRUE(own);
    EXPECT_NE(own, first);
    EXPECT_EQ(own->parent(), second.get());
    EXPECT_EQ(job, QStringLiteral("二の工事"));

    // The first window closes with its dialog; the second keeps its own.
    w.reset();
    // The dialog is a child of its window, and Qt deletes children with their parent.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(roadPlanDialog(*second, &job), own);
    EXPECT_EQ(job, QStringLiteral("二の工事"));
    second.reset();
    EXPECT_TRUE(own.isNull());
}

// The dialog shown, its grid focused, keys typed as a user types them.
struct RomenKeys : RomenWindow {
    // Belongs to the dialog's grid, so it is valid only while d lives.
    GridModel *g = nullptr;
    void SetUp() override
    {
        RomenWindow::SetUp();
        d->show();   // loads the (empty) plan of the job: grid and interval cleared
        d->activateWindow();
        d->Ad1->setFocus();
        // Lets the pending show, activation and focus events run before the first key is sent.
        QApplication::processEvents();
        g = d->Ad1->grid();
    }
    // The widget that should get the next key: the cell editor when one inside the grid has the
    // focus, otherwise the grid itself, also when nothing has the focus.
    QWidget *focused()
    {
        QWidget *f = QApplication::focusWidget();
        return f && (f == d->Ad1 || d->Ad1->isAncestorOf(f)) ? f : d->Ad1;
    }
    // Press and release go out as separate events, and the receiver is looked up again for the
    // release because the press may close an editor and move the focus.
    void key(int k)
    {
        QTest::keyPress(focused(), Qt::Key(k));
        QTest::keyRelease(focused(), Qt::Key(k));
    }
    // The receiver is looked up for each character: the first one can open a cell editor, and the
    // rest must go into that editor.
    void type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClicks(focused(), QString(ch));
    }
    QPoint current() const { return {d->Ad1->col(), d->Ad1->row()}; }
    // The caption must match in full, including the & of its shortcut. An unknown caption is
    // recorded as a failure and gives nullptr.
    QAction *popup(const char *caption) const
    {
        for (QAction *a : d->PopupMenu1->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        ADD_FAILURE() << "no pop-up command " << caption;
        return nullptr;
    }
    bool anyChecked() const
    {
        // Starts at 1 to pass over the header row.
        for (int r = 1; r < g->rowCount(); ++r)
            if (g->checkBoxState(1, r))
                return true;
        return false;
    }
};

TEST_F(RomenKeys, DownReleaseContinuesTheSurveyPointsFromTheInterval)
{
    g->setCell(2, 1, QStringLiteral("20.00"));
    g->setCell(2, 2, QStringLiteral("40.00"));
    // A value that does not fit the 20 interval, to show that the row is overwritten and not
    // merely filled when empty.
    g->setCell(2, 3, QStringLiteral("999"));
    g->setCell(8, 2, QStringLiteral("10.000"));
    g->setCell(8, 3, QStringLiteral("10.100"));
    d->Edit1->setText(QStringLiteral("20"));
    d->Ad1->setCurrentCell(2, 2);
    key(Qt::Key_Down);
    // 40 + 20, replacing what the row held; the recalculation follows:
    // distance 20.00, slope (10.1 - 10) / 20 x 100 = 0.50.
    EXPECT_EQ(current(), QPoint(2, 3));
    EXPECT_EQ(g->cell(2, 3), QStringLiteral("60.00"));
    EXPECT_EQ(g->cell(3, 3), QStringLiteral("20.00"));
    EXPECT_EQ(g->cell(13, 3), QStringLiteral("0.50"));

    // A survey point typed and ended with Down: the cell goes down (not to
    // the right, whatever the direction) and the row below continues from it.
    type(QStringLiteral("100"));
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(2, 4));
    EXPECT_EQ(g->cell(2, 3), QStringLiteral("100.00"));
    EXPECT_EQ(g->cell(2, 4), QStringLiteral("120.00"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // The two releases wrote 140 in row 5 and 160 in row 6, each from the row above.
    EXPECT_EQ(g->cell(2, 6), QStringLiteral("160.00"));
    EXPECT_EQ(g->cell(3, 6), QStringLiteral("20.00"));

    // Without an interval an edit ended by Down is still recalculated.
    d->Edit1->clear();
    d->Ad1->setCurrentCell(8, 6);
    type(QStringLiteral("10.2"));
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(8, 7));
    EXPECT_EQ(g->cell(8, 6), QStringLiteral("10.200"));
    EXPECT_EQ(g->cell(2, 7), QString());
}

TEST_F(RomenKeys, DownReleaseLeavesTheRowWithoutIntervalColumnOrPointAbove)
{
    // above is the survey point of the row where Down is pressed; col and row are the cell it is
    // pressed in.
    struct Case {
        const char *name, *interval, *above;
        int col, row;
    };
    const int last = romen::kRows - 1;
    const Case cases[] = {
        {"NoInterval", "", "40.00", 2, 2},
        {"OtherColumn", "20", "40.00", 3, 2},
        {"NoPointAbove", "20", "", 2, 2},
        // Down in the last row reaches no row: the row keeps its point.
        {"LastRow", "20", "40.00", 2, last},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        d->Clear();
        g->setCell(2, c.row, QString::fromUtf8(c.above));
        // The row the cursor should end in; from the last row it stays where it is.
        const int below = c.row == last ? last : c.row + 1;
        if (c.row == last)
            g->setCell(2, last - 1, QStringLiteral("40.00"));
        // Had the row been continued, 40 + 20 = 60.00 would stand here instead. In the last-row
        // case this replaces the 40.00 set above, and the row before it supplies the point to
        // continue from.
        g->setCell(2, below, QStringLiteral("100.00"));
        d->Edit1->setText(QString::fromUtf8(c.interval));
        d->Ad1->setCurrentCell(c.col, c.row);
        key(Qt::Key_Down);
        EXPECT_EQ(current(), QPoint(c.col, below));
        EXPECT_EQ(g->cell(2, below), QStringLiteral("100.00"));
    }
}

TEST_F(RomenKeys, PopupOffersTheClipboardCommandsWhereRightClicked)
{
    QStringList captions;
    for (QAction *a : d->PopupMenu1->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("コピー(&C)"), QStringLiteral("切り取り(&X)"),
                                     QStringLiteral("貼り付け(&P)"), QStringLiteral("削除(&D)")}));
    // Sends the signal a right click would cause, with a position inside the grid. Qt's index
    // takes the row first, unlike cell and setCell.
    emit d->Ad1->customContextMenuRequested(d->Ad1->visualRect(g->index(2, 3)).center());
    EXPECT_TRUE(d->PopupMenu1->isVisible());
    d->PopupMenu1->close();
}

TEST_F(RomenKeys, PopupDeleteClearsTheRangeAndUnticksEveryMark)
{
    for (int r = 1; r <= 4; ++r) {
        g->setCell(2, r, QString::number(r * 20));
        g->setCell(8, r, QStringLiteral("10.000"));
        g->setCheckBoxState(1, r, true);
    }
    // Both corners are included: columns 2 to 8 of rows 2 and 3. Rows 1 and 4 stay outside to show
    // where the clearing ends.
    d->Ad1->selectRange(QRect(QPoint(2, 2), QPoint(8, 3)));
    popup("削除(&D)")->trigger();
    for (int r : {2, 3})
        for (int c : {2, 8})
            EXPECT_EQ(g->cell(c, r), QString()) << c << "," << r;
    EXPECT_EQ(g->cell(2, 1), QStringLiteral("20"));
    EXPECT_EQ(g->cell(8, 4), QStringLiteral("10.000"));
    // Column 0 holds the row number, which deleting must not empty.
    EXPECT_EQ(g->cell(0, 2), QStringLiteral("2"));
    // The box itself stays and only its tick goes, here in a row outside the selection.
    EXPECT_TRUE(g->hasCheckBox(1, 4));
    EXPECT_FALSE(anyChecked());
}

TEST_F(RomenKeys, CopyPasteRoundTripsAndCutEmpties)
{
    const QStringList rows[2] = {{"20.00", "", "10.060", "9.952", "3.00", "1.60", "10.000"},
                                 {"40.00", "20.00", "10.160", "10.052", "3.00", "1.60", "10.100"}};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            g->setCell(2 + c, 1 + i, rows[i][c]);
    g->setCheckBoxState(1, 1, true);
    const QRect source(QPoint(2, 1), QPoint(8, 2));
    d->Ad1->selectRange(source);
    popup("コピー(&C)")->trigger();
    // Cells are separated by tabs and each row, the last included, ends in CR LF. The empty
    // distance of the first row still takes its place between two tabs.
    EXPECT_EQ(QApplication::clipboard()->text(),
              rows[0].join(QLatin1Char('\t')) + "\r\n" + rows[1].join(QLatin1Char('\t')) + "\r\n");

    // One selected cell is enough as the target: the pasted block spreads from it over 7 columns
    // and 2 rows.
    d->Ad1->selectRange(QRect(QPoint(2, 10), QPoint(2, 10)));
    popup("貼り付け(&P)")->trigger();
    EXPECT_EQ(g->rangeText(QRect(QPoint(2, 10), QPoint(8, 11))), g->rangeText(source));

    d->Ad1->selectRange(source);
    popup("切り取り(&X)")->trigger();
    // Six tabs a row stand for seven empty cells.
    EXPECT_EQ(g->rangeText(source), QStringLiteral("\t\t\t\t\t\t\r\n\t\t\t\t\t\t\r\n"));
    EXPECT_EQ(g->cell(2, 10), QStringLiteral("20.00"));
    EXPECT_TRUE(g->checkBoxState(1, 1));   // cut empties texts, keeps the marks

    // What was cut pastes back where it came from.
    d->Ad1->selectRange(QRect(QPoint(2, 1), QPoint(2, 1)));
    popup("貼り付け(&P)")->trigger();
    // The source is empty by now, so the block pasted at row 10 serves as the record of what was
    // cut.
    EXPECT_EQ(g->rangeText(source), g->rangeText(QRect(QPoint(2, 10), QPoint(8, 11))));
}

}  // namespace

static const testsupport::TestProgram program(wintest::windowTestStart(wintest::SavingNotice::Program));

/*
 * Lets the user pick a job, lists its stored sheets in a grid of check boxes and prints the ticked
 * documents in one run. A change of the job text looks up the code and refills the grid;
 * ChosenRows turns the grid back into BatchRow entries, and RunBatch confirms the printer, opens a
 * PDF file if needed and hands the rows to TDateAll::PrintAll. The job shown at first comes from
 * the main state, which has to be set before the dialog is shown. Code that changes the combo box
 * itself blocks its signals, so that the refill is not triggered by accident.
 */
#include "uInsatuDateAll.h"

#include "AdvStringGrid.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "plOutput.h"
#include "SheetList.h"
#include "WaitCursor.h"
#include "fbdb.h"
#include "uDekiPrinter.h"
#include "uIkatuprinter.h"
#include "UserAction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace {

// One column of the grid. The table below is indexed with the batchcol constants, so its entries
// must keep their order; a header is UTF-8 text, converted when clearGrid writes it.
struct ColumnDef {
    const char *header;
    Qt::Alignment align;
    int width;
};

// Header, alignment of the data rows and width of each column.
const ColumnDef kColumns[batchcol::Count] = {
    {"", Qt::AlignCenter, 25},
    {"", Qt::AlignCenter, 25},
    {"工種", Qt::AlignLeft | Qt::AlignVCenter, 230},
    {"細目名", Qt::AlignLeft | Qt::AlignVCenter, 120},
    {"測定項目", Qt::AlignLeft | Qt::AlignVCenter, 120},
    {"工区名", Qt::AlignLeft | Qt::AlignVCenter, 120},
    {"データシート", Qt::AlignCenter, 75},
    {"ヒストグラム", Qt::AlignCenter, 75},
    {"管理図", Qt::AlignCenter, 55},
    {"ID", Qt::AlignCenter, 55},
    {"80%", Qt::AlignCenter, 55},
    {"50%", Qt::AlignCenter, 64},
};

// The main window of the dialog (owner of the printer list and the notice).
QWidget *mainWindowOf(QWidget *w)
{
    // The dialog is a window of its own, so its window() would be the dialog itself; the search
    // starts at the parent. Without a parent the dialog stands in for the main window.
    QWidget *p = w ? w->parentWidget() : nullptr;
    return p ? p->window() : w;
}

}  // namespace

TBatchJobCombo::TBatchJobCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text is used as a job name but not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
}

void TBatchJobCombo::showPopup()
{
    // The list opens only if the handler's run reports success; with no handler it opens at once.
    if (onDropDown && !useraction::run(QString(), onDropDown))
        return;
    QComboBox::showPopup();
}

TfInsatuDateAll::TfInsatuDateAll(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("印刷データ選択"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("工事名"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(120);
    ComboBox1 = new TBatchJobCombo(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(420);
    Button1 = new QPushButton(QStringLiteral("一括印刷"), this);
    Button3 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1->setAutoDefault(false);
    Button3->setAutoDefault(false);

    ad1 = new AdvStringGrid(batchcol::Count, kBatchGridRows, this);
    ad1->setObjectName(QStringLiteral("ad1"));
    ad1->setRangeSelect(false);
    ad1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ad1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("チェックを全て付ける"));
    N2 = PopupMenu1->addAction(QStringLiteral("チェックを全て外す"));

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Edit1);
    top->addWidget(ComboBox1, 1);
    top->addStretch(1);
    top->addWidget(Button1);
    top->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ad1, 1);
    resize(1080, 560);

    useraction::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    useraction::connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
    // A plain function instead of a signal, because showPopup needs to know whether the refill
    // worked before it opens the list.
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    // This fires for typed text as well as for a picked entry, so the grid follows the text while
    // it is being edited.
    useraction::connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    useraction::connect(ad1->grid(), &GridModel::checkBoxClicked, this,
            [this](int col, int row, bool checked) { ad1CheckClick(col, row, checked); });
    // A scroll area reports the menu position in viewport coordinates, hence the mapping through
    // the viewport.
    useraction::connect(ad1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(ad1->viewport()->mapToGlobal(pos)); });
    useraction::connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    useraction::connect(N2, &QAction::triggered, this, [this] { N2Click(); });
}

TfInsatuDateAll::~TfInsatuDateAll() = default;

void TfInsatuDateAll::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading then would throw away the ticks the user has set.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TfInsatuDateAll::setJobText(const QString &text)
{
    // With signals on, setting the text would run ComboBox1Change, which queries the database and
    // refills the grid.
    ComboBox1->blockSignals(true);
    ComboBox1->setEditText(text);
    ComboBox1->blockSignals(false);
}

// Ad1Clear sets the job name with signals blocked, so the code lookup and the listing have to be
// called here explicitly.
void TfInsatuDateAll::FormShow()
{
    Ad1Clear();
    if (!ComboBox1->currentText().isEmpty()) {
        GetKoujiCode();
        GetDate();
    }
}

// Prepares the data rows first to last, both included: row number, alignment and unticked boxes.
// It serves the empty grid as well as rows added later by GetDate.
void TfInsatuDateAll::layoutRows(int first, int last)
{
    GridModel *g = ad1->grid();
    for (int r = first; r <= last; ++r) {
        g->setCell(batchcol::No, r, QString::number(r));
        for (int c = 0; c < batchcol::Count; ++c)
            g->setAlignment(c, r, kColumns[c].align);
        for (const int c : batchcol::kChecks)
            g->addCheckBox(c, r, false);
    }
}

// Goes back to the main window's job, name and code, with an empty grid; a job picked in this
// dialog is forgotten.
void TfInsatuDateAll::Ad1Clear()
{
    setJobText(m_main.jobName);
    Edit1->setText(m_main.jobCode);
    clearGrid();
}

void TfInsatuDateAll::clearGrid()
{
    GridModel *g = ad1->grid();
    g->clearNormalCells();
    g->beginUpdate();
    // Brings a grid that GetDate enlarged for a long job back to its normal size.
    g->setRowCount(kBatchGridRows);
    for (int c = 0; c < batchcol::Count; ++c) {
        g->setCell(c, 0, QString::fromUtf8(kColumns[c].header));
        g->setAlignment(c, 0, Qt::AlignCenter);
        g->setColWidth(c, kColumns[c].width);
    }
    layoutRows(1, kBatchGridRows - 1);
    g->endUpdate();
}

void TfInsatuDateAll::ComboBox1DropDown()
{
    // Opening the list resets the dialog to the main window's job; the grid stays empty until the
    // job text changes again.
    Ad1Clear();
    const QStringList names = TDateAll::GetKoujimei();
    // Refilling the combo box disturbs its index and its edit text. The text is therefore saved,
    // the selection cleared and the text put back, all with signals blocked so that no listing
    // starts.
    const QString text = ComboBox1->currentText();
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(text);
    ComboBox1->blockSignals(false);
}

void TfInsatuDateAll::ComboBox1Change()
{
    GetKoujiCode();
    // Rows of the job listed before never stay below the new list.
    clearGrid();
    GetDate();
}

// A name that matches no job leaves the code field empty.
void TfInsatuDateAll::GetKoujiCode()
{
    Edit1->setText(TDateAll::GetKoujiCode(ComboBox1->currentText()));
}

// Writes rows from 1 on and does not remove old ones, so callers clear the grid first: FormShow
// through Ad1Clear, ComboBox1Change through clearGrid.
void TfInsatuDateAll::GetDate()
{
    const QList<HeadListRow> sheets = StoredHeadList(ComboBox1->currentText(), HeadListOrder::WorkType);
    GridModel *g = ad1->grid();
    g->beginUpdate();
    // Every sheet gets a row: the grid grows past its 199 rows when needed.
    const int needed = int(sheets.size()) + 1;
    // Counting the header row, 199 sheets need 200 rows and just fit. With 250 sheets needed is
    // 251, and layoutRows prepares the new rows 200 to 250.
    if (needed > g->rowCount()) {
        const int old = g->rowCount();
        g->setRowCount(needed);
        layoutRows(old, needed - 1);
    }
    int r = 1;
    for (const HeadListRow &s : sheets) {
        g->setCell(batchcol::Kousyu, r, s.kousyumei);
        g->setCell(batchcol::Saimoku, r, s.saimokumei);
        g->setCell(batchcol::Koumoku, r, s.koumoku);
        g->setCell(batchcol::Kouku, r, s.koukumei);
        g->setCell(batchcol::ID, r, QString::number(s.id));
        // A listed sheet starts with all its boxes ticked, so printing without further clicks
        // prints the whole job.
        for (const int c : batchcol::kChecks)
            g->addCheckBox(c, r, true);
        ++r;
    }
    g->endUpdate();
}

void TfInsatuDateAll::ad1CheckClick(int col, int row, bool checked)
{
    // The master box passes its state on to the row's other boxes; a click on one of those changes
    // neither the master nor its neighbours.
    if (col != batchcol::Print || !ad1->grid()->hasCheckBox(col, row))
        return;
    for (const int c : batchcol::kKinds)
        ad1->grid()->setCheckBoxState(c, row, checked);
}

namespace {

void setAllChecks(GridModel *g, bool on)
{
    g->beginUpdate();
    for (int r = 1; r < g->rowCount(); ++r) {
        // Rows below the last sheet have boxes too; without a 工種 they hold no sheet and keep their
        // state.
        if (g->cell(batchcol::Kousyu, r).isEmpty())
            continue;
        for (const int c : batchcol::kChecks)
            g->setCheckBoxState(c, r, on);
    }
    g->endUpdate();
}

}  // namespace

void TfInsatuDateAll::N1Click()
{
    setAllChecks(ad1->grid(), true);
}

void TfInsatuDateAll::N2Click()
{
    setAllChecks(ad1->grid(), false);
}

QList<BatchRow> TfInsatuDateAll::ChosenRows() const
{
    QList<BatchRow> rows;
    const GridModel *g = ad1->grid();
    for (int r = 1; r < g->rowCount(); ++r) {
        // The master box has to exist, but its state is not read: a click on it has already been
        // copied to the other boxes, and those decide. A row with its kinds unticked is still
        // returned and then prints nothing.
        if (g->cell(batchcol::Kousyu, r).isEmpty() || !g->hasCheckBox(batchcol::Print, r))
            continue;
        BatchRow row;
        // The grid row is the number shown in the first column, so messages about skipped or
        // left-out documents point to a line the user can find.
        row.row = r;
        row.kousyu = g->cell(batchcol::Kousyu, r);
        row.saimoku = g->cell(batchcol::Saimoku, r);
        row.koumoku = g->cell(batchcol::Koumoku, r);
        row.kouku = g->cell(batchcol::Kouku, r);
        row.dataSheet = g->checkBoxState(batchcol::DataSheet, r);
        row.histogram = g->checkBoxState(batchcol::Histogram, r);
        row.chart = g->checkBoxState(batchcol::Chart, r);
        row.line80 = g->checkBoxState(batchcol::Line80, r);
        row.line50 = g->checkBoxState(batchcol::Line50, r);
        rows << row;
    }
    return rows;
}

int TfInsatuDateAll::confirmPrinter(TfIkatuprinter &dlg)
{
    return m_hooks.runConfirm ? m_hooks.runConfirm(dlg) : dlg.exec();
}

// An empty result comes back when the user cancels at the printer question or at the PDF file
// name; nothing has been printed then.
BatchRunResult TfInsatuDateAll::RunBatch()
{
    BatchRunResult result;
    QWidget *main = mainWindowOf(this);
    TfRomenPrintSet &printers = RomenPrintSetOf(main);
    TAbortForm &notice = AbortFormOf(main);

    TfIkatuprinter confirm(this);
    // The label also carries the printer name: the text shown here is what PL gets as PrinterName
    // further down, so it has to be refreshed after the printer list was open.
    confirm.Label3->setText(printers.ComboBox1->currentText());
    int answer = confirmPrinter(confirm);
    // The printer list is offered once. After it the question is put again with the new name, and
    // from there just 印刷 goes on.
    if (answer == TfIkatuprinter::ResultSettings) {
        if (m_hooks.runPrinterList)
            m_hooks.runPrinterList(printers);
        else
            printers.exec();
        confirm.Label3->setText(printers.ComboBox1->currentText());
        answer = confirmPrinter(confirm);
    }
    if (answer != TfIkatuprinter::ResultPrint)
        return result;

    auto PL = std::make_unique<TplPrev>();
    PL->plSetPrinter.PrinterName = confirm.Label3->text();
    const QString jobName = ComboBox1->currentText();

    // On the PDF entry the whole run goes into one file, asked for once.
    std::unique_ptr<TplPdfDocument> pdf;
    // The resolved name is compared, not the text of the label, so the test is made on the printer
    // that name stands for.
    if (NkPrinter().ResolvePrinterName(PL->plSetPrinter.PrinterName) == TNkPrinter::PdfPrinterName()) {
        const QString file = ChoosePdfFile(jobName);
        if (file.isEmpty())
            return result;
        pdf = std::make_unique<TplPdfDocument>(file, jobName);
        // PL gets a plain pointer while pdf keeps ownership, so the document has to outlive PL.
        PL->plSetPrinter.PdfDocument = pdf.get();
    }

    BatchRunInput in;
    in.jobName = jobName;
    in.chart = m_main.chart;
    in.rows = ChosenRows();
    in.parent = this;
    in.onPrinted = m_hooks.onPrinted;
    // The notice and the windows behind it repaint during the run; typing
    // and clicks wait until it is over.
    in.between = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    };

    const WaitCursor wait;
    notice.ShowPrinting();
    notice.raise();
    // Lets the notice paint itself before the first document is loaded and drawn.
    in.between();
    // result is assigned only when PrintAll returns, so an error on the way leaves it empty even
    // if some documents were already printed.
    useraction::run(QStringLiteral("一括印刷"), [&] { result = m_holder.PrintAll(*PL, in); });
    // Taken from the holder rather than from result, so a rule read before an error is still kept.
    // The main window may pass no rule record.
    if (m_main.rule)
        m_main.rule->KeepGouhi(m_holder.RuleRead());
    // PL goes first because it still points to the PDF document; the file is closed after that,
    // and a failure to write it shows up in Close.
    PL.reset();
    if (pdf && !pdf->Close())
        msg::error(QStringLiteral("印刷できませんでした。(%1)\n%2")
                       .arg(QDir::toNativeSeparators(pdf->FileName()), pdf->ErrorMessage()));
    // The notice is closed before the warning, so it does not stand beside a message that waits
    // for the user.
    notice.close();
    const QString leftOut = BatchLeftOutMessage(result.leftOut);
    if (!leftOut.isEmpty())
        msg::warning(leftOut);
    return result;
}

// The dialog closes after the run whatever its outcome, a cancelled printer question included.
void TfInsatuDateAll::Button1Click()
{
    RunBatch();
    done(1);
}

void OpenInsatuDateAll(QWidget *mainWindow, const BatchMainState &state)
{
    TfInsatuDateAll dlg(mainWindow);
    // Has to come before exec: showing the dialog runs FormShow, which reads the job name and code
    // from this state.
    dlg.SetMainState(state);
    dlg.exec();
}

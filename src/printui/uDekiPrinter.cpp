/*
 * Leads a print from the button to the paper: the save question, the printer dialog, the recording
 * of the pages on a TplPrev, then preview or print. RunPrintCycle drives this with a job function
 * handed in by the caller, and after a preview it comes back to the printer dialog until the user
 * prints or closes it. The dialogs share the stored printer name and the current index of
 * NkPrinter(), and each box index is used as a printer index, so the boxes must keep the order of
 * PrinterNames(). The steps that wait for the user can be replaced through hooks.
 */
#include "uDekiPrinter.h"

#include "AppOwned.h"
#include "DataSheetAssembly.h"
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "plOutput.h"
#include "Settings.h"
#include "Tdeki.h"
#include "UserAction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>


namespace {

// The application's replaceable steps; none without an application.
const PrintCycleHooks &hooks()
{
    // Static, because the function returns a reference that must outlive the call.
    static const PrintCycleHooks none;
    const PrintCycleHooks *h = appowned::get<PrintCycleHooks>();
    return h ? *h : none;
}

// Position in the printer list of a stored name; an unknown name gives the
// printer it resolves to (the default printer, or PDF).
int storedPrinterIndex(const QStringList &names)
{
    const QString stored = settings::PrinterName.read();
    // With no name stored, the printer now current in NkPrinter() is selected.
    if (stored.isEmpty())
        return NkPrinter().Index();
    const int i = names.indexOf(stored);
    // Can still be -1 when the resolved name is not in the list; the box then has no selection.
    return i >= 0 ? i : names.indexOf(NkPrinter().ResolvePrinterName(stored));
}

// The installed printers into a printer box, the stored one selected
// (without running the box's choice handler); returns the names.
QStringList fillPrinters(QComboBox *box)
{
    const QStringList names = NkPrinter().PrinterNames();
    box->blockSignals(true);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(storedPrinterIndex(names));
    box->blockSignals(false);
    return names;
}

// The job of the window's sheet in the layout of the window's choices; the
// sheet is loaded only with a layout, and the job holds it only when its key
// is stored.
AssembledDataSheet loadDataSheetJob(const DataSheetPrintInput &in)
{
    const SheetDispatchEntry dispatch = SheetDispatch(in.authority, in.yousiki, in.points);
    const bool stored = dispatch.layout != SheetLayout::None && LoadShownSheet(in, false);
    return AssembleDataSheetJob(stored ? in.record : nullptr, in.jobName, dispatch, StandardValuesOf(in));
}

// The recording of a loaded job, then the preview or the print.
int recordAndShow(TplPrev &PL, const DataSheetJob &job, int N, QWidget *parent)
{
    const int pages = RecordDataSheetJob(PL, job);
    // A recording without pages opens no preview and sends nothing to the printer; the caller sees
    // this by the 0 returned.
    if (pages > 0)
        ShowOrPrint(PL, N, parent);
    return pages;
}

void classWidthOrOne(QString *classWidth)
{
    // A null pointer is allowed, for callers that do not want the width back.
    if (classWidth && classWidth->isEmpty())
        *classWidth = QStringLiteral("1");
}

}  // namespace

void SetPrintCycleHooks(PrintCycleHooks h)
{
    // Without an application object there is no place to keep them, and the hooks given are
    // dropped.
    if (PrintCycleHooks *own = appowned::get<PrintCycleHooks>())
        *own = std::move(h);
}

void ApplyDekiPrinter(int index)
{
    NkPrinter().SetIndex(index);
    NkPrinter().ApplySettings();
}

int DateSheetClickPL(TplPrev &PL, const DataSheetPrintInput &in, int N, QWidget *parent, QString *classWidth)
{
    // The width is changed for the caller even when no page gets recorded afterwards.
    classWidthOrOne(classWidth);
    return recordAndShow(PL, loadDataSheetJob(in).job, N, parent);
}

bool AskSaveBeforePrint(bool saved, const std::function<bool()> &save)
{
    if (saved)
        return true;
    const msg::Answer a =
        msg::show(msg::Kind::Warning, QStringLiteral("データを保存しますか？"), msg::Buttons::YesNoCancel);
    // No and Cancel both end the print; there is no printing of the stored sheet while changes are
    // unsaved.
    if (a != msg::Answer::Yes)
        return false;
    // Without a save function the answer Yes is enough; with one, a save that fails stops the
    // print.
    return !save || save();
}

QString StoredPrinterName()
{
    return NkPrinter().ResolvePrinterName(settings::PrinterName.read());
}

PrintCycleResult RunPrintCycle(QWidget *parent, const PrintJob &job, PrintCycleStart start)
{
    PrintCycleResult r;
    const bool fromPreview = start == PrintCycleStart::Preview;
    std::unique_ptr<TfDekiPrinter> dialog;
    // A cycle started from the preview asks for no printer, so it has no dialog; later uses of the
    // pointer stand behind the same condition.
    if (!fromPreview)
        dialog = std::make_unique<TfDekiPrinter>(parent);
    // One component serves all passes, so each job records again on the one the pass before has
    // used.
    auto pl = std::make_unique<TplPrev>();
    useraction::run(QStringLiteral("印刷"), [&] {
        // Each pass is one job. Preview, preview, print gives three jobs, with printed taken from
        // the third; closing the dialog after the first preview gives one job and printed false.
        for (;;) {
            // Stays at preview for a cycle started from the preview, which thereby runs its job
            // with n = 0.
            int result = TfDekiPrinter::ResultPreview;
            if (fromPreview) {
                // The second pass ends such a cycle, so it runs exactly one job.
                if (r.jobs > 0)
                    break;
                pl->plSetPrinter.PrinterName = StoredPrinterName();
            } else {
                result = hooks().runPrinterDialog ? hooks().runPrinterDialog(*dialog) : dialog->exec();
                // The close button and Esc come here with another result; the cycle ends without
                // running a job.
                if (result != TfDekiPrinter::ResultPreview && result != TfDekiPrinter::ResultPrint)
                    break;
                // Taken as text and not by index, because the box is editable and may hold a name
                // that is not in its list.
                pl->plSetPrinter.PrinterName = dialog->ComboBox1->currentText();
            }
            const int n = result == TfDekiPrinter::ResultPrint ? 1 : 0;
            job(*pl, n);
            ++r.jobs;
            if (n == 1) {
                // A print pass ends the cycle even when nothing was recorded; printed then stays
                // false.
                r.printed = pl->PageCount() > 0;
                break;
            }
        }
    });
    pl.reset();
    dialog.reset();
    return r;
}

void ShowOrPrint(TplPrev &PL, int N, QWidget *parent)
{
    if (N == 0) {
        if (hooks().showPreview)
            hooks().showPreview(PL);
        else
            ShowPreview(PL, parent);
    } else {
        // The whole document is printed, whatever range the component held before.
        PL.SetPrintFromPage(1);
        PL.SetPrintToPage(PL.PageCount());
        PrintPages(PL);
    }
}

DataSheetPrintResult PrintDataSheet(const DataSheetPrintInput &in, QWidget *parent)
{
    DataSheetPrintResult r;
    // Set before the save question, so the caller gets the replaced width even when the print is
    // called off.
    r.classWidth = in.classWidth == kUntouchedClassWidth ? QStringLiteral("1") : in.classWidth;
    if (!AskSaveBeforePrint(in.sheetSaved, in.save))
        return r;
    const PrintCycleResult c = RunPrintCycle(parent, [&](TplPrev &PL, int n) {
        // DateSheetClickPL, with the switch of the rule kept as soon as it is read.
        classWidthOrOne(&r.classWidth);
        const AssembledDataSheet a = loadDataSheetJob(in);
        // Kept only when found: a later pass without a stored rule does not wipe out the answer of
        // an earlier one.
        if (a.rule.found)
            r.rule = a.rule;
        return recordAndShow(PL, a.job, n, parent);
    });
    r.jobs = c.jobs;
    r.printed = c.printed;
    return r;
}

// ---- printer combo -------------------------------------------------------

TPrinterCombo::TPrinterCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // A typed name stays in the edit line and does not become an entry, which keeps the list equal
    // to the installed printers.
    setInsertPolicy(QComboBox::NoInsert);
}

void TPrinterCombo::refill()
{
    // Kept aside because clear() empties the edit line as well.
    const QString text = currentText();
    blockSignals(true);
    clear();
    addItems(NkPrinter().PrinterNames());
    setCurrentIndex(findText(text));
    // A printer no longer in the list gives index -1 above, which blanks the edit line; this puts
    // the name back, so refilling does not change the user's choice.
    setEditText(text);
    blockSignals(false);
}

void TPrinterCombo::showPopup()
{
    // The printers are asked for at each opening, so one added meanwhile can be chosen.
    refill();
    QComboBox::showPopup();
}

// ---- TfDekiPrinter -------------------------------------------------------

TfDekiPrinter::TfDekiPrinter(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("印刷設定"));
    auto *group = new QGroupBox(QStringLiteral("プリンター名"), this);
    ComboBox1 = new TPrinterCombo(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(300);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(ComboBox1);

    BitBtn1 = new QPushButton(QStringLiteral("プレビュー"), this);
    BitBtn2 = new QPushButton(QStringLiteral("印刷"), this);
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button2 = new QPushButton(QStringLiteral("プレビュー設定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // Without this, Enter typed in the printer box could press one of the buttons and start a
    // preview or print.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    useraction::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    useraction::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    useraction::connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
    useraction::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The signal activated comes only from a choice by the user, so filling the box in code does
    // not write the setting.
    useraction::connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ComboBox1Choose(i); });
}

void TfDekiPrinter::FormShow()
{
    // Runs at each showing, so also when the dialog comes back after a preview; a name typed but
    // not chosen from the list gives way to the stored one.
    const QStringList names = fillPrinters(ComboBox1);
    ApplyDekiPrinter(names.indexOf(ComboBox1->currentText()));
}

void TfDekiPrinter::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TfDekiPrinter::ComboBox1Choose(int index)
{
    NkPrinter().SetIndex(index);
    // Stored at once, so the choice remains even when the dialog is closed without printing.
    settings::PrinterName.write(ComboBox1->currentText());
}

void TfDekiPrinter::BitBtn1Click()
{
    // Applied before the dialog closes, because RunPrintCycle runs the job right after.
    ApplyDekiPrinter(ComboBox1->currentIndex());
    done(ResultPreview);
}

void TfDekiPrinter::BitBtn2Click()
{
    // Only reports the choice; RunPrintCycle reads the printer name from the box once the dialog
    // has ended.
    done(ResultPrint);
}

void TfDekiPrinter::Button2Click()
{
    // The printer dialog stays open underneath, and the next job reads the standard values anew.
    OpenHyoujyunDialog();
}

// ---- TfRomenPrintSet -----------------------------------------------------

TfRomenPrintSet::TfRomenPrintSet(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("印刷設定"));
    auto *label = new QLabel(QStringLiteral("使用プリンター名"), this);
    ComboBox1 = new TPrinterCombo(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(300);
    Button3 = new QPushButton(QStringLiteral("OK"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ComboBox1);
    layout->addWidget(Button3);
    useraction::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    useraction::connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ComboBox1Choose(i); });
    // Runs once for the life of the dialog, which RomenPrintSetOf uses again; later changes to the
    // list come in when the box is opened.
    FormCreate();
}

TfRomenPrintSet &RomenPrintSetOf(QWidget *mainWindow)
{
    auto *list = mainWindow->findChild<TfRomenPrintSet *>(QString(), Qt::FindDirectChildrenOnly);
    // Made on first use and owned by the main window, which deletes it; mainWindow must not be
    // null.
    return list ? *list : *new TfRomenPrintSet(mainWindow);
}

void TfRomenPrintSet::FormCreate()
{
    fillPrinters(ComboBox1);
    NkPrinter().SetIndex(ComboBox1->currentIndex());
}

void TfRomenPrintSet::ComboBox1Choose(int index)
{
    // Takes effect for this run only; the name is stored by OK, unlike in TfDekiPrinter, where
    // choosing is enough.
    NkPrinter().SetIndex(index);
}

void TfRomenPrintSet::Button3Click()
{
    settings::PrinterName.write(ComboBox1->currentText());
    accept();
}

// ---- TAbortForm ----------------------------------------------------------

TAbortForm::TAbortForm(QWidget *mainWindow) : QDialog(mainWindow), m_main(mainWindow)
{
    setWindowTitle(QStringLiteral("作業中"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BitBtn1 = new QPushButton(QStringLiteral("中止"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(BitBtn1);
    // Not modal: the main window is locked by showEvent and freed by hideEvent instead.
    setModal(false);
}

TAbortForm &AbortFormOf(QWidget *mainWindow)
{
    auto *notice = mainWindow->findChild<TAbortForm *>(QString(), Qt::FindDirectChildrenOnly);
    return notice ? *notice : *new TAbortForm(mainWindow);
}

void TAbortForm::ShowPrinting()
{
    // Hidden one by one, so that show() brings up only the text.
    BitBtn1->hide();
    ProgressBar1->hide();
    Label1->setText(QStringLiteral("印刷中です。"));
    show();
}

void TAbortForm::showEvent(QShowEvent *e)
{
    if (m_main)
        m_main->setEnabled(false);
    // Disabling the main window disables its children, this dialog among them. As a window of its
    // own it can be enabled again, but only after that step.
    setEnabled(true);
    QDialog::showEvent(e);
}

void TAbortForm::hideEvent(QHideEvent *e)
{
    // The counterpart of showEvent; without it the main window would stay locked once the notice
    // is gone.
    if (m_main)
        m_main->setEnabled(true);
    QDialog::hideEvent(e);
}

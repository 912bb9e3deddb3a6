// Printing the current sheet: the data-sheet print job and its button
// protocol (save question, printer dialog, preview / print cycle), the
// printer dialogs 印刷設定 of the sheet and of the batch print, and the
// 作業中 notice.
#pragma once

#include "DataSheetJob.h"
#include "SheetPrintInput.h"
#include "uKikakuti.h"
#include "plPrev.h"

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// What the data-sheet print reads from the main window.
struct DataSheetPrintInput : SheetPrintInput {
    int yousiki = -1;                 // RadioGroup2 index
    int points = 0;                   // RadioGroup1 index
};

struct DataSheetPrintResult {
    QString classWidth;  // class width text afterwards ("1" when it was empty)
    int jobs = 0;     // jobs run (previews and the print)
    bool printed = false;
    RuleGouhi rule;   // the switch of the sheet's stored rule as the last job read it
};

// The print buttons' save question: while unsaved asks "データを保存しますか？";
// only はい with a save that wrote goes on (いいえ and キャンセル stop printing).
bool AskSaveBeforePrint(bool saved, const std::function<bool()> &save);

// One print job on PL: N = 0 preview, 1 print. Returns the pages recorded.
using PrintJob = std::function<int(TplPrev &PL, int N)>;
struct PrintCycleResult {
    int jobs = 0;          // jobs run (previews and the print)
    bool printed = false;  // the print job recorded pages
};
// Where a print cycle starts: at the printer dialog 印刷設定 (the sheet's
// print buttons), or at the preview window (lists, the road plan, the
// summary table: printing is done from the preview).
enum class PrintCycleStart { PrinterDialog, Preview };
// The print cycle shared by every print button: one component and the
// printer dialog 印刷設定 for the whole cycle; プレビュー runs job(PL, 0) and
// shows the dialog again, 印刷 runs job(PL, 1) and ends, 閉じる ends. Started
// at the preview, it runs job(PL, 0) once on the stored printer, without the
// dialog. A failure ends the cycle with its message; the component is freed
// after.
PrintCycleResult RunPrintCycle(QWidget *parent, const PrintJob &job,
                               PrintCycleStart start = PrintCycleStart::PrinterDialog);

// The printer last chosen in 印刷設定 (an unknown or empty name gives the
// default printer, or PDF).
QString StoredPrinterName();

// End of a job: N = 0 shows the preview window (or the test hook), N = 1
// prints pages 1 to PageCount.
void ShowOrPrint(TplPrev &PL, int N, QWidget *parent);

// データシート button: "データを保存しますか？" while unsaved (Yes saves and
// goes on; No, Cancel or a refused save stop), then the printer dialog cycle:
// プレビュー runs a preview job and shows the dialog again, 印刷 runs the
// printing job and ends, 閉じる ends. A failure ends the cycle with its message.
// parent owns the dialogs and the preview.
DataSheetPrintResult PrintDataSheet(const DataSheetPrintInput &in, QWidget *parent);

// One data-sheet job on PL (N = 0 preview, 1 print): the stored sheet of the
// window's key reloaded (LoadShownSheet), the job assembled from it
// (AssembleDataSheetJob: the statistics of its layout, the settings as stored
// now, the pass/fail answer of its stored rule), then RecordDataSheetJob and
// the preview or the print. The class width ("1" when
// empty) is returned through classWidth. Returns the page count recorded (0:
// nothing shown or printed).
int DateSheetClickPL(TplPrev &PL, const DataSheetPrintInput &in, int N, QWidget *parent,
                     QString *classWidth = nullptr);

// Printer library Index := index, then ApplySettings.
void ApplyDekiPrinter(int index);

// Combo box whose drop-down first refills its items from the printer list.
class TPrinterCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TPrinterCombo(QWidget *parent = nullptr);
    void showPopup() override;
    void refill();
};

// 印刷設定: printer choice, プレビュー (result 1), 印刷 (result 6), 閉じる,
// プレビュー設定 (the standard-value dialog).
class TfDekiPrinter : public QDialog {
    Q_OBJECT
public:
    enum { ResultPreview = 1, ResultPrint = 6 };
    explicit TfDekiPrinter(QWidget *parent = nullptr);

    // Show handler: fills the printers and selects the stored one (an unknown
    // name selects the default printer, or PDF when there is none).
    void FormShow();
    void BitBtn1Click();   // プレビュー
    void BitBtn2Click();   // 印刷
    void Button2Click();   // プレビュー設定
    void ComboBox1Choose(int index);

    TPrinterCombo *ComboBox1;
    QPushButton *BitBtn1, *BitBtn2, *Button1, *Button2;

protected:
    void showEvent(QShowEvent *e) override;
};

// 印刷設定 of the batch print: 使用プリンター名, OK.
class TfRomenPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit TfRomenPrintSet(QWidget *parent = nullptr);
    void FormCreate();       // fills the printers and selects the stored one
    void Button3Click();     // OK: stores the name and closes
    void ComboBox1Choose(int index);

    TPrinterCombo *ComboBox1;
    QPushButton *Button3;
};
// The batch print's printer list of a main window: its child, made on first
// use, so that the choice stays while the window lives.
TfRomenPrintSet &RomenPrintSetOf(QWidget *mainWindow);

// 作業中: a message, an abort button and a progress bar. Showing it
// disables the main window; hiding it enables that window again.
class TAbortForm : public QDialog {
    Q_OBJECT
public:
    explicit TAbortForm(QWidget *mainWindow = nullptr);
    // The batch print's use: no button, no bar, "印刷中です。", modeless.
    void ShowPrinting();

    QLabel *Label1;
    QPushButton *BitBtn1;
    QProgressBar *ProgressBar1;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    QWidget *m_main;
};
// The batch print's 作業中 notice of a main window: its child, made on first use.
TAbortForm &AbortFormOf(QWidget *mainWindow);

// Replaceable steps of the print cycle (tests): the modal printer dialog and
// the preview window, kept by the application object for its lifetime.
// Empty functions restore the real ones.
struct PrintCycleHooks {
    std::function<int(TfDekiPrinter &)> runPrinterDialog;
    std::function<void(TplPrev &)> showPreview;
};
void SetPrintCycleHooks(PrintCycleHooks hooks);

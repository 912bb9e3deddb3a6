// 印刷データ選択: the batch print of a job's stored sheets. A grid lists the
// sheets with switches for the data sheet, the histogram, the control chart
// and the chart's 80 %/50 % lines; 一括印刷 confirms the printer and prints
// every chosen document without preview.
#pragma once

#include "ChartInputs.h"
#include "DateAll.h"

#include <QComboBox>
#include <QDialog>
#include <functional>

class AdvStringGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TfIkatuprinter;
class TfRomenPrintSet;

// What the dialog reads from the main window when it opens.
struct BatchMainState {
    QString jobName;    // 工事名 of the main window
    QString jobCode;    // 工事コード of the main window
    ChartInputs chart;  // 重さ and the company 80 %/50 % switches
    TKikaku *rule = nullptr;  // the tolerance dialog's rule record: keeps the switch the run read
};

// Combo box whose drop-down first runs a handler.
class TBatchJobCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TBatchJobCombo(QWidget *parent = nullptr);
    std::function<void()> onDropDown;
    void showPopup() override;
};

// Replaceable modal steps of a dialog's run (tests): the printer
// confirmation and the printer list. Empty functions keep the real dialogs.
struct BatchPrintHooks {
    std::function<int(TfIkatuprinter &)> runConfirm;
    std::function<int(TfRomenPrintSet &)> runPrinterList;
    std::function<void(const TplPrev &, const BatchDocument &)> onPrinted;
};

class TfInsatuDateAll : public QDialog {
    Q_OBJECT
public:
    explicit TfInsatuDateAll(QWidget *parent = nullptr);
    ~TfInsatuDateAll() override;

    void SetMainState(const BatchMainState &s) { m_main = s; }
    void SetHooks(BatchPrintHooks hooks) { m_hooks = std::move(hooks); }

    // Handlers.
    void FormShow();
    void Ad1Clear();
    void ComboBox1DropDown();
    void ComboBox1Change();
    void GetKoujiCode();
    void GetDate();
    void ad1CheckClick(int col, int row, bool checked);
    void N1Click();   // チェックを全て付ける
    void N2Click();   // チェックを全て外す
    void Button1Click();   // 一括印刷
    // The run behind 一括印刷: printer confirmation, then the print loop.
    BatchRunResult RunBatch();

    // The grid's rows to print (work type filled, a master switch present).
    QList<BatchRow> ChosenRows() const;

    QLabel *Label1;
    QLineEdit *Edit1;
    TBatchJobCombo *ComboBox1;
    QPushButton *Button1, *Button3;
    AdvStringGrid *ad1;
    QMenu *PopupMenu1;
    QAction *N1, *N2;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void layoutRows(int first, int last);
    // Empty grid of 199 rows with unticked boxes.
    void clearGrid();
    void setJobText(const QString &text);
    int confirmPrinter(TfIkatuprinter &dlg);

    TDateAll m_holder;
    BatchMainState m_main;
    BatchPrintHooks m_hooks;
};


// まとめて印刷(&P): shows the dialog modally over the main window.
void OpenInsatuDateAll(QWidget *mainWindow, const BatchMainState &state);

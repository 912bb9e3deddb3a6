// Batch printing below the window: listing a job's sheets, loading one
// sheet into a record, and the print loop that prints the data sheet, the
// histogram (frequency table) and the control chart of every chosen row,
// each as a print job of its own on one component.
#pragma once

#include "ChartInputs.h"
#include "plPrev.h"
#include "uKikakuti.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class Tdeki;

// Columns of the batch grid.
namespace batchcol {
enum : int {
    No = 0,         // row number
    Print = 1,      // the row's master switch
    Kousyu = 2,     // 工種
    Saimoku = 3,    // 細目名
    Koumoku = 4,    // 測定項目
    Kouku = 5,      // 工区名
    DataSheet = 6,  // データシート
    Histogram = 7,  // ヒストグラム
    Chart = 8,      // 管理図
    ID = 9,         // header ID
    Line80 = 10,    // 80%
    Line50 = 11,    // 50%
    Count = 12
};
// Columns that carry a check box, and the kinds the master switch sets.
inline constexpr int kChecks[] = {Print, DataSheet, Histogram, Chart, Line80, Line50};
inline constexpr int kKinds[] = {DataSheet, Histogram, Chart, Line80, Line50};
}  // namespace batchcol

// Rows of the grid, header row included (grows when a job has more sheets).
inline constexpr int kBatchGridRows = 200;

// One grid row to print: its key and its switches.
struct BatchRow {
    int row = 0;   // grid row, for the report
    QString kousyu, saimoku, koumoku, kouku;
    bool dataSheet = false, histogram = false, chart = false;
    bool line80 = false, line50 = false;
};

enum class BatchKind { DataSheet, Histogram, ControlChart };

// One document printed by the run.
struct BatchDocument {
    int row = 0;
    BatchKind kind = BatchKind::DataSheet;
    QString title;
    TPrinterOrientation orientation = poPortrait;
    int pages = 0;
};

struct BatchRunInput {
    QString jobName;     // the dialog's job name
    ChartInputs chart;   // the main window's switches; 80 %/50 % come from each row
    QList<BatchRow> rows;
    QWidget *parent = nullptr;
    // Called after each document is printed (its pages are still recorded).
    std::function<void(const TplPrev &, const BatchDocument &)> onPrinted;
    // Called between documents: the windows repaint there.
    std::function<void()> between;
};

// A document the run left out: a chart whose stored class width
// (ヒストグラム) or Ｘ管理図 step (管理図目盛) is not a positive number
// (drawing it with another value would print a scale the sheet does not
// hold), or the data sheet of a 区分 other than "0", "1", "2" (no layout).
struct BatchLeftOut {
    int row = 0;
    BatchKind kind = BatchKind::ControlChart;
    QString sheet;   // the row's key as the user reads it
    QString value;   // the stored text (step, class width or 区分)
};

struct BatchRunResult {
    QList<BatchDocument> documents;
    QList<int> skipped;   // grid rows without a stored sheet
    QList<BatchLeftOut> leftOut;
};

// What the user is told after the run about the documents left out; empty
// when none was.
QString BatchLeftOutMessage(const QList<BatchLeftOut> &leftOut);

// The dialog's holder: listing and loading, and the print loop.
class TDateAll {
public:
    TDateAll();
    ~TDateAll();

    // KOJIMEI of every job, in the order the table returns them.
    static QStringList GetKoujimei();
    // CODE of the job of that name; empty when there is none.
    static QString GetKoujiCode(const QString &kojimei);

    // The record the run loads into (made on first use).
    Tdeki &record();

    // Key of the row, its tolerance rule, then the stored header and rows.
    // False (the record's sheet left aside) when no header is stored for it.
    bool LoadRow(const QString &kojimei, const BatchRow &row);

    // The documents of the loaded sheet, each one print job on PL (title,
    // A4, orientation, statistics, pages, Print). Return the pages printed.
    // An empty class width or chart step becomes "1"; one that is not a
    // positive number prints no chart (0), except the 支庁 chart, drawn
    // without ticks. A 区分 other than "0", "1", "2" prints no data sheet
    // and the charts of 開発局.
    int PrintDataSheet(TplPrev &PL, const QString &jobName, QWidget *parent);
    int PrintHistogram(TplPrev &PL, const QString &jobName, const ChartInputs &in, const ChartSettings &set,
                       QWidget *parent);
    int PrintControlChart(TplPrev &PL, const QString &jobName, const ChartInputs &in, const ChartSettings &set,
                          QWidget *parent);

    // The print loop over the rows; the chart settings are read once for
    // the run. Database errors are raised (fb::DbError).
    BatchRunResult PrintAll(TplPrev &PL, const BatchRunInput &in);

    // The switch of the stored rule of the last data sheet of the last run
    // that has one (read also when the run ended with an error).
    const RuleGouhi &RuleRead() const { return m_rule; }

private:
    std::unique_ptr<Tdeki> m_rec;
    RuleGouhi m_rule;
};

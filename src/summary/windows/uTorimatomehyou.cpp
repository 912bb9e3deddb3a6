/*
 * Runs the summary window: the user picks a job, one grid is filled from saved rows or from a
 * fresh extraction, edited by hand, and then saved or printed. The grid has two layouts, and
 * m_maker says which one is in use; saving, printing and column setup all branch on it. Job names
 * typed in Edit2 pass through jobNameGiven, which copies them to koujimei for the database calls
 * that follow. Loads and extractions fill a local list first, so the grid receives rows only after
 * the database step has succeeded.
 */
#include "uTorimatomehyou.h"

#include "KeyState.h"
#include "MessageService.h"
#include "ProgressWindow.h"
#include "RecordTools.h"
#include "Registry.h"
#include "RunLong.h"
#include "Settings.h"
#include "TfSelectCode.h"
#include "Torimatome.h"
#include "uEditkoji.h"
#include "WaitCursor.h"
#include "fbdb.h"
#include "uDekiPrinter.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace {

const QString kNoJob = QStringLiteral("工事名が空白です。入力してください。");
const QString kNoSheets = QStringLiteral("ソルベナデータがありません。");

QLabel *redLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// Runs a database step of the window's actions; an error is shown and ends it.
bool guarded(const std::function<void()> &fn) { return useraction::run(QString(), fn); }

const QString kExtracting = QStringLiteral("データを抽出しています。");

// Runs an extraction with the wait cursor and a progress window (of the
// stages given, or one). False when it failed (the error shown) or was
// stopped (said so); the grid is the caller's to change only after true.
bool extractWithProgress(QWidget *window, const std::function<void(const progress::Report &)> &fn,
                         const QList<ProgressStage> &stages = {})
{
    // Declared outside the lambda because the progress window is gone once the lambda ends. If fn
    // throws, the assignment below is skipped and this stays false, so the user sees the error but
    // not the stop message as well.
    bool stopped = false;
    const bool ran = guarded([&] {
        // The wait cursor and the progress window live only inside this lambda, so both are gone
        // before the stop message appears.
        const WaitCursor wait;
        ProgressWindow progress(window, QStringLiteral("出来形とりまとめ表"), kExtracting);
        progress.setStages(stages);
        fn(progress.report());
        stopped = progress.stopped();
    });
    if (stopped)
        msg::information(QStringLiteral("抽出を中止しました。表は元のままです。"));
    return ran && !stopped;
}

}  // namespace

// ---- データ選択 ------------------------------------------------------------------

TfTorimatomehyouSentakuCheck::TfTorimatomehyouSentakuCheck(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データ選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(
        QStringLiteral("・既にとりまとめ表データとして保存している場合は「とりまとめ表」をクリックしてください。"), this));
    v->addWidget(new QLabel(QStringLiteral("・選択した工事名の、とりまとめ表データが無い場合"), this));
    v->addWidget(new QLabel(QStringLiteral("ソルベナから再抽出する場合は「ソルベナ」をクリックしてください。"), this));
    auto *h = new QHBoxLayout;
    const std::pair<const char *, int> buttons[] = {
        {"とりまとめ表", ResultSaved}, {"ソルベナ", ResultExtract}, {"キャンセル", ResultCancel}};
    for (const auto &[caption, result] : buttons) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const int r = result;
        // The button's number becomes the result of exec(), which Button1Click branches on. Escape
        // and the close box come through reject() instead and give ResultClosed, so they can be
        // told from the cancel button.
        useraction::connect(b, &QPushButton::clicked, this, [this, r] { done(r); });
        h->addWidget(b);
    }
    v->addLayout(h);
}

// ---- 出来形とりまとめ表 -------------------------------------------------------------

TfTorimatomehyou::TfTorimatomehyou(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("出来形とりまとめ表"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    // The controls must exist before connectHandlers, which uses their pointers as signal senders.
    buildControls();
    connectHandlers();
    // The result is ignored: if the tables cannot be prepared, the error is shown and the window
    // is still built.
    guarded([] { summary::EnsureSummaryTables(); });

    // The three steps below are defaults set at construction; a caller may replace them
    // afterwards, and the click handlers call whatever is stored then.
    pickJob = [this]() -> std::optional<KojiListItem> {
        TKoji koji;
        const std::optional<QStringList> row = fSelectCode()->chooseJob(koji.MakeList());
        if (!row || row->isEmpty())
            return std::nullopt;
        // Only the code is taken from the chosen row. The name returned is the one koji holds
        // after SetCode, so SetCode has to come before the reads.
        koji.SetCode(row->at(0));
        return KojiListItem{koji.Code(), koji.kojimei};
    };
    askDataChoice = [this] {
        TfTorimatomehyouSentakuCheck form(this);
        return form.exec();
    };
    chooseFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("データの保存先"), start);
    };
}

void TfTorimatomehyou::buildControls()
{
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setMaximumWidth(90);
    Edit2 = new QLineEdit(this);
    Edit2->setMinimumWidth(300);
    Button1 = new QPushButton(QStringLiteral("検索"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("工区名を描画する"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("細目名を描画する"), this);
    BitBtn1 = new QPushButton(QStringLiteral("▲"), this);
    BitBtn2 = new QPushButton(QStringLiteral("▼"), this);
    BitBtn1->setToolTip(QStringLiteral("行を上へ"));
    BitBtn2->setToolTip(QStringLiteral("行を下へ"));
    top->addWidget(new QLabel(QStringLiteral("工事名"), this));
    top->addWidget(Edit1);
    top->addWidget(Edit2, 1);
    top->addWidget(Button1);
    top->addWidget(CheckBox1);
    top->addWidget(CheckBox2);
    top->addStretch();
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    v->addLayout(top);

    // One row more than kRows, because row 0 is not a data row: data occupies rows 1 to kRows, the
    // limits the move buttons also keep.
    Ad1 = new AdvStringGrid(summary::kCols, summary::kRows + 1, this);
    Ad1->setContextMenuPolicy(Qt::CustomContextMenu);
    Ad1->setEditing(false);
    Ad1->setRangeSelect(true);
    v->addWidget(Ad1, 1);

    auto *bottom = new QHBoxLayout;
    auto *folder = new QVBoxLayout;
    auto *folderRow = new QHBoxLayout;
    Edit3 = new QLineEdit(this);
    Edit3->setMinimumWidth(260);
    Button7 = new QPushButton(QStringLiteral("指定"), this);
    folderRow->addWidget(new QLabel(QStringLiteral("検索2ファイル先"), this));
    folderRow->addWidget(Edit3, 1);
    folderRow->addWidget(Button7);
    folder->addLayout(folderRow);
    folder->addWidget(redLabel(QStringLiteral("検索2を使用する場合は検索するQX71.FDBを指定してください。"), this));
    bottom->addLayout(folder, 1);
    BitBtn3 = new QPushButton(QStringLiteral("検索2"), this);
    bottom->addWidget(BitBtn3);
    auto *opts = new QVBoxLayout;
    CheckBox3 = new QCheckBox(QStringLiteral("様式±5"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("備考にグラフを描画する"), this);
    CheckBox5 = new QCheckBox(QStringLiteral("仮想規格線50・80％"), this);
    CheckBox6 = new QCheckBox(QStringLiteral("平均値でグラフを描画する"), this);
    for (QCheckBox *c : {CheckBox3, CheckBox4, CheckBox5, CheckBox6})
        opts->addWidget(c);
    bottom->addLayout(opts);
    Button3 = new QPushButton(QStringLiteral("プレビュー"), this);
    Button4 = new QPushButton(QStringLiteral("登録"), this);
    Button5 = new QPushButton(QStringLiteral("閉じる"), this);
    Button2 = new QPushButton(QStringLiteral("読み直し"), this);
    // Hidden, yet its handler is in use: FormShow and Button1Click call Button2Click directly to
    // extract the rows.
    Button2->setVisible(false);
    bottom->addWidget(Button3);
    auto *save = new QVBoxLayout;
    save->addWidget(redLabel(QStringLiteral("※取りまとめ表の"), this));
    save->addWidget(redLabel(QStringLiteral("データとして登録します"), this));
    bottom->addLayout(save);
    bottom->addWidget(Button4);
    bottom->addWidget(Button5);
    v->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    // Copy, cut and paste act on the grid widget directly, while delete, insert row and delete row
    // go through the window's methods, which apply the layout again after the change.
    PopupMenu1->addAction(QStringLiteral("コピー(&C)"), this, useraction::slot(QStringLiteral("コピー"), [this] { Ad1->copySelection(); }));
    PopupMenu1->addAction(QStringLiteral("切り取り(&X)"), this, useraction::slot(QStringLiteral("切り取り"), [this] { Ad1->cutSelection(); }));
    PopupMenu1->addAction(QStringLiteral("貼り付け(&P)"), this, useraction::slot(QStringLiteral("貼り付け"), [this] { Ad1->pasteAtCurrent(); }));
    PopupMenu1->addAction(QStringLiteral("削除(&D)"), this, useraction::slot(QStringLiteral("削除"), [this] { D1Click(); }));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("行挿入(&I)"), this, useraction::slot(QStringLiteral("行挿入"), [this] { I1Click(); }));
    PopupMenu1->addAction(QStringLiteral("行削除(&E)"), this, useraction::slot(QStringLiteral("行削除"), [this] { E1Click(); }));
    resize(1200, 720);
    // Needs Ad1 to exist. m_maker is still false here, so the window starts with the summary
    // layout.
    applyLayout();
}

void TfTorimatomehyou::connectHandlers()
{
    useraction::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    useraction::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    useraction::connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    useraction::connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    useraction::connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    useraction::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    useraction::connect(Button5, &QPushButton::clicked, this, [this] { close(); });
    useraction::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    useraction::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    useraction::connect(Ad1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->exec(Ad1->viewport()->mapToGlobal(p)); });
    // Typing starts editing the current cell; a click or the end of an edit
    // returns to range selection for the clipboard commands.
    useraction::connect(Ad1, &AdvStringGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers mods, int, int) {
        // Ctrl and Alt combinations leave the selection mode alone, so a shortcut does not turn a
        // selected range into a cell edit. Shift is not tested here, so that a capital letter
        // still starts editing.
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return;
        // A modifier pressed by itself is not typing. F1 is left out too, since Button3Click looks
        // for Shift and F1 held together.
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_F1)
            return;
        Ad1->setEditing(true);
        Ad1->setRangeSelect(false);
    });
    auto selecting = [this] {
        Ad1->setEditing(false);
        Ad1->setRangeSelect(true);
    };
    useraction::connect(Ad1, &AdvStringGrid::cellClicked, this, selecting);
    useraction::connect(Ad1, &AdvStringGrid::cellEdited, this, selecting);

    // CheckBox3 is not in this table: its state is not stored as a setting and is read only by
    // printLayout.
    const std::pair<QCheckBox *, const settings::Switch *> options[] = {
        {CheckBox1, &settings::SummarySections}, {CheckBox2, &settings::SummaryDetails},
        {CheckBox4, &settings::RemarksGraph},    {CheckBox5, &settings::RemarksVirtualLines},
        {CheckBox6, &settings::RemarksAverageMark}};
    for (const auto &[box, setting] : options) {
        QCheckBox *b = box;
        const settings::Switch *value = setting;
        // clicked is emitted for the user's clicks and not for setChecked, so readOptions can fill
        // the boxes without writing the settings back.
        useraction::connect(b, &QCheckBox::clicked, this, [b, value] { value->set(b->isChecked()); });
    }
}

void TfTorimatomehyou::ShowModalFor(const QString &mainJobName, const QString &mainJobCode)
{
    // Comes before the window is shown, since Button3Click asks keystate which keys are held.
    keystate::install();
    FormShow(mainJobName, mainJobCode);
    exec();
}

void TfTorimatomehyou::readOptions()
{
    // Must come before the reads below, so that CheckBox4 shows the stored default and not an
    // empty setting.
    settings::RemarksGraph.storeDefaultIfEmpty();
    CheckBox1->setChecked(settings::SummarySections.on());
    CheckBox2->setChecked(settings::SummaryDetails.on());
    CheckBox4->setChecked(settings::RemarksGraph.on());
    CheckBox5->setChecked(settings::RemarksVirtualLines.on());
    // The remarks graph marks the average unless the value is "False": the
    // box shows what will print.
    CheckBox6->setChecked(!settings::RemarksAverageMark.off());
}

void TfTorimatomehyou::FormShow(const QString &mainJobName, const QString &mainJobCode)
{
    // The same window object serves every opening, so the rows and the maker layout of the last
    // use are dropped first.
    showLayout(false);
    Edit1->clear();
    Edit2->clear();
    Edit3->setText(settings::DataFolder.read());
    if (!mainJobName.isEmpty()) {
        Edit1->setText(mainJobCode);
        // Edit2 has to be filled before Button2Click runs below, because jobNameGiven takes the
        // name from this box again.
        Edit2->setText(mainJobName);
        koujimei = mainJobName;
        QList<QStringList> rows;
        // When the load fails, the error has been shown and the grid stays empty; no extraction is
        // started, but the options are still read at the end.
        if (guarded([&] { rows = summary::LoadSummaryRows(koujimei); })) {
            if (!rows.isEmpty()) {
                summary::ToForm(*Ad1->grid(), rows);
                // Guarded apart from the load: if the lookup fails, the loaded rows stay and Edit1
                // keeps the code passed in.
                guarded([&] { Edit1->setText(summary::LookupJobCode(koujimei)); });
            } else {
                msg::information(QStringLiteral("取りまとめデータがありません。ソルベナデータを読み込みます。"));
                Button2Click();
            }
        }
    }
    readOptions();
}

void TfTorimatomehyou::showLayout(bool maker)
{
    // Set before applyLayout, which chooses the layout by this flag. Clearing the grid also
    // discards edits that were not saved, so callers load their data first wherever a failure
    // should leave the table as it was.
    m_maker = maker;
    summary::ClearGrid(*Ad1->grid());
    applyLayout();
}

// Sets up the grid for the layout in use, widens the two range columns, then hands the widths to
// the widget. The order matters: the last loop copies whatever widths the grid data holds by then.
void TfTorimatomehyou::applyLayout()
{
    if (m_maker)
        summary::MakeAd1Verdano(*Ad1->grid());
    else
        summary::MakeAd1(*Ad1->grid());
    // The range columns take the widest range of m values whole at the grid's font.
    const int textMargin = Ad1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Ad1) + 1;
    // The text width is rounded up, then a margin is added on both sides and one more pixel. With
    // a text 100.2 wide and a textMargin of 3 this gives 101 + 6 + 1 = 108.
    const int rangeWidth = qCeil(QFontMetricsF(Ad1->font()).horizontalAdvance(summary::kWidestRange)) + 2 * textMargin + 1;
    // std::max lets these columns grow but not shrink below the width the layout gave them.
    for (int c : {summary::kDesignRangeCol, summary::kMeasuredRangeCol})
        Ad1->grid()->setColWidth(c, std::max(Ad1->grid()->colWidth(c), rangeWidth));
    for (int c = 0; c < summary::kCols; ++c)
        Ad1->setColumnWidth(c, Ad1->grid()->colWidth(c));
}

void TfTorimatomehyou::loadSaved(const QString &job)
{
    QList<QStringList> rows;
    // Loading comes before showLayout, so a failed load leaves the present table on screen. A job
    // without saved rows is not an error: the grid is cleared and no message appears.
    if (!guarded([&] { rows = summary::LoadSummaryRows(job); }))
        return;
    showLayout(false);
    summary::ToForm(*Ad1->grid(), rows);
    guarded([&] { Edit1->setText(summary::LookupJobCode(job)); });
}

void TfTorimatomehyou::reportLeftOut(int count)
{
    // count is the number of rows that did not fit, so zero means that everything was placed.
    // arg() fills the lowest marker first: kRows goes to %1 and count to %2.
    if (count > 0)
        msg::warning(QStringLiteral("取りまとめ表は%1行までです。入りきらない%2件のデータは読み込まれませんでした。")
                         .arg(summary::kRows)
                         .arg(count));
}

bool TfTorimatomehyou::jobNameGiven()
{
    // koujimei is overwritten even when a check below fails, so callers may go on to use it only
    // after a true result.
    koujimei = Edit2->text();
    if (koujimei.isEmpty()) {
        msg::information(kNoJob);
        return false;
    }
    // A name no job can have is said in the user's terms, before any lookup.
    const QString problem = records::ColumnProblem(records::SchemaText(QStringLiteral("工事名"), koujimei, "KOJI", "KOJIMEI"));
    if (!problem.isEmpty()) {
        msg::warning(problem);
        return false;
    }
    return true;
}

void TfTorimatomehyou::Button1Click()
{
    // A picker that is not set counts as no job chosen, and below, a missing data-choice step
    // counts as cancel.
    const std::optional<KojiListItem> job = pickJob ? pickJob() : std::nullopt;
    if (!job)
        return;
    const QString &code = job->code, &name = job->name;
    const int choice = askDataChoice ? askDataChoice() : TfTorimatomehyouSentakuCheck::ResultCancel;
    if (choice == TfTorimatomehyouSentakuCheck::ResultSaved ||
        choice == TfTorimatomehyouSentakuCheck::ResultExtract) {
        // The boxes change only once a data source has been chosen, so cancelling leaves the
        // window as it was. Edit2 must be set before Button2Click, which reads the name from it.
        Edit1->setText(code);
        Edit2->setText(name);
        koujimei = name;
        if (choice == TfTorimatomehyouSentakuCheck::ResultSaved)
            loadSaved(name);
        else
            Button2Click();
    } else if (choice == TfTorimatomehyouSentakuCheck::ResultClosed) {
        // The close box clears the grid and returns to the summary layout, whereas the cancel
        // button matches neither branch and keeps the table.
        showLayout(false);
    }
}

void TfTorimatomehyou::Button2Click()
{
    if (!jobNameGiven())
        return;
    QList<summary::SummaryRow> rows;
    if (!extractWithProgress(this, [&](const progress::Report &report) {
            rows = summary::ExtractSummaryRows(GetDbFileName(), koujimei, report);
        }))
        return;
    // Reached only after a complete extraction; a failed or stopped one has returned with the old
    // table untouched. A job without data still clears the grid, because the empty check comes
    // after this.
    showLayout(false);
    if (rows.isEmpty()) {
        msg::information(kNoSheets);
        return;
    }
    reportLeftOut(summary::ToFormFromDeki(*Ad1->grid(), rows, 1));
}

void TfTorimatomehyou::BitBtn3Click()
{
    if (!jobNameGiven())
        return;
    QList<summary::SummaryRow> rows;
    QString problem;
    bool extracted = false;
    // Failure arrives in two ways: an error or a stop makes extractWithProgress return false and
    // has already been reported, while a false result from ExtractSummaryRows2 leaves its text in
    // problem, shown below. The copying stage is counted in MB, with qint64(1) << 20 = 1,048,576
    // bytes to one.
    if (!extractWithProgress(this, [&](const progress::Report &report) {
            extracted = summary::ExtractSummaryRows2(Edit3->text(), koujimei, rows, &problem, report);
        }, {{QStringLiteral("ファイルをコピーしています。"), QStringLiteral("MB"), qint64(1) << 20}, {kExtracting, QString(), 1}}))
        return;
    if (!extracted) {
        msg::warning(problem);
        return;
    }
    if (rows.isEmpty()) {
        msg::information(kNoSheets);
        return;
    }
    // Unlike Button2Click, this does not clear the grid: ToFormFromDeki2 receives it with the rows
    // it already holds. Only the layout is switched back when the maker layout was in use.
    if (m_maker) {
        m_maker = false;
        applyLayout();
    }
    reportLeftOut(summary::ToFormFromDeki2(*Ad1->grid(), rows));
}

void TfTorimatomehyou::Button7Click()
{
    if (!chooseFolder)
        return;
    // The dialog starts at the stored data folder and not at the text in Edit3. The choice goes to
    // Edit3 only; the setting is not changed, so the next FormShow puts the stored folder back. An
    // empty result means the dialog was cancelled.
    const QString folder = chooseFolder(settings::DataFolder.read());
    if (!folder.isEmpty())
        Edit3->setText(folder);
}

void TfTorimatomehyou::Button4Click()
{
    if (!jobNameGiven())
        return;
    bool saved = false;
    // The maker layout is saved without a question; the overwrite question is asked only for
    // summary data that already exists.
    if (m_maker) {
        saved = summary::SaveMaker(koujimei, *Ad1->grid());
    } else {
        bool exists = false;
        // If the check itself fails, nothing is saved, since it is then unknown whether data would
        // be overwritten.
        if (!guarded([&] { exists = summary::SummaryExists(koujimei); }))
            return;
        if (exists && !msg::confirmOverwrite())
            return;
        saved = summary::SaveSummary(koujimei, *Ad1->grid());
    }
    if (saved)
        msg::showSavingNotice();
}

void TfTorimatomehyou::makerPreviewRows()
{
    // Switches the layout before anything is loaded, so m_maker is true even when a step below
    // returns early; Button3Click then previews the maker form with whatever the grid holds.
    showLayout(true);
    // An empty name is let through here, unlike in the other actions; only a name that was typed
    // has to pass the check.
    if (!Edit2->text().isEmpty() && !jobNameGiven())
        return;
    // Needed for the empty name, for which jobNameGiven was not called and koujimei would still
    // hold the previous job.
    koujimei = Edit2->text();
    QList<QStringList> saved;
    if (!guarded([&] { saved = summary::LoadVerdanoRows(koujimei); }))
        return;
    // Saved rows take precedence; the extraction below runs only when there are none.
    if (!saved.isEmpty()) {
        summary::ToForm(*Ad1->grid(), saved);
        guarded([&] { Edit1->setText(summary::LookupJobCode(koujimei)); });
        return;
    }
    msg::information(QStringLiteral("ヴェルダノ用データを読み込みます。（ソルベナデータ）"));
    QList<summary::MakerRow> rows;
    if (!extractWithProgress(this, [&](const progress::Report &report) {
            rows = summary::ExtractVerdanoRows(GetDbFileName(), koujimei, report);
        }))
        return;
    if (rows.isEmpty())
        msg::information(kNoSheets);
    else
        reportLeftOut(summary::VerdanoDateToForm(*Ad1->grid(), rows));
}

summary::SummaryPrintOptions TfTorimatomehyou::printOptions() const
{
    return summary::ReadPrintOptions(CheckBox1->isChecked(), CheckBox2->isChecked(), Edit2->text());
}

summary::SummaryLayout TfTorimatomehyou::printLayout() const
{
    // The maker layout wins over CheckBox3, which chooses only between the two summary forms.
    if (m_maker)
        return summary::SummaryLayout::Maker;
    return CheckBox3->isChecked() ? summary::SummaryLayout::Form5 : summary::SummaryLayout::Standard;
}

void TfTorimatomehyou::Button3Click()
{
    // Holding Shift and F1 while pressing the preview button switches to the maker layout. This
    // has to happen before printLayout, which reads m_maker.
    if (keystate::isDown(Qt::Key_Shift) && keystate::isDown(Qt::Key_F1))
        makerPreviewRows();
    Edit1->setText(QStringLiteral("1"));
    // Fixed before the print cycle and captured by value, so the title and the pages agree. The
    // grid and the print options are read inside the callback, each time it runs.
    const summary::SummaryLayout layout = printLayout();
    RunPrintCycle(this, [this, layout](TplPrev &PL, int N) {
        PL.SetTitle(layout == summary::SummaryLayout::Maker ? QStringLiteral("出来形測定結果一覧表")
                                                            : QStringLiteral("出来形管理総括表"));
        const QString job = Edit2->text().trimmed();
        // The title must be set first, as it is read back here. The file name is the job name, a
        // space and the title, or the title alone when the job name is blank.
        PL.SetFileName(job.isEmpty() ? PL.Title() : job + u' ' + PL.Title());
        const int pages = summary::RecordSummary(PL, *Ad1->grid(), printOptions(), layout);
        ShowOrPrint(PL, N, this);
        return pages;
    }, PrintCycleStart::Preview);
}

void TfTorimatomehyou::BitBtn1Click()
{
    const int r = Ad1->row(), c = std::max(1, Ad1->col());
    // Row 1 is the first data row and has nothing above it to swap with; row 0 must stay in place.
    if (r <= 1)
        return;
    summary::SwapRows(*Ad1->grid(), r, r - 1);
    // The current cell follows the moved row, so repeated clicks carry the same row on: from 5 to
    // 4, then to 3.
    Ad1->setCurrentCell(c, r - 1);
}

void TfTorimatomehyou::BitBtn2Click()
{
    const int r = Ad1->row(), c = std::max(1, Ad1->col());
    // The last row that may move down is kRows - 1, which keeps r + 1 within the data rows.
    if (r < 1 || r >= summary::kRows)
        return;
    summary::SwapRows(*Ad1->grid(), r, r + 1);
    Ad1->setCurrentCell(c, r + 1);
}

void TfTorimatomehyou::I1Click()
{
    // The refusal is explained only when text in the last row is the cause; otherwise the call
    // ends silently, with the layout left alone.
    if (!summary::InsertRow(*Ad1->grid(), Ad1->row())) {
        if (summary::RowHasText(*Ad1->grid(), summary::kRows))
            msg::warning(QStringLiteral("最終行（%1行目）にデータがあるため、行を挿入できません。").arg(summary::kRows));
        return;
    }
    applyLayout();
}

void TfTorimatomehyou::E1Click()
{
    summary::DeleteRow(*Ad1->grid(), Ad1->row());
    applyLayout();
}

void TfTorimatomehyou::D1Click()
{
    QRect r = Ad1->selectionRect();
    // Cuts column 0 and row 0 out of the selection; the right and bottom edges stay. A selection
    // of columns 0 to 3 and rows 0 to 2 clears columns 1 to 3 and rows 1 to 2.
    r.setLeft(std::max(1, r.left()));
    r.setTop(std::max(1, r.top()));
    Ad1->grid()->clearRect(r);
    applyLayout();
}

TfTorimatomehyou *fTorimatomehyou()
{
    // Created without a parent, and closing it does not delete it, so box texts, grid and m_maker
    // outlive each opening until FormShow resets them.
    return RunLong<TfTorimatomehyou>::get([] { return new TfTorimatomehyou; });
}

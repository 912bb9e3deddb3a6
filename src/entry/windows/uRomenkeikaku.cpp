/*
 * Edits a road-surface plan in a grid, stores it under its job name and transfers it to the main
 * window's grid. Showing the dialog or picking a job goes through LoadPlan, which reads the stored
 * lines, empties the grid with Clear and fills it again; Ad1Make restores headings, row numbers
 * and tick boxes after rows or whole areas were changed. Keys arrive in Ad1KeyDown and Ad1KeyUp,
 * which share m_downRow to continue survey points after the Down arrow and start the
 * recalculation. Database work runs inside Guarded, and the romen functions do the calculating and
 * storing.
 */
#include "uRomenkeikaku.h"

#include "Romen.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "AdvStringGrid.h"
#include "MessageService.h"
#include "TfComboKoujiList.h"
#include "TfSelectCode.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "plPrev.h"
#include "uDekiPrinter.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QColor kLight(227, 227, 227);      // 3-D light
const QColor kInactive(244, 247, 252);   // inactive border

// Runs a database action; its failure is shown and ends the command.
void Guarded(const std::function<void()> &f) { useraction::run(QString(), f); }

}  // namespace

TfRomenkeikaku::TfRomenkeikaku(Tfdekigata &main, QWidget *parent) : QDialog(parent), m_main(main)
{
    setWindowTitle(QStringLiteral("路面計画の入力"));
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    lay->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    QMenu *data = bar->addMenu(QStringLiteral("データ(&D)"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("工事名"), this));
    ComboBox1 = new TDropCombo(this);
    ComboBox1->setMinimumWidth(320);
    ComboBox1->replacesList = true;
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    top->addWidget(ComboBox1);
    Button6 = new QPushButton(QStringLiteral("転　送"), this);
    top->addWidget(Button6);
    top->addStretch();
    lay->addLayout(top);

    Ad1 = new AdvStringGrid(romen::kCols, romen::kRows, this);
    // One entry a column: a larger romen::kCols would leave the added columns at width 0 here and
    // without heading text in Ad1Make.
    const int widths[romen::kCols] = {30, 51, 80, 65, 70, 70, 60, 60, 75, 60, 60, 70, 70, 60};
    for (int c = 0; c < romen::kCols; ++c)
        Ad1->grid()->setColWidth(c, widths[c]);
    Ad1->setMinimumSize(930, 420);
    lay->addWidget(Ad1, 1);

    auto *bottom = new QHBoxLayout;
    Button7 = new QPushButton(QStringLiteral("→"), this);
    bottom->addWidget(Button7);
    auto *notes = new QVBoxLayout;
    for (const char *t : {"矢印をクリックで変更", "※Enterを押した時の", "セルの移動方向を指定します。"})
        notes->addWidget(new QLabel(QString::fromUtf8(t), this));
    bottom->addLayout(notes);
    auto *group = new QGroupBox(QStringLiteral("測点距離"), this);
    auto *g = new QVBoxLayout(group);
    auto *row = new QHBoxLayout;
    Edit1 = new QLineEdit(group);
    Edit1->setFixedWidth(60);
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("m間隔で自動入力"), group));
    g->addLayout(row);
    g->addWidget(new QLabel(QStringLiteral("※測点を入力後、測点の列で"), group));
    g->addWidget(new QLabel(QStringLiteral("Enterを押すと自動で入力されます"), group));
    bottom->addWidget(group);
    bottom->addStretch();
    Button4 = new QPushButton(QStringLiteral("全てにチェックする"), this);
    Button5 = new QPushButton(QStringLiteral("全てのチェックを外す"), this);
    Button3 = new QPushButton(QStringLiteral("プレビュー"), this);
    Button2 = new QPushButton(QStringLiteral("保存"), this);
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    // Enter is meant for the grid and the edit boxes; in a dialog an auto-default button could
    // take it as a click.
    for (QPushButton *b : {Button7, Button4, Button5, Button3, Button2, Button1, Button6})
        b->setAutoDefault(false);
    for (QPushButton *b : {Button4, Button5, Button3, Button2, Button1})
        bottom->addWidget(b);
    lay->addLayout(bottom);

    auto checkAll = [this](bool on) {
        for (int r = 1; r < Ad1->rowCount(); ++r)
            Ad1->grid()->setCheckBoxState(1, r, on);
    };
    useraction::connect(Button4, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
    useraction::connect(Button5, &QPushButton::clicked, this, [checkAll] { checkAll(false); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    useraction::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    useraction::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    useraction::connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    useraction::connect(Button7, &QPushButton::clicked, this, [this] {
        m_down = !m_down;
        Button7->setText(m_down ? QStringLiteral("↓") : QStringLiteral("→"));
        Ad1->setFocus();
    });
    useraction::connect(file->addAction(QStringLiteral("新規作成(&N)")), &QAction::triggered, this, [this] { Clear(); });
    useraction::connect(file->addAction(QStringLiteral("データ読み込み(&O)")), &QAction::triggered, this, [this] { ReadClick(); });
    useraction::connect(file->addAction(QStringLiteral("データ保存(&S)")), &QAction::triggered, this, [this] { Button2Click(); });
    useraction::connect(file->addAction(QStringLiteral("データ削除(&D)")), &QAction::triggered, this, [this] { DeleteClick(); });
    connect(file->addAction(QStringLiteral("閉じる(&C)")), &QAction::triggered, this, &QDialog::reject);
    useraction::connect(edit->addAction(QStringLiteral("行の追加(&I)")), &QAction::triggered, this, [this] {
        // With the cursor in the heading row 0 the new row goes to index 1, so the heading stays
        // on top.
        Ad1->grid()->insertRows(std::max(1, Ad1->row()), 1);
        Ad1Make();
    });
    useraction::connect(edit->addAction(QStringLiteral("行の削除(&J)")), &QAction::triggered, this, [this] {
        // A count of 2 is the heading plus one data row, and that last data row is kept.
        if (Ad1->row() >= 1 && Ad1->rowCount() > 2)
            Ad1->grid()->removeRows(Ad1->row(), 1);
        Ad1Make();
    });
    useraction::connect(edit->addAction(QStringLiteral("入力データ全削除(&X)")), &QAction::triggered, this, [this] {
        Ad1->grid()->clearNormalCells();
        Ad1Make();
    });
    useraction::connect(data->addAction(QStringLiteral("データ転送(&M)")), &QAction::triggered, this, [this] { Button6Click(); });
    useraction::connect(Ad1, &AdvStringGrid::cellEdited, this, [this] { m_edited = true; });
    useraction::connect(Ad1, &AdvStringGrid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, int col, int row) { Ad1KeyDown(key, col, row); });
    useraction::connect(Ad1, &AdvStringGrid::keyUp, this,
            [this](int key, Qt::KeyboardModifiers, int col, int row) { Ad1KeyUp(key, col, row); });
    PopupMenu1 = Ad1->popupMenu();
    PopupMenu1->addAction(QStringLiteral("コピー(&C)"), this, useraction::slot(QStringLiteral("コピー"), [this] { C2Click(); }));
    PopupMenu1->addAction(QStringLiteral("切り取り(&X)"), this, useraction::slot(QStringLiteral("切り取り"), [this] { X2Click(); }));
    PopupMenu1->addAction(QStringLiteral("貼り付け(&P)"), this, useraction::slot(QStringLiteral("貼り付け"), [this] { P2Click(); }));
    PopupMenu1->addAction(QStringLiteral("削除(&D)"), this, useraction::slot(QStringLiteral("削除"), [this] { D2Click(); }));
    Ad1Make();
}

// Writes the fixed parts of the grid and can be run again at will. Each call puts the boxes of
// column 1 back with state false, so ticks set earlier are gone after adding or deleting a row, 削除
// and the other commands that end here.
void TfRomenkeikaku::Ad1Make()
{
    GridModel &g = *Ad1->grid();
    static const char *const headers[romen::kCols] = {"", "転送", "測点", "距離", "トンボ(L)", "計画値(L)", "幅員(L)",
                                                      "勾配(L)", "計画値(C)", "勾配(R)", "幅員(R)", "計画値(R)",
                                                      "トンボ(R)", "縦断勾配"};
    g.beginUpdate();
    for (int c = 0; c < romen::kCols; ++c) {
        g.setCell(c, 0, QString::fromUtf8(headers[c]));
        g.setAlignment(c, 0, Qt::AlignCenter);
    }
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(0, r, QString::number(r));
        g.removeCheckBox(1, r);
        g.addCheckBox(1, r, false);
        for (int c = 0; c < romen::kCols; ++c) {
            g.setAlignment(c, r, Qt::AlignCenter);
            if (c >= 4 && c <= 12)
                g.setCellColor(c, r, c == 8 ? kInactive : kLight);
        }
    }
    g.endUpdate();
}

void TfRomenkeikaku::Clear()
{
    Edit1->clear();
    // A name already in the box stays; only an empty box takes the main window's job.
    if (ComboBox1->currentText().isEmpty())
        ComboBox1->setEditText(m_main.ComboBox1->currentText());
    // Undoes added or deleted rows; it comes before Ad1Make, which formats as many rows as the
    // grid then has.
    Ad1->setRowCount(romen::kRows);
    Ad1->grid()->clearNormalCells();
    Ad1Make();
}

void TfRomenkeikaku::Saikeisan() { romen::RecalcPlan(*Ad1->grid()); }

// Moves the cursor after Enter, then recalculates. With → it goes right, and from the last column
// to column 2 of the next row: column 13 of row 5 leads to row 6, with a survey point step from
// row 5 to row 6. With ↓ it goes down, and from the bottom row to row 1 of the next column. In the
// last cell of the grid the cursor stays in both modes.
void TfRomenkeikaku::onEditDone(int col, int row)
{
    GridModel &g = *Ad1->grid();
    auto stepSurveyPoint = [&](int from, int to) { romen::StepSurveyPoint(g, from, to, Edit1->text()); };
    const int last = Ad1->rowCount() - 1;
    if (!m_down) {
        if (col == romen::kCols - 1) {
            if (row < last) {
                Ad1->setCurrentCell(2, row + 1);
                stepSurveyPoint(row, row + 1);
            }
        } else {
            Ad1->setCurrentCell(col + 1, row);
        }
    } else if (col == 2 && !Edit1->text().isEmpty()) {
        // In the survey point column with an interval set, the bottom row keeps the cursor instead
        // of going on to the next column.
        if (row < last) {
            Ad1->setCurrentCell(2, row + 1);
            stepSurveyPoint(row, row + 1);
        }
    } else if (row < last) {
        Ad1->setCurrentCell(col, row + 1);
    } else if (col < romen::kCols - 1) {
        Ad1->setCurrentCell(col + 1, 1);
    }
    Saikeisan();
}

void TfRomenkeikaku::Ad1KeyDown(int key, int col, int row)
{
    // Taken and reset on every key, so an edit counts for the first key after it and not for a
    // later Down.
    const bool edited = std::exchange(m_edited, false);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onEditDone(col, row);
    } else if (key == Qt::Key_Down) {
        // An edit ended by the Down arrow moves nothing here; the grid moves
        // down by itself and the release continues the survey points.
        m_downRow = row;
        if (edited)
            Saikeisan();
    }
}

// Completes the Down arrow: pressed in row 4 and released in row 5 of column 2, it steps the
// survey point from row 4 to row 5. On the last row both numbers are equal and nothing is filled.
void TfRomenkeikaku::Ad1KeyUp(int key, int col, int row)
{
    if (key != Qt::Key_Down)
        return;
    // Only a row the arrow reached is filled (not the last row pressed again).
    const bool moved = m_downRow >= 0 && row != m_downRow;
    // Back to -1 so that a release without its own press fills nothing.
    m_downRow = -1;
    if (Edit1->text().isEmpty())
        return;
    if (col == 2 && moved)
        romen::StepSurveyPoint(*Ad1->grid(), row - 1, row, Edit1->text());
    Saikeisan();
}

void TfRomenkeikaku::C2Click() { Ad1->copySelection(); }

void TfRomenkeikaku::X2Click() { Ad1->cutSelection(); }

void TfRomenkeikaku::P2Click()
{
    const QRect r = Ad1->selectionRect();
    romen::PasteText(*Ad1->grid(), r.left(), r.top(), QApplication::clipboard()->text());
}

void TfRomenkeikaku::D2Click()
{
    Ad1->grid()->clearRect(Ad1->selectionRect());
    // The rectangle may cover row numbers or boxes, which are put back here.
    Ad1Make();
}

void TfRomenkeikaku::LoadPlan()
{
    m_koujimei = ComboBox1->currentText();
    QStringList lines;
    // Read before Clear, and Clear comes before ToGrid, so rows of the previous plan cannot remain
    // beside the new lines.
    Guarded([&] { lines = romen::Load(m_koujimei); });
    Clear();
    romen::ToGrid(*Ad1->grid(), lines);
}

void TfRomenkeikaku::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Clear comes first because it may take the job name from the main window, and LoadPlan loads
    // whatever name the box then holds.
    Clear();
    LoadPlan();
}

void TfRomenkeikaku::ComboBox1DropDown()
{
    if (const std::optional<KojiListItem> job = fComboKoujiList()->choose()) {
        ComboBox1->setEditText(job->name);
        LoadPlan();
    }
}

void TfRomenkeikaku::ReadClick()
{
    TKoji koji;
    QList<KojiListItem> jobs;
    Guarded([&] { jobs = koji.MakeList(); });
    // Cancel keeps the grid as it is.
    const std::optional<QStringList> row = fSelectCode()->chooseJob(jobs);
    if (!row || row->isEmpty())
        return;
    // Item 1 of the row is used as the job name; a shorter row gives an empty one.
    ComboBox1->setEditText(row->value(1));
    LoadPlan();
}

void TfRomenkeikaku::Button2Click()
{
    const QString job = ComboBox1->currentText();
    if (job.isEmpty()) {
        msg::warning(QStringLiteral("工事名が空白です。入力してください。"));
        return;
    }
    bool saved = false;
    // The flag stays false unless Save itself ran and returned true; only then do m_koujimei and
    // the notice follow.
    Guarded([&] { saved = romen::Save(job, romen::MakeLines(*Ad1->grid(), job)); });
    if (!saved)
        return;
    m_koujimei = job;
    msg::showSavingNotice();
}

void TfRomenkeikaku::DeleteClick()
{
    m_koujimei = ComboBox1->currentText();
    Guarded([&] { romen::Delete(m_koujimei); });
    // The box still holds the deleted job's name, as Clear replaces only an empty one.
    Clear();
}

void TfRomenkeikaku::Button6Click()
{
    const int moved = romen::Transfer(*Ad1->grid(), *m_main.Ad1->grid(), m_main.RadioGroup2->itemIndex(),
                                      m_main.RadioGroup1->itemIndex());
    // When nothing moved, the main window's units, boxes and saved state stay untouched.
    if (moved <= 0)
        return;
    for (QComboBox *c : {static_cast<QComboBox *>(m_main.ComboBox7), static_cast<QComboBox *>(m_main.ComboBox8)})
        c->setCurrentIndex(c->findText(QStringLiteral("m")));
    for (TDropCombo *c : {m_main.ComboBox9, m_main.ComboBox10, m_main.ComboBox12}) {
        // Called first so that findText searches the list as the drop-down leaves it; a missing 3
        // would give index -1, no selection.
        c->onDropDown();
        c->setCurrentIndex(c->findText(QStringLiteral("3")));
    }
    m_main.Label18->setText(QStringLiteral("m"));
    m_main.Label20->setText(QStringLiteral("m"));
    m_main.setSheetSaved(false);
}

void TfRomenkeikaku::Button3Click()
{
    // The interval box is left as the user typed it.
    const QString title = ComboBox1->currentText() + QStringLiteral(" 路面計画一覧");
    // Starts as a preview; each run of the function records the pages into PL before ShowOrPrint
    // uses them, and hands back their number.
    RunPrintCycle(this, [&](TplPrev &PL, int N) {
        const int pages = romen::RecordPlan(PL, *Ad1->grid(), title);
        ShowOrPrint(PL, N, this);
        return pages;
    }, PrintCycleStart::Preview);
}

void R1Click(Tfdekigata &w)
{
    // One dialog a main window, its child: it goes with the window.
    auto *dlg = w.findChild<TfRomenkeikaku *>(QString(), Qt::FindDirectChildrenOnly);
    // A dialog found again keeps its job name and Enter direction, while showEvent reloads the
    // stored plan.
    if (!dlg)
        dlg = new TfRomenkeikaku(w, &w);
    dlg->exec();
}

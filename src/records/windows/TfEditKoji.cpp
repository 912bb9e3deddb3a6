/*
 * Edits one job at a time: a TKoji record holds the data, CopyToForm shows it and CopyFromForm
 * takes the entries back. Search, new and delete change the record first and then refresh the
 * form, while save goes the other way and stores only if the copy succeeds. Changes to the mixture
 * grid stay in its cells until saving. The second dialog offers the mixture names with check
 * boxes, and Button4Click puts the ticked ones into the grid.
 */
#include "TfEditKoji.h"

#include "AdvStringGrid.h"
#include "MasterLists.h"
#include "MessageService.h"
#include "RunLong.h"
#include "TfSelectCode.h"
#include "TfSimei.h"
#include "uEditkoji.h"
#include "uComboKoujiList.h"
#include "uHacyusya.h"
#include "uUkeoisya.h"
#include "UserAction.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The number of mixtures in a record sets the grid's rows; the grid itself has one more, because
// row 0 is the header.
constexpr int kRows = TKoji::kGouzaiCount;
// The least number of rows in the choice list; MakeAd1 there goes above it when there are more
// names.
constexpr int kChoiceRows = 200;

// The grid at least as tall as its header and every row: no vertical scroll bar.
void fitAllRows(AdvStringGrid *grid)
{
    // The frame counts twice, for the top and bottom edges; a hidden header and hidden rows add
    // nothing.
    int h = 2 * grid->frameWidth();
    if (!grid->horizontalHeader()->isHidden())
        h += grid->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (!grid->isRowHidden(r))
            h += grid->rowHeight(r);
    grid->setMinimumHeight(h);
}
}  // namespace

TfEditKoji::TfEditKoji(QWidget *parent) : QDialog(parent), m_rec(std::make_unique<TKoji>())
{
    setWindowTitle(QStringLiteral("工事登録"));

    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル"));
    N2 = file->addAction(QStringLiteral("新規作成"));
    N3 = file->addAction(QStringLiteral("削除"));
    N4 = file->addAction(QStringLiteral("閉じる"));
    QMenu *data = bar->addMenu(QStringLiteral("データ(&D)"));
    U1 = data->addAction(QStringLiteral("請負者(&U)"));
    C1 = data->addAction(QStringLiteral("発注者(&C)"));
    N5 = data->addAction(QStringLiteral("氏名登録(&N)"));

    Edit1 = new QLineEdit(this);
    Edit1->setMaximumWidth(140);
    Edit2 = new QLineEdit(this);
    ComboBox1 = new TDropCombo(this);
    ComboBox2 = new TDropCombo(this);
    ComboBox3 = new TDropCombo(this);
    RadioGroup1 = new TRadioGroup(QStringLiteral("印刷様式"),
                                  {QStringLiteral("開発局"), QStringLiteral("土木現業所"), QStringLiteral("支庁")}, 3, this);
    RadioGroup1->setItemIndex(0);
    // Though hidden, the group still carries the record's Yousiki: CopyToForm sets it and
    // CopyFromForm reads it, so the value survives loading and saving a job.
    RadioGroup1->hide();
    Button1 = new QPushButton(QStringLiteral("検索"), this);
    Button2 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button3 = new QPushButton(QStringLiteral("合材登録"), this);
    Button3->setEnabled(false);
    Button3->hide();
    Button4 = new QPushButton(QStringLiteral("合材選択"), this);
    Button5 = new QPushButton(QStringLiteral("表示中の工事データ転送"), this);
    Button5->setEnabled(false);  // the transfer has no behaviour in this program

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(Edit1);
    codeRow->addWidget(Button1);
    codeRow->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工事コード"), codeRow);
    form->addRow(QStringLiteral("工事名"), Edit2);
    form->addRow(QStringLiteral("担当者"), ComboBox1);
    form->addRow(QStringLiteral("発注者名"), ComboBox2);
    form->addRow(QStringLiteral("請負者名"), ComboBox3);
    form->addRow(new QLabel(QStringLiteral("※発注者名・請負者名は上部のデータから登録してください。"), this));

    auto *group = new QGroupBox(QStringLiteral("使用する合材指定"), this);
    Ad1 = new AdvStringGrid(2, kRows + 1, group);
    // Editing is off except while Ad1DblClick has a cell's editor open.
    Ad1->setEditing(false);
    // With this policy Qt builds the pop-up menu from the actions added to the grid, here
    // sakujyo1.
    Ad1->setContextMenuPolicy(Qt::ActionsContextMenu);
    sakujyo1 = new QAction(QStringLiteral("削除(&D)"), Ad1);
    Ad1->addAction(sakujyo1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("セルをダブルクリッククリックして合材を選択してください。"), group));
    groupLayout->addWidget(Ad1);
    auto *gouzaiButtons = new QHBoxLayout;
    gouzaiButtons->addWidget(Button4);
    gouzaiButtons->addWidget(Button3);
    gouzaiButtons->addStretch();
    groupLayout->addLayout(gouzaiButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(form);
    layout->addWidget(RadioGroup1);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(470, 640);

    useraction::connect(Button1, &QPushButton::clicked, this, &TfEditKoji::Button1Click);
    useraction::connect(Button2, &QPushButton::clicked, this, &TfEditKoji::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    useraction::connect(Button4, &QPushButton::clicked, this, &TfEditKoji::Button4Click);
    useraction::connect(N2, &QAction::triggered, this, &TfEditKoji::N2Click);
    useraction::connect(N3, &QAction::triggered, this, &TfEditKoji::N3Click);
    connect(N4, &QAction::triggered, this, &QDialog::close);
    useraction::connect(U1, &QAction::triggered, this, &TfEditKoji::U1Click);
    useraction::connect(C1, &QAction::triggered, this, &TfEditKoji::C1Click);
    useraction::connect(N5, &QAction::triggered, this, &TfEditKoji::N5Click);
    useraction::connect(sakujyo1, &QAction::triggered, this, &TfEditKoji::sakujyo1Click);
    // The three name lists are fetched when a box is opened, so names registered from the データ menu
    // can appear without reopening this dialog.
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    ComboBox2->onDropDown = [this] { ComboBox2DropDown(); };
    ComboBox3->onDropDown = [this] { ComboBox3DropDown(); };
    useraction::connect(Ad1, &QAbstractItemView::doubleClicked, this, [this] { Ad1DblClick(); });
    useraction::connect(Ad1, &AdvStringGrid::keyUp, this, [this](int key, Qt::KeyboardModifiers, int, int) {
        if (key == Qt::Key_Delete)
            Ad1DeleteKey();
    });
    // Closing a cell's editor ends the grid's editing.
    useraction::connect(Ad1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { Ad1->setEditing(false); });

    // The layout comes first, then the still unloaded record fills the fields.
    MakeAd1();
    CopyToForm();
}

// Defined here because the header only declares TKoji, and unique_ptr needs the full type to
// destroy it.
TfEditKoji::~TfEditKoji() = default;

// Overwrites every field and all mixture rows, so entries not yet saved are lost. The record
// counts mixtures from 1 and the list from 0: GouzaiName(3) becomes rows[2], which setGouzaiRows
// puts in grid row 3.
void TfEditKoji::CopyToForm()
{
    Edit1->setText(m_rec->Code());
    Edit2->setText(m_rec->kojimei);
    ComboBox1->setEditText(m_rec->Tantousya);
    ComboBox2->setEditText(m_rec->Hacyu);
    ComboBox3->setEditText(m_rec->Ukeoi);
    RadioGroup1->setItemIndex(m_rec->Yousiki);
    QStringList rows;
    for (int k = 1; k <= kRows; ++k)
        rows << m_rec->GouzaiName(k);
    setGouzaiRows(rows);
}

bool TfEditKoji::CopyFromForm()
{
    m_rec->fCode = Edit1->text();
    m_rec->kojimei = Edit2->text();
    m_rec->Tantousya = ComboBox1->currentText();
    m_rec->Hacyu = ComboBox2->currentText();
    m_rec->Ukeoi = ComboBox3->currentText();
    // A group without a chosen button has a negative index, which is stored as 0.
    m_rec->Yousiki = qMax(0, RadioGroup1->itemIndex());
    // The other fields are already in the record when this fails; the caller must then not save.
    return m_rec->SetGouzaiNames(gouzaiRows());
}

QStringList TfEditKoji::gouzaiRows() const
{
    QStringList rows;
    for (int r = 1; r <= kRows; ++r)
        rows << Ad1->cell(1, r);
    return rows;
}

void TfEditKoji::setGouzaiRows(const QStringList &rows)
{
    // value() gives an empty string past the end of the list, so a short list empties the
    // remaining rows: three names fill rows 1 to 3 and clear the rest.
    for (int r = 1; r <= kRows; ++r)
        Ad1->setCell(1, r, rows.value(r - 1));
}

// Redoes numbers, widths and height but leaves column 1 alone, so the mixtures of the current job
// stay when the dialog is shown again.
void TfEditKoji::FormShow() { MakeAd1(); }

void TfEditKoji::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfEditKoji::MakeAd1()
{
    Ad1Cell();
    // Measured after Ad1Cell, once the cells and widths are set.
    fitAllRows(Ad1);
}

void TfEditKoji::Ad1Cell()
{
    // The grid's own calls take the column before the row, so (1, 0) is the header cell of the
    // name column.
    GridModel *g = Ad1->grid();
    g->setColWidth(0, 35);
    g->setColWidth(1, 350);
    g->setAlignment(1, 0, Qt::AlignCenter);
    for (int r = 1; r <= kRows; ++r) {
        g->setCell(0, r, QString::number(r));
        g->setAlignment(0, r, Qt::AlignCenter);
        g->setAlignment(1, r, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void TfEditKoji::Button1Click()
{
    const QList<KojiListItem> jobs = m_rec->MakeList();
    const std::optional<QStringList> row = fSelectCode()->chooseJob(jobs);
    // A cancelled search leaves both the record and the form as they were.
    if (!row)
        return;
    m_rec->SetCode(row->value(0));
    CopyToForm();
}

void TfEditKoji::Button2Click()
{
    // The stop here keeps a record with refused mixture names from being stored.
    if (!CopyFromForm())
        return;
    SaveKojiData(*m_rec, ComboBox2->currentText(), ComboBox3->currentText());
}

void TfEditKoji::N2Click()
{
    Ad1->grid()->clearNormalCells();
    m_rec->KojiClear();
    CopyToForm();
    // Writes the row numbers and alignments again after the clearing above.
    Ad1Cell();
}

void TfEditKoji::N3Click()
{
    // The code in the box decides which job is deleted, even if it was typed over after another
    // job was loaded. Clearing the record and copying it back then empties the form.
    m_rec->SetCode(Edit1->text());
    m_rec->KojiDeleteData();
    m_rec->KojiClear();
    CopyToForm();
}

void TfEditKoji::U1Click()
{
    // The dialog is modal and is destroyed on return. Nothing needs refreshing here, because
    // ComboBox3 fetches its names when opened.
    TfUkeoisyaForm dialog(this);
    dialog.exec();
}

void TfEditKoji::C1Click()
{
    TfHacyusya dialog(this);
    dialog.exec();
}

void TfEditKoji::N5Click() { fsimei()->exec(); }

void TfEditKoji::ComboBox1DropDown()
{
    RefillCombo(ComboBox1, m_rec->MakeTantousyaList());
}

void TfEditKoji::ComboBox2DropDown()
{
    RefillCombo(ComboBox2, THacyu().GetHacyuList());
}

void TfEditKoji::ComboBox3DropDown()
{
    RefillCombo(ComboBox3, TUkeoi().GetUkeoiList());
}

void TfEditKoji::Button4Click()
{
    TfKojiGozaiSentakuForm choice(this);
    if (choice.exec() != QDialog::Accepted)
        return;
    QStringList rows = gouzaiRows();
    // PlaceGouzai changes this copy of the rows, so the names already in the grid are its starting
    // point. The result goes back to the grid only and reaches the record on saving.
    PlaceGouzai(rows, choice.chosen());
    setGouzaiRows(rows);
}

void TfEditKoji::Ad1DblClick()
{
    const int row = Ad1->row();
    // Leaves out the header row and the case of no current row.
    if (row < 1 || row > kRows)
        return;
    // The items and the editing mode must be set before edit() opens the cell's editor. The column
    // is fixed at 1, so a double click on a row number also opens the name beside it. Unlike the
    // grid's calls, index() takes the row first.
    Ad1->setColumnComboItems(1, m_rec->KojiGouzaiList());
    Ad1->setEditing(true);
    Ad1->setCurrentCell(1, row);
    Ad1->edit(Ad1->model()->index(row, 1));
    // A name chosen in the drop-down list ends the editing as Enter does.
    if (auto *box = Ad1->viewport()->findChild<QComboBox *>()) {
        useraction::connect(box, qOverload<int>(&QComboBox::activated), box, [box] {
            // Posted, not sent, so the key arrives only after the box has finished handling the
            // choice. Closing the editor then switches editing off through the closeEditor
            // connection. The event queue owns the event.
            QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        });
    }
}

void TfEditKoji::Ad1DeleteKey()
{
    const int row = Ad1->row();
    // Delete on a row number changes nothing, since only column 1 holds names.
    if (row >= 1 && row <= kRows && Ad1->col() == 1)
        Ad1->setCell(1, row, QString());
    Ad1->setEditing(false);
}

void TfEditKoji::sakujyo1Click()
{
    QRect r = Ad1->selectionRect();
    // Moves the selection's corner past the number column and the header. Columns 0 to 1 with rows
    // 0 to 3 become column 1 with rows 1 to 3; a selection of column 0 alone ends with left 1 and
    // right 0, so nothing is cleared.
    r.setLeft(qMax(1, r.left()));
    r.setTop(qMax(1, r.top()));
    for (int row = r.top(); row <= r.bottom() && row <= kRows; ++row)
        for (int col = r.left(); col <= r.right() && col <= 1; ++col)
            Ad1->setCell(col, row, QString());
    Ad1Cell();
}

TfEditKoji *fEditKoji()
{
    return RunLong<TfEditKoji>::get([] { return new TfEditKoji; });
}

// ---- 合材選択フォーム ------------------------------------------------------

TfKojiGozaiSentakuForm::TfKojiGozaiSentakuForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("合材選択フォーム"));
    Ad1 = new AdvStringGrid(2, kChoiceRows + 1, this);
    Ad1->setEditing(false);
    // Column 0 holds the check boxes here, not fixed row numbers as in the job dialog's grid.
    Ad1->grid()->setFixedCols(0);
    Ad1->grid()->setColWidth(0, 30);
    Ad1->grid()->setColWidth(1, 273);
    Button1 = new QPushButton(QStringLiteral("選択"), this);
    Button2 = new QPushButton(QStringLiteral("閉じる"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("合材リスト"), this));
    layout->addWidget(Ad1);
    layout->addLayout(buttons);
    resize(360, 480);
    // Accepting only closes the dialog; the caller reads chosen() afterwards, while the grid still
    // has its ticks.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfKojiGozaiSentakuForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    MakeAd1();
}

void TfKojiGozaiSentakuForm::MakeAd1()
{
    TKoji2 koji;
    const QStringList names = koji.KojiGouzaiList();  // the names in GOUZAITOUROKU
    // More names than rows: the list grows, so every name is offered.
    const int rows = qMax<int>(kChoiceRows, int(names.size()));
    GridModel *g = Ad1->grid();
    g->setRowCount(rows + 1);
    g->clearNormalCells();
    for (int r = 1; r <= rows; ++r) {
        g->addCheckBox(0, r, false);
        g->setAlignment(0, r, Qt::AlignCenter);
        g->setCell(1, r, names.value(r - 1));
    }
}

QStringList TfKojiGozaiSentakuForm::chosen() const
{
    QStringList names;
    for (int r = 1; r < Ad1->rowCount(); ++r) {
        const QString name = Ad1->cell(1, r);
        // A tick beside an empty name is ignored, as the list is filled up with such rows.
        if (Ad1->grid()->checkBoxState(0, r) && !name.isEmpty())
            names << name;
    }
    return names;
}

/*
 * Builds the dialog for the standard values and keeps its controls and m_store in step. Edits of
 * colours, line kinds, company name and option buttons are written to m_store at once, while the
 * print switches write straight to their settings objects. showStore goes the other way and copies
 * m_store into the controls, with m_filling raised so that the change signals this causes are not
 * taken for edits. Showing the dialog runs FormShow, which prepares the store before displaying
 * it, and 登録 saves the store. Grids are known by number, m_ad[2] to m_ad[8], and colorCell and
 * kindCell map a grid and column to the stored value.
 */
#include "uhyoujyun.h"

#include "AppOwned.h"

#include "HyoujyunStore.h"
#include "MessageService.h"
#include "RunLong.h"
#include "plPrev.h"  // TColorToQColor, QColorToTColor
#include "UserAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace hyoujyun;

namespace {

// Qt's colour dialog.
std::optional<int> chooseInColorDialog(int color)
{
    const QColor c = QColorDialog::getColor(TColorToQColor(color), nullptr);
    // Cancelling gives an invalid QColor. The empty result tells callers to leave the stored
    // colour alone, which a plain int could not do, since black is a valid choice too.
    if (!c.isValid())
        return std::nullopt;
    return QColorToTColor(c);
}

}  // namespace

// The colour chooser of the dialogs (tests), kept by the application object.
struct HyoujyunColorChooser {
    TfHyoujyun::ColorChooser chooser;
};

namespace {

// Picks the chooser at the moment of use, so one set after the dialog was built still takes
// effect. Without a holder object, or with an empty function in it, Qt's dialog is used.
TfHyoujyun::ColorChooser colorChooser()
{
    const HyoujyunColorChooser *c = appowned::get<HyoujyunColorChooser>();
    return c && c->chooser ? c->chooser : TfHyoujyun::ColorChooser(chooseInColorDialog);
}

const QStringList kLineKinds{kJissen, kHasen, kSasen};

// One print switch: its check box on page (1-3) of the dialog; hidden boxes
// are still made so the dialog keeps them.
struct PrintSwitch {
    // Serves as the widget's object name and as its key in m_checks, so it has to be unique in the
    // list; a repeated name would replace the earlier box in the map.
    const char *box;  // CheckBox1 …
    // Must not be null: addPrintSwitches captures it for the click handler and FormShow reads it
    // to set the check mark.
    const settings::Switch *setting;
    QString caption;
    int page;
    bool hidden;
};

// The array size has to match the number of entries. With a size larger than the list, the
// remaining entries would be zeroed, and their null box and setting pointers would be used when
// the boxes are built and shown.
const std::array<PrintSwitch, 12> &printSwitches()
{
    static const std::array<PrintSwitch, 12> list{{
        {"CheckBox1", &settings::SicyouDetail, QStringLiteral("管理図に詳細を描画する　(区分が支庁の場合)"), 1, false},
        {"CheckBox2", &settings::ChartEraDates, QStringLiteral("管理図の日付を平成表示にする"), 1, true},
        {"CheckBox7", &settings::ChartDetailName, QStringLiteral("管理図に細目名を描画する"), 1, false},
        {"CheckBox8", &settings::PageNumbers, QStringLiteral("印刷時にページ番号を描画する"), 1, false},
        {"CheckBox9", &settings::JyucyusyaCaption, QStringLiteral("描画時に「請負会社名」を「受注者」にする。"), 1, false},
        {"CheckBox10", &settings::ChartPeriodDates, QStringLiteral("管理図に日付を描画する"), 1, false},
        {"CheckBox12", &settings::HistScale, QStringLiteral("ヒストグラムに目盛を描画する"), 2, false},
        {"CheckBox3", &settings::SheetUnits, QStringLiteral("データシートに単位を描画する"), 3, false},
        {"CheckBox5", &settings::SheetPlusSign, QStringLiteral("差がプラスの場合+を描画する"), 3, false},
        {"CheckBox6", &settings::SheetDetailName, QStringLiteral("細目名を描画する"), 3, false},
        {"CheckBox11", &settings::SheetMinusColour, QStringLiteral("差がマイナスの場合設定した色で描画する"), 3, false},
        {"CheckBox13", &settings::SheetSectionName, QStringLiteral("工区名を描画する"), 3, false},
    }};
    return list;
}

// Fills the box with exclusive radio buttons, row by row, and gives each its position in items as
// id. The id is what the click handlers store, so reordering the texts changes the meaning of
// saved values. With 4 columns, item 5 lands in row 5 / 4 = 1, column 5 % 4 = 1.
QButtonGroup *radioGroup(QWidget *parent, QGroupBox *box, const QStringList &items, int columns)
{
    auto *group = new QButtonGroup(parent);
    auto *layout = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), box);
        group->addButton(b, i);
        layout->addWidget(b, i / columns, i % columns);
    }
    return group;
}

// Selects the button for a stored value. A value without a button, such as -1 or one past the end,
// leaves the selection as it was.
void checkIndex(QButtonGroup *group, int index)
{
    if (QAbstractButton *b = group->button(index))
        b->setChecked(true);
}

QPushButton *resetButton(QWidget *parent)
{
    return new QPushButton(QStringLiteral("初期設定"), parent);
}

}  // namespace

// Replaces the colour chooser for later picks; an empty function brings Qt's dialog back. Nothing
// happens when the application object holds no HyoujyunColorChooser.
void TfHyoujyun::setColorChooser(ColorChooser chooser)
{
    if (HyoujyunColorChooser *c = appowned::get<HyoujyunColorChooser>())
        c->chooser = std::move(chooser);
}

// Makes a grid of one row, where each column stands for one stored value and the header names it.
// The height is fixed to header, row and some extra room because the vertical scroll bar is off;
// wide grids scroll sideways instead.
QTableWidget *TfHyoujyun::newGrid(int columns)
{
    auto *g = new QTableWidget(1, columns, this);
    g->verticalHeader()->setVisible(false);
    // Cells hold no text to edit, and a double click on a colour cell has to open the colour
    // chooser, not a cell editor.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFixedHeight(g->horizontalHeader()->sizeHint().height() + g->verticalHeader()->defaultSectionSize() + 24);
    for (int c = 0; c < columns; ++c)
        g->setItem(0, c, new QTableWidgetItem);
    return g;
}

// The order matters: the grids must exist before the pages place them, the pages fill in the reset
// buttons that connectHandlers uses, and the pages must be complete before showStore writes to
// their controls. The print switches get their check marks later, in FormShow.
TfHyoujyun::TfHyoujyun(THyoujyunStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("標準値の登録"));
    m_pages = new QTabWidget(this);

    // Column counts must equal the headings set in MakeAd2 to MakeAd8 and the entries behind
    // colorCell and kindCell: five for grids 3, 6 and 7, three for 4, 5 and 8.
    for (int n = 2; n <= 8; ++n)
        m_ad[n] = newGrid(n == 2 ? kHistClasses : (n == 3 || n == 6 || n == 7) ? 5 : 3);

    // Indexed by grid number like m_ad, so entries 0 and 1 stay null and are not to be used.
    std::array<QPushButton *, 9> resets{};
    const Page page1 = buildUnitsPage();
    const Page page2 = buildChartColoursPage(resets);
    const Page page3 = buildSheetColoursPage(resets);
    addPrintSwitches({page1, page2, page3});

    m_pages->addTab(page1.widget, QStringLiteral("標準単位の設定"));
    m_pages->addTab(page2.widget, QStringLiteral("色設定（ヒストグラム,管理図）"));
    m_pages->addTab(page3.widget, QStringLiteral("色設定(データシート)"));
    buildButtons();
    connectHandlers(resets);

    for (int n = 2; n <= 8; ++n) {
        switch (n) {
        case 2: MakeAd2(); break;
        case 3: MakeAd3(); break;
        case 4: MakeAd4(); break;
        case 5: MakeAd5(); break;
        case 6: MakeAd6(); break;
        case 7: MakeAd7(); break;
        case 8: MakeAd8(); break;
        }
    }
    showStore();
}

// Page 1: notes, print switches, rounding, company name.
TfHyoujyun::Page TfHyoujyun::buildUnitsPage()
{
    auto *page1 = new QWidget;
    auto *p1 = new QVBoxLayout(page1);
    auto *rg1Box = new QGroupBox(QStringLiteral("印刷時の注意書き"), page1);
    // Button ids become noteSwitch: 0 is no printing of the notes, 1 is printing.
    m_rg1 = radioGroup(this, rg1Box, {QStringLiteral("印刷しない"), QStringLiteral("印刷する")}, 2);
    p1->addWidget(rg1Box);
    auto *rg3Box = new QGroupBox(QStringLiteral("50%・80%計算方法"), page1);
    QStringList marume;
    for (const QString &t : marumeTexts())
        marume << t;
    // The id stored as roundingIndex is the position in marumeTexts(), so the two have to keep the
    // same order.
    m_rg3 = radioGroup(this, rg3Box, marume, 4);
    auto *companyRow = new QHBoxLayout;
    companyRow->addWidget(new QLabel(QStringLiteral("会社名"), page1));
    m_edit1 = new QLineEdit(page1);
    companyRow->addWidget(m_edit1);
    p1->addWidget(rg3Box);
    p1->addLayout(companyRow);
    p1->addStretch();
    // The last value is the layout position for the first print switch. Here 1 puts the switches
    // after the notes box at position 0 and pushes the rounding box and company name down.
    return {page1, p1, 1};
}

// Page 2: histogram and chart colours and line kinds.
TfHyoujyun::Page TfHyoujyun::buildChartColoursPage(std::array<QPushButton *, 9> &resets)
{
    auto *page2 = new QWidget;
    auto *p2 = new QVBoxLayout(page2);
    auto *histBox = new QGroupBox(QStringLiteral("ヒストグラムの色の設定"), page2);
    auto *histLayout = new QGridLayout(histBox);
    histLayout->addWidget(m_ad[2], 0, 0, 1, 2);
    resets[2] = resetButton(histBox);
    histLayout->addWidget(resets[2], 1, 0);
    histLayout->addWidget(new QLabel(QStringLiteral("※右クリックで範囲内の色を変更できます。"), histBox), 1, 1);
    p2->addWidget(histBox);

    auto *colorBox = new QGroupBox(QStringLiteral("線の色設定"), page2);
    auto *colorLayout = new QGridLayout(colorBox);
    auto *kindBox = new QGroupBox(QStringLiteral("線の種類"), page2);
    auto *kindLayout = new QGridLayout(kindBox);
    int col = 0;
    // The running column puts each grid above its own reset button: grid 3 in column 0, grid 4 in
    // column 1, grid 5 in column 2.
    for (int n : {3, 4, 5}) {
        colorLayout->addWidget(m_ad[n], 0, col);
        resets[n] = resetButton(colorBox);
        colorLayout->addWidget(resets[n], 1, col++);
    }
    m_edit2 = new QLineEdit(colorBox);
    m_edit3 = new QLineEdit(colorBox);
    // These two line edits serve as colour swatches: they are read-only, show the colour as their
    // background, and pass double clicks through eventFilter to the colour chooser.
    for (QLineEdit *e : {m_edit2, m_edit3}) {
        e->setReadOnly(true);
        e->setFixedWidth(60);
        e->setAutoFillBackground(true);
        e->installEventFilter(this);
    }
    colorLayout->addWidget(new QLabel(QStringLiteral("社内80％"), colorBox), 2, 0);
    colorLayout->addWidget(m_edit2, 2, 1);
    colorLayout->addWidget(new QLabel(QStringLiteral("社内50％"), colorBox), 3, 0);
    colorLayout->addWidget(m_edit3, 3, 1);
    p2->addWidget(colorBox);
    col = 0;
    for (int n : {6, 7}) {
        kindLayout->addWidget(m_ad[n], 0, col);
        resets[n] = resetButton(kindBox);
        kindLayout->addWidget(resets[n], 1, col++);
    }
    m_combo1 = new QComboBox(kindBox);
    m_combo2 = new QComboBox(kindBox);
    for (QComboBox *c : {m_combo1, m_combo2}) {
        // Editable, so a line kind outside kLineKinds can be typed here and a stored one can be
        // shown. The combo boxes inside grids 6 and 7 offer a list only.
        c->setEditable(true);
        c->addItems(kLineKinds);
    }
    kindLayout->addWidget(new QLabel(QStringLiteral("社内80％"), kindBox), 2, 0);
    kindLayout->addWidget(m_combo1, 2, 1);
    kindLayout->addWidget(new QLabel(QStringLiteral("社内50％"), kindBox), 3, 0);
    kindLayout->addWidget(m_combo2, 3, 1);
    p2->addWidget(kindBox);
    p2->addStretch();
    // Position 3 is just before the stretch, after the three group boxes, so the switch stays next
    // to them and not at the bottom edge.
    return {page2, p2, 3};
}

// Page 3: data-sheet colours and the tolerance text.
TfHyoujyun::Page TfHyoujyun::buildSheetColoursPage(std::array<QPushButton *, 9> &resets)
{
    auto *page3 = new QWidget;
    auto *p3 = new QVBoxLayout(page3);
    auto *sheetBox = new QGroupBox(QStringLiteral("データシートの色の設定"), page3);
    auto *sheetLayout = new QVBoxLayout(sheetBox);
    sheetLayout->addWidget(m_ad[8]);
    resets[8] = resetButton(sheetBox);
    sheetLayout->addWidget(resets[8]);
    p3->addWidget(sheetBox);
    auto *rg2Box = new QGroupBox(QStringLiteral("規格値の描画"), page3);
    // The sense is the reverse of the notes choice on page 1: limitTextSwitch 0 draws the
    // tolerance text and 1 leaves it out.
    m_rg2 = radioGroup(this, rg2Box, {QStringLiteral("規格値を描画する"), QStringLiteral("規格値を描画しない")}, 2);
    p3->addWidget(rg2Box);
    p3->addWidget(new QLabel(QStringLiteral("※データシートの記事欄,備考欄に規格値を描画するか設定です。"), page3));
    p3->addStretch();
    return {page3, p3, 3};
}

// Print switches, each on its page at the page's place for them.
void TfHyoujyun::addPrintSwitches(std::array<Page, 3> pages)
{
    for (const PrintSwitch &sw : printSwitches()) {
        // A reference, so that the increment of switchesAt below carries over to the next switch
        // of the same page.
        Page &page = pages[sw.page - 1];
        auto *box = new QCheckBox(sw.caption, page.widget);
        box->setObjectName(QLatin1String(sw.box));
        m_checks[QLatin1String(sw.box)] = box;
        if (sw.hidden)
            box->setVisible(false);
        else
            page.layout->insertWidget(page.switchesAt++, box);
        // Writes the setting directly, without m_store or 登録. The clicked signal comes from the
        // user's clicks and not from setChecked, so FormShow can set the marks without writing the
        // settings back.
        useraction::connect(box, &QCheckBox::clicked, this, [setting = sw.setting](bool on) { setting->set(on); });
    }
}

// 登録, 閉じる and the note beside them, below the pages.
void TfHyoujyun::buildButtons()
{
    m_touroku = new QPushButton(QStringLiteral("登録"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    auto *note = new QLabel(QStringLiteral("※登録を押すとソルベナを起動時に自動で設定を読み込みます"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(note);
    bottom->addStretch();
    bottom->addWidget(m_touroku);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(bottom);
}

// Handlers: every edit goes into the store at once.
void TfHyoujyun::connectHandlers(const std::array<QPushButton *, 9> &resets)
{
    useraction::connect(m_touroku, &QPushButton::clicked, this, &TfHyoujyun::TourokuClick);
    // Closing does not undo anything: edits already written to m_store are not rolled back here.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // setText emits textChanged as well, hence the m_filling test here and for the two combo boxes
    // below. The button groups need none, because idClicked is emitted for clicks and not when
    // checkIndex sets a button.
    useraction::connect(m_edit1, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_filling)
            m_store.companyName = t;
    });
    useraction::connect(m_combo1, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_filling)
            m_store.company80LineKind = t;
    });
    useraction::connect(m_combo2, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_filling)
            m_store.company50LineKind = t;
    });
    useraction::connect(m_rg1, &QButtonGroup::idClicked, this, [this](int id) { m_store.noteSwitch = id; });
    useraction::connect(m_rg2, &QButtonGroup::idClicked, this, [this](int id) { m_store.limitTextSwitch = id; });
    useraction::connect(m_rg3, &QButtonGroup::idClicked, this, [this](int id) { m_store.roundingIndex = id; });
    // Only the grids with colours react to double clicks, on the cell or on its heading. Grids 6
    // and 7 hold combo boxes, which store their own changes.
    for (int n : {2, 3, 4, 5, 8}) {
        QTableWidget *g = m_ad[n];
        useraction::connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int, int c) { ChooseGridColor(g, c); });
        useraction::connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, g](int c) { ChooseGridColor(g, c); });
    }
    for (int n : {2, 3, 4, 5, 6, 7, 8}) {
        QTableWidget *g = m_ad[n];
        useraction::connect(resets[n], &QPushButton::clicked, this, [this, g] { ResetGrid(g); });
    }
    m_ad[2]->setContextMenuPolicy(Qt::CustomContextMenu);
    useraction::connect(m_ad[2], &QWidget::customContextMenuRequested, this, &TfHyoujyun::Ad2Popup);
}

// Applies font, headings and column widths, and leaves the cell contents alone. It can therefore
// run again on a filled grid, as FormShow and ResetGrid do, and puts back column widths the user
// has dragged.
void TfHyoujyun::setupGrid(QTableWidget *grid, const QStringList &heads, int width, int fontSize)
{
    QFont f = grid->font();
    f.setPointSize(fontSize);
    grid->setFont(f);
    grid->horizontalHeader()->setFont(f);
    grid->setHorizontalHeaderLabels(heads);
    for (int c = 0; c < heads.size(); ++c) {
        grid->setColumnWidth(c, width);
        if (QTableWidgetItem *h = grid->horizontalHeaderItem(c))
            h->setTextAlignment(Qt::AlignCenter);
    }
}

// Gives 41 headings, -20 to 20, so histogram class k sits in column k + 20: class 0 in column 20,
// class -3 in column 17. The column is also the index into histColours.
void TfHyoujyun::MakeAd2()
{
    QStringList heads;
    for (int i = -20; i <= 20; ++i)
        heads << QString::number(i);
    setupGrid(m_ad[2], heads, 30, 9);
}

void TfHyoujyun::MakeAd3()
{
    setupGrid(m_ad[3], {QStringLiteral("L線2"), QStringLiteral("L線1"), QStringLiteral("C線"),
                        QStringLiteral("R線1"), QStringLiteral("R線2")}, 40, 9);
}

void TfHyoujyun::MakeAd4()
{
    setupGrid(m_ad[4], {QStringLiteral("規1"), QStringLiteral("規2"), QStringLiteral("平均")}, 45, 9);
}

void TfHyoujyun::MakeAd5()
{
    setupGrid(m_ad[5], {QStringLiteral("方眼"), QStringLiteral("50%"), QStringLiteral("80%")}, 45, 9);
}

void TfHyoujyun::MakeAd6()
{
    setupGrid(m_ad[6], {QStringLiteral("L線2"), QStringLiteral("L線1"), QStringLiteral("C線"),
                        QStringLiteral("R線1"), QStringLiteral("R線2")}, 70, 8);
}

// The five line kinds here have their colours in two grids: the first three in grid 4, the percent
// lines in grid 5 behind 方眼. The 50% line thus takes limitLineKinds[3] but gridPercentColours[1],
// and the 80% line limitLineKinds[4] but gridPercentColours[2].
void TfHyoujyun::MakeAd7()
{
    setupGrid(m_ad[7], {QStringLiteral("規1"), QStringLiteral("規2"), QStringLiteral("平均"),
                        QStringLiteral("50%"), QStringLiteral("80%")}, 70, 8);
}

void TfHyoujyun::MakeAd8()
{
    setupGrid(m_ad[8], {QStringLiteral("設計値"), QStringLiteral("実測値"), QStringLiteral("差")}, 70, 8);
}

// Finds the stored colour behind a column, as a pointer through which callers read and change it.
// Null means there is none: a negative column, one past the end of the array, or a grid without
// colours.
int *TfHyoujyun::colorCell(QTableWidget *grid, int column)
{
    if (column < 0)
        return nullptr;
    // Generic because the colour arrays differ in length; the bound is taken from whichever array
    // is passed.
    auto at = [column](auto &arr) -> int * {
        return column < int(arr.size()) ? &arr[column] : nullptr;
    };
    if (grid == m_ad[2]) return at(m_store.histColours);
    if (grid == m_ad[3]) return at(m_store.seriesColours);
    if (grid == m_ad[4]) return at(m_store.limitColours);
    if (grid == m_ad[5]) return at(m_store.gridPercentColours);
    if (grid == m_ad[8]) return at(m_store.sheetColours);
    return nullptr;
}

// Counterpart of colorCell for line kinds. The fixed bound of 5 fits grids 6 and 7, and both lists
// must keep at least that many entries.
QString *TfHyoujyun::kindCell(QTableWidget *grid, int column)
{
    if (column < 0 || column >= 5)
        return nullptr;
    if (grid == m_ad[6]) return &m_store.seriesLineKinds[column];
    if (grid == m_ad[7]) return &m_store.limitLineKinds[column];
    return nullptr;
}

void TfHyoujyun::showColorCells(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (int *v = colorCell(grid, c)) {
            QTableWidgetItem *item = grid->item(0, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(0, c, item);
            }
            item->setBackground(TColorToQColor(*v));
        }
    }
}

// Puts a combo box into each line-kind cell on the first call and reuses it later, so the change
// handler is connected once per cell. Grids without line kinds are left untouched.
void TfHyoujyun::showKindCells(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        QString *v = kindCell(grid, c);
        if (!v)
            continue;
        auto *box = qobject_cast<QComboBox *>(grid->cellWidget(0, c));
        if (!box) {
            box = new QComboBox;
            box->addItems(kLineKinds);
            grid->setCellWidget(0, c, box);
            // Looks the cell up again by grid and column when the text changes. It is connected
            // after addItems, whose automatic selection of the first entry would otherwise
            // overwrite the stored kind.
            useraction::connect(box, &QComboBox::currentTextChanged, this, [this, grid, c](const QString &t) {
                if (!m_filling)
                    if (QString *cell = kindCell(grid, c))
                        *cell = t;
            });
        }
        m_filling = true;
        const int i = box->findText(*v);
        // An added text is found by findText on the next call, so repeated display does not add it
        // twice.
        if (i < 0) {
            // a stored text outside the list is shown as it is
            box->addItem(*v);
            box->setCurrentIndex(box->count() - 1);
        } else {
            box->setCurrentIndex(i);
        }
        m_filling = false;
    }
}

void TfHyoujyun::showStore()
{
    m_filling = true;
    for (int n : {2, 3, 4, 5, 8})
        showColorCells(m_ad[n]);
    m_edit1->setText(m_store.companyName);
    checkIndex(m_rg1, m_store.noteSwitch);
    checkIndex(m_rg2, m_store.limitTextSwitch);
    checkIndex(m_rg3, m_store.roundingIndex);
    // QPalette::Base is the background of a line edit's text area, which turns the field into a
    // swatch.
    auto paint = [](QLineEdit *e, int color) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, TColorToQColor(color));
        e->setPalette(p);
    };
    paint(m_edit2, m_store.company80Colour);
    paint(m_edit3, m_store.company50Colour);
    m_combo1->setCurrentText(m_store.company80LineKind);
    m_combo2->setCurrentText(m_store.company50LineKind);
    // The flag must be down before showKindCells, which raises and clears it itself; called any
    // earlier, it would end the protection for the controls still to be filled.
    m_filling = false;
    showKindCells(m_ad[6]);
    showKindCells(m_ad[7]);
}

// Brings the dialog up to date when it is shown. The store calls come before showStore, so that
// whatever they change is what the controls display.
void TfHyoujyun::FormShow()
{
    MakeAd2();
    MakeAd3();
    MakeAd4();
    MakeAd5();
    MakeAd6();
    MakeAd7();
    MakeAd8();
    m_ad[2]->setCurrentCell(0, 30);
    m_ad[2]->setCurrentCell(0, 20);  // class 0 in view
    m_store.MakeHyoujyun();
    for (const PrintSwitch &sw : printSwitches())
        m_checks[QLatin1String(sw.box)]->setChecked(sw.setting->on());
    m_store.LoadSyanaiValues();
    showStore();
}

void TfHyoujyun::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
}

// Has nothing to collect from the controls, since the handlers have already put the edits into the
// store.
void TfHyoujyun::TourokuClick()
{
    m_store.Save();
    msg::showSavingNotice();
}

// Opens the chooser with the stored colour as its starting point and repaints the grid after a
// choice. Columns without a colour and a cancelled choice change nothing.
void TfHyoujyun::ChooseGridColor(QTableWidget *grid, int column)
{
    int *cell = colorCell(grid, column);
    if (!cell)
        return;
    const std::optional<int> color = colorChooser()(*cell);
    if (!color)
        return;
    *cell = *color;
    showColorCells(grid);
}

void TfHyoujyun::ChooseEditColor(QLineEdit *edit)
{
    // Any edit other than m_edit2 counts as the 50% one; eventFilter passes only these two.
    int &cell = edit == m_edit2 ? m_store.company80Colour : m_store.company50Colour;
    const std::optional<int> color = colorChooser()(cell);
    if (!color)
        return;
    cell = *color;
    showStore();
}

// Restores the grid's headings and widths and has the store reset the values behind it, then
// redraws.
void TfHyoujyun::ResetGrid(QTableWidget *grid)
{
    if (grid == m_ad[2]) { MakeAd2(); m_store.ResetHistColours(); }
    else if (grid == m_ad[3]) { MakeAd3(); m_store.ResetSeriesColours(); }
    else if (grid == m_ad[4]) { MakeAd4(); m_store.ResetLimitColours(); }
    else if (grid == m_ad[5]) { MakeAd5(); m_store.ResetGridPercentColours(); }
    else if (grid == m_ad[6]) { MakeAd6(); m_store.ResetSeriesLineKinds(); }
    else if (grid == m_ad[7]) { MakeAd7(); m_store.ResetLimitLineKinds(); }
    else if (grid == m_ad[8]) { MakeAd8(); m_store.ResetSheetColours(); }
    // Both calls are harmless for either sort of grid: colorCell returns null for grids 6 and 7,
    // kindCell for the others, and such columns are skipped.
    showColorCells(grid);
    showKindCells(grid);
}

// Context menu of the histogram grid, which can colour several neighbouring classes at once.
// Dismissing the menu returns null, which matches neither action.
void TfHyoujyun::Ad2Popup(const QPoint &pos)
{
    QMenu menu(this);
    QAction *choose = menu.addAction(QStringLiteral("色選択"));
    QAction *reset = menu.addAction(QStringLiteral("初期設定"));
    // The position arrives in viewport coordinates, so it is mapped from the viewport; mapping
    // from the grid would shift the menu by the header's height.
    QAction *picked = menu.exec(m_ad[2]->viewport()->mapToGlobal(pos));
    if (picked == reset) {
        ResetGrid(m_ad[2]);
    } else if (picked == choose) {
        // Uses the first selected block, or the current column when nothing is selected. Selecting
        // columns 18 to 22 recolours classes -2 to 2, and the chooser starts from the colour of
        // column 18.
        const auto ranges = m_ad[2]->selectedRanges();
        int left = m_ad[2]->currentColumn(), right = left;
        if (!ranges.isEmpty()) {
            left = ranges.first().leftColumn();
            right = ranges.first().rightColumn();
        }
        if (left < 0)
            return;
        const std::optional<int> color = colorChooser()(m_store.histColours[left]);
        if (!color)
            return;
        for (int c = left; c <= right && c < kHistClasses; ++c)
            m_store.histColours[c] = *color;
        showColorCells(m_ad[2]);
    }
}

// Watches the two swatches, which have no double-click signal of their own. Returning true keeps
// the event from the line edit, which would otherwise treat it as text selection.
bool TfHyoujyun::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_edit2 || watched == m_edit3)) {
        ChooseEditColor(static_cast<QLineEdit *>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Finds a print switch by its object name, hidden ones included, and gives null for an unknown
// name. It uses find because operator[] would add an empty entry.
QCheckBox *TfHyoujyun::checkBox(const QString &name) const
{
    const auto it = m_checks.find(name);
    return it == m_checks.end() ? nullptr : it->second;
}

TfHyoujyun *fHyoujyun()
{
    return RunLong<TfHyoujyun>::get([] { return new TfHyoujyun(hyoujyunStore()); });
}

// Registers how the dialog is opened. The dialog is requested inside the function, so installing
// does not build it; exec then blocks the caller until it is closed.
void TfHyoujyun::install()
{
    setHyoujyunDialogOpener([] { fHyoujyun()->exec(); });
}

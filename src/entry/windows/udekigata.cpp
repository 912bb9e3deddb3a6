/*
 * Runs the entry window for one measurement sheet: it builds the controls and menus, wires them to
 * handlers, and moves data between the controls, the record m_record and the database. FormToDb
 * copies the controls into the record and ToForm copies it back, while LineGetDate and ToAd3 do
 * the same for the grid rows. Choosing a key opens a sheet through AllOpenDate, Button5Click saves
 * it, and the print, delete and close commands build on these steps. m_sheetSaved and
 * m_lastSaveWrote carry the save state between them. FormCreate has to run before the handlers do,
 * since it creates m_record.
 */
#include "udekigata.h"

#include "SheetReplace.h"
#include "MasterMenus.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "Backup.h"
#include "AdvStringGrid.h"
#include "EntryGridView.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "Settings.h"
#include "HelpPage.h"
#include "ProgressWindow.h"
#include "SheetStorage.h"
#include "StartupCheck.h"
#include "Tdeki.h"
#include "TfKikakuti.h"
#include "TfCalender.h"
#include "TfComboKoujiList.h"
#include "TfSelectCode.h"
#include "WaitCursor.h"
#include "uTorimatomehyou.h"
#include "uEditkoji.h"
#include "Xkanrizu.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "ChartJobs.h"
#include "uDekiPrinter.h"
#include "HistForm.h"
#include "uDekiGraph.h"
#include "uDekiSim.h"
#include "uRomenkeikaku.h"
#include "uikatuhenkou.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "uSaimoku.h"
#include "udekiDM.h"
#include "uInsatuDateAll.h"
#include "uhyoujyun.h"
#include "usimei.h"
#include "DekiKikaku.h"
#include "UserAction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>


QString ProductName() { return QStringLiteral("ソルベナ"); }

namespace {

// Same yyyy/MM/dd form that ToForm writes into ComboBox5, so a cleared form and a loaded sheet
// show dates alike.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

// These two words are the stored form of a check box. ToForm compares with "Checked" exactly and
// takes other text as off, so changing the spelling here would switch off the boxes of sheets
// already stored.
QString checkedText(const QCheckBox *b)
{
    return b->isChecked() ? QStringLiteral("Checked") : QStringLiteral("UnChecked");
}

// Index text of a radio group read back; anything unreadable gives 0.
int indexOf(const QString &text)
{
    // Spaces around the number are accepted: " 2 " gives 2, while "" and "abc" give 0, the first
    // button of the group.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A list box shows any stored text, also one its current items lack (a
// decimals text chosen under another unit).
void setComboText(QComboBox *box, const QString &text)
{
    // An editable box takes the text as it is, without touching its list.
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    if (!text.isEmpty() && box->findText(text) < 0)
        box->addItem(text);
    // The text is looked up again because it may just have been appended. With the items 0 and 1,
    // a stored "3" is added as third item and selected at index 2. An empty text that is not in
    // the list gives -1, which leaves the box with nothing selected.
    box->setCurrentIndex(box->findText(text));
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// A button of the window: no default button, at most 110 px wide.
QPushButton *commandButton(QWidget *parent, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMaximumWidth(110);
    return b;
}

TDropCombo *headerCombo(QWidget *parent, int width)
{
    auto *c = new TDropCombo(parent);
    // The minimum width and the six-character length set the size, so a long job or work name in
    // the list does not widen the box and push the header apart.
    c->setMinimumWidth(width);
    c->setMinimumContentsLength(6);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The small "チェック中" window shown while the database is checked at start.
class TfDekigataKidouCheck : public QDialog {
public:
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for, so
    // the window offers no close button while the check is running.
    explicit TfDekigataKidouCheck(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    {
        setWindowTitle(QStringLiteral("チェック中"));
        auto *l = new QLabel(QStringLiteral("データベースをチェックしています。起動するまでお待ちください。"), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(l);
        resize(430, 52);
    }
};

}  // namespace


// Asks whether to save and reports the answer as the exec() result: 6 for yes, 7 for no, 2 for
// cancel. Esc or the window's close button gives QDialog's own 0. N4Click tests for 6 and 7 and
// treats the rest as cancel, so the numbers here and there must stay in step.
TfSaveCheck::TfSaveCheck(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("保存確認"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("入力したデータを保存しますか？"), this));
    auto *row = new QHBoxLayout;
    auto *yes = new QPushButton(QStringLiteral("はい"), this);
    auto *no = new QPushButton(QStringLiteral("いいえ"), this);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    row->addWidget(yes);
    row->addWidget(no);
    row->addWidget(cancel);
    lay->addLayout(row);
    useraction::connect(yes, &QPushButton::clicked, this, [this] { done(6); });
    useraction::connect(no, &QPushButton::clicked, this, [this] { done(7); });
    useraction::connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

// ---- the window -----------------------------------------------------------

Tfdekigata::Tfdekigata(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ProductName());
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    setFont(f);
    buildControls();
    buildMenus();
    // The three grids must exist by now, so buildControls comes first. The grid object gets a
    // callback instead of a copy of the settings, so it can ask for the units, decimals and layout
    // the controls show at that moment.
    m_entry = new entry::EntryGrid(Ad1, Ad2, Ad3, [this] { return entrySettings(); }, this);
    m_entry->installPopupMenu();
    m_saveCheck = new TfSaveCheck(this);
    // Wired last, because the handlers are attached to the controls, the menu actions and m_entry,
    // which must all have been created.
    connectHandlers();
    // Wide enough for the five-point grid, within the screen.
    const GridModel &g = *Ad1->grid();
    // Sum of the three leading columns, the data columns of the five-point layout, both frame
    // edges and the vertical scroll bar, so that switching from three to five points needs no
    // wider window.
    const int gridWidth = g.colWidth(0) + g.colWidth(1) + g.colWidth(2) + entry::DataColumnsWidthOf(entry::Layout::Height5)
                          + 2 * Ad1->frameWidth() + Ad1->verticalScrollBar()->sizeHint().width();
    // The cast relies on buildControls having set a QScrollArea as the central widget; another
    // central widget would make it invalid.
    const int frame = static_cast<QScrollArea *>(centralWidget())->frameWidth();
    // At least 869 px wide, more if the grid asks for it. A grid width of 900 with a 1 px frame
    // gives 900 + 2 + 12 = 914. The menu bar's height is added to the 702 px meant for the
    // content.
    QSize size(std::max(869, gridWidth + 2 * frame + 12), 702 + menuBar()->sizeHint().height());
    // The window's own screen is preferred and the primary screen is the fallback. The available
    // area leaves out the task bar; without a screen the computed size stays.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size());
    resize(size);
}

Tfdekigata::~Tfdekigata() = default;

void Tfdekigata::buildControls()
{
    auto *scroll = new QScrollArea(this);
    // The body grows with the window, and scroll bars appear when the window is smaller than the
    // body's minimum. That keeps the controls reachable after the constructor has cut the size to
    // a small screen.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    setCentralWidget(scroll);
    auto *main = new QVBoxLayout(body);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->addWidget(buildHeaderFields(body), 1);
    top->addLayout(buildLayoutChoices(body));
    main->addLayout(top);
    main->addLayout(buildSettingsRow(body));

    // Middle: the entry grid.
    Ad1 = new AdvStringGrid(19, entry::kAd1Rows, body);
    Ad1->setMinimumHeight(260);
    // Stretch 1 gives the spare height of the window to the entry grid; the panels above and below
    // have no stretch of their own.
    main->addWidget(Ad1, 1);

    main->addWidget(buildLowerPanel(body));
}

// Upper panel: key and header values.
QWidget *Tfdekigata::buildHeaderFields(QWidget *body)
{
    auto *panel1 = new QWidget(body);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setMaximumWidth(520);
    auto *up = new QGridLayout(panel1);
    up->setContentsMargins(0, 0, 0, 0);
    up->setHorizontalSpacing(4);
    up->setVerticalSpacing(3);

    Button1 = commandButton(body, QStringLiteral("工事名"));
    Edit1 = new QLineEdit(body);
    Edit1->setMaximumWidth(90);
    ComboBox1 = headerCombo(body, 220);
    ComboBox1->replacesList = true;
    Button11 = commandButton(body, QStringLiteral("データ一覧"));
    Button2 = commandButton(body, QStringLiteral("工種名"));
    ComboBox2 = headerCombo(body, 140);
    Button12 = commandButton(body, QStringLiteral("細目名"));
    ComboBox11 = headerCombo(body, 140);
    Button3 = commandButton(body, QStringLiteral("工区名"));
    ComboBox3 = headerCombo(body, 140);
    ComboBox4 = headerCombo(body, 120);
    ComboBox5 = headerCombo(body, 110);
    Button10 = commandButton(body, QStringLiteral("測定者"));
    ComboBox6 = headerCombo(body, 140);
    Edit2 = new QLineEdit(body);
    Edit3 = new QLineEdit(body);

    int r = 0;
    up->addWidget(Button1, r, 0);
    up->addWidget(Edit1, r, 1);
    up->addWidget(ComboBox1, r, 2, 1, 3);
    up->addWidget(Button11, r, 5);
    ++r;
    up->addWidget(Button2, r, 0);
    up->addWidget(ComboBox2, r, 1, 1, 2);
    up->addWidget(Button12, r, 3);
    up->addWidget(ComboBox11, r, 4, 1, 2);
    ++r;
    up->addWidget(Button3, r, 0);
    up->addWidget(ComboBox3, r, 1, 1, 2);
    up->addWidget(new QLabel(QStringLiteral("測定項目"), body), r, 3, Qt::AlignRight);
    up->addWidget(ComboBox4, r, 4);
    ++r;
    up->addWidget(new QLabel(QStringLiteral("測定日"), body), r, 0, Qt::AlignRight);
    up->addWidget(ComboBox5, r, 1);
    up->addWidget(Button10, r, 2, Qt::AlignRight);
    up->addWidget(ComboBox6, r, 3, 1, 2);
    ++r;
    up->addWidget(new QLabel(QStringLiteral("測点距離"), body), r, 0, Qt::AlignRight);
    up->addWidget(Edit2, r, 1);
    up->addWidget(new QLabel(QStringLiteral("摘　要"), body), r, 2, Qt::AlignRight);
    up->addWidget(Edit3, r, 3, 1, 3);

    // Set a second time, now that the fields are in the layout and its minimum size is known. With
    // a larger font that minimum can pass 520 px, and the earlier limit would then squeeze the
    // fields.
    panel1->setMaximumWidth(std::max(520, up->minimumSize().width()));
    Edit2->setMaximumWidth(120);
    return panel1;
}

// Right side of the upper panel: layout choices.
QGridLayout *Tfdekigata::buildLayoutChoices(QWidget *body)
{
    auto *opts = new QGridLayout;
    opts->setContentsMargins(0, 0, 0, 0);
    opts->setSpacing(3);
    RadioGroup4 = new TRadioGroup(QStringLiteral("区分"),
                                  {QStringLiteral("開発局"), QStringLiteral("土木現業所"), QStringLiteral("支庁")}, 3, body);
    // The order of these captions is part of the stored data. FormToDb writes the index, so 厚さ is
    // stored as "1", and ToForm selects by it again. A new caption may be added at the end, but a
    // changed order would change the meaning of stored sheets. The same holds for RadioGroup1 and
    // RadioGroup3 below.
    RadioGroup2 = new TRadioGroup(QStringLiteral("・データ様式"),
                                  {QStringLiteral("高さ"), QStringLiteral("厚さ"), QStringLiteral("幅")}, 3, body);
    RadioGroup1 = new TRadioGroup(QStringLiteral("・高さ入力項目数"), {QStringLiteral("3点"), QStringLiteral("5点")}, 2, body);
    RadioGroup3 = new TRadioGroup(QStringLiteral("測点名"),
                                  {QStringLiteral("SP"), QStringLiteral("KP"), QStringLiteral("No"), QStringLiteral("なし")}, 4, body);
    auto *weight = new QGroupBox(QStringLiteral("重さ・下がり"), body);
    auto *l = new QHBoxLayout(weight);
    l->setContentsMargins(6, 2, 6, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("重さ"), weight);
    CheckBox2 = new QCheckBox(QStringLiteral("下がり"), weight);
    l->addWidget(CheckBox1);
    l->addWidget(CheckBox2);

    opts->addWidget(RadioGroup4, 0, 0, 1, 2);
    opts->addWidget(RadioGroup2, 1, 0);
    opts->addWidget(RadioGroup1, 1, 1);
    opts->addWidget(RadioGroup3, 2, 0);
    opts->addWidget(weight, 2, 1);
    return opts;
}

// Input units, decimals, the period and the sort and new-sheet buttons.
QHBoxLayout *Tfdekigata::buildSettingsRow(QWidget *body)
{
    QGroupBox *units = buildUnitBox(body);
    QGroupBox *digits = buildDecimalsBox(body);
    Button15 = commandButton(body, QStringLiteral("規格値"));
    Button16 = commandButton(body, QStringLiteral("自 期間"));
    Button17 = commandButton(body, QStringLiteral("至 期間"));
    Edit6 = new QLineEdit(body);
    Edit7 = new QLineEdit(body);
    Edit6->setFixedWidth(90);
    Edit7->setFixedWidth(90);
    Button9 = commandButton(body, QStringLiteral("測点順に並べ替え"));
    Button18 = commandButton(body, QStringLiteral("入力シート新規作成"));

    auto *second = new QHBoxLayout;
    // Titles as labels above the boxes: a group box title clips the
    // Japanese glyphs at the bottom.
    for (const auto &[title, box] : {std::pair{QStringLiteral("・入力単位"), units}, std::pair{QStringLiteral("・出力桁"), digits}}) {
        auto *col = new QVBoxLayout;
        col->setSpacing(1);
        col->addWidget(new QLabel(title, body));
        col->addWidget(box, 1);
        second->addLayout(col);
    }
    auto *period = new QGridLayout;
    period->addWidget(Button16, 0, 0);
    period->addWidget(Edit6, 0, 1);
    period->addWidget(Button17, 1, 0);
    period->addWidget(Edit7, 1, 1);
    second->addLayout(period);
    auto *side = new QGridLayout;
    side->addWidget(Button15, 0, 0);
    side->addWidget(Button9, 0, 1);
    side->addWidget(Button18, 1, 0, 1, 2);
    second->addLayout(side);
    second->addStretch(1);
    return second;
}

QGroupBox *Tfdekigata::buildUnitBox(QWidget *body)
{
    auto *units = new QGroupBox(body);
    auto *l = new QGridLayout(units);
    l->setContentsMargins(6, 2, 6, 2);
    ComboBox7 = new TDropCombo(units);
    ComboBox8 = new TDropCombo(units);
    // Not editable, so the user can pick only a listed unit. fillDecimals compares these exact
    // texts to decide how many decimals to offer.
    for (TDropCombo *c : {ComboBox7, ComboBox8}) {
        c->setEditable(false);
        c->setFixedWidth(60);
        c->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m")});
    }
    l->addWidget(new QLabel(QStringLiteral("・設計・実測値"), units), 0, 0);
    l->addWidget(ComboBox7, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("・設計・実測値の差"), units), 1, 0);
    l->addWidget(ComboBox8, 1, 1);
    return units;
}

QGroupBox *Tfdekigata::buildDecimalsBox(QWidget *body)
{
    auto *digits = new QGroupBox(body);
    auto *l = new QGridLayout(digits);
    l->setContentsMargins(6, 2, 6, 2);
    ComboBox9 = new TDropCombo(digits);
    ComboBox10 = new TDropCombo(digits);
    ComboBox12 = new TDropCombo(digits);
    const QString labels[] = {QStringLiteral("・入力・出力時"), QStringLiteral("・平均値の計算時"),
                              QStringLiteral("・差の計算時")};
    TDropCombo *boxes[] = {ComboBox9, ComboBox10, ComboBox12};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setEditable(false);
        boxes[i]->setFixedWidth(50);
        // 0 and 1 suit mm, the unit FormClear selects. The list is built anew by fillDecimals when
        // the box drops down or ToForm loads a sheet.
        boxes[i]->addItems({QStringLiteral("0"), QStringLiteral("1")});
        l->addWidget(new QLabel(labels[i], digits), i, 0);
        l->addWidget(new QLabel(QStringLiteral("小数第"), digits), i, 1);
        l->addWidget(boxes[i], i, 2);
        l->addWidget(new QLabel(QStringLiteral("位"), digits), i, 3);
    }
    return digits;
}

// Lower panel: tolerance and totals grids, recalculation, commands and
// chart options.
QWidget *Tfdekigata::buildLowerPanel(QWidget *body)
{
    auto *panel2 = new QWidget(body);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *low = new QHBoxLayout(panel2);
    low->setContentsMargins(0, 0, 0, 0);
    low->setSpacing(4);
    // Both grids must be created before buildTotalUnits runs below, since it takes its heights
    // from Ad3.
    Ad2 = new AdvStringGrid(3, 3, panel2);
    Ad2->setFixedSize(212, 84);
    Ad3 = new AdvStringGrid(2, 3, panel2);
    Ad3->setFixedSize(150, 84);
    low->addWidget(Ad2);
    low->addWidget(Ad3);
    low->addWidget(buildTotalUnits(panel2));
    low->addWidget(buildRecalcButtons(panel2));
    low->addLayout(buildCommandArea(body, panel2), 1);
    return panel2;
}

// The unit labels stand level with the rows of Ad3.
QWidget *Tfdekigata::buildTotalUnits(QWidget *panel2)
{
    auto *unitsBox = new QWidget(panel2);
    unitsBox->setFixedHeight(Ad3->height());
    auto *unitsCol = new QVBoxLayout(unitsBox);
    // The top margin equals the grid's frame, and each label is as high as one grid row. Together
    // they keep mm, 箇所 and mm beside rows 0, 1 and 2 of Ad3; a different row height or a spacing
    // here would let the labels drift.
    unitsCol->setContentsMargins(0, Ad3->frameWidth(), 0, 0);
    unitsCol->setSpacing(0);
    Label18 = new QLabel(QStringLiteral("mm"), unitsBox);
    Label19 = new QLabel(QStringLiteral("箇所"), unitsBox);
    Label20 = new QLabel(QStringLiteral("mm"), unitsBox);
    for (QLabel *l : {Label18, Label19, Label20}) {
        l->setFixedHeight(Ad3->verticalHeader()->defaultSectionSize());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        unitsCol->addWidget(l);
    }
    unitsCol->addStretch(1);
    return unitsBox;
}

QWidget *Tfdekigata::buildRecalcButtons(QWidget *panel2)
{
    auto *panel7 = new QWidget(panel2);
    panel7->setObjectName(QStringLiteral("Panel7"));
    auto *p7 = new QVBoxLayout(panel7);
    p7->setContentsMargins(0, 0, 0, 0);
    Button7 = new QPushButton(QStringLiteral("→"), panel7);
    Button8 = new QPushButton(QStringLiteral("再計算"), panel7);
    Button19 = new QPushButton(QStringLiteral("SIM"), panel7);
    // Hidden until FormShow asks SimModeEnabled whether the button is to be shown.
    Button19->setVisible(false);
    for (QPushButton *b : {Button7, Button8, Button19}) {
        b->setAutoDefault(false);
        b->setFixedWidth(64);
        p7->addWidget(b);
    }
    return panel7;
}

// The command buttons, the class width and scale step, the line switches.
QGridLayout *Tfdekigata::buildCommandArea(QWidget *body, QWidget *panel2)
{
    auto *cmd = new QGridLayout;
    cmd->setHorizontalSpacing(4);
    Button5 = commandButton(body, QStringLiteral("登録"));
    Button4 = commandButton(body, QStringLiteral("データシート"));
    Button13 = commandButton(body, QStringLiteral("ヒストグラム"));
    Button14 = commandButton(body, QStringLiteral("管理図"));
    Button6 = commandButton(body, QStringLiteral("閉じる"));
    Button20 = commandButton(body, QStringLiteral("OS"));
    Button20->setVisible(false);
    auto *histBox = new QGroupBox(QStringLiteral("ヒストグラム分布(mm)"), panel2);
    Edit4 = new QLineEdit(histBox);
    Edit4->setFixedWidth(60);
    (new QHBoxLayout(histBox))->addWidget(Edit4);
    auto *chartBox = new QGroupBox(QStringLiteral("管理図目盛"), panel2);
    Edit5 = new QLineEdit(chartBox);
    Edit5->setFixedWidth(60);
    (new QHBoxLayout(chartBox))->addWidget(Edit5);
    CheckBox3 = new QCheckBox(QStringLiteral("80%ライン"), panel2);
    CheckBox4 = new QCheckBox(QStringLiteral("50%ライン"), panel2);
    CheckBox5 = new QCheckBox(QStringLiteral("社内規格80％ライン"), panel2);
    CheckBox6 = new QCheckBox(QStringLiteral("社内規格50%ライン"), panel2);
    // A fixed width replaces both the minimum and the 110 px maximum from commandButton, so these
    // five stay equally wide in one row.
    for (QPushButton *b : {Button5, Button4, Button13, Button14, Button6})
        b->setFixedWidth(74);
    cmd->addWidget(Button5, 0, 0);
    cmd->addWidget(Button4, 0, 1);
    cmd->addWidget(Button13, 0, 2);
    cmd->addWidget(Button14, 0, 3);
    cmd->addWidget(Button6, 0, 4);
    // 150 px, or wider when the title needs it (a narrower box clips it).
    for (QGroupBox *b : {histBox, chartBox})
        b->setFixedWidth(std::max(150, b->minimumSizeHint().width()));
    cmd->addWidget(histBox, 1, 0, 1, 2);
    cmd->addWidget(chartBox, 1, 2, 1, 2);
    auto *lines = new QGridLayout;
    lines->addWidget(CheckBox3, 0, 0);
    lines->addWidget(CheckBox4, 0, 1);
    lines->addWidget(CheckBox5, 1, 0);
    lines->addWidget(CheckBox6, 1, 1);
    cmd->addLayout(lines, 2, 0, 1, 5);
    return cmd;
}

void Tfdekigata::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Adds one entry to a menu and returns its action, which the menu owns. Passing false for the
    // last argument gives an entry that is greyed out from the start.
    auto item = [](QMenu *m, const QString &caption, bool live = true) {
        QAction *a = m->addAction(caption);
        a->setEnabled(live);
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    N1 = item(file, QStringLiteral("新規作成(&N)"));
    O1 = item(file, QStringLiteral("開く(&O)"));
    N22 = item(file, QStringLiteral("表示工事名でデータリストを開く(&U)"));
    QMenu *del = file->addMenu(QStringLiteral("データ削除(&E)"));
    N5 = item(del, QStringLiteral("選択した工事名データ全て削除"));
    N6 = item(del, QStringLiteral("表示中のデータのみ削除"));
    N17 = item(del, QStringLiteral("選択して削除"));
    P1 = item(file, QStringLiteral("まとめて印刷(&P)"));
    N14 = item(file, QStringLiteral("バックアップを保存する(&B)"));
    N20 = item(file, QStringLiteral("データエクスポート"));
    N21 = item(file, QStringLiteral("データインポート"));
    N26 = item(file, QStringLiteral("バラツキ状態印刷"));
    N4 = item(file, QStringLiteral("閉じる"));

    QMenu *data = bar->addMenu(QStringLiteral("データ(&D)"));
    K1 = item(data, QStringLiteral("工事登録(&K)"));
    S1 = item(data, QStringLiteral("工種登録(&S)"));
    M1 = item(data, QStringLiteral("細目登録(&M)"));
    C1 = item(data, QStringLiteral("工区登録(&C)"));
    T1 = item(data, QStringLiteral("測定者登録(&T)"));
    R1 = item(data, QStringLiteral("路面計画の入力(&R)"));
    N9 = item(data, QStringLiteral("取りまとめ表作成(&H)"));
    I1 = item(data, QStringLiteral("一括変更(&I)"));

    QMenu *opt = bar->addMenu(QStringLiteral("オプション(&O)"));
    H1 = item(opt, QStringLiteral("標準値の登録(&H)"));
    J1 = item(opt, QStringLiteral("規格値の登録(&J)"));
    K2 = item(opt, QStringLiteral("環境設定(&K)"));
    Simulation1 = item(opt, QStringLiteral("Simulation"), false);
    Simulation1->setVisible(false);
    N16 = item(opt, QStringLiteral("データベースチェック"));

    QMenu *help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    H3 = item(help, QStringLiteral("ソルベナヘルプ(&H)"));
}

void Tfdekigata::connectHandlers()
{
    useraction::connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    // Button6 goes straight to closeEvent, which asks about unsaved rows through
    // ConfirmSheetReplace. The menu entry N4 asks with its own dialog first and then closes by the
    // same way.
    useraction::connect(Button6, &QPushButton::clicked, this, [this] { close(); });
    useraction::connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    useraction::connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    useraction::connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    useraction::connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    useraction::connect(K2, &QAction::triggered, this, [this] { K2Click(); });
    useraction::connect(N16, &QAction::triggered, this, [this] { N16Click(); });
    useraction::connect(P1, &QAction::triggered, this, [this] { P1Click(); });
    useraction::connect(N9, &QAction::triggered, this,
            [this] { fTorimatomehyou()->ShowModalFor(ComboBox1->currentText(), Edit1->text()); });
    useraction::connect(H1, &QAction::triggered, this, [this] { fHyoujyun()->exec(); });
    useraction::connect(H3, &QAction::triggered, this, [] { OpenHelpPage(programFolder()); });
    useraction::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    useraction::connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    useraction::connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    useraction::connect(O1, &QAction::triggered, this, [this] { O1Click(); });
    useraction::connect(N22, &QAction::triggered, this, [this] { N22Click(); });
    useraction::connect(N17, &QAction::triggered, this, [this] { N17Click(); });
    useraction::connect(N20, &QAction::triggered, this, [this] { N20Click(); });
    useraction::connect(N21, &QAction::triggered, this, [this] { N21Click(); });
    useraction::connect(N14, &QAction::triggered, this, [this] { N14Click(); });
    useraction::connect(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    useraction::connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    useraction::connect(N26, &QAction::triggered, this, [this] { N26Click(); });
    // Opening the list of ComboBox1 runs the job chooser, whereas the other header lists are
    // refilled from the database each time they open.
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    ConnectMasterDialogs(*this);

    // Period dates from the calendar.
    auto pickDate = [this](QLineEdit *target) {
        TfCalender cal(this);
        if (cal.exec() == 1)
            target->setText(cal.resultText());
    };
    useraction::connect(Button16, &QPushButton::clicked, this, [this, pickDate] { pickDate(Edit6); });
    useraction::connect(Button17, &QPushButton::clicked, this, [this, pickDate] { pickDate(Edit7); });

    // Drop-down lists of the header boxes.
    ComboBox2->onDropDown = [this] {
        // The division chosen in the form goes into the record before the work types are read, so
        // the record matches what the window shows. As in the other lists, the items are fetched
        // before the box is emptied: a read that throws leaves the old list in place.
        m_record->kubun = AuthorityText(AuthorityOfIndex(RadioGroup4->itemIndex()));
        const QStringList items = GetKousyuList();
        ComboBox2->clear();
        ComboBox2->addItems(items);
    };
    ComboBox3->onDropDown = [this] {
        // GetKoukuList gets nothing but the record, so the job and work type shown in the boxes
        // have to be copied into it first. Without that it would work with the names of the sheet
        // handled before.
        m_record->Kouji->kojimei = ComboBox1->currentText();
        m_record->Kousyu->Kousyumei = ComboBox2->currentText();
        const QStringList items = GetKoukuList(*m_record);
        ComboBox3->clear();
        ComboBox3->addItems(items);
    };
    ComboBox4->onDropDown = [this] {
        // The whole form is handed over here, not just the key, so the record's header values are
        // replaced by what the window shows. The rows in LineDate are not touched.
        FormToDb();
        const QStringList items = GetKoumokuList();
        ComboBox4->clear();
        ComboBox4->addItems(items);
    };
    ComboBox11->onDropDown = [this] {
        const QStringList items = TSaimoku().GetData();
        ComboBox11->clear();
        ComboBox11->addItems(items);
    };
    ComboBox6->onDropDown = [this] {
        const QStringList items = m_record->Shimei->MakeSokuteisyaList();
        ComboBox6->clear();
        ComboBox6->addItems(items);
    };
    // The decimals for input and output follow the unit of the values in ComboBox7. Those for the
    // average and for the difference follow the difference unit in ComboBox8, so with m and mm
    // chosen ComboBox9 offers 0 to 3 and the other two offer 0 and 1.
    ComboBox9->onDropDown = [this] { fillDecimals(ComboBox9, ComboBox7->currentText()); };
    ComboBox10->onDropDown = [this] { fillDecimals(ComboBox10, ComboBox8->currentText()); };
    ComboBox12->onDropDown = [this] { fillDecimals(ComboBox12, ComboBox8->currentText()); };

    // A choice from a key list opens that sheet.
    for (TDropCombo *c : {ComboBox2, ComboBox3, ComboBox4, ComboBox11})
        useraction::connect(c, qOverload<int>(&QComboBox::activated), this, [this](int) { AllOpenDate(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex. Code that
    // sets ComboBox8 itself, as FormClear and ToForm do, therefore has to set the two unit labels
    // as well.
    useraction::connect(ComboBox8, qOverload<int>(&QComboBox::activated), this, [this](int) {
        Label18->setText(ComboBox8->currentText());
        Label20->setText(ComboBox8->currentText());
    });

    // Unsaved marks.
    useraction::connect(Edit3, &QLineEdit::textEdited, this, [this] { m_sheetSaved = false; });
    // textEdited reports typing, not text set by the program, so loading or clearing a sheet does
    // not mark it as unsaved through these boxes.
    useraction::connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, [this] { m_sheetSaved = false; });
    useraction::connect(m_entry, &entry::EntryGrid::sheetChanged, this, [this] { m_sheetSaved = false; });

    // Line options stored at once.
    useraction::connect(CheckBox3, &QCheckBox::clicked, this, [](bool on) { settings::Line80Shown.set(on); });
    // The clicked signal is not sent by setChecked, so showing the stored switches in FormShow
    // does not write them back.
    useraction::connect(CheckBox4, &QCheckBox::clicked, this, [](bool on) { settings::Line50Shown.set(on); });
    useraction::connect(CheckBox5, &QCheckBox::clicked, this, [](bool on) { settings::Company80Shown.set(on); });
    useraction::connect(CheckBox6, &QCheckBox::clicked, this, [](bool on) { settings::Company50Shown.set(on); });

    // Entry grid commands.
    useraction::connect(Button7, &QPushButton::clicked, this, [this] {
        // The click changes the direction first; the caption is read afterwards so that the button
        // shows the new one.
        m_entry->Button7Click();
        Button7->setText(m_entry->directionCaption());
    });
    useraction::connect(Button8, &QPushButton::clicked, this, [this] { m_entry->Button8Click(); });
    // The 下がり switch is one of the settings handed to the grid, so the figures must be worked out
    // again when it changes.
    useraction::connect(CheckBox2, &QCheckBox::clicked, this, [this] { m_entry->Button8Click(); });
    useraction::connect(Button9, &QPushButton::clicked, this, [this] { m_entry->Button9Click(); });
    useraction::connect(Button18, &QPushButton::clicked, this, [this] { m_entry->Button18Click(); });
    useraction::connect(RadioGroup1, &TRadioGroup::clicked, this, [this] { m_entry->RadioGroup1Click(); });
    useraction::connect(RadioGroup2, &TRadioGroup::clicked, this, [this] { dataFormClicked(); });
    ConnectSimulation(*this);
    useraction::connect(I1, &QAction::triggered, this, [this] { I1Click(*this); });
    useraction::connect(R1, &QAction::triggered, this, [this] { R1Click(*this); });
}

// For callers that choose the data form by program. The work of a click is called directly here,
// so the point count and the grid layout follow the new form.
void Tfdekigata::SetDataForm(int index)
{
    RadioGroup2->setItemIndex(index);
    dataFormClicked();
}

void Tfdekigata::dataFormClicked()
{
    // Five points exist for the height form alone. Going from 高さ with 5点 to 厚さ sets the points
    // back to 3点 and disables the choice. This has to precede RadioGroup2Click: the grid reads
    // form and points through entrySettings and would otherwise get form 1 together with five
    // points.
    if (RadioGroup2->itemIndex() != 0)
        RadioGroup1->setItemIndex(0);
    RadioGroup1->setEnabled(RadioGroup2->itemIndex() == 0);
    m_entry->RadioGroup2Click();
}

// Refills a decimals list for a unit: 0 to 3 for m, 0 and 1 for cm and mm. With another unit, an
// empty one included, it returns before touching the box.
void Tfdekigata::fillDecimals(QComboBox *box, const QString &unit)
{
    QStringList items;
    if (unit == QLatin1String("m"))
        items = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    else if (unit == QLatin1String("cm") || unit == QLatin1String("mm"))
        items = {QStringLiteral("0"), QStringLiteral("1")};
    else
        return;
    // The choice is saved before clear() removes it. Changing from m to mm with "3" chosen gives
    // the list 0, 1, 3 with 3 still selected; an empty box gets the first item, 0.
    const QString keep = box->currentText();
    box->clear();
    box->addItems(items);
    // The decimals chosen stay, also when the new unit does not list them.
    setComboText(box, keep.isEmpty() ? items.first() : keep);
}

// Takes a fresh reading of the controls for the entry grid. ComboBox12 gives the decimals of the
// difference and ComboBox10 those of the average; FormToDb stores the same boxes as SanoKetasu and
// syuturyoku2.
entry::EntrySettings Tfdekigata::entrySettings() const
{
    entry::EntrySettings s;
    s.valueUnit = ComboBox7->currentText();
    s.diffUnit = ComboBox8->currentText();
    s.valueDecimals = ComboBox9->currentText();
    s.diffDecimals = ComboBox12->currentText();
    s.averageDecimals = ComboBox10->currentText();
    s.sagari = CheckBox2->isChecked();
    // A negative index, meaning no button is chosen, counts as 0, so the grid gets a usable form
    // and point count.
    s.dataForm = std::max(0, RadioGroup2->itemIndex());
    s.points = std::max(0, RadioGroup1->itemIndex());
    s.surveyPointInterval = Edit2->text();
    return s;
}

// ---- start-up -------------------------------------------------------------

void Tfdekigata::CheckFileDB()
{
    // Creates the database file if it is missing. An existing file is left as it is, and an empty
    // path means there is nothing to create.
    const QString path = GetDbFileName();
    if (!path.isEmpty() && !QFileInfo::exists(path))
        fb::createDatabase(path);
}

void Tfdekigata::runDatabaseCheck()
{
    const WaitCursor wait;
    // The order matters: the file has to exist before its tables can be listed, and missing tables
    // are made before missing fields are looked for. The steps share one TdekiDm, which holds the
    // table list between the calls.
    CheckFileDB();
    TdekiDm dm;
    dm.GetTableList();
    dm.CheckTableAndMake();
    dm.CheckFieldAndMake();
}

// Prepares the settings, the database and the shared record, then empties the form. It must run
// before the window is used, because the handlers use m_record without testing it for null.
void Tfdekigata::FormCreate()
{
    // 1. First run: the documents folder holds the database.
    if (settings::DataFolder.read().isEmpty()) {
        const QString docs = GetSpecialFolderPath(5);
        msg::information(docs + QStringLiteral("が初期保存場所です。"));
        // The folder is stored before CheckFileDB asks for the database path, and mkpath below
        // creates it with any missing parents, since a file cannot be created in a folder that
        // does not exist.
        settings::DataFolder.write(docs);
        msg::information(QStringLiteral("データベースのファイルを作成します。"));
        QDir().mkpath(docs);
        // On a first run the record is made here, ahead of the database work; step 3 then finds it
        // and does not replace it.
        m_record = std::make_unique<Tdeki>();
        CheckFileDB();
        TdekiDm dm;
        dm.GetTableList();
        dm.CheckTableAndMake();
        dm.CheckFieldAndMake();
    }
    // 2. Backup folder: documents/VERDANO_BACKUP, never the program's folder
    // (a rebuild or a new copy of the program would take the backups with it).
    if (settings::BackupFolder.read().isEmpty()) {
        msg::information(QStringLiteral("バックアップの保存場所が指定されていません。保存場所を設定してください。"));
        const QString folder = backup::DefaultBackupFolder(GetSpecialFolderPath(5));
        if (!folder.isEmpty()) {
            msg::information(folder + QStringLiteral("が初期保存場所です。\n保存場所はオプション > 環境設定で変更できます。"));
            settings::BackupFolder.write(folder);
        }
    }
    // 3. The shared record.
    if (!m_record) {
        m_record = std::make_unique<Tdeki>();
    }
    // 4. Database check after a version change.
    const QString version = FileVersionValue(QString(), QStringLiteral("FileVerSion"));
    const QString stored = settings::CheckedVersion.read();
    // Any difference starts the check, also a change to an older version, because the texts are
    // compared for equality and not for order.
    if (stored.isEmpty() || stored != version) {
        TfDekigataKidouCheck check(this);
        check.show();
        check.raise();
        // The check blocks this thread, so the pending events are handled once to get the notice
        // painted. The window goes away when the block ends and check is destroyed.
        QCoreApplication::processEvents();
        runDatabaseCheck();
        // Written after the check has finished. If the check throws, the old value remains and the
        // next start tries again.
        settings::CheckedVersion.write(version);
    }
    // 5., 6.
    FormClear();
    ClearDekiData(*m_record);
}

void Tfdekigata::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown again, for example after being
    // minimised. The flag keeps FormShow, which reloads the stored switches, to the first time.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tfdekigata::FormShow()
{
    setWindowTitle(ProductName() + QChar(0x3000) + FileVersionValue(QString(), QStringLiteral("FileVerSion")));
    MakeHyoujyun();
    m_sheetSaved = true;
    CheckBox3->setChecked(settings::Line80Shown.on());
    CheckBox4->setChecked(settings::Line50Shown.on());
    Ad1->setClipboardShortcuts(true);

    settings::StoreDefaultsIfEmpty({&settings::SheetPlusSign, &settings::SheetDetailName, &settings::ChartDetailName,
                                    &settings::PageNumbers, &settings::JyucyusyaCaption, &settings::Company50Shown,
                                    &settings::Company80Shown, &settings::PercentRounding, &settings::ChartPeriodDates,
                                    &settings::RemarksVirtualLines, &settings::RemarksAverageMark, &settings::DateStyle,
                                    &settings::SheetMinusColour, &settings::HistScale, &settings::SheetSectionName});
    // Read after StoreDefaultsIfEmpty, whose list includes both company line settings; read
    // earlier, a first start would show the boxes without the stored defaults.
    CheckBox6->setChecked(settings::Company50Shown.on());
    CheckBox5->setChecked(settings::Company80Shown.on());
    Button19->setVisible(SimModeEnabled());
}

// Puts the controls into the state of a new, empty sheet that counts as saved. The record keeps
// its values, so the delete commands and FormCreate also call ClearDekiData.
void Tfdekigata::FormClear()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // Must agree with item 0 of ComboBox8, selected below, which is mm.
    Label18->setText(QStringLiteral("mm"));
    Label20->setText(QStringLiteral("mm"));
    for (TDropCombo *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox6, ComboBox11})
        setComboText(c, QString());
    setComboText(ComboBox4, QStringLiteral("高さ"));
    setComboText(ComboBox5, today());
    ComboBox7->setCurrentIndex(0);
    ComboBox8->setCurrentIndex(0);
    for (TDropCombo *c : {ComboBox9, ComboBox10, ComboBox12})
        c->setCurrentIndex(c->findText(QStringLiteral("0")));
    RadioGroup1->setItemIndex(0);
    RadioGroup2->setItemIndex(0);
    // The previous sheet may have been of a form that disables the point choice. Form 0 is
    // selected here by program, without the click that would enable it again.
    RadioGroup1->setEnabled(true);
    RadioGroup3->setItemIndex(3);
    RadioGroup4->setItemIndex(0);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    // Comes after the radio buttons and units, because the grid reads them through its settings
    // callback.
    m_entry->FormClear();
    // Set after the grid is emptied, so a change reported by the grid while clearing does not
    // leave the new sheet marked as unsaved.
    m_sheetSaved = true;
    Edit4->setText(QStringLiteral("10"));
    Edit5->setText(QStringLiteral("10"));
    Edit6->setText(today());
    Edit7->setText(today());
}

// Empties the names, settings, totals and limits of a record. The job code, the measurement date,
// kubun, tekiyou, Bunpu and the two period dates keep their values until the next FormToDb
// overwrites them, and LineDate keeps its rows until it is rebuilt. The nested objects must exist.
void ClearDekiData(Tdeki &rec)
{
    rec.Kouji->kojimei.clear();
    rec.Shimei->sokuteisya.clear();
    rec.Kousyu->Kousyumei.clear();
    rec.Kouku->Koukumei.clear();
    rec.Koumoku.clear();
    rec.koumokusu.clear();
    rec.SaimokuMei.clear();
    for (QString *s : {&rec.yousiki, &rec.sokutenmei, &rec.Sokutenkyori, &rec.nyuryoku1, &rec.nyuryoku2,
                       &rec.syuturyoku1, &rec.syuturyoku2, &rec.omosa, &rec.sagari, &rec.goukei,
                       &rec.sokutensu, &rec.heikinti, &rec.jyougen1, &rec.jyougen2, &rec.kagen1,
                       &rec.kagen2, &rec.SanoKetasu, &rec.KanrizuMemori, &rec.JyougenMoji, &rec.KagenMoji})
        s->clear();
}

// ---- hand-over --------------------------------------------------------------

void Tfdekigata::FormToDb()
{
    // Copies the header controls into the record but not the grid rows, which LineGetDate
    // collects. The totals and limits come from cells of Ad3 and Ad2, so the sheet should be
    // recalculated before this call when they matter, as Button5Click does.
    Tdeki &r = *m_record;
    r.Kouji->SetCode(Edit1->text());
    // Assigned after SetCode, so the name in the box is what the record ends up with, whatever the
    // code stands for.
    r.Kouji->kojimei = ComboBox1->currentText();
    r.Shimei->sokuteisya = ComboBox6->currentText();
    r.Kousyu->Kousyumei = ComboBox2->currentText();
    r.Kouku->Koukumei = ComboBox3->currentText();
    r.Sokuteibi = SafeStrToDate(ComboBox5->currentText());
    r.Koumoku = ComboBox4->currentText();
    // The choices are stored as index text: 5点 becomes "1", and a group without a choice becomes
    // "0".
    r.koumokusu = QString::number(std::max(0, RadioGroup1->itemIndex()));
    r.yousiki = QString::number(std::max(0, RadioGroup2->itemIndex()));
    r.sokutenmei = QString::number(std::max(0, RadioGroup3->itemIndex()));
    r.Sokutenkyori = Edit2->text();
    r.nyuryoku1 = ComboBox7->currentText();
    r.nyuryoku2 = ComboBox8->currentText();
    r.syuturyoku1 = ComboBox9->currentText();
    r.syuturyoku2 = ComboBox10->currentText();
    r.SaimokuMei = ComboBox11->currentText();
    r.omosa = checkedText(CheckBox1);
    r.sagari = checkedText(CheckBox2);
    // Cells are addressed as column, row. Ad3 has its values in column 1, rows 0 to 2; Ad2 has
    // them in columns 1 and 2, with the upper limits in row 1 and the lower limits in row 2.
    // ToForm writes the same cells back.
    r.goukei = Ad3->cell(1, 0);
    r.sokutensu = Ad3->cell(1, 1);
    r.heikinti = Ad3->cell(1, 2);
    r.jyougen1 = Ad2->cell(1, 1);
    r.jyougen2 = Ad2->cell(2, 1);
    r.kagen1 = Ad2->cell(1, 2);
    r.kagen2 = Ad2->cell(2, 2);
    r.kubun = AuthorityText(AuthorityOfIndex(RadioGroup4->itemIndex()));
    r.tekiyou = Edit3->text();
    r.Bunpu = Edit4->text();
    r.SanoKetasu = ComboBox12->currentText();
    // An empty chart step is stored as 10, the value FormClear puts in the box.
    r.KanrizuMemori = Edit5->text().isEmpty() ? QStringLiteral("10") : Edit5->text();
    r.Hiduke1 = Edit6->text();
    r.Hiduke2 = Edit7->text();
}

void Tfdekigata::ToForm()
{
    // Shows the record in the controls. It is not a full mirror of FormToDb: the code box Edit1 is
    // left as it is. Setting the key boxes here does not start AllOpenDate again, since that is
    // tied to a choice made by the user.
    const Tdeki &r = *m_record;
    setComboText(ComboBox1, r.Kouji->kojimei);
    setComboText(ComboBox6, r.Shimei->sokuteisya);
    setComboText(ComboBox2, r.Kousyu->Kousyumei);
    setComboText(ComboBox3, r.Kouku->Koukumei);
    setComboText(ComboBox5, r.Sokuteibi.toString(QStringLiteral("yyyy/MM/dd")));
    setComboText(ComboBox4, r.Koumoku);
    RadioGroup1->setItemIndex(indexOf(r.koumokusu));
    RadioGroup2->setItemIndex(indexOf(r.yousiki));
    // The radio button is set without a click, so the rule of dataFormClicked, points for the
    // height form alone, is applied here by hand.
    RadioGroup1->setEnabled(RadioGroup2->itemIndex() == 0);
    RadioGroup3->setItemIndex(indexOf(r.sokutenmei));
    Edit2->setText(r.Sokutenkyori);
    setComboText(ComboBox7, r.nyuryoku1);
    setComboText(ComboBox8, r.nyuryoku2);
    // The list is fitted to the stored unit first and the stored decimals are selected afterwards.
    // fillDecimals by itself would keep the choice of the sheet shown before: with "3" still
    // selected and a stored "1", the second call is what brings 1 up.
    fillDecimals(ComboBox9, r.nyuryoku1);
    setComboText(ComboBox9, r.syuturyoku1);
    fillDecimals(ComboBox10, r.nyuryoku2);
    setComboText(ComboBox10, r.syuturyoku2);
    setComboText(ComboBox11, r.SaimokuMei);
    CheckBox1->setChecked(r.omosa == QLatin1String("Checked"));
    CheckBox2->setChecked(r.sagari == QLatin1String("Checked"));
    Ad3->setCell(1, 0, r.goukei);
    Ad3->setCell(1, 1, r.sokutensu);
    Ad3->setCell(1, 2, r.heikinti);
    Ad2->setCell(1, 1, r.jyougen1);
    Ad2->setCell(2, 1, r.jyougen2);
    Ad2->setCell(1, 2, r.kagen1);
    Ad2->setCell(2, 2, r.kagen2);
    // A record without kubun leaves the division as the user has set it.
    if (!r.kubun.isEmpty())
        RadioGroup4->setItemIndex(AuthorityIndex(AuthorityOfNumber(r.kubun)));
    Edit3->setText(r.tekiyou);
    Edit4->setText(r.Bunpu.isEmpty() ? QStringLiteral("1") : r.Bunpu);
    fillDecimals(ComboBox12, r.nyuryoku2);
    setComboText(ComboBox12, r.SanoKetasu.isEmpty() ? QStringLiteral("0") : r.SanoKetasu);
    Edit5->setText(r.KanrizuMemori);
    Edit6->setText(r.Hiduke1);
    Edit7->setText(r.Hiduke2);
    // Taken from the box after it was set, so the labels beside the totals show the same unit as
    // ComboBox8.
    Label18->setText(ComboBox8->currentText());
    Label20->setText(ComboBox8->currentText());
}

// Rebuilds the record's rows from the grid. Row 0 holds the headings, so reading starts at 1.
void Tfdekigata::LineGetDate()
{
    Tdeki &r = *m_record;
    r.LineDate.clear();
    // Number of data columns by layout: 12 for heights at three points, 18 at five points, 6 for
    // thickness and width. 18 reaches the last of Ad1's 19 columns, column 0 not being read. ToAd3
    // uses the same three numbers, so a change has to be made in both.
    int lastCol = 12;
    if (RadioGroup2->itemIndex() > 0)
        lastCol = 6;
    else if (RadioGroup1->itemIndex() > 0)
        lastCol = 18;
    GridModel *g = Ad1->grid();
    for (int i = 1; i < g->rowCount(); ++i) {
        // A row counts as used when column 1 has text. Without it the row is passed over, even if
        // later columns are filled in.
        if (g->cell(1, i).isEmpty())
            continue;
        QStringList cells;
        for (int k = 1; k <= lastCol; ++k)
            cells << g->cell(k, i);
        // The grid row number i goes along with the cells, so blank rows between used ones do not
        // change the number a row gets: with rows 1 and 4 filled, the list has two entries made
        // with 1 and 4.
        r.LineDate << linedate::MakeRow(r.ID, cells, i);
    }
}

// Writes the record's rows into the grid. The column count comes from the record and not from the
// radio buttons, so the header must be loaded first. Old cells are not emptied here; AllOpenDate
// does that beforehand.
void Tfdekigata::ToAd3()
{
    const Tdeki &r = *m_record;
    int count = 12;
    if (r.yousiki != QLatin1String("0"))
        count = 6;
    else if (r.koumokusu != QLatin1String("0"))
        count = 18;
    GridModel *g = Ad1->grid();
    g->beginUpdate();
    // Rows are placed by their position in the list, entry 0 going to grid row 1. Entries beyond
    // the last grid row are not shown. Column k takes field k + 1, so column 1 reads field 2 and
    // column 18 reads field 19.
    for (int n = 0; n < r.LineDate.size() && n + 1 < g->rowCount(); ++n)
        for (int k = 1; k <= count; ++k)
            g->setCell(k, n + 1, LineDateField(r.LineDate[n], k + 1));
    g->endUpdate();
}

void Tfdekigata::AllOpenDate()
{
    const WaitCursor wait;
    // The key is taken from the boxes as they are now, so this must precede the test whether such
    // a sheet is stored.
    FormToDb();
    Tdeki &r = *m_record;
    if (HeadExists(r.KojiMei(), r.KousyuMei(), r.KoukuMei(), r.Koumoku, r.SaimokuMei)) {
        r.LineDate.clear();
        // The tolerances of the rule go in before the stored header, so whatever LoadHeadData
        // fills in has the last word.
        GetKikakuti(r);
        LoadHeadData(r);
        // Form and points must be on the controls before Ad1make lays out the columns, because the
        // grid gets its layout through entrySettings. The old cells are emptied in between, and
        // the new rows are written once the columns fit them.
        ToForm();
        Ad1->grid()->clearNormalCells();
        m_entry->Ad1make();
        LoadLineData(r);
        ToAd3();
        // Set at the end, so that a change reported by the grid while it was being filled does not
        // count as an edit.
        m_sheetSaved = true;
    } else {
        // A key not stored yet: the tolerances come from the rule; the rows
        // typed so far stay and stay unsaved.
        GetKikakuti(r);
        // Shows the new limits in Ad2. The header values came from this same form a moment ago, so
        // the user's entries are put back.
        ToForm();
    }
}

// ---- commands -------------------------------------------------------------

void Tfdekigata::Button5Click()
{
    const WaitCursor wait;
    // Cleared before anything can fail. If the save is refused or throws, the callers that read
    // this flag, N4Click, ConfirmSheetReplace and the print jobs, see that nothing was written.
    m_lastSaveWrote = false;
    // Recalculated before FormToDb, which reads the total, count, average and limits from the
    // grids; the other way round the sheet would be stored with the figures from before the last
    // edit.
    m_entry->Saikeisan();
    FormToDb();
    Tdeki &r = *m_record;
    // Master names (a job only with its code; a section with the sheet's job).
    if (!r.Kouji->Code().isEmpty() && !r.Kouji->kojimei.isEmpty())
        r.Kouji->PutData();
    if (!r.Kousyu->Kousyumei.isEmpty())
        r.Kousyu->PutData();
    // The section takes the sheet's job name and code before PutDate, because it is stored as
    // belonging to a job.
    r.Kouku->koujimei = r.Kouji->kojimei;
    r.Kouku->KOUJIID = r.Kouji->Code();
    if (!r.Kouku->Koukumei.isEmpty())
        r.Kouku->PutDate();
    if (!r.Shimei->sokuteisya.isEmpty())
        r.Shimei->PutData();
    if (!r.SaimokuMei.isEmpty()) {
        TSaimoku detail;
        detail.Saimokumei = r.SaimokuMei;
        detail.PutData();
    }
    // Header and rows in one transaction: a row that cannot be stored leaves
    // the stored sheet as it was (no header without its rows).
    LineGetDate();
    const bool wrote = SaveSheetData(r);
    if (wrote)
        LineGetDate();  // the rows now carry the sheet's ID
    if (!r.Kouku->Koukumei.isEmpty())
        r.Kouku->PutDate();
    if (!r.Kousyu->Kousyumei.isEmpty())
        r.Kousyu->PutData();
    // Start values set on the record's kikaku before EnsureKikakuData is called with it. The call
    // needs both a work type and an item name and does not depend on whether the sheet was
    // written.
    r.kikaku->gouhi = QStringLiteral("UnChecked");
    r.kikaku->jyouken.clear();
    r.kikaku->jisyamei = QStringLiteral("社内規格");
    if (!r.Kousyu->Kousyumei.isEmpty() && !r.Koumoku.isEmpty())
        EnsureKikakuData(r);
    m_lastSaveWrote = wrote;
    // After a refused save the mark stays as it was, so unsaved rows are still asked about on
    // closing.
    if (wrote)
        m_sheetSaved = true;
}

void Tfdekigata::N1Click() { FormClear(); }

void Tfdekigata::N5Click()
{
    if (msg::show(msg::Kind::Information, QStringLiteral("データを削除しますか？"), msg::Buttons::YesNo) != msg::Answer::Yes)
        return;
    // DeleteKojiSheets gets the record, so the job shown in the window has to be copied into it
    // first.
    FormToDb();
    bool stopped = false;
    qint64 deleted = 0, total = 0;
    {
        // The inner block ends the wait cursor and the progress window before the closing message
        // appears. The three results are copied to variables outside it because progress no longer
        // exists by then.
        const WaitCursor wait;
        ProgressWindow progress(this, QStringLiteral("データ削除"), QStringLiteral("データを削除しています。"));
        DeleteKojiSheets(*m_record, progress.report());
        stopped = progress.stopped();
        deleted = progress.done();
        total = progress.total();
    }
    // The form is emptied after a stopped run too, since the sheet on display may be among those
    // already deleted.
    FormClear();
    ClearDekiData(*m_record);
    // The first marker is the total and the second the number deleted: 12 of 30 gives 30 件のうち 12
    // 件.
    if (stopped)
        msg::information(QStringLiteral("削除を中止しました。\n%1 件のうち %2 件のデータを削除しました。").arg(total).arg(deleted));
}

void Tfdekigata::N6Click()
{
    if (msg::show(msg::Kind::Information, QStringLiteral("データを削除しますか？"), msg::Buttons::YesNo) != msg::Answer::Yes)
        return;
    // DeleteSheetData has nothing but the record to go by, so the record is brought up to date
    // with the window before the call.
    FormToDb();
    DeleteSheetData(*m_record);
    FormClear();
    ClearDekiData(*m_record);
}

void Tfdekigata::closeEvent(QCloseEvent *e)
{
    // Close only after a save that wrote; otherwise (a refusal, a database
    // error raised out of the save) keep the user's rows.
    e->ignore();
    // The event is ignored at first and accepted at the very end, so leaving this block early in
    // any way keeps the window open.
    useraction::run(QStringLiteral("閉じる"), [&] {
        if (ConfirmSheetReplace())
            e->accept();
    });
}

bool Tfdekigata::ConfirmSheetReplace()
{
    // The leading :: picks the free function, which this member's name would otherwise hide. The
    // callback saves and returns whether rows were really written, so a refused save does not
    // count as leave to replace the sheet.
    return ::ConfirmSheetReplace(m_sheetSaved, [this] {
        Button5Click();
        return m_lastSaveWrote;
    });
}

void Tfdekigata::N4Click()
{
    if (m_sheetSaved) {
        close();
        return;
    }
    switch (m_saveCheck->exec()) {
    case 6:
        Button5Click();
        // The save was refused, so the window stays open with the rows in it.
        if (!m_lastSaveWrote)
            return;
        m_sheetSaved = true;
        close();
        return;
    case 7:
        // The user gave up the changes. Marking the sheet as saved lets closeEvent go on without
        // asking the same question again.
        m_sheetSaved = true;
        close();
        return;
    default:
        return;
    }
}

void Tfdekigata::Button1Click()
{
    const QList<KojiListItem> jobs = m_record->Kouji->MakeList();
    // An empty result means the user left the chooser; code and name then stay as they are.
    const std::optional<QStringList> row = fSelectCode()->chooseJob(jobs);
    if (row && !row->isEmpty()) {
        // Column 0 of the chosen row is the job code. Code and name are read back from the record
        // after SetCode, so both boxes show what the record holds.
        m_record->Kouji->SetCode(row->at(0));
        Edit1->setText(m_record->Kouji->Code());
        setComboText(ComboBox1, m_record->Kouji->kojimei);
    }
}

void Tfdekigata::ComboBox1DropDown()
{
    // Code and name are replaced together, so they belong to the same job. No sheet is opened
    // here, as ComboBox1 is not among the boxes tied to AllOpenDate; that happens with the next
    // choice in one of those lists.
    if (const std::optional<KojiListItem> job = fComboKoujiList()->choose()) {
        Edit1->setText(job->code);
        setComboText(ComboBox1, job->name);
    }
}

void Tfdekigata::N16Click()
{
    // The same check that FormCreate runs after a version change, here on request and after a
    // confirmation.
    if (ConfirmMainFileBeforeCheck())
        runDatabaseCheck();
}

void Tfdekigata::Button4Click()
{
    DataSheetPrintInput in;
    fillPrintInput(in);
    in.yousiki = RadioGroup2->itemIndex();
    in.points = RadioGroup1->itemIndex();
    // May be null, hence the test before the switch is kept.
    TKikaku *rule = KikakutiRecord();
    const DataSheetPrintResult res = PrintDataSheet(in, this);
    // The tolerance dialog's record keeps the switch of the rule printed by.
    if (rule)
        rule->KeepGouhi(res.rule);
    // The class width goes in through fillPrintInput and comes back in the result, so the box
    // shows the width the print ended with.
    Edit4->setText(res.classWidth);
}

void Tfdekigata::P1Click()
{
    // The batch sets the 80 %/50 % switches per row.
    OpenInsatuDateAll(this, BatchMainState{ComboBox1->currentText(), Edit1->text(), chartInputs(), KikakutiRecord()});
}

ChartInputs Tfdekigata::chartInputs() const
{
    ChartInputs c;
    c.omosa = CheckBox1->isChecked();
    c.line80 = CheckBox3->isChecked();
    c.line50 = CheckBox4->isChecked();
    c.company80 = CheckBox5->isChecked();
    c.company50 = CheckBox6->isChecked();
    return c;
}

// Fills the part that the data sheet and the charts share. The record is lent, not handed over,
// and the callbacks hold this window, so the input must not outlive it.
void Tfdekigata::fillPrintInput(SheetPrintInput &in)
{
    in.record = m_record.get();
    in.jobName = ComboBox1->currentText();
    in.authority = AuthorityOfIndex(RadioGroup4->itemIndex());
    in.classWidth = Edit4->text();
    // A copy from the time of the call. A save made later through in.save changes m_sheetSaved but
    // not this value, so the print code has to go by what the callback returns.
    in.sheetSaved = m_sheetSaved;
    in.save = [this] {
        Button5Click();
        return m_lastSaveWrote;
    };
    in.formToDb = [this] { FormToDb(); };
    in.standard = &hyoujyunStore();
}

ChartJobInput Tfdekigata::chartJobInput()
{
    ChartJobInput in;
    // Shared part first, then what only the charts need: the scale step and the line switches,
    // read from the boxes as they stand.
    fillPrintInput(in);
    in.chartStep = Edit5->text();
    in.chart = chartInputs();
    return in;
}

void Tfdekigata::Button14Click()
{
    // The text in the box goes in as the class width and is replaced by the one the job returns;
    // Button13Click does the same for the histogram.
    Edit4->setText(KanrizuButtonPrint(chartJobInput(), this));
}

void Tfdekigata::Button13Click()
{
    Edit4->setText(HistButtonPrint(chartJobInput(), this));
}

void Tfdekigata::N26Click()
{
    // The job gets callbacks instead of finished data: it can have the record refreshed from the
    // form and ask the user to confirm the tables when it needs to.
    RadarJobInput in;
    in.record = m_record.get();
    in.formToDb = [this] { FormToDb(); };
    in.confirm = [this](RadarTables &t) { return ConfirmDekiGraph(this, t); };
    in.parent = this;
    KeepLastSheetCharted(*m_record, PrintDispersion(in));
}

void Tfdekigata::K2Click()
{
    Tfkankyouset *dlg = fkankyouset();
    // The dialog object is reused, so the stored folders are put in each time; otherwise it would
    // still show text from an earlier cancelled visit.
    dlg->Edit1()->setText(settings::DataFolder.read());
    dlg->Edit5()->setText(settings::BackupFolder.read());
    if (dlg->exec() != QDialog::Accepted)
        return;
    // The data folder may now point elsewhere. The check creates a database there if none exists
    // and adds missing tables and fields, so the next command finds a usable one.
    runDatabaseCheck();
}

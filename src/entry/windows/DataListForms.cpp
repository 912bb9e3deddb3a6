/*
 * Lets the user pick stored sheets to open, delete or export, and reads an exchange file into the
 * entry grids. The list dialogs only hold a choice; the main-window command that ran one reads the
 * choice after it has closed and acts on it. The registered-data browser differs: it writes its
 * choices into the main window itself and closes afterwards. Either way a sheet is opened by
 * setting the window's key fields first and calling AllOpenDate last. Opening and importing ask
 * ConfirmSheetReplace before they touch the window's fields or grids, and a refusal ends them
 * there.
 */
#include "DataListForms.h"

#include "AdvStringGrid.h"
#include "ExchangeFile.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Settings.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "EntryGridView.h"
#include "ProgressWindow.h"
#include "WaitCursor.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The captions stand in the order in which a row is written by FillHeadListView and read back by
// HeadRowOf: the ID, then the five sub-items. Swapping two of them here alone would put a caption
// over the wrong values.
const std::vector<std::pair<QString, int>> kListColumns = {
    {QStringLiteral("工事ID"), 100}, {QStringLiteral("工事名"), 160}, {QStringLiteral("工種名"), 110},
    {QStringLiteral("工区名"), 90},  {QStringLiteral("項目"), 70},     {QStringLiteral("細目名"), 90}};

// Callers create the buttons without a parent, so each gets one here and is deleted with its
// dialog. The leading stretch pushes the buttons to the right. The returned row has no owner until
// the caller adds it to a layout.
QHBoxLayout *buttonRow(QWidget *parent, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        b->setParent(parent);
        row->addWidget(b);
    }
    return row;
}

// The chosen sheet's key into the main window, then AllOpenDate.
void openKey(Tfdekigata &w, const HeadListRow &row)
{
    w.Edit1->setText(row.kojiId);
    w.ComboBox1->setEditText(row.kojimei);
    w.ComboBox2->setEditText(row.kousyumei);
    w.ComboBox3->setEditText(row.koukumei);
    w.ComboBox4->setEditText(row.koumoku);
    w.ComboBox11->setEditText(row.saimokumei);
    w.AllOpenDate();
}

}  // namespace

// The view is emptied first, so a second call replaces the rows instead of adding to them.
void FillHeadListView(TListView *view, const QList<HeadListRow> &rows)
{
    view->clearItems();
    for (const HeadListRow &r : rows)
        view->addItem(r.kojiId, r.subItems());
}

// Undoes FillHeadListView by position: cell i goes into parts[i]. The loop stops at the shorter of
// the two, so a row of four cells fills kojiId to koukumei and leaves koumoku and saimokumei
// empty.
HeadListRow HeadRowOf(const QStringList &viewRow)
{
    HeadListRow r;
    QString *parts[] = {&r.kojiId, &r.kojimei, &r.kousyumei, &r.koukumei, &r.koumoku, &r.saimokumei};
    for (int i = 0; i < 6 && i < viewRow.size(); ++i)
        *parts[i] = viewRow[i];
    return r;
}

// ---- the sheet list to open -------------------------------------------------

int &TfDatayomikomi::sortState() { return RunSortState<TfDatayomikomi>(); }

TfDatayomikomi::TfDatayomikomi(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データの読み込み"));
    resize(640, 400);
    // The sort state lives outside the dialog because openFromList builds a new dialog for each
    // opening; a member would lose the chosen order on closing.
    m_list = new TListView(&sortState(), this);
    m_list->setColumns(kListColumns);
    m_select = new QPushButton(QStringLiteral("選択"));
    m_close = new QPushButton(QStringLiteral("閉じる"));
    m_select->setDefault(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(buttonRow(this, {m_select, m_close}));
    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The double click goes through the button, so both ways of choosing share one path to
    // accept().
    connect(m_list, &TListView::rowDoubleClicked, m_select, &QPushButton::click);
}

// ---- the list to delete from --------------------------------------------------

TfDeleteDataDekigataForm::TfDeleteDataDekigataForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データ一覧"));
    resize(640, 400);
    m_list = new TListView(&m_state, this);
    // A copy, so that the changed caption stays out of the columns shared with the list to open.
    auto cols = kListColumns;
    cols[0].first = QStringLiteral("工事ＩＤ");
    m_list->setColumns(cols);
    // The headings stop reacting and the list's own click handler is cut off, so the rows keep the
    // order in which they were filled.
    m_list->header()->setSectionsClickable(false);
    disconnect(m_list->header(), &QHeaderView::sectionClicked, m_list, nullptr);
    m_delete = new QPushButton(QStringLiteral("削除"));
    m_close = new QPushButton(QStringLiteral("閉じる"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(buttonRow(this, {m_delete, m_close}));
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &TListView::rowDoubleClicked, m_delete, &QPushButton::click);
}

// ---- registered-data browser ----------------------------------------------------

TfTourokudataitiran::TfTourokudataitiran(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("登録データ一覧"));
    resize(980, 420);
    const QString captions[] = {QStringLiteral("工事名"), QStringLiteral("工種名"), QStringLiteral("工区名"),
                                QStringLiteral("細目名"), QStringLiteral("様式"), QStringLiteral("項目数"),
                                QStringLiteral("測定日")};
    const int stretch[] = {3, 2, 2, 2, 2, 1, 2};
    auto *grid = new QGridLayout;
    // k counts the lists from 1, as List, EditOf and ListClick do, while the arrays start at 0:
    // 細目名 is list 4 at index 3. The click handler copies k, since the loop variable is gone by the
    // time of a click.
    for (int k = 1; k <= 7; ++k) {
        auto *list = new QListWidget(this);
        auto *edit = new QLineEdit(this);
        edit->setReadOnly(true);
        m_lists[k - 1] = list;
        m_edits[k - 1] = edit;
        grid->addWidget(new QLabel(captions[k - 1], this), 0, k - 1);
        grid->addWidget(list, 1, k - 1);
        grid->addWidget(edit, 2, k - 1);
        grid->setColumnStretch(k - 1, stretch[k - 1]);
        useraction::connect(list, &QListWidget::itemClicked, this, [this, k] { ListClick(k); });
    }
    m_read = new QPushButton(QStringLiteral("読み込み"));
    m_close = new QPushButton(QStringLiteral("閉じる"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("※工事名→工種名→工区名→測定項目→測定日の順に選択してください。"), this));
    lay->addLayout(grid);
    lay->addLayout(buttonRow(this, {m_read, m_close}));
    useraction::connect(m_read, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Each showing starts over at list 1, so earlier choices are dropped and the job list is queried
// again.
void TfTourokudataitiran::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Reset();
}

// The new Titiran forgets the names chosen before. It has to be in place before fill(1), which
// runs its query on it.
void TfTourokudataitiran::Reset()
{
    clearAfter(0);
    m_itiran = Titiran();
    m_code.clear();
    fill(1);
}

// Keeps lists 1 to k and empties those that depend on them: clearAfter(3) clears lists and edits 4
// to 7. The job code belongs to the choice in list 1, so it goes only when that list is emptied
// too.
void TfTourokudataitiran::clearAfter(int k)
{
    for (int i = k + 1; i <= 7; ++i) {
        m_lists[i - 1]->clear();
        m_edits[i - 1]->clear();
    }
    if (k < 1)
        m_code.clear();
}

void TfTourokudataitiran::fill(int k)
{
    // All seven queries share this result list. It is emptied first so that entries of the list
    // filled before cannot turn up in list k.
    m_itiran.Cyusyutu.clear();
    switch (k) {
    case 1: m_itiran.ItiranKojiList(); break;
    case 2: m_itiran.ItiranKousyuList(); break;
    case 3: m_itiran.ItiranKoukuList(); break;
    case 4: m_itiran.ItiranSaimokuList(); break;
    case 5: m_itiran.ItiranKoumokuList(); break;
    case 6: m_itiran.ItiranKoumokusuList(); break;
    case 7: m_itiran.ItiranSokuteibiList(); break;
    default: return;
    }
    for (const ItiranItem &it : m_itiran.Cyusyutu) {
        auto *item = new QListWidgetItem(it.text, m_lists[k - 1]);
        item->setData(Qt::UserRole, it.value);
        item->setData(Qt::UserRole + 1, it.code);
    }
}

void TfTourokudataitiran::ListClick(int k)
{
    if (k < 1 || k > 7)
        return;
    QListWidgetItem *item = m_lists[k - 1]->currentItem();
    // Nothing depends on the last list, so a click there only sets its edit, from which
    // Button1Click takes the date.
    if (k == 7) {
        if (item)
            m_edits[6]->setText(item->text());
        return;
    }
    // Comes before the check of the item, so a click that leaves no current item still empties the
    // lists below.
    clearAfter(k);
    if (!item)
        return;
    const QString value = item->data(Qt::UserRole).toString();
    // The choice goes into the holder before fill(k + 1) queries the next list. The job code is
    // kept apart in m_code until Button1Click hands it to the window.
    switch (k) {
    case 1:
        m_itiran.Koujimei = value;
        m_code = item->data(Qt::UserRole + 1).toString();
        break;
    case 2: m_itiran.Kousyumei = value; break;
    case 3: m_itiran.Koukumei = value; break;
    case 4: m_itiran.Saimokumei = value; break;
    case 5: m_itiran.yousiki = value; break;
    case 6: m_itiran.koumokusu = value; break;
    }
    // For list 6 the edit gets the shown text and not the value, because Button1Click compares it
    // with 3点 and 5点.
    fill(k + 1);
    // The edit shows the name; "工区名無し" and "細目名無し" stand for the empty name.
    m_edits[k - 1]->setText(k == 6 ? item->text() : value);
}

void TfTourokudataitiran::Button1Click()
{
    // Works only as a child of the main window; with another parent or none, nothing happens. A
    // refused ConfirmSheetReplace returns before any field is set and leaves the browser open.
    auto *w = qobject_cast<Tfdekigata *>(parentWidget());
    if (!w || !w->ConfirmSheetReplace())
        return;
    // With no job chosen the window keeps its ID. A chosen job without a code does overwrite it,
    // with an empty text, so the ID of another job cannot stay beside the new name.
    if (!m_code.isEmpty() || !m_edits[0]->text().isEmpty())
        w->Edit1->setText(m_code);
    // The edits do not map straight across: ComboBox4 takes list 5 (様式) and ComboBox11 takes list
    // 4 (細目名).
    w->ComboBox1->setEditText(m_edits[0]->text());
    w->ComboBox2->setEditText(m_edits[1]->text());
    w->ComboBox3->setEditText(m_edits[2]->text());
    w->ComboBox4->setEditText(m_edits[4]->text());
    w->ComboBox11->setEditText(m_edits[3]->text());
    // An empty choice or another text leaves RadioGroup1 as it is.
    if (m_edits[5]->text() == QLatin1String("3点"))
        w->RadioGroup1->setItemIndex(0);
    else if (m_edits[5]->text() == QLatin1String("5点"))
        w->RadioGroup1->setItemIndex(1);
    w->ComboBox5->setEditText(m_edits[6]->text());
    w->AllOpenDate();
    accept();
}

// The browser is found again as a direct child of the main window, which also owns and deletes it.
// Callers must not delete it.
TfTourokudataitiran *fTourokudataitiran(Tfdekigata &main)
{
    // The main window's one browser (its child) keeps its lists between openings.
    if (auto *browser = main.findChild<TfTourokudataitiran *>(QString(), Qt::FindDirectChildrenOnly))
        return browser;
    return new TfTourokudataitiran(&main);
}

// ---- export dialog ----------------------------------------------------------------

void ToggleExportChecks(GridModel &grid, int sheetCount)
{
    // Read once before the loop, which changes row 1 itself. With 3 sheets and row 1 unticked,
    // rows 1 to 3 get ticked and a tick in row 4 stays; with row 1 ticked, row 4 is cleared as
    // well.
    const bool clear = grid.checkBoxState(0, 1);
    grid.beginUpdate();
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (clear)
            grid.setCheckBoxState(0, r, false);
        else if (r <= sheetCount)
            grid.setCheckBoxState(0, r, true);
    }
    grid.endUpdate();
}

TfDekigataEX2::TfDekigataEX2(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データエクスポート"));
    resize(760, 520);
    m_edit1 = new QLineEdit(this);
    m_choose = new QPushButton(QStringLiteral("指定"), this);
    m_ad1 = new AdvStringGrid(7, 5001, this);
    m_ad1->grid()->setFixedCols(0);  // column 0 holds the check boxes
    m_ad1->setEditing(false);
    m_check = new QPushButton(QStringLiteral("チェック"));
    m_save = new QPushButton(QStringLiteral("ファイル保存"));
    m_close = new QPushButton(QStringLiteral("閉じる"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("エクスポート先"), this));
    top->addWidget(m_edit1, 1);
    top->addWidget(m_choose);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_ad1, 1);
    auto *row = buttonRow(this, {m_save, m_close});
    // Index 0 lies before the stretch of buttonRow, so チェック stands at the left, away from the two
    // closing buttons. Its parent is set by hand since buttonRow did not get it.
    row->insertWidget(0, m_check);
    m_check->setParent(this);
    lay->addLayout(row);
    useraction::connect(m_choose, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("データの保存先"),
                                                              settings::DataFolder.read());
        if (!dir.isEmpty())
            m_edit1->setText(QDir::toNativeSeparators(dir));
    });
    useraction::connect(m_check, &QPushButton::clicked, this, [this] { ToggleExportChecks(*m_ad1->grid(), int(m_rows.size())); });
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    GridModel &g = *m_ad1->grid();
    const char *heads[] = {"", "ID", "工事名", "工種名", "工区名", "測定項目", "細目名"};
    for (int c = 0; c < 7; ++c)
        g.setCell(c, 0, QString::fromUtf8(heads[c]));
    g.setColWidth(0, 30);
    g.setColWidth(1, 70);
    g.setColWidth(2, 180);
}

void TfDekigataEX2::SetSheets(const QList<HeadListRow> &rows)
{
    m_rows = rows;
    GridModel &g = *m_ad1->grid();
    g.beginUpdate();
    // One heading row is added to the larger of 5000 and the number of sheets: 10 sheets give 5001
    // rows, 6000 give 6001. Sheet i stands in row i + 1 and its cells start at column 1, beside
    // the check boxes.
    g.setRowCount(std::max<int>(5000, int(rows.size())) + 1);
    g.clearNormalCells();
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = QStringList{rows[i].kojiId} + rows[i].subItems();
        for (int c = 0; c < 6; ++c)
            g.setCell(c + 1, i + 1, cells[c]);
    }
    g.endUpdate();
}

// The boxes are added here and not in the constructor, after SetSheets has fixed the number of
// rows. Each showing starts with all boxes unticked and the folder taken from the settings.
void TfDekigataEX2::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_edit1->setText(settings::DataFolder.read());
    GridModel &g = *m_ad1->grid();
    g.beginUpdate();
    for (int r = 1; r < g.rowCount(); ++r) {
        g.addCheckBox(0, r, false);
        g.setAlignment(0, r, Qt::AlignCenter);
    }
    g.endUpdate();
}

// Row r stands for m_rows[r - 1], so this relies on the grid keeping the order SetSheets gave it.
QList<HeadListRow> TfDekigataEX2::CheckedSheets() const
{
    QList<HeadListRow> out;
    const GridModel &g = *m_ad1->grid();
    for (int r = 1; r < g.rowCount(); ++r) {
        if (!g.checkBoxState(0, r))
            continue;
        // A ticked row without a sheet exports an empty one, as its key says.
        out << (r - 1 < m_rows.size() ? m_rows[r - 1] : HeadListRow());
    }
    return out;
}

// ---- main-window commands ------------------------------------------------------------

namespace {

void openFromList(Tfdekigata &w, const QList<HeadListRow> &rows)
{
    TfDatayomikomi dlg(&w);
    FillHeadListView(dlg.ListView1(), rows);
    // The rows were added after the list was built, so the order kept from an earlier opening is
    // applied now.
    dlg.ListView1()->resort();
    if (dlg.exec() != QDialog::Accepted || !dlg.ListView1()->hasSelection())
        return;
    // The row is picked before the save question, so closing the list without a choice asks
    // nothing.
    const HeadListRow row = HeadRowOf(dlg.ListView1()->selectedRow());
    if (w.ConfirmSheetReplace())
        openKey(w, row);
}

}  // namespace

void Tfdekigata::O1Click() { openFromList(*this, StoredHeadList()); }

void Tfdekigata::N22Click() { openFromList(*this, StoredHeadList(ComboBox1->currentText())); }

void Tfdekigata::N17Click()
{
    TfDeleteDataDekigataForm dlg(this);
    FillHeadListView(dlg.ListView1(), StoredHeadList());
    if (dlg.exec() != QDialog::Accepted || !dlg.ListView1()->hasSelection())
        return;
    const HeadListRow row = HeadRowOf(dlg.ListView1()->selectedRow());
    // Asked after the list has closed; any answer but Yes leaves the sheet alone.
    if (msg::show(msg::Kind::Information, QStringLiteral("データを削除しますか？"), msg::Buttons::YesNo) == msg::Answer::Yes)
        DeleteListedSheet(row);
}

void Tfdekigata::Button11Click()
{
    fTourokudataitiran(*this)->exec();
    // The result of exec() is not looked at, so this runs after 閉じる too. The job is looked up by
    // the name now in ComboBox1, and Edit1 shows the code the record then holds.
    m_record->Kouji->kojimei = ComboBox1->currentText();
    LoadKojiByName(*m_record);
    Edit1->setText(m_record->Kouji->Code());
}

void Tfdekigata::N20Click()
{
    TfDekigataEX2 dlg(this);
    dlg.SetSheets(StoredHeadList());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QList<HeadListRow> sheets = dlg.CheckedSheets();
    QString error;
    QStringList written;
    bool exported = false;
    bool stopped = false;
    {
        // The block ends the wait cursor and the progress window before a message box opens. Since
        // the window is gone afterwards, stopped is read inside.
        const WaitCursor wait;
        ProgressWindow progress(this, QStringLiteral("データエクスポート"), QStringLiteral("ファイルを保存しています。"));
        exported = ExportSheets(sheets, dlg.Edit1()->text(), &written, &error, progress.report());
        stopped = progress.stopped();
    }
    // A failure is reported first, with the stop mentioned if there was one. A stop without
    // failure gives the counts, such as 5 files written out of 12 sheets, and a complete export
    // shows no message.
    if (!exported)
        msg::error((stopped ? QStringLiteral("エクスポートを中止しました。\n") : QString())
                   + QStringLiteral("ファイルを保存できませんでした。\n") + error);
    else if (stopped)
        msg::information(QStringLiteral("エクスポートを中止しました。\n%1 件のうち %2 件のファイルを保存しました。")
                             .arg(sheets.size())
                             .arg(written.size()));
}

void Tfdekigata::N21Click()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), settings::DataFolder.read(),
                                                      QStringLiteral("dtx (*.dtx)"));
    // The name is empty when the file dialog was cancelled.
    if (!file.isEmpty())
        TextToGrid(file);
}

bool Tfdekigata::TextToGrid(const QString &fileName)
{
    // The window's data form, handed over first, decides the layout.
    FormToDb();
    // The file is planned in full before the grids change, so a file that cannot be used leaves
    // them as they were and raises no save question. The heading row does not count as room: 501
    // grid rows take 500 lines.
    const dtx::ImportPlan plan = dtx::PlanImport(dtx::ReadFile(fileName),
                                                 linedate::UsedLines(m_record->yousiki, m_record->koumokusu),
                                                 Ad1->rowCount() - 1);
    if (!plan.ok) {
        msg::warning(plan.message);
        return false;
    }
    if (!ConfirmSheetReplace())
        return false;
    FormToDb();
    m_record->LineDate = plan.rows;
    Ad1->grid()->clearNormalCells();
    entryGrid()->Ad1make();
    ToAd3();
    entryGrid()->Ad3Make();
    // The imported rows are not stored yet, so the sheet counts as unsaved.
    m_sheetSaved = false;
    // A usable plan can carry a message too; it is shown once the rows are in the grid.
    if (!plan.message.isEmpty())
        msg::information(plan.message);
    return true;
}

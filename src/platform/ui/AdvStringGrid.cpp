/*
 * Presents a GridModel as an editable, spreadsheet-like table and turns its input into signals
 * given as column and row. Key presses reach handleKey either from the view or from an open editor
 * through the delegate, which commits the text first. handleKey announces the key, then runs the
 * clipboard commands or passes the key to QTableView. Cell texts, column widths and fixed counts
 * live in the model, and the view follows them through the connections made in init. Methods here
 * take the column first, while Qt's model index takes the row first.
 */
#include "AdvStringGrid.h"

#include <QPalette>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
// ------------------------------------------------------------- GridDelegate

GridDelegate::GridDelegate(AdvStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// A column with a list gets a drop-down that accepts only listed texts. Other columns get the
// standard editor, and a line edit takes over the cell's horizontal alignment so the text does not
// jump when editing starts.
QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QStringList items = m_grid->columnComboItems(index.column());
    if (!items.isEmpty()) {
        auto *box = new QComboBox(parent);
        box->addItems(items);
        box->setEditable(false);
        return box;
    }
    auto *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setAlignment(m_grid->grid()->alignment(index.column(), index.row()) & Qt::AlignHorizontal_Mask);
    return w;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // A text missing from the list gives index -1, so the box opens with nothing chosen.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // With nothing chosen the model is left alone, so opening and leaving the box keeps a cell
        // text that is not in the list.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Up and Down stay with a combo box, which needs them to move through its list, but leave a line
// edit. Returning true keeps the base delegate from handling the same key again after the editor
// was closed here.
bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(object);
        const bool combo = qobject_cast<QComboBox *>(object) != nullptr;
        const int k = ke->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        const bool vertical = !combo && (k == Qt::Key_Up || k == Qt::Key_Down);
        if (editor && (enter || vertical)) {
            // Commit first so the key handlers read the typed text.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Focus goes back to the grid before the key is handled, so a handler that moves the
            // current cell or opens another editor works on a focused grid.
            m_grid->setFocus();
            m_grid->handleKey(ke);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ------------------------------------------------------------ AdvStringGrid

AdvStringGrid::AdvStringGrid(QWidget *parent) : QTableView(parent) { init(5, 5); }

AdvStringGrid::AdvStringGrid(int cols, int rows, QWidget *parent) : QTableView(parent)
{
    init(cols, rows);
}

// The model must be set first, because the selection model, the headers and the column widths
// depend on it. The starting columns were created before the signals are connected, so their
// widths are copied by hand.
void AdvStringGrid::init(int cols, int rows)
{
    m_model = new GridModel(cols, rows, this);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setTabKeyNavigation(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    for (int c = 0; c < cols; ++c)
        setColumnWidth(c, m_model->colWidth(c));
    connect(m_model, &GridModel::colWidthChanged, this, [this](int c, int w) {
        // A single fixed column is shown as the vertical header, so its width has to go there as
        // well as to the hidden column.
        if (c == 0 && m_model->fixedCols() == 1)
            verticalHeader()->setFixedWidth(w);
        setColumnWidth(c, w);
    });
    connect(m_model, &GridModel::cellEdited, this, &AdvStringGrid::cellEdited);
    connect(m_model, &GridModel::fixedChanged, this, &AdvStringGrid::applyFixed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AdvStringGrid::applyFixed);
    // New columns start at the view's default width, so the model's widths are copied before the
    // hidden state is worked out again.
    connect(m_model, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex &, int first, int last) {
        for (int c = first; c <= last; ++c)
            setColumnWidth(c, m_model->colWidth(c));
        applyFixed();
    });
    setGridLineColor(QColor(192, 192, 192));
    applyFixed();
    applyTriggers();
    if (m_model->colCount() > m_model->fixedCols() && m_model->rowCount() > m_model->fixedRows())
        setCurrentCell(m_model->fixedCols(), m_model->fixedRows());
}

// With exactly one fixed row, row 0 is hidden and the horizontal header is shown in its place;
// column 0 and the vertical header work the same way. With any other fixed count the header is
// hidden and row or column 0 stays an ordinary visible one. It runs again after insertions and
// changes of the fixed counts.
void AdvStringGrid::applyFixed()
{
    const bool rowHeader = m_model->fixedRows() == 1;
    const bool colHeader = m_model->fixedCols() == 1;
    horizontalHeader()->setVisible(rowHeader);
    verticalHeader()->setVisible(colHeader);
    for (int r = 0; r < m_model->rowCount(); ++r)
        setRowHidden(r, rowHeader && r == 0);
    for (int c = 0; c < m_model->colCount(); ++c)
        setColumnHidden(c, colHeader && c == 0);
    if (colHeader)
        verticalHeader()->setFixedWidth(m_model->colWidth(0));
}

// Derives the view's edit triggers and selection mode from the two flags, so the setters only
// store a flag and call this.
void AdvStringGrid::applyTriggers()
{
    setEditTriggers(m_editing ? (QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                                 | QAbstractItemView::EditKeyPressed)
                              : QAbstractItemView::NoEditTriggers);
    setSelectionMode(m_rangeSelect ? QAbstractItemView::ContiguousSelection
                                   : QAbstractItemView::SingleSelection);
}

void AdvStringGrid::setEditing(bool on)
{
    m_editing = on;
    applyTriggers();
}

void AdvStringGrid::setRangeSelect(bool on)
{
    m_rangeSelect = on;
    applyTriggers();
}

void AdvStringGrid::setGridLineColor(const QColor &c)
{
    // The style draws the grid in the palette's Mid colour; a style sheet
    // would do the same at a much higher cost for every cell and editor.
    QPalette p = palette();
    p.setColor(QPalette::Mid, c);
    setPalette(p);
}

// Without a current cell the first row below the fixed ones is reported, so callers get a row
// number rather than -1.
int AdvStringGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : m_model->fixedRows();
}

int AdvStringGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : m_model->fixedCols();
}

// A position outside the grid is ignored and the current cell stays.
void AdvStringGrid::setCurrentCell(int col, int row)
{
    if (!m_model->valid(col, row))
        return;
    const QModelIndex i = m_model->index(row, col);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

// Returns the bounding rectangle of the selected cells. Cells at column 2, row 3 and column 3, row
// 5 give left 2, top 3, width 2 and height 3.
QRect AdvStringGrid::selectionRect() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    if (sel.isEmpty())
        return QRect(col(), row(), 1, 1);
    QRect r;
    for (const QModelIndex &i : sel)
        r |= QRect(i.column(), i.row(), 1, 1);
    return r;
}

// Both corners must lie in the grid, otherwise nothing changes. QRect's right and bottom are
// inclusive, so QRect(1, 2, 3, 1) selects columns 1 to 3 of row 2.
void AdvStringGrid::selectRange(const QRect &r)
{
    if (!m_model->valid(r.left(), r.top()) || !m_model->valid(r.right(), r.bottom()))
        return;
    // NoUpdate moves the current cell to the top left corner without touching the selection, which
    // the next call then replaces as a whole.
    selectionModel()->setCurrentIndex(m_model->index(r.top(), r.left()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(m_model->index(r.top(), r.left()),
                                            m_model->index(r.bottom(), r.right())),
                             QItemSelectionModel::ClearAndSelect);
}

void AdvStringGrid::setColumnComboItems(int col, const QStringList &items)
{
    // Removing the entry makes columnComboItems return an empty list, which createEditor takes as
    // the sign for a plain editor.
    if (items.isEmpty())
        m_combos.remove(col);
    else
        m_combos.insert(col, items);
}

void AdvStringGrid::copySelection()
{
    QApplication::clipboard()->setText(m_model->rangeText(selectionRect()));
}

void AdvStringGrid::cutSelection()
{
    // The rectangle is read once, so the cells cleared are exactly those copied.
    const QRect r = selectionRect();
    QApplication::clipboard()->setText(m_model->rangeText(r));
    m_model->clearRect(r);
}

int AdvStringGrid::pasteAtCurrent()
{
    GridModel::PasteLines lines;
    m_model->pasteText(col(), row(), QApplication::clipboard()->text(), &lines);
    return lines.leftOut;
}

// The context menu policy changes only on the first call, so a grid whose menu was never requested
// keeps its default right-click behaviour. The menu belongs to the grid and later calls return the
// same one.
QMenu *AdvStringGrid::popupMenu()
{
    if (!m_popup) {
        m_popup = new QMenu(this);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, m_popup,
                [this](const QPoint &pos) { m_popup->popup(viewport()->mapToGlobal(pos)); });
    }
    return m_popup;
}

// The signal goes out first, and the current cell is read again afterwards. A slot that moves the
// current cell therefore also moves the place where Ctrl+V pastes.
void AdvStringGrid::handleKey(QKeyEvent *e)
{
    emit keyDown(e->key(), e->modifiers(), col(), row());
    if (m_clipboardKeys && (e->modifiers() & Qt::ControlModifier)) {
        switch (e->key()) {
        case Qt::Key_C: copySelection(); e->accept(); return;
        case Qt::Key_X: cutSelection(); e->accept(); emit clipboardEdited(); return;
        case Qt::Key_V: {
            const int origin = row();
            const int leftOut = pasteAtCurrent();
            e->accept();
            emit clipboardEdited();
            // With 10 rows, the current row 7 and 5 clipboard lines, rows 7 to 9 are filled: 3
            // lines are kept and 2 left out. This comes after clipboardEdited, so listeners have
            // already seen the edit.
            if (leftOut > 0)
                emit pastedBeyondGrid(m_model->rowCount() - origin, leftOut);
            return;
        }
        default: break;
        }
    }
    // Enter ends here, so QTableView does not act on it. A move to another cell has to come from a
    // keyDown slot.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void AdvStringGrid::keyPressEvent(QKeyEvent *e)
{
    handleKey(e);
}

void AdvStringGrid::keyReleaseEvent(QKeyEvent *e)
{
    QTableView::keyReleaseEvent(e);
    // Holding a key repeats keyDown but gives a single keyUp, sent after the base class has
    // handled the release.
    if (!e->isAutoRepeat())
        emit keyUp(e->key(), e->modifiers(), col(), row());
}

void AdvStringGrid::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    // Emitted before the base class moves the current cell, so a slot calling row() or col() still
    // gets the previous cell and must use the arguments for the clicked one. Clicks outside the
    // cells emit nothing.
    if (i.isValid())
        emit cellClicked(i.column(), i.row());
    QTableView::mousePressEvent(e);
}


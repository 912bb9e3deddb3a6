/*
 * Keeps a grid of cells in memory and serves it both to Qt views and to code that works without
 * one. Setters store a value and report it through changed(), which sends a notice at once or,
 * between beginUpdate() and endUpdate(), sets a flag that endUpdate() turns into notices for the
 * whole grid. Edits from a view arrive in setData(), which uses the same setters and then emits a
 * signal of its own. m_cells, m_widths, m_cols and m_rows must change together, because valid()
 * looks at the two counts alone before at() indexes the vectors.
 */
#include "GridModel.h"

#include <algorithm>

namespace {
const QColor kFixedColor(240, 240, 240);
constexpr int kDefaultWidth = 64;
}

GridModel::GridModel(int cols, int rows, QObject *parent)
    : QAbstractTableModel(parent)
{
    // Negative sizes become 0, since the casts to size_t below would turn them into huge vector
    // sizes.
    m_cols = std::max(0, cols);
    m_rows = std::max(0, rows);
    m_cells.assign(size_t(m_rows), std::vector<Cell>(size_t(m_cols)));
    m_widths.assign(size_t(m_cols), kDefaultWidth);
}

void GridModel::setColCount(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    if (cols > m_cols) {
        // Qt takes the first and last new column, both inclusive: going from 5 to 8 columns
        // announces 5 to 7. The vectors and m_cols change between the begin and end calls, so that
        // views never see a half-resized grid.
        beginInsertColumns({}, m_cols, cols - 1);
        for (auto &r : m_cells)
            r.resize(size_t(cols));
        m_widths.resize(size_t(cols), kDefaultWidth);
        m_cols = cols;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, m_cols - 1);
        for (auto &r : m_cells)
            r.resize(size_t(cols));
        m_widths.resize(size_t(cols));
        m_cols = cols;
        endRemoveColumns();
    }
}

void GridModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_rows)
        return;
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        // New rows are made with m_cols cells each, which keeps every row as long as the column
        // count.
        m_cells.resize(size_t(rows), std::vector<Cell>(size_t(m_cols)));
        m_rows = rows;
        endInsertRows();
    } else {
        beginRemoveRows({}, rows, m_rows - 1);
        m_cells.resize(size_t(rows));
        m_rows = rows;
        endRemoveRows();
    }
}

void GridModel::setFixedRows(int n)
{
    m_fixedRows = std::max(0, n);
    emit fixedChanged();
    // Default background and item flags depend on isFixed(), so a new limit can alter any cell. An
    // empty grid has no index for its corners, hence the test.
    if (m_rows && m_cols)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

void GridModel::setFixedCols(int n)
{
    m_fixedCols = std::max(0, n);
    emit fixedChanged();
    if (m_rows && m_cols)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

void GridModel::notify(int col, int row, const QList<int> &roles)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, roles);
    // headerData() answers from the fixed cells, so a view that shows them as headers needs this
    // second notice. A cell in a fixed row is reported by its column, otherwise by its row.
    if (row < m_fixedRows || col < m_fixedCols)
        emit headerDataChanged(row < m_fixedRows ? Qt::Horizontal : Qt::Vertical,
                               row < m_fixedRows ? col : row, row < m_fixedRows ? col : row);
}

void GridModel::beginUpdate() { ++m_updateDepth; }

void GridModel::endUpdate()
{
    // Batches may nest: at depth 2 the inner call only lowers the count to 1, and m_dirty waits
    // for the outer one. The zero test comes first so that an unmatched call cannot push the depth
    // below zero.
    if (m_updateDepth == 0 || --m_updateDepth > 0 || !m_dirty)
        return;
    m_dirty = false;
    if (m_rows && m_cols) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

// cellRef() returns a reference to this for cells out of range, so it has to be an object that
// outlives the call.
const QString GridModel::s_empty;

QString GridModel::cell(int col, int row) const
{
    return cellRef(col, row);
}

void GridModel::setCell(int col, int row, const QString &text)
{
    if (!valid(col, row) || at(col, row).text == text)
        return;
    at(col, row).text = text;
    changed(col, row, Qt::DisplayRole, Qt::EditRole);
}

void GridModel::setCell(int col, int row, QStringView text)
{
    if (!valid(col, row))
        return;
    QString &t = at(col, row).text;
    // The sizes are compared first because std::equal reads text.size() characters from the cell's
    // buffer.
    if (t.size() == text.size() && std::equal(text.begin(), text.end(), t.constData()))
        return;
    // Written into the cell's own buffer when it is not shared and large
    // enough (resize detaches otherwise).
    t.resize(text.size());
    std::copy(text.begin(), text.end(), t.data());
    changed(col, row, Qt::DisplayRole, Qt::EditRole);
}

QColor GridModel::cellColor(int col, int row) const
{
    return valid(col, row) ? at(col, row).color : QColor();
}

void GridModel::setCellColor(int col, int row, const QColor &color)
{
    if (!valid(col, row) || at(col, row).color == color)
        return;
    at(col, row).color = color;
    changed(col, row, Qt::BackgroundRole);
}

QColor GridModel::fontColor(int col, int row) const
{
    return valid(col, row) ? at(col, row).fontColor : QColor();
}

Qt::Alignment GridModel::alignment(int col, int row) const
{
    return valid(col, row) ? at(col, row).align : Qt::Alignment();
}

void GridModel::setAlignment(int col, int row, Qt::Alignment align)
{
    // Adding the vertical part before the comparison makes a repeated call a no-op: AlignRight is
    // stored as AlignRight with AlignVCenter, and the next AlignRight compares equal to it.
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    if (!valid(col, row) || at(col, row).align == align)
        return;
    at(col, row).align = align;
    changed(col, row, Qt::TextAlignmentRole);
}

void GridModel::addCheckBox(int col, int row, bool checked)
{
    if (!valid(col, row))
        return;
    at(col, row).hasCheck = true;
    at(col, row).checked = checked;
    changed(col, row, Qt::CheckStateRole);
}

void GridModel::removeCheckBox(int col, int row)
{
    if (!valid(col, row))
        return;
    at(col, row).hasCheck = false;
    at(col, row).checked = false;
    changed(col, row, Qt::CheckStateRole);
}

bool GridModel::hasCheckBox(int col, int row) const
{
    return valid(col, row) && at(col, row).hasCheck;
}

bool GridModel::checkBoxState(int col, int row) const
{
    return hasCheckBox(col, row) && at(col, row).checked;
}

void GridModel::setCheckBoxState(int col, int row, bool checked)
{
    // A cell without a box is left alone. The call does not emit checkBoxClicked; setData() does
    // that for ticks made in a view.
    if (!hasCheckBox(col, row))
        return;
    at(col, row).checked = checked;
    changed(col, row, Qt::CheckStateRole);
}

int GridModel::colWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_widths[size_t(col)] : 0;
}

void GridModel::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_cols)
        return;
    m_widths[size_t(col)] = width;
    emit colWidthChanged(col, width);
}

void GridModel::clearRows(int row, int count)
{
    beginUpdate();
    // The range is clipped to the grid: row -2 with count 5 clears rows 0 to 2. Colours and
    // alignment stay.
    for (int r = std::max(0, row); r < std::min(m_rows, row + count); ++r)
        for (int c = 0; c < m_cols; ++c) {
            at(c, r).text.clear();
            at(c, r).hasCheck = false;
            at(c, r).checked = false;
            // The cells are written directly, without changed(), so the flag for endUpdate() is
            // set by hand.
            m_dirty = true;
        }
    endUpdate();
}

void GridModel::clearNormalCells()
{
    // Both corners are inclusive. When the fixed part covers the grid, right or bottom lies before
    // left or top and the loops in clearRect() do not run.
    clearRect(QRect(QPoint(m_fixedCols, m_fixedRows), QPoint(m_cols - 1, m_rows - 1)));
}

void GridModel::clearRect(const QRect &r)
{
    beginUpdate();
    for (int row = std::max(0, r.top()); row <= std::min(m_rows - 1, r.bottom()); ++row)
        for (int col = std::max(0, r.left()); col <= std::min(m_cols - 1, r.right()); ++col)
            setCell(col, row, QString());
    endUpdate();
}

bool GridModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal m_rows, which appends.
    if (parent.isValid() || count <= 0 || row < 0 || row > m_rows)
        return false;
    beginInsertRows({}, row, row + count - 1);
    m_cells.insert(m_cells.begin() + row, size_t(count), std::vector<Cell>(size_t(m_cols)));
    m_rows += count;
    endInsertRows();
    return true;
}

bool GridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range that runs past the end is refused as a whole, not shortened: with 5 rows, row 3 and
    // count 2 passes, while count 3 fails.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_rows)
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_cells.erase(m_cells.begin() + row, m_cells.begin() + row + count);
    m_rows -= count;
    endRemoveRows();
    return true;
}

QString GridModel::rangeText(const QRect &r) const
{
    QString out;
    for (int row = std::max(0, r.top()); row <= std::min(m_rows - 1, r.bottom()); ++row) {
        QStringList fields;
        for (int col = std::max(0, r.left()); col <= std::min(m_cols - 1, r.right()); ++col)
            fields << at(col, row).text;
        out += fields.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return out;
}

QRect GridModel::pasteText(int col, int row, const QString &text, PasteLines *lines)
{
    QString t = text;
    // The pair must go first; replacing single '\r' before it would turn each "\r\n" into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = t.split(QLatin1Char('\n'));
    // A closing line break leaves one empty entry after the split, which is no line of its own:
    // "a\r\nb\r\n" gives two rows. This lets the output of rangeText() be pasted back without an
    // extra row.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    if (lines) {
        // Four lines pasted at row 3 of a 5-row grid give 3 + 4 - 5 = 2 left out and 2 kept. Kept
        // lines count even if their cells are fixed.
        lines->leftOut = int(std::max<qsizetype>(0, row + rows.size() - m_rows));
        lines->kept = int(rows.size()) - lines->leftOut;
    }
    QRect written;
    beginUpdate();
    for (int i = 0; i < rows.size() && row + i < m_rows; ++i) {
        const QStringList fields = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size(); ++j) {
            const int c = col + j, r = row + i;
            if (!valid(c, r) || isFixed(c, r))
                continue;
            setCell(c, r, fields[j]);
            // Uniting with the initial null rectangle gives the cell itself, so the result stays
            // null if nothing was written. Cells that already held the text are included.
            written |= QRect(c, r, 1, 1);
        }
    }
    endUpdate();
    return written;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.column(), index.row()))
        return {};
    const Cell &c = at(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c.text;
    case Qt::BackgroundRole:
        // A cell's own colour wins, even in the fixed part; the grey or white is only the
        // fallback.
        if (c.color.isValid())
            return c.color;
        return isFixed(index.column(), index.row()) ? QVariant(kFixedColor) : QVariant(QColor(Qt::white));
    case Qt::ForegroundRole:
        return c.fontColor.isValid() ? QVariant(c.fontColor) : QVariant(QColor(Qt::black));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.align);
    case Qt::CheckStateRole:
        if (c.hasCheck)
            return c.checked ? Qt::Checked : Qt::Unchecked;
        // An empty variant tells the view to draw no box, which differs from Unchecked.
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !valid(index.column(), index.row()))
        return false;
    const int col = index.column(), row = index.row();
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        // Closing an editor without a change counts as success but sends no cellEdited.
        if (at(col, row).text == text)
            return true;
        // The text is stored before the signal goes out, so a slot that reads the cell finds the
        // new value.
        setCell(col, row, text);
        emit cellEdited(col, row, text);
        return true;
    }
    if (role == Qt::CheckStateRole && at(col, row).hasCheck) {
        const bool on = value.toInt() == Qt::Checked;
        setCheckBoxState(col, row, on);
        emit checkBoxClicked(col, row, on);
        return true;
    }
    return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !valid(index.column(), index.row()))
        return Qt::NoItemFlags;
    // Fixed cells are neither selectable nor editable, whatever m_editable says.
    if (isFixed(index.column(), index.row()))   // a check box there still ticks
        return Qt::ItemIsEnabled
               | (at(index.column(), index.row()).hasCheck ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    if (at(index.column(), index.row()).hasCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // A fixed first row / column is what the view shows as its headers.
    const int col = o == Qt::Horizontal ? section : 0;
    const int row = o == Qt::Horizontal ? 0 : section;
    const bool fixed = o == Qt::Horizontal ? m_fixedRows > 0 : m_fixedCols > 0;
    if (!fixed || !valid(col, row))
        return {};
    if (role == Qt::DisplayRole)
        return at(col, row).text;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(at(col, row).align);
    return {};
}

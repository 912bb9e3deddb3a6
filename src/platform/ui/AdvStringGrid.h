// String grid: a table model holding per-cell text, colours, alignment and
// check boxes, and a table view that edits it like a spreadsheet.
//
// Coordinates are (col, row) as in Cells[col][row]. Row 0 / column 0 are the
// fixed header row / column when FixedRows / FixedCols are 1.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        QColor color;       // background; invalid = default (white, grey when fixed)
        QColor fontColor;   // invalid = default
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        bool hasCheck = false;
        bool checked = false;
    };

    explicit GridModel(int cols = 5, int rows = 5, QObject *parent = nullptr);

    // Size (RowCount / ColCount). Growing adds empty cells, shrinking drops them.
    int colCount() const { return m_cols; }
    void setColCount(int cols);
    void setRowCount(int rows);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    bool isFixed(int col, int row) const { return row < m_fixedRows || col < m_fixedCols; }
    bool valid(int col, int row) const
    { return col >= 0 && row >= 0 && col < m_cols && row < m_rows; }

    // Cells[col][row]. Out-of-range reads give "", writes are ignored.
    // Setting from code never counts as a user edit.
    QString cell(int col, int row) const;
    // The same text without a copy; valid until the cell changes.
    const QString &cellRef(int col, int row) const
    { return valid(col, row) ? at(col, row).text : s_empty; }
    void setCell(int col, int row, const QString &text);
    // The same; the text is copied only when it differs (text must not
    // point into this cell).
    void setCell(int col, int row, QStringView text);

    // Colors[col][row], FontColors[col][row], Alignments[col][row].
    QColor cellColor(int col, int row) const;
    void setCellColor(int col, int row, const QColor &color);
    QColor fontColor(int col, int row) const;
    Qt::Alignment alignment(int col, int row) const;
    void setAlignment(int col, int row, Qt::Alignment align);

    // Check boxes in cells.
    void addCheckBox(int col, int row, bool checked = false);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool checkBoxState(int col, int row) const;   // false when no box
    void setCheckBoxState(int col, int row, bool checked);

    // Column widths in pixels (applied by the view).
    int colWidth(int col) const;
    void setColWidth(int col, int width);

    // ClearRows: empties the texts (and check boxes) of `count` rows from `row`.
    void clearRows(int row, int count);
    // Empties every non-fixed cell text.
    void clearNormalCells();
    // Empties the texts of a rectangle (left, top, right, bottom inclusive).
    void clearRect(const QRect &r);
    // InsertRows / RemoveRows (through the QAbstractItemModel overrides).
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Clipboard text of a range: columns joined by TAB, rows ended by "\r\n".
    QString rangeText(const QRect &r) const;
    // Writes clipboard text with its upper-left corner at (col, row); parts
    // outside the grid or on fixed cells are dropped. Returns the area written.
    QRect pasteText(int col, int row, const QString &text);

    // Batches many changes into one repaint (BeginUpdate / EndUpdate).
    void beginUpdate();
    void endUpdate();

    // Qt model interface.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void setEditable(bool on) { m_editable = on; }

signals:
    // The user changed a cell's text through the editor (edit-text event).
    void cellEdited(int col, int row, const QString &text);
    // The user ticked or cleared a check box.
    void checkBoxClicked(int col, int row, bool checked);
    void colWidthChanged(int col, int width);
    void fixedChanged();

private:
    Cell &at(int col, int row) { return m_cells[size_t(row)][size_t(col)]; }
    const Cell &at(int col, int row) const { return m_cells[size_t(row)][size_t(col)]; }
    // A cell's notice; inside a batch it is only marked, without a list of
    // its roles.
    template <typename... Roles>
    void changed(int col, int row, Roles... roles)
    {
        if (m_updateDepth > 0)
            m_dirty = true;
        else
            notify(col, row, {roles...});
    }
    void notify(int col, int row, const QList<int> &roles);

    static const QString s_empty;

    int m_cols = 0;
    int m_rows = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editable = true;
    int m_updateDepth = 0;
    bool m_dirty = false;
    std::vector<std::vector<Cell>> m_cells;  // [row][col]
    std::vector<int> m_widths;
};

class AdvStringGrid;
class QMenu;

// Editors per column: a line edit, or a drop-down list for columns given one.
// Enter and the Up/Down arrows inside an editor commit it and go to the grid's
// key handling, so the grid's key signals see them too.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(AdvStringGrid *grid);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
protected:
    bool eventFilter(QObject *object, QEvent *event) override;
private:
    AdvStringGrid *m_grid;
};

class AdvStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit AdvStringGrid(QWidget *parent = nullptr);
    explicit AdvStringGrid(int cols, int rows, QWidget *parent = nullptr);

    GridModel *grid() const { return m_model; }

    // Shortcuts to the model, named like the cells they reach.
    QString cell(int col, int row) const { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString &t) { m_model->setCell(col, row, t); }
    int rowCount() const { return m_model->rowCount(); }
    int colCount() const { return m_model->colCount(); }
    void setRowCount(int n) { m_model->setRowCount(n); }
    void setColCount(int n) { m_model->setColCount(n); }

    // Current cell (Row / Col).
    int row() const;
    int col() const;
    void setCurrentCell(int col, int row);

    // Selection as left, top, right, bottom (the current cell when nothing is selected).
    QRect selectionRect() const;
    void selectRange(const QRect &r);

    // Options: cell editing, range selection, clipboard shortcuts.
    bool editing() const { return m_editing; }
    void setEditing(bool on);
    bool rangeSelect() const { return m_rangeSelect; }
    void setRangeSelect(bool on);
    void setClipboardShortcuts(bool on) { m_clipboardKeys = on; }
    void setGridLineColor(const QColor &c);

    // Drop-down list editor for a column (empty list: plain editor again).
    void setColumnComboItems(int col, const QStringList &items);
    QStringList columnComboItems(int col) const { return m_combos.value(col); }

    // Clipboard commands on the selection.
    void copySelection();
    void cutSelection();
    void pasteAtCurrent();

    // The grid's pop-up menu, shown where the grid is right-clicked (or by the
    // menu key); made empty on first use, the caller adds its commands.
    QMenu *popupMenu();

    // Key handling shared by the view and an open editor: emits keyDown, then
    // lets the view act (Enter never moves by itself).
    void handleKey(QKeyEvent *e);

signals:
    // Before the grid's own handling; key is Qt::Key, col/row the current cell.
    void keyDown(int key, Qt::KeyboardModifiers mods, int col, int row);
    // After the grid moved.
    void keyUp(int key, Qt::KeyboardModifiers mods, int col, int row);
    void cellClicked(int col, int row);
    void cellEdited(int col, int row, const QString &text);
    // Ctrl+X or Ctrl+V changed cell texts.
    void clipboardEdited();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyboardSearch(const QString &) override {}

private:
    void init(int cols, int rows);
    void applyFixed();
    void applyTriggers();

    GridModel *m_model = nullptr;
    bool m_editing = true;
    bool m_rangeSelect = true;
    bool m_clipboardKeys = true;
    QHash<int, QStringList> m_combos;
    QMenu *m_popup = nullptr;
};

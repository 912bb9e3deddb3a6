// Table model of the string grids: per-cell text, colours, alignment and
// check boxes, with no view attached (the computations work on it alone).
//
// Every call takes the column first: (col, row). The first fixedRows() rows
// and fixedCols() columns are fixed: headers, grey and not editable (one of
// each by default).
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QRect>
#include <QStringList>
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

    // Size in columns and rows. Growing adds empty cells, shrinking drops them.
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

    // The text of a cell. Out-of-range reads give "", writes are ignored.
    // Setting from code never counts as a user edit.
    QString cell(int col, int row) const;
    // The same text without a copy; valid until the cell changes.
    const QString &cellRef(int col, int row) const
    { return valid(col, row) ? at(col, row).text : s_empty; }
    void setCell(int col, int row, const QString &text);
    // The same; the text is copied only when it differs (text must not
    // point into this cell).
    void setCell(int col, int row, QStringView text);

    // A cell's background, font colour and alignment.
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

    // Empties the texts (and check boxes) of `count` rows from `row`.
    void clearRows(int row, int count);
    // Empties every non-fixed cell text.
    void clearNormalCells();
    // Empties the texts of a rectangle (left, top, right, bottom inclusive).
    void clearRect(const QRect &r);
    // Inserts or removes `count` rows at `row` (the QAbstractItemModel calls).
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Clipboard text of a range: columns joined by TAB, rows ended by "\r\n".
    QString rangeText(const QRect &r) const;
    // Lines of a paste: those that reached a row of the grid and those below
    // its last row.
    struct PasteLines {
        int kept = 0;
        int leftOut = 0;
    };
    // Writes clipboard text with its upper-left corner at (col, row); parts
    // outside the grid or on fixed cells are dropped. Returns the area written.
    QRect pasteText(int col, int row, const QString &text, PasteLines *lines = nullptr);

    // Batches many changes into one repaint: the changes between
    // beginUpdate() and endUpdate() send one notice for the whole grid.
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
    // The user changed a cell's text through the view's editor (setData with
    // Qt::EditRole).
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

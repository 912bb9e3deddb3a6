// String grid view: a table view over a GridModel that edits it like a
// spreadsheet.
#pragma once

#include "GridModel.h"

#include <QHash>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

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

    // The current cell: its row and column.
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
    // Returns the clipboard lines that fell below the last row.
    int pasteAtCurrent();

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
    // A paste by Ctrl+V held more lines than the rows from the current one
    // down: kept lines were written, leftOut fell below the last row.
    void pastedBeyondGrid(int kept, int leftOut);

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

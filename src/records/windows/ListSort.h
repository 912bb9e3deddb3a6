// Sorting a list view by a clicked column, and a report-style list view that
// uses it. The sort state S is one signed integer per dialog class, kept for
// the whole run: 0 unsorted, +k column k-1 ascending, -k descending (column 0
// is the item caption, column j >= 1 sub-item j-1).
#pragma once

#include "AppOwned.h"

#include <QStringList>
#include <QTreeWidget>
#include <utility>
#include <vector>

class QCollator;

// The sort state of Dialog's list, kept by the application object for the run.
template <class Dialog>
struct RunSort {
    int state = 0;
};

template <class Dialog>
int &RunSortState()
{
    return appowned::get<RunSort<Dialog>>()->state;
}

// State after a click on the heading of column c (0-based).
int ListSortNextState(int S, int column);

// Compares two rows (caption first, then sub-items) under state S with the
// locale's collation (case-sensitive): < 0, 0 or > 0. A missing sub-item
// compares as the empty text.
int ListSortCompare(const QStringList &a, const QStringList &b, int S, const QCollator &collator);

// Report-style list view: whole-row selection, one caption column plus
// sub-items. A heading click updates the dialog's sort state and re-sorts;
// a double click on a row emits rowDoubleClicked.
class TListView : public QTreeWidget {
    Q_OBJECT
public:
    // sortState points at the owning dialog class's state (kept for the run).
    explicit TListView(int *sortState, QWidget *parent = nullptr);

    void setColumns(const std::vector<std::pair<QString, int>> &captionsAndWidths);

    void clearItems();
    void addItem(const QString &caption, const QStringList &subItems = {});
    int itemCount() const;
    QStringList row(int index) const;  // caption, sub-items

    // The selected row (caption, sub-items); empty when nothing is selected.
    QStringList selectedRow() const;
    bool hasSelection() const;
    void selectRow(int index);

    // Heading click on column c: new state and re-sort.
    void columnClick(int column);
    // Sorts by the current state (after a refill).
    void resort();

    int sortState() const { return *m_state; }

signals:
    void rowDoubleClicked();

private:
    int *m_state;
};

/*
 * Shows rows in a tree widget used as a flat list and sorts them by one signed state that lives
 * outside the widget. A heading click goes to columnClick, which stores the next state through
 * m_state, then to resort, which reorders the items with ListSortCompare. addItem keeps the full
 * sub-item list as item data, and row and resort read that instead of the visible cells. The state
 * pointer given to the constructor must stay valid as long as the view is used.
 */
#include "ListSort.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>
#include <algorithm>
#include <cstdlib>

int ListSortNextState(int S, int column)
{
    // The sign carries the direction, and the offset of 1 keeps column 0 apart from unsorted:
    // clicks on column 1 give 2, -2, 2, and one on column 0 then gives 1.
    if (std::abs(S) == column + 1)
        return -S;
    return column + 1;
}

int ListSortCompare(const QStringList &a, const QStringList &b, int S, const QCollator &collator)
{
    if (S == 0)
        return 0;
    const int col = std::abs(S) - 1;
    const QString ta = col < a.size() ? a.at(col) : QString();
    const QString tb = col < b.size() ? b.at(col) : QString();
    int r = collator.compare(ta, tb);
    // Reduced to -1, 0 or 1, so that a descending state can simply negate it.
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
    return S < 0 ? -r : r;
}

TListView::TListView(int *sortState, QWidget *parent) : QTreeWidget(parent), m_state(sortState)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's built-in sorting would reorder rows by itself and compete with the order resort makes.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TListView::columnClick);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) {
        emit rowDoubleClicked();
    });
}

void TListView::setColumns(const std::vector<std::pair<QString, int>> &captionsAndWidths)
{
    QStringList labels;
    for (const auto &c : captionsAndWidths)
        labels << c.first;
    setColumnCount(int(labels.size()));
    setHeaderLabels(labels);
    for (int i = 0; i < int(captionsAndWidths.size()); ++i)
        setColumnWidth(i, captionsAndWidths[i].second);
}

void TListView::clearItems() { clear(); }

void TListView::addItem(const QString &caption, const QStringList &subItems)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    for (int i = 0; i < subItems.size(); ++i)
        item->setText(i + 1, subItems.at(i));
    // Sub-items beyond the visible columns are kept too.
    item->setData(0, Qt::UserRole, subItems);
}

int TListView::itemCount() const { return topLevelItemCount(); }

QStringList TListView::row(int index) const
{
    const QTreeWidgetItem *item = topLevelItem(index);
    if (!item)
        return {};
    return QStringList{item->text(0)} + item->data(0, Qt::UserRole).toStringList();
}

QStringList TListView::selectedRow() const
{
    const auto sel = selectedItems();
    if (sel.isEmpty())
        return {};
    return row(indexOfTopLevelItem(sel.first()));
}

bool TListView::hasSelection() const { return !selectedItems().isEmpty(); }

void TListView::selectRow(int index)
{
    clearSelection();
    if (QTreeWidgetItem *item = topLevelItem(index)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void TListView::columnClick(int column)
{
    *m_state = ListSortNextState(*m_state, column);
    resort();
}

void TListView::resort()
{
    if (*m_state == 0)
        return;
    QTreeWidgetItem *selected = selectedItems().isEmpty() ? nullptr : selectedItems().first();
    QList<QTreeWidgetItem *> items;
    // Taken items belong to this function until addTopLevelItems hands them back, and taking them
    // loses the selection, hence the pointer saved above.
    while (topLevelItemCount() > 0)
        items << takeTopLevelItem(0);
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const int S = *m_state;
    auto rowOf = [](const QTreeWidgetItem *it) {
        return QStringList{it->text(0)} + it->data(0, Qt::UserRole).toStringList();
    };
    // Equal rows keep their present order in both directions, since a tie compares as 0 either
    // way.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return ListSortCompare(rowOf(a), rowOf(b), S, collator) < 0;
    });
    addTopLevelItems(items);
    if (selected) {
        selected->setSelected(true);
        setCurrentItem(selected);
    }
}

/*
 * Shows a two-column list modally and returns the chosen row, or nothing. One dialog serves the
 * whole run, so chooseJob() replaces the rows before it calls choose(), and showing the dialog
 * sorts them again.
 */
#include "RunLong.h"

#include "TfSelectCode.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

int &TfSelectCode::sortState() { return RunSortState<TfSelectCode>(); }

TfSelectCode::TfSelectCode(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("選択"));
    resize(418, 283);

    // The list gets a pointer to the run-wide sort state, so that state must outlive the dialog.
    m_list = new TListView(&sortState(), this);
    m_list->setColumns({{QStringLiteral("コード"), 100}, {QStringLiteral("工事名"), 300}});
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_select = new QPushButton(QStringLiteral("選択"), this);
    m_select->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_select);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    // Goes through the button, so a double click ends in the same accept() as pressing it.
    connect(m_list, &TListView::rowDoubleClicked, m_select, &QPushButton::click);
}

void TfSelectCode::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_list->resort();  // a refilled list keeps the order chosen earlier in the run
}

std::optional<QStringList> TfSelectCode::choose()
{
    // Accepting with no row selected, as with an empty list, counts as no choice.
    if (exec() != QDialog::Accepted || !m_list->hasSelection())
        return std::nullopt;
    return m_list->selectedRow();
}

std::optional<QStringList> TfSelectCode::chooseJob(const QList<KojiListItem> &jobs)
{
    // Rows of the previous call are still in the shared dialog.
    m_list->clearItems();
    for (const KojiListItem &j : jobs)
        m_list->addItem(j.code, {j.name});
    return choose();
}

TfSelectCode *fSelectCode()
{
    return RunLong<TfSelectCode>::get([] { return new TfSelectCode; });
}

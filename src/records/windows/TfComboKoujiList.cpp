/*
 * Shows the jobs in a modal list and hands back the code and name of the selected one. Each
 * showing runs MakeList, which gets its rows from the function set by setJobSource or, without
 * one, from readJobs. Callers use choose, which runs the dialog and reads the selection after it
 * was accepted.
 */
#include "TfComboKoujiList.h"

#include "AppOwned.h"

#include "MessageService.h"
#include "RunLong.h"
#include "fbdb.h"
#include "uComboKoujiList.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int &TfComboKoujiList::sortState() { return RunSortState<TfComboKoujiList>(); }

namespace {
// All jobs of the current database, ordered by code.
QList<QStringList> readJobs()
{
    TKoji2 koji;
    QList<QStringList> rows;
    for (const KojiListItem &it : koji.MakeList())
        rows << QStringList{it.code, it.name};
    return rows;
}

}  // namespace

// The job list's source (tests), kept by the application object.
struct ComboKoujiJobSource {
    // An empty function stands for the default, readJobs.
    TfComboKoujiList::JobRows source;
};

namespace {
TfComboKoujiList::JobRows jobSource()
{
    const ComboKoujiJobSource *s = appowned::get<ComboKoujiJobSource>();
    return s && s->source ? s->source : TfComboKoujiList::JobRows(readJobs);
}
}  // namespace

void TfComboKoujiList::setJobSource(JobRows source)
{
    if (ComboKoujiJobSource *s = appowned::get<ComboKoujiJobSource>())
        s->source = std::move(source);
}

TfComboKoujiList::TfComboKoujiList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("工事名リスト"));
    resize(424, 235);

    // The list works on a sort state that lives outside this dialog, passed by pointer.
    m_list = new TListView(&sortState(), this);
    m_list->setColumns({{QStringLiteral("コード"), 100}, {QStringLiteral("工事名"), 300}});
    m_label = new QLabel(QStringLiteral("ダブルクリックで選択可能"), this);
    m_select = new QPushButton(QStringLiteral("選択"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_select->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_label);
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    // A double click goes through the 選択 button, so both ways end in the same accept.
    connect(m_list, &TListView::rowDoubleClicked, m_select, &QPushButton::click);
}

void TfComboKoujiList::MakeList()
{
    m_list->clearItems();
    const JobRows source = jobSource();
    QList<QStringList> rows;
    // The rows are collected first and added to the list only afterwards, so the reading step
    // never touches the list itself.
    useraction::run(windowTitle(), [&] { rows = source(); });  // on an error the list stays empty
    for (const QStringList &r : rows) {
        if (r.isEmpty())
            continue;
        m_list->addItem(r.at(0), r.mid(1));
    }
    // Must follow the adding, since the rows arrive in the source's order.
    m_list->resort();
}

void TfComboKoujiList::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    MakeList();
}

std::optional<KojiListItem> TfComboKoujiList::choose()
{
    // OK can be pressed with no row selected, for example in an empty list, so acceptance alone is
    // not enough.
    if (exec() != QDialog::Accepted || !m_list->hasSelection())
        return std::nullopt;
    const QStringList row = m_list->selectedRow();
    return KojiListItem{row.value(0), row.value(1)};
}

TfComboKoujiList *fComboKoujiList()
{
    return RunLong<TfComboKoujiList>::get([] { return new TfComboKoujiList; });
}

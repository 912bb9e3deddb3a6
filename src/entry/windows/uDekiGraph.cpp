/*
 * Asks the user to confirm or close, copying the caller's RadarTables into a modal window and
 * back, unless a function stored through SetDekiGraphHook answers in the window's place.
 */
#include "uDekiGraph.h"

#include "AppOwned.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QPushButton>

// The confirmation's replacement (tests), kept by the application object.
struct DekiGraphHook {
    std::function<bool(RadarTables &)> confirm;
};

namespace {
std::function<bool(RadarTables &)> hook()
{
    // No stored object gives an empty function, on which ConfirmDekiGraph opens the real window.
    const DekiGraphHook *h = appowned::get<DekiGraphHook>();
    return h ? h->confirm : std::function<bool(RadarTables &)>();
}
}  // namespace

TfDekiGraph::TfDekiGraph(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("出来形円グラフ"));
    setFixedSize(234, 164);
    BitBtn1 = new QPushButton(QStringLiteral("バラツキ状態確認"), this);
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(BitBtn1);
    layout->addWidget(Button1);
    useraction::connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ResultOk); });
    useraction::connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
}

bool ConfirmDekiGraph(QWidget *parent, RadarTables &tables)
{
    if (const auto confirm = hook())
        return confirm(tables);
    TfDekiGraph dlg(parent);
    dlg.tables = tables;
    const bool ok = dlg.exec() == TfDekiGraph::ResultOk;
    // Copied back on 閉じる as well, so the caller gets the window's tables whatever the answer.
    tables = dlg.tables;
    return ok;
}

void SetDekiGraphHook(std::function<bool(RadarTables &)> h)
{
    // Without a DekiGraphHook held by appowned the function is dropped.
    if (DekiGraphHook *own = appowned::get<DekiGraphHook>())
        own->confirm = std::move(h);
}

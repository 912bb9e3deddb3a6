#include "uDekiGraph.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
std::function<bool(RadarTables &)> &hook()
{
    static std::function<bool(RadarTables &)> h;
    return h;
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
    if (hook())
        return hook()(tables);
    TfDekiGraph dlg(parent);
    dlg.tables = tables;
    const bool ok = dlg.exec() == TfDekiGraph::ResultOk;
    tables = dlg.tables;
    return ok;
}

void SetDekiGraphHook(std::function<bool(RadarTables &)> h)
{
    hook() = std::move(h);
}

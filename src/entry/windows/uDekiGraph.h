// 出来形円グラフ: the confirmation window of the dispersion print; it holds
// the gathered value table and point store of the radar chart.
#pragma once

#include "Radar.h"

#include <QDialog>

class QPushButton;

class TfDekiGraph : public QDialog {
    Q_OBJECT
public:
    enum { ResultOk = 1 };
    explicit TfDekiGraph(QWidget *parent = nullptr);

    QPushButton *BitBtn1;   // バラツキ状態確認 (result 1)
    QPushButton *Button1;   // 閉じる
    RadarTables tables;
};

// Shows the window modally over the gathered tables; true on バラツキ状態確認.
// Tests replace the window with a function (empty: the window again).
bool ConfirmDekiGraph(QWidget *parent, RadarTables &tables);
void SetDekiGraphHook(std::function<bool(RadarTables &)> hook);

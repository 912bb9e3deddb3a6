// The hidden simulation mode: the "OS" switch dialog, the fill dialog
// "シミュレーション" with its eleven bars, the unused "ヒストグラムの設定"
// dialog, and the main window's handlers that open them.
#pragma once

#include "DekiSim.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tfdekigata;

// Eleven bars on a common base line, each with an up-down (0..200, step 10)
// under it and a label with its share; OK and キャンセル.
class TSimBarsDialog : public QDialog {
    Q_OBJECT
public:
    TSimBarsDialog(const QString &caption, const sim::Bars &initial, bool widthBox, QWidget *parent);

    sim::Bars positions() const;
    void setPosition(int k, int position);  // as a click of the up-down would
    int shareOf(int k) const;               // integer part of label k's number

    QFrame *Shape[sim::kBars];
    QSpinBox *UpDown[sim::kBars];
    QLabel *Label[sim::kBars];
    QLineEdit *Edit1 = nullptr;   // 分布 (fill dialog only)
    QLabel *Label13 = nullptr;    // its unit
    QPushButton *OkButton, *CancelButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void UpDown1Click(int k);
    void Dispwariai();
    int m_base = 0;  // y of the base line
};

class TfDekiSim : public TSimBarsDialog {
    Q_OBJECT
public:
    explicit TfDekiSim(QWidget *parent = nullptr);
};
TfDekiSim *fDekiSim();

class TfDekiSimulation : public TSimBarsDialog {
    Q_OBJECT
public:
    explicit TfDekiSimulation(QWidget *parent = nullptr);
};

// "OS": 設定 switches the hidden mode on, 解除 off.
class TfOSKanrisyayou : public QDialog {
    Q_OBJECT
public:
    explicit TfOSKanrisyayou(QWidget *parent = nullptr);
    void BitBtn1Click();
    void BitBtn2Click();
    QPushButton *BitBtn1, *BitBtn2;
};
TfOSKanrisyayou *fOSKanrisyayou();

// Main window handlers.
void SimButton19Click(Tfdekigata &w);    // SIM: the fill
void SimButton20Click(Tfdekigata &w);    // OS: the switch, then SIM shown or hidden
void SimSimulation1Click(Tfdekigata &w); // ヒストグラムの設定
// Wires SIM, OS, the Shift+click on Panel7 and the Simulation menu item.
void ConnectSimulation(Tfdekigata &w);

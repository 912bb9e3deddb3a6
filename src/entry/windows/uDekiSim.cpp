/*
 * Fills the entry grid with simulated values spread by the heights of a row of bars, and switches
 * the mode that shows the button for it. TSimBarsDialog turns spin box values into bar heights and
 * share labels; after OK, RunFill reads those labels back, checks the width and the integer in
 * ComboBox12, hands the class counts to sim::Fill, recalculates and marks the sheet unsaved. The
 * mode is kept in settings::SimMode, written by TfOSKanrisyayou, and SimButton20Click updates the
 * button once that dialog has closed. ConnectSimulation ties the controls to these handlers.
 */
#include "uDekiSim.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "AdvStringGrid.h"
#include "EntryGridView.h"
#include "MessageService.h"
#include "Settings.h"
#include "RunLong.h"
#include "UnitFactor.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kBarLeft = 16, kBarStep = 44, kBarWidth = 30, kBarTop = 12, kBarMax = 200;

// Shift+click on the left panel does what the OS button does.
class PanelShiftClick : public QObject {
public:
    PanelShiftClick(Tfdekigata &w, QObject *parent) : QObject(parent), m_w(w) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The type is tested first because the cast holds only for mouse events; the press still
        // goes on to the panel.
        if (e->type() == QEvent::MouseButtonPress
            && (static_cast<QMouseEvent *>(e)->modifiers() & Qt::ShiftModifier))
            SimButton20Click(m_w);
        return QObject::eventFilter(o, e);
    }

private:
    Tfdekigata &m_w;
};

}  // namespace

// ---- bars --------------------------------------------------------------------

TSimBarsDialog::TSimBarsDialog(const QString &caption, const sim::Bars &initial, bool widthBox,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    // Room above the base line for the up-downs' maximum and for a taller
    // initial bar (the histogram dialog's middle bar).
    const int tallest = std::max(kBarMax, *std::max_element(initial.begin(), initial.end()));
    auto *area = new QWidget(this);
    // Eleven bars need 16 * 2 + 44 * 10 + 30 = 502 pixels; with no initial bar above 200 the
    // height is 12 + 200 + 70 = 282, the last 70 holding the up-downs and labels.
    area->setFixedSize(kBarLeft * 2 + kBarStep * (sim::kBars - 1) + kBarWidth, kBarTop + tallest + 70);
    m_base = kBarTop + tallest;
    for (int k = 0; k < sim::kBars; ++k) {
        const int x = kBarLeft + k * kBarStep;
        Shape[k] = new QFrame(area);
        Shape[k]->setObjectName(QStringLiteral("Shape%1").arg(k + 1));
        Shape[k]->setStyleSheet(QStringLiteral("background:#3c64b4;border:1px solid black;"));
        UpDown[k] = new QSpinBox(area);
        UpDown[k]->setObjectName(QStringLiteral("UpDown%1").arg(k + 1));
        UpDown[k]->setRange(0, kBarMax);
        UpDown[k]->setSingleStep(10);
        UpDown[k]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        UpDown[k]->setGeometry(x - 7, m_base + 6, kBarWidth + 14, 24);
        Label[k] = new QLabel(area);
        Label[k]->setAlignment(Qt::AlignCenter);
        Label[k]->setGeometry(x - 7, m_base + 34, kBarWidth + 14, 20);
        // Creation: each up-down starts at its bar's height.
        Shape[k]->setGeometry(x, m_base - initial[size_t(k)], kBarWidth, initial[size_t(k)]);
        // Set before the connection: UpDown1Click refreshes every label through positions(), which
        // would read up-downs this loop has not created yet. An initial bar above 200 keeps its
        // drawn height while its up-down stops at 200.
        UpDown[k]->setValue(initial[size_t(k)]);
        useraction::connect(UpDown[k], &QSpinBox::valueChanged, this, [this, k] { UpDown1Click(k); });
    }
    auto *base = new QFrame(area);
    base->setFrameShape(QFrame::HLine);
    base->setGeometry(4, m_base, area->width() - 8, 2);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(area);
    auto *bottom = new QHBoxLayout;
    if (widthBox) {
        bottom->addWidget(new QLabel(QStringLiteral("分布"), this));
        Edit1 = new QLineEdit(this);
        Edit1->setFixedWidth(70);
        bottom->addWidget(Edit1);
        Label13 = new QLabel(QStringLiteral("mm"), this);
        bottom->addWidget(Label13);
    }
    bottom->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    lay->addLayout(bottom);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Dispwariai();
}

sim::Bars TSimBarsDialog::positions() const
{
    sim::Bars b{};
    for (int k = 0; k < sim::kBars; ++k)
        b[size_t(k)] = UpDown[k]->value();
    return b;
}

void TSimBarsDialog::setPosition(int k, int position)
{
    // The spin box limits the position to 0..200, and its valueChanged moves the bar and renews
    // the labels; an unchanged value emits nothing. A k outside the bars is ignored.
    if (k >= 0 && k < sim::kBars)
        UpDown[k]->setValue(position);
}

int TSimBarsDialog::shareOf(int k) const
{
    // Cuts the fraction off, so a label of 12.7 counts as 12 and the shares passed on can add up
    // to less than the labels show.
    return int(std::trunc(SafeStrToFloat(Label[k]->text())));
}

void TSimBarsDialog::UpDown1Click(int k)
{
    const int pos = UpDown[k]->value();
    const QRect g = Shape[k]->geometry();
    // The bottom edge stays on the base line: position 50 puts the top at m_base - 50 with height
    // 50.
    Shape[k]->setGeometry(g.x(), m_base - pos, g.width(), pos);
    Dispwariai();
}

void TSimBarsDialog::Dispwariai()
{
    const QStringList shares = sim::ShareTexts(positions());
    for (int k = 0; k < sim::kBars; ++k)
        Label[k]->setText(shares[k]);
}

void TSimBarsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Dispwariai();
}

TfDekiSim::TfDekiSim(QWidget *parent)
    : TSimBarsDialog(QStringLiteral("シミュレーション"), sim::kInitialBars, true, parent)
{
}

TfDekiSim *fDekiSim()
{
    return RunLong<TfDekiSim>::get([] { return new TfDekiSim; });
}

TfDekiSimulation::TfDekiSimulation(QWidget *parent)
    : TSimBarsDialog(QStringLiteral("ヒストグラムの設定"), sim::kHistogramBars, false, parent)
{
}

// ---- OS ----------------------------------------------------------------------

TfOSKanrisyayou::TfOSKanrisyayou(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("OS"));
    BitBtn1 = new QPushButton(QStringLiteral("設定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("解除"), this);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(BitBtn1);
    lay->addWidget(BitBtn2);
    useraction::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    useraction::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TfOSKanrisyayou::BitBtn1Click()
{
    // Stored before the dialog closes, since SimButton20Click sets the button's visibility as soon
    // as exec returns; closing by the window frame leaves the setting alone.
    settings::SimMode.set(true);
    accept();
}

void TfOSKanrisyayou::BitBtn2Click()
{
    settings::SimMode.set(false);
    accept();
}

TfOSKanrisyayou *fOSKanrisyayou()
{
    return RunLong<TfOSKanrisyayou>::get([] { return new TfOSKanrisyayou; });
}

// ---- main window handlers -----------------------------------------------------

namespace {

// Steps after OK; false when refused (nothing changed).
bool RunFill(Tfdekigata &w, TfDekiSim &dlg)
{
    const QString unit = w.ComboBox8->currentText();
    // The entry is in the unit of ComboBox8; with a factor of 10, an entry of 2.5 becomes 25 mm.
    const double widthMm = UnitFactor(unit) * SafeStrToFloat(dlg.Edit1->text());
    const QString refusal = sim::RefusalOf(dlg.positions(), widthMm);
    if (!refusal.isEmpty()) {
        msg::warning(refusal);
        return false;
    }
    bool ok = false;
    // Blanks around the number are accepted, while an empty box or text such as 3a ends the fill
    // before anything is stored.
    const int d = w.ComboBox12->currentText().trimmed().toInt(&ok);
    if (!ok) {
        msg::error(QStringLiteral("'%1' is not a valid integer value").arg(w.ComboBox12->currentText()));
        return false;
    }
    // Kept as typed, in the current unit and not in mm, and only after both checks have passed.
    settings::SimClassWidth.write(dlg.Edit1->text());
    GridModel &ad1 = *w.Ad1->grid();
    const int q = sim::CountDesignValues(ad1);
    sim::Bars shares{};
    for (int k = 0; k < sim::kBars; ++k)
        shares[size_t(k)] = dlg.shareOf(k);
    sim::Fill(ad1, w.entrySettings(), widthMm, d, sim::ClassCounts(shares, q));
    w.entryGrid()->Saikeisan();
    w.setSheetSaved(false);
    msg::information(QStringLiteral("シミュレーション終了です"));
    return true;
}

}  // namespace

void SimButton19Click(Tfdekigata &w)
{
    TfDekiSim *dlg = fDekiSim();
    // Each opening starts from the stored width, so text left by a cancelled or refused run is
    // replaced.
    dlg->Edit1->setText(settings::SimClassWidth.readOrDefault());
    dlg->Label13->setText(w.ComboBox8->currentText());
    // RunFill runs with the dialog already closed, so after a refusal the user has to open it
    // again; the cursor goes to cell 1, 1 in each case.
    if (dlg->exec() == QDialog::Accepted)
        RunFill(w, *dlg);
    w.Ad1->setCurrentCell(1, 1);
}

void SimButton20Click(Tfdekigata &w)
{
    fOSKanrisyayou()->exec();
    w.simButton()->setVisible(SimModeEnabled());
}

void SimSimulation1Click(Tfdekigata &w)
{
    TfDekiSimulation dlg(&w);
    dlg.exec();
}

void ConnectSimulation(Tfdekigata &w)
{
    useraction::connect(w.simButton(), &QPushButton::clicked, &w, [&w] { SimButton19Click(w); });
    useraction::connect(w.osButton(), &QPushButton::clicked, &w, [&w] { SimButton20Click(w); });
    useraction::connect(w.Simulation1, &QAction::triggered, &w, [&w] { SimSimulation1Click(w); });
    // The panel owns the filter, which therefore goes with it; a window without Panel7 has no
    // Shift+click.
    if (QWidget *panel7 = w.findChild<QWidget *>(QStringLiteral("Panel7")))
        panel7->installEventFilter(new PanelShiftClick(w, panel7));
}

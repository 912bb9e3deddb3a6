// Pictures of the simulation dialog, the main window after a simulation
// fill of 40 survey points, the batch-change dialog and the
// road-surface plan dialog, and the plan list printed to PDF.
// Usage: screenshot_entrytools <out folder>   (settings and data folder
// prepared by screenshot_entrytools.sh).
#include "AdvStringGrid.h"
#include "MessageService.h"
#include "Romen.h"
#include "Tfmeta.h"
#include "ToolStart.h"
#include "fbdb.h"
#include "plPrev.h"
#include "uDekiSim.h"
#include "udekigata.h"
#include "uikatuhenkou.h"
#include "uRomenkeikaku.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#ifndef VERDANO_VERSION
// Used only when the build has not defined the version itself.
#define VERDANO_VERSION "1.0.0.0"
#endif

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out-folder\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION));
    printMessages();
    // The slash is added here, so a file name can simply be appended further down.
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');

    Tfdekigata w;
    if (!createWindow(w))
        return 1;
    w.show();
    w.ComboBox1->setEditText(QStringLiteral("一般国道髙橋～北見線 道路改良工事"));
    QApplication::processEvents();

    // The size is adjusted after showing and the events are processed before the grab, so the
    // picture has the final layout.
    auto shoot = [&](QWidget *d, const QString &name) {
        d->show();
        d->adjustSize();
        QApplication::processEvents();
        d->grab().save(out + name);
        d->hide();
    };

    TfDekiSim *sim = fDekiSim();
    sim->Edit1->setText(QStringLiteral("1"));
    shoot(sim, QStringLiteral("simulation.png"));

    // The fill itself: design values of 40 survey points, OK in the dialog.
    for (int r = 1; r <= 40; ++r) {
        // The column comes before the row. Columns 3, 6 and 9 get the design values: row 1 has
        // 101.3, 101.6 and 101.9, and row 7 starts again at 100.3.
        w.Ad1->setCell(1, r, QStringLiteral("No.%1").arg(r));
        for (int c : {3, 6, 9})
            w.Ad1->setCell(c, r, QString::number(100 + r % 7 + c / 10.0, 'f', 1));
    }
    // Has to be queued before the call below: the click then arrives from the event loop while the
    // dialog is open, and the call can return.
    QTimer::singleShot(0, sim, [sim] { sim->OkButton->click(); });
    SimButton19Click(w);
    QApplication::processEvents();
    w.grab().save(out + QStringLiteral("simulation_filled.png"));

    // The dialog is only filled in and pictured; no button is pressed, so no batch change is
    // started.
    Tfikatuhenkou *batch = fikatuhenkou();
    batch->ComboBox1->setEditText(QStringLiteral("一般国道髙橋～北見線 道路改良工事"));
    batch->Edit2->setText(QStringLiteral("R06-001"));
    batch->ComboBox2->setEditText(QStringLiteral("舗装工"));
    batch->ComboBox5->setEditText(QStringLiteral("上層路盤工"));
    batch->ComboBox4->setEditText(QStringLiteral("工区名無し"));
    batch->ComboBox3->setEditText(QStringLiteral("高さ"));
    batch->Edit1->setText(QStringLiteral("5"));
    shoot(batch, QStringLiteral("batchchange.png"));

    TfRomenkeikaku plan(w);
    // The job name is set before show, which loads the plan; the cells are filled after it, so
    // that loading cannot clear them.
    plan.ComboBox1->setEditText(QStringLiteral("一般国道髙橋～北見線 道路改良工事"));
    plan.show();  // loads the stored plan (none)
    plan.resize(1000, 640);
    GridModel &g = *plan.Ad1->grid();
    for (int r = 1; r <= 34; ++r) {
        g.setCell(2, r, QString::number(r * 20));
        // Rises by 0.060 a row, from 12.410 in row 1 to 14.390 in row 34.
        g.setCell(8, r, QString::number(12.35 + r * 0.06, 'f', 3));
        g.setCell(6, r, QStringLiteral("3.25"));
        g.setCell(7, r, QStringLiteral("2"));
        g.setCell(9, r, QStringLiteral("2"));
        g.setCell(10, r, QStringLiteral("3.25"));
        // Only the first five rows are ticked, so the picture shows both states.
        g.setCheckBoxState(1, r, r <= 5);
    }
    // The cells were set from code, so the recalculation is called by hand before the picture and
    // the PDF use the grid.
    plan.Saikeisan();
    QApplication::processEvents();
    plan.grab().save(out + QStringLiteral("roadplan.png"));

    // The grid's pop-up menu over a selected range, drawn into the picture
    // where it opened.
    plan.Ad1->selectRange(QRect(QPoint(2, 3), QPoint(5, 6)));
    // index takes the row first, unlike setCell: this is row 6, column 5, the last corner of the
    // selected range.
    const QPoint at = plan.Ad1->visualRect(g.index(6, 5)).center();
    emit plan.Ad1->customContextMenuRequested(at);
    QApplication::processEvents();
    // The grab covers the window and its child widgets but not the menu, which is a window of its
    // own and is drawn in below.
    QPixmap shot = plan.grab();
    {
        // The painter has its own block so that it has finished with the pixmap before the picture
        // is saved.
        QPainter p(&shot);
        // The menu's position is in screen coordinates and is turned into those of the window.
        p.drawPixmap(plan.mapFromGlobal(plan.PopupMenu1->pos()), plan.PopupMenu1->grab());
    }
    plan.PopupMenu1->close();
    shot.save(out + QStringLiteral("roadplan_popup.png"));

    TplPrev pl;
    romen::RecordPlan(pl, g, plan.ComboBox1->currentText() + QStringLiteral(" 路面計画一覧"));
    pl.SavePdf(out + QStringLiteral("roadplan.pdf"));
    std::printf("pages %d\n", pl.PageCount());
    return 0;
}

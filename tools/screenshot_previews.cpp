// Pictures of the first window each of the three preview buttons opens: the
// tolerance list (一覧印刷), the road-surface plan and the summary table
// (プレビュー). Each window is grabbed as it appears and then closed; its
// caption is printed.
// Usage: screenshot_previews <out folder>   (settings and data folder
// prepared by screenshot_previews.sh).
#include "AdvStringGrid.h"
#include "KikakuList.h"
#include "TfKikakuti.h"
#include "ToolStart.h"
#include "Torimatome.h"
#include "uKikakuti.h"
#include "uRomenkeikaku.h"
#include "uTorimatomehyou.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Waits for the first modal window, grabs it into file and closes it.
void grabFirstModal(const QString &file)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [file, poll] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m) {
            QTimer::singleShot(50, *poll);
            return;
        }
        for (int k = 0; k < 10; ++k)
            QApplication::processEvents();
        m->grab().save(file);
        std::printf("%s: %s\n", qPrintable(file), qPrintable(m->windowTitle()));
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    };
    QTimer::singleShot(50, *poll);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out-folder\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    printMessages();
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString job = QStringLiteral("一般国道髙橋～北見線 道路改良工事");

    Tfdekigata w;
    if (!createWindow(w))
        return 1;
    w.show();
    w.ComboBox1->setEditText(job);
    QApplication::processEvents();

    grabFirstModal(out + QStringLiteral("kikaku_list.png"));
    {
        TKikaku rules;
        PrintKikakuList(&w, rules, QStringLiteral("舗装工"));
    }

    TfRomenkeikaku plan(w);
    plan.ComboBox1->setEditText(job);
    plan.show();
    GridModel &g = *plan.Ad1->grid();
    for (int r = 1; r <= 12; ++r) {
        g.setCell(2, r, QString::number(r * 20));
        g.setCell(8, r, QString::number(12.35 + r * 0.06, 'f', 3));
        g.setCell(6, r, QStringLiteral("3.25"));
        g.setCell(7, r, QStringLiteral("2"));
        g.setCell(9, r, QStringLiteral("2"));
        g.setCell(10, r, QStringLiteral("3.25"));
    }
    plan.Saikeisan();
    grabFirstModal(out + QStringLiteral("roadplan_preview.png"));
    plan.Button3Click();
    plan.hide();

    TfTorimatomehyou *sum = fTorimatomehyou();
    sum->FormShow(QString(), QString());
    sum->Edit2->setText(job);
    QList<summary::SummaryRow> rows;
    for (int k = 0; k < 6; ++k)
        rows << summary::SummaryRow{QStringLiteral("上層路盤工"), QStringLiteral("粒調砕石"), QStringLiteral("厚さ"),
                                    QStringLiteral("第%1工区").arg(k + 1), QStringLiteral("-25～"), QStringLiteral("mm"),
                                    QString::number(20 + k), QStringLiteral("8"), QStringLiteral("-12"),
                                    QStringLiteral("-1"), QString(), QStringLiteral("150～210"),
                                    QStringLiteral("148～215")};
    summary::ToFormFromDeki(*sum->Ad1->grid(), rows, 1);
    sum->show();
    grabFirstModal(out + QStringLiteral("summary_preview.png"));
    sum->Button3Click();
    return 0;
}

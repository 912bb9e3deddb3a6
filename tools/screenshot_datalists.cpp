// Pictures of the data-list, export and backup windows over a data folder
// with a few stored sheets. Usage: screenshot_datalists <out folder>
// (settings and data folder prepared by screenshot_datalists.sh).
#include "BackupForm.h"
#include "DataListForms.h"
#include "DataLists.h"
#include "MessageService.h"
#include "SampleSheets.h"
#include "ToolStart.h"
#include "Tfmeta.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

namespace {

// Events are processed between showing and grabbing so that the window has its layout when the
// picture is taken. It is hidden again afterwards, which leaves the screen free for the next one.
void save(QWidget *w, const QString &file)
{
    w->show();
    QApplication::processEvents();
    w->grab().save(file);
    std::printf("%s\n", file.toUtf8().constData());
    w->hide();
}

// Selecting a row from code is not a click, so the list's click handler is called by hand after
// it.
void choose(TfTourokudataitiran &b, int k, int row)
{
    b.List(k)->setCurrentRow(row);
    b.ListClick(k);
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
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    printMessages();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    Tfdekigata w;
    if (!createWindow(w))
        return 1;
    TKoji job;
    job.fCode = QStringLiteral("R06:001");
    job.kojimei = QStringLiteral("一般国道髙橋～北見線 道路改良工事");
    job.PutData();
    // Two sheets of the same job that differ only in this value, 1 and 5; with the other job's
    // sheet below, three are stored in all.
    for (int points : {1, 5})
        testsupport::storeSampleSheet({job.kojimei, QStringLiteral("舗装工"), QStringLiteral("0"), points, 12});
    testsupport::storeSampleSheet({QStringLiteral("町道改良工事"), QStringLiteral("路盤工"), QStringLiteral("2"), 1, 8});

    {
        // The dialog lives in its own block, so it is destroyed before the next one opens and
        // before its parent w.
        TfDatayomikomi d(&w);
        FillHeadListView(d.ListView1(), StoredHeadList());
        // Rows count from 0, so this marks the second entry.
        d.ListView1()->selectRow(1);
        save(&d, out.filePath(QStringLiteral("datalist_open.png")));
    }
    {
        TfTourokudataitiran &b = *fTourokudataitiran(w);
        b.show();  // showing starts from empty lists
        QApplication::processEvents();
        // Looks for the job by its code and the separator after it; when no entry starts that way,
        // the first row is taken instead.
        const auto found = b.List(1)->findItems(QStringLiteral("R06:001:"), Qt::MatchStartsWith);
        choose(b, 1, found.isEmpty() ? 0 : b.List(1)->row(found[0]));
        // Lists 2 to 7 take their first row in ascending order, after list 1 has its job.
        for (int k = 2; k <= 7; ++k)
            choose(b, k, 0);
        QApplication::processEvents();
        b.grab().save(out.filePath(QStringLiteral("datalist_browser.png")));
        std::printf("%s\n", out.filePath(QStringLiteral("datalist_browser.png")).toUtf8().constData());
        b.hide();
    }
    {
        TfDekigataEX2 d(&w);
        d.SetSheets(StoredHeadList());
        d.show();
        QApplication::processEvents();
        // Clicked before the picture is taken, so that it shows the dialog as the button leaves
        // it.
        d.Button3()->click();
        save(&d, out.filePath(QStringLiteral("export.png")));
    }
    {
        TfBackupSaveForm d(&w);
        save(&d, out.filePath(QStringLiteral("backup.png")));
    }
    fb::releaseIdleAttachments();
    return 0;
}

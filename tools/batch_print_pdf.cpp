// Stores one sheet of every authority and data form under one job, and one
// of a 区分 without a data-sheet layout ("7"), shows 印刷データ選択 for it
// (screenshot), and runs 一括印刷 on the PDF entry into one file; the message
// after the run goes to stderr.
//   batch_print_pdf <data folder> <dialog.png> <out.pdf>
#include "AdvStringGrid.h"
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "plOutput.h"
#include "OpLog.h"
#include "Registry.h"
#include "SampleSheets.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uDekiPrinter.h"
#include "uIkatuprinter.h"
#include "uInsatuDateAll.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

// Drives the batch print dialog from storing to printing with no user at the screen. The sheets
// are stored under one job, the dialog is given that job, and its run goes to one PDF, with hooks
// answering what a person would be asked. The job record, each sheet and the dialog's state must
// carry the same name, which is why they share this constant. Settings file, message handler and
// printer source are set before anything is stored or shown.
const QString kJob = QStringLiteral("国道改良工事");

struct Kind {
    const char *kubun;
    int points;
    const char *kousyu;
};
// The first nine entries pair kubun 0, 1 and 2 with 1, 3 and 5 points. No two share a kousyu, so
// it tells the stored sheets apart.
const Kind kKinds[] = {{"0", 1, "下層路盤工"},     {"0", 3, "上層路盤工"},   {"0", 5, "表層工"},
                       {"1", 1, "路床工"},         {"1", 3, "基層工"},       {"1", 5, "中間層工"},
                       {"2", 1, "歩道路盤工"},     {"2", 3, "歩道舗装工"},   {"2", 5, "車道舗装工"},
                       {"7", 3, "路肩工"}};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken Qt's own options out of argc and argv, so only the tool's
    // arguments are counted.
    if (argc < 4) {
        std::fprintf(stderr, "usage: batch_print_pdf <data folder> <dialog.png> <out.pdf>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString png = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[3]));
    QDir().mkpath(folder);
    // Has to precede the WriteRegString calls, or they would write to the default settings file.
    setSettingsFile(folder + QStringLiteral("/verdano.ini"));
    WriteRegString("qx71passdata", folder);
    WriteRegString("DekigataPagePrint", "True");
    msg::setPaceFactor(0);
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return m.buttons == msg::Buttons::Ok ? msg::Answer::Ok : msg::Answer::Yes;
    });
    msg::setSavingNotice([] {});
    MakeHyoujyun();
    NkPrinter().SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });

    int rc = 0;
    try {
        TKoji job;
        job.fCode = QStringLiteral("R08-001");
        job.kojimei = kJob;
        job.PutData();
        int i = 0;
        // ++i is 1 for the first entry alone: it gets 25 rows, the others 12.
        for (const Kind &k : kKinds)
            if (!testsupport::storeSampleSheet({kJob, QString::fromUtf8(k.kousyu), QString::fromLatin1(k.kubun), k.points, ++i == 1 ? 25 : 12}))
                return 1;

        QMainWindow main;
        main.resize(400, 300);
        // Declared after main so that it is destroyed first; a parent going first would delete
        // this stack object.
        TfInsatuDateAll dlg(&main);
        dlg.SetMainState({kJob, QStringLiteral("R08-001"), {}});
        dlg.show();
        // One row without its histogram, one without the 80 % lines.
        dlg.ad1->grid()->setCheckBoxState(batchcol::Histogram, 2, false);
        dlg.ad1->grid()->setCheckBoxState(batchcol::Line80, 4, false);
        // No event loop runs here, so the pending show, layout and paint events are handled by
        // hand before the grab.
        for (int n = 0; n < 20; ++n)
            QApplication::processEvents();
        dlg.grab().save(png);

        SetPdfFileChooser([&](const QString &) { return out; });
        // Each document's operation log beside the PDF (<out>.<row>-<n>.log).
        int printed = 0;
        // printed counts through the whole run, not per row: if row 1 gives two documents, row 2
        // starts with <out>.2-3.log.
        dlg.SetHooks({[](TfIkatuprinter &) { return int(TfIkatuprinter::ResultPrint); }, {},
                            [&](const TplPrev &pl, const BatchDocument &d) {
                                writeOperationLog(pl, QStringLiteral("%1.%2-%3.log").arg(out).arg(d.row).arg(++printed));
                            }});
        const BatchRunResult r = dlg.RunBatch();
        int pages = 0;
        for (const BatchDocument &d : r.documents) {
            pages += d.pages;
            std::printf("row %d  %-24s %-9s %d page(s)\n", d.row, d.title.toUtf8().constData(),
                        d.orientation == poLandscape ? "landscape" : "portrait", d.pages);
        }
        std::printf("%d document(s), %d page(s) -> %s\n", int(r.documents.size()), pages, out.toUtf8().constData());
        rc = pages > 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // Reached after an exception too, with dlg and job already destroyed.
    fb::releaseIdleAttachments();
    return rc;
}

/*
 * Sends the recorded pages of a TplPrev to a PDF document, a PDF file or a printer, or shows them
 * in the modal preview dialog. PrintPages picks the target from the resolved printer name and asks
 * ChoosePdfFile for a path only when no output file is set. ChoosePdfFile calls the chooser kept
 * by the application object if one is set, else the Qt save dialog. Printing and previewing both
 * refuse a component that is still recording or has no pages.
 */
#include "plOutput.h"

#include "AppOwned.h"

#include "MessageService.h"
#include "NkPrinters.h"
#include "plPrev.h"
#include "plPreviewDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

// The PDF file chooser (tests), kept by the application object.
struct PdfChooserState {
    PdfFileChooser chooser;
};

namespace {

PdfFileChooser pdfChooser()
{
    const PdfChooserState *s = appowned::get<PdfChooserState>();
    return s ? s->chooser : PdfFileChooser();
}

}  // namespace

void SetPdfFileChooser(PdfFileChooser chooser)
{
    if (PdfChooserState *s = appowned::get<PdfChooserState>())
        s->chooser = std::move(chooser);
}

bool PrintPages(const TplPrev &pl)
{
    const int count = int(pl.Pages().size());
    if (pl.Recording() || count == 0)
        return false;
    // With 5 pages, a range of 0 to 0 becomes 1 to 5, and 4 to 9 becomes 4 to 5. A start of 6
    // passes the end and returns false without a message.
    const int from = qMax(1, pl.PrintFromPage());
    const int to = (pl.PrintToPage() <= 0 || pl.PrintToPage() > count) ? count : pl.PrintToPage();
    if (from > to)
        return false;
    const TplSetPrinter &set = pl.plSetPrinter;
    const QString name = NkPrinter().ResolvePrinterName(set.PrinterName);
    bool ok = false;
    QString pdfFile, pdfError;  // a PDF file not written and why
    // A document that is already set wins over OutputFile: the pages are appended to it and no
    // file name is asked for.
    if (name == TNkPrinter::PdfPrinterName() && set.PdfDocument) {
        ok = set.PdfDocument->Append(pl, from, to);
        if (!ok) {
            pdfFile = set.PdfDocument->FileName();
            pdfError = set.PdfDocument->ErrorMessage();
        }
    } else if (name == TNkPrinter::PdfPrinterName()) {
        QString file = set.OutputFile;
        if (file.isEmpty()) {
            file = ChoosePdfFile(pl.FileName().isEmpty() ? pl.Title() : pl.FileName());
            // Returning here skips the error report below, so a cancelled chooser shows no
            // message.
            if (file.isEmpty())
                return false;
        }
        ok = pl.SavePdf(file, from, to, &pdfError);
        pdfFile = file;
    } else {
        QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        printer.setDocName(pl.Title());
        ok = printer.isValid()
             && pl.PaintTo(printer, printer.resolution(), from, to, [&printer] { printer.setFullPage(true); });
    }
    if (!ok && !pdfError.isEmpty())
        msg::error(QStringLiteral("印刷できませんでした。(%1)\n%2\n%3")
                       .arg(name, QDir::toNativeSeparators(pdfFile), pdfError));
    else if (!ok)
        msg::error(QStringLiteral("印刷できませんでした。(%1)").arg(name));
    return ok;
}

QString ChoosePdfFile(const QString &title)
{
    QString base = title.trimmed().isEmpty() ? QStringLiteral("print") : title.trimmed();
    // Replaces characters that Windows forbids in file names: the title "A/B:1" suggests
    // "A_B_1.pdf".
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(base + QStringLiteral(".pdf"));
    if (pdfChooser())
        return pdfChooser()(suggested);
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("PDFファイルに出力"), suggested,
                                        QStringLiteral("PDF (*.pdf)"));
}

int ShowPreview(TplPrev &pl, QWidget *parent)
{
    if (pl.Recording() || pl.Pages().empty())
        return 0;
    TplPreviewDialog dlg(&pl, parent);
    return dlg.exec();
}

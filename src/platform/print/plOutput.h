// The outputs of a recorded print-preview component that need the desktop:
// the preview window, printers and the PDF file chooser.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TplPrev;

// Modal preview window over the recorded pages; returns at once (0) when
// nothing was recorded.
int ShowPreview(TplPrev &pl, QWidget *parent = nullptr);

// Prints PrintFromPage .. PrintToPage on plSetPrinter's printer (or PDF
// file). False when nothing was printed; a failure is reported.
bool PrintPages(const TplPrev &pl);

// The file chooser used when printing to PDF without an OutputFile;
// returns the chosen path or an empty text (cancelled). Tests replace it.
using PdfFileChooser = std::function<QString(const QString &suggested)>;
void SetPdfFileChooser(PdfFileChooser chooser);
// Asks for a PDF file, suggesting the title (made safe as a file name) in
// the documents folder; empty when cancelled.
QString ChoosePdfFile(const QString &title);

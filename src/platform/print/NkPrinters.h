// The printer list: installed printers plus printing to a PDF file, which is
// always offered, so a machine without printers can still preview and print.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TNkPrinter {
public:
    // The entry that prints into a PDF file.
    static QString PdfPrinterName();

    // Installed printers in order, then the PDF entry.
    QStringList PrinterNames() const;
    // Position of the current printer in PrinterNames().
    int Index() const;
    // Makes that printer current; an index out of range is ignored.
    void SetIndex(int index);
    // Takes the current printer's settings into use (nothing else to do here).
    void ApplySettings() {}
    // Name of the current printer.
    QString PrinterName() const;
    // The system's default printer, empty when there is none.
    QString DefaultPrinterName() const;

    // A printer name as given by a dialog or the settings → the printer used:
    // the name itself when it is in the list, otherwise the default printer,
    // or the PDF entry when there is no default printer.
    QString ResolvePrinterName(const QString &name) const;

    // Tests: replace the installed printers (empty functions: the system's).
    void SetPrinterSource(std::function<QStringList()> names,
                          std::function<QString()> defaultName);

private:
    QStringList installed() const;
    std::function<QStringList()> m_names;
    std::function<QString()> m_default;
    QString m_current;   // empty: the default (or PDF)
};

// The one printer list of the program, kept by the application object
// (appowned::get); called on the application's thread only.
TNkPrinter &NkPrinter();

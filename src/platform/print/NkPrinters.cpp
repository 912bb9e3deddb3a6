/*
 * Builds the printer choice afresh on every call from the installed names plus the PDF entry. Only
 * the chosen name is stored, and each read resolves it against the current list.
 */
#include "NkPrinters.h"

#include "AppOwned.h"

#include <QPrinterInfo>

QString TNkPrinter::PdfPrinterName()
{
    return QStringLiteral("PDFファイルに出力");
}

QStringList TNkPrinter::installed() const
{
    QStringList names = m_names ? m_names() : QPrinterInfo::availablePrinterNames();
    // Drops an installed printer of the same name, so the PDF entry appended by PrinterNames()
    // occurs once and stays last.
    names.removeAll(PdfPrinterName());
    names.removeAll(QString());
    return names;
}

QStringList TNkPrinter::PrinterNames() const
{
    QStringList names = installed();
    names << PdfPrinterName();
    return names;
}

QString TNkPrinter::DefaultPrinterName() const
{
    QString def = m_default ? m_default() : QPrinterInfo::defaultPrinterName();
    // A default missing from the installed list counts as none, so ResolvePrinterName() falls back
    // to the PDF entry.
    if (!def.isEmpty() && installed().contains(def))
        return def;
    return QString();
}

QString TNkPrinter::ResolvePrinterName(const QString &name) const
{
    const QStringList names = PrinterNames();
    if (!name.isEmpty() && names.contains(name))
        return name;
    const QString def = DefaultPrinterName();
    return def.isEmpty() ? PdfPrinterName() : def;
}

QString TNkPrinter::PrinterName() const
{
    // m_current stays unchanged when its printer disappears, so the choice applies again once that
    // name is back.
    return ResolvePrinterName(m_current);
}

int TNkPrinter::Index() const
{
    return PrinterNames().indexOf(PrinterName());
}

void TNkPrinter::SetIndex(int index)
{
    const QStringList names = PrinterNames();
    // Keeps the name, not the position, so later list changes cannot shift the selection.
    if (index >= 0 && index < names.size())
        m_current = names.at(index);
}

void TNkPrinter::SetPrinterSource(std::function<QStringList()> names,
                                  std::function<QString()> defaultName)
{
    m_names = std::move(names);
    m_default = std::move(defaultName);
}

TNkPrinter &NkPrinter()
{
    TNkPrinter *printer = appowned::get<TNkPrinter>();
    // qFatal ends the program, so the dereference below never sees null.
    if (!printer)
        qFatal("NkPrinter() needs the application object and its thread");
    return *printer;
}

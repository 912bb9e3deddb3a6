// Print-preview component: document protocol, state, operation log, PNG and
// PDF output, preview window, printer list.
#include "FileErrors.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "TestMessages.h"
#include "plPreviewDialog.h"
#include "plOutput.h"
#include "plPrev.h"
#include "TestMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest looks for PrintTo in the namespace of the argument's type. Qt's types are in the
// global one, so these functions stand outside the unnamed namespace below.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

namespace {

// Number of pages of a PDF file: pdfinfo when present, else the page objects.
int pdfPages(const QString &file)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {file});
        p.waitForFinished(30000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
        // No real file has -1 pages, so a run that printed no count fails the caller's comparison.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 turns each byte into one character, so the binary parts of the file do not disturb
    // the search.
    const QString data = QString::fromLatin1(f.readAll());
    // The word boundary keeps "/Type /Pages", the node of the page tree, from being counted as a
    // page.
    return int(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// Returns what pdfinfo prints after "Page size:", or an empty text when there is no such line. The
// caller makes sure first that pdfinfo is installed.
QString pdfPageSize(const QString &file)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.captured(1).trimmed();
}

// Draws a document with a line and a numbered text on each page. BeginDoc already opens page 1, so
// NewPage is called from the second page on. With 0 pages nothing is drawn and the document stays
// empty, which the batch test relies on.
void drawPages(TplPrev &pl, int pages)
{
    pl.BeginDoc();
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            pl.NewPage();
        pl.MoveTo(100, 100);
        pl.LineTo(2000, 100);
        pl.TextOut(100, 200, QStringLiteral("ページ %1").arg(i));
    }
    pl.EndDoc();
}

TEST(PlPrev, ColoursAreBgrIntegers)
{
    struct Case { TColor c; QColor q; };
    // Red is the lowest byte and blue the highest. 32768 is 128 * 256, a green of 128; 8454143 is
    // 0x80FFFF, so red and green are 255 and blue is 128.
    for (const Case &c : {Case{255, QColor(255, 0, 0)}, Case{32768, QColor(0, 128, 0)},
                          Case{16711680, QColor(0, 0, 255)}, Case{8454143, QColor(255, 255, 128)},
                          Case{0, QColor(0, 0, 0)}}) {
        EXPECT_EQ(TColorToQColor(c.c), c.q) << c.c;
        EXPECT_EQ(QColorToTColor(c.q), c.c) << c.c;
    }
}

TEST(PlPrev, FontNamesMapToTheIpaFaces)
{
    struct Case { QString name; QString family; };
    // The first two names differ only in the width of their space. A name without a face of its
    // own, and an empty one, get IPAMincho.
    const Case cases[] = {
        {QStringLiteral("ＭＳ 明朝"), "IPAMincho"},
        {QStringLiteral("ＭＳ　明朝"), "IPAMincho"},
        {QStringLiteral("ＭＳ ゴシック"), "IPAGothic"},
        {QStringLiteral("ＭＳ Ｐゴシック"), "IPAPGothic"},
        {QStringLiteral("Arial"), "IPAMincho"},
        {QString(), "IPAMincho"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(plFontFamily(c.name), c.family) << c.name.toStdString();
        TplPrev::State s;
        s.fontName = c.name;
        // The check above compares names only. QFontInfo tells which face Qt really uses, so this
        // one fails when the font is not installed and another takes its place.
        EXPECT_EQ(QFontInfo(plmetrics::referenceFont(s)).family(), c.family) << "installed: " << c.name.toStdString();
    }
}

TEST(PlPrev, PagesAreCountedByTheDocumentProtocol)
{
    TplPrev pl;
    EXPECT_EQ(pl.PageNumber(), 0);
    pl.BeginDoc();
    EXPECT_EQ(pl.PageNumber(), 1);
    pl.TextOut(0, 0, QStringLiteral("1"));
    pl.NewPage();
    // The second page stays blank and still counts, because a page with content follows it.
    pl.NewPage();
    EXPECT_EQ(pl.PageNumber(), 3);
    pl.TextOut(0, 0, QStringLiteral("3"));
    pl.EndDoc();
    EXPECT_EQ(pl.PageCount(), 3);
    // After EndDoc the print range reaches to the last page without a call of SetPrintToPage.
    EXPECT_EQ(pl.PrintToPage(), 3);

    // A new document drops the old pages.
    drawPages(pl, 1);
    EXPECT_EQ(pl.PageCount(), 1);
    EXPECT_EQ(pl.OperationLog().first(), QStringLiteral("Page 1 portrait"));
}

TEST(PlPrev, BeginDocStartsFromTheDefaultState)
{
    TplPrev pl;
    pl.BeginDoc();
    // Pen, brush and font are all changed in the first document, so a setting that outlived the
    // next BeginDoc would show in its log.
    pl.SetPenColor(255);
    pl.SetPenWidth(5);
    pl.SetPenStyle(psDash);
    pl.SetBrushColor(16711680);
    pl.SetBrushStyle(bsClear);
    pl.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    pl.SetFontSize(20);
    pl.SetFontColor(255);
    pl.SetFontStyle(fsBold);
    pl.EndDoc();

    pl.BeginDoc();
    pl.MoveTo(0, 0);
    pl.LineTo(10, 10);
    pl.FillRect(0, 10, 0, 10);
    pl.TextOut(5, 5, QStringLiteral("A"));
    pl.EndDoc();
    // Each drawing line carries the settings it used: colour, width and style of the pen, colour
    // and style of the brush, name, size and colour of the font. 16777215 is white, with all three
    // bytes at 255.
    EXPECT_EQ(pl.PageLog(1), (QStringList{
                                 "MoveTo 0 0",
                                 "LineTo 10 10 pen=0,1,solid",
                                 "FillRect 0 10 0 10 brush=16777215,solid",
                                 "TextOut 5 5 \"A\" font=\"ＭＳ 明朝\",10,0",
                             }));
}

TEST(PlPrev, StateCarriesOverNewPage)
{
    TplPrev pl;
    pl.BeginDoc();
    pl.SetPenColor(255);
    pl.NewPage();
    pl.LineTo(1, 1);
    pl.EndDoc();
    // PageLog gives the operations of one page without the "Page" line that begins OperationLog.
    EXPECT_EQ(pl.PageLog(2), QStringList("LineTo 1 1 pen=255,1,solid"));
}

TEST(PlPrev, OperationLogFormat)
{
    TplPrev pl;
    pl.plSetPrinter.Orientation = poLandscape;
    pl.BeginDoc();
    pl.SetPenStyle(psDot);   // width 1 becomes 0 for a dotted pen
    pl.MoveTo(229, 540);
    pl.LineTo(1000, 540);
    // The dotted pen's width of 0 does not stay: solid with width 3 is logged as set.
    pl.SetPenStyle(psSolid);
    pl.SetPenWidth(3);
    pl.SetBrushColor(255);
    pl.Circle(500, 600, 40);
    pl.Pie(450, 450, 550, 550, 500, 450, 500, 550);
    pl.SetFontSize(10.5);
    pl.SetFontColor(32768);
    // The text holds a backslash and two quotes. The log puts a backslash before each of them, so
    // the quotes around the text stay recognizable.
    pl.TextRectCC(100, 300, 100, 150, QStringLiteral("測点\\\"x\""));
    pl.TextRectJustTate(100, 200, 100, 300, QStringLiteral("縦"));
    // Styles combine as bits, and bold with underline gives style5. A plain style is left out of
    // the log, as in the two lines before.
    pl.SetFontStyle(fsBold | fsUnderline);
    pl.TextSpecial(20, 229, 1, 80, QStringLiteral("規格"));
    pl.TextOut(0, 0, QString());   // empty text: nothing
    pl.EndDoc();
    EXPECT_EQ(pl.OperationLog(), (QStringList{
                                     "Page 1 landscape",
                                     "MoveTo 229 540",
                                     "LineTo 1000 540 pen=0,0,dot",
                                     "Circle 500 600 40 pen=0,3,solid brush=255,solid",
                                     "Pie 450 450 550 550 500 450 500 550 pen=0,3,solid brush=255,solid",
                                     "TextRectCC 100 300 100 150 \"測点\\\\\\\"x\\\"\" font=\"ＭＳ 明朝\",10.5,32768",
                                     "TextRectJustTate 100 200 100 300 \"縦\" font=\"ＭＳ 明朝\",10.5,32768",
                                     "TextSpecial 20 229 1 80 \"規格\" font=\"ＭＳ 明朝\",10.5,32768,style5",
                                 }));
}

TEST(PlPrev, TextMetricsFollowTheFontSize)
{
    TplPrev pl;
    pl.SetFontSize(10);
    const int w10 = pl.TextWidth(QStringLiteral("出来形管理"));
    const int h10 = pl.TextHeight(QStringLiteral("出"));
    pl.SetFontSize(20);
    // The metrics are whole numbers, so twice the rounded 10 pt width may be one unit away from
    // the 20 pt width.
    EXPECT_NEAR(pl.TextWidth(QStringLiteral("出来形管理")), 2 * w10, 1);
    EXPECT_NEAR(pl.TextHeight(QStringLiteral("出")), 2 * h10, 1);
    // Full-width characters are one em: 10 pt = 35.3 units each.
    EXPECT_NEAR(w10, 5 * 35.28, 2);
    EXPECT_EQ(pl.TextWidth(QString()), 0);
}

// Ink extent of the dark pixels of an image.
QRect inkBox(const QImage &img)
{
    // The box starts empty and grows by one pixel at a time, so an image without dark pixels gives
    // an empty box.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PlPrev, ImagesAtAnyResolutionLayOutAlike)
{
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontSize(20);
    const QString text = QStringLiteral("出来形管理図表");
    pl.TextOut(300, 400, text);
    const int w = pl.TextWidth(text);
    pl.SetBrushColor(255);
    pl.FillRect(1000, 1100, 1000, 1100);
    pl.EndDoc();

    const QImage a = pl.RenderPage(1, 254);   // one pixel per 0.1 mm
    // Three times the resolution of the first image: A4 grows from 2100 x 2970 to 6300 x 8910
    // pixels, and positions are divided by 3 for the comparison.
    const QImage b = pl.RenderPage(1, 762);
    ASSERT_EQ(a.size(), QSize(2100, 2970));
    ASSERT_EQ(b.size(), QSize(6300, 8910));
    // The point is the middle of the filled square, and brush colour 255 is pure red.
    EXPECT_EQ(a.pixelColor(1050, 1050), QColor(255, 0, 0));

    // The cut ends just before the red square at 1000. Its grey value of 87 is below 128, so it
    // would count as ink.
    const QRect ia = inkBox(a.copy(0, 0, 1000, 1000));
    const QRect ib = inkBox(b.copy(0, 0, 3000, 3000));
    ASSERT_FALSE(ia.isEmpty());
    // Same place at both resolutions.
    EXPECT_NEAR(ia.left(), ib.left() / 3.0, 2);
    EXPECT_NEAR(ia.right(), ib.right() / 3.0, 2);
    EXPECT_NEAR(ia.top(), ib.top() / 3.0, 2);
    // The ink ends inside the measured width, close to its end.
    EXPECT_GE(ia.left(), 300);
    // One pixel is one drawing unit at this resolution, so the measured width can be added to the
    // start at 300 directly.
    EXPECT_LE(ia.right(), 300 + w + 1);
    // The text has 7 full-width characters, so w / 7 is the width of one. The blank after the last
    // stroke may take up to a third of that.
    EXPECT_GE(ia.right(), 300 + w - w / 7 / 3);
}

TEST(PlPrev, SpecialTextOfOnePercentKeepsItsNaturalWidth)
{
    // Width percentages 0 and 1 keep the face's own width; 50 halves it.
    auto inkWidth = [](int pct) {
        // Each width comes from a document of its own, so only the percentage differs between the
        // measurements.
        TplPrev pl;
        pl.BeginDoc();
        pl.SetFontSize(20);
        pl.TextSpecial(100, 100, 0, pct, QStringLiteral("規格値"));
        pl.EndDoc();
        return inkBox(pl.RenderPage(1, 254).copy(0, 0, 800, 400)).width();
    };
    const int natural = inkWidth(100);
    // Without any ink all the widths would be 0 and the comparisons below would pass without
    // testing anything.
    ASSERT_GT(natural, 50);
    EXPECT_NEAR(inkWidth(1), natural, 2);
    EXPECT_NEAR(inkWidth(0), natural, 2);
    EXPECT_NEAR(inkWidth(50), natural / 2.0, natural / 10.0);
}

TEST(PlPrev, PdfAndImageLayOutAlike)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    QTemporaryDir dir;
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontSize(14);
    // The numbers are left, right, top and bottom: the text stands between 300 and 400 from the
    // top, inside the first area compared below.
    pl.TextRectJust(200, 1200, 300, 400, QStringLiteral("測定値のバラツキ"));
    pl.TextOut(200, 600, QStringLiteral("ABCabc123 出来形"));
    pl.EndDoc();
    ASSERT_TRUE(pl.SavePdf(dir.filePath(QStringLiteral("t.pdf"))));
    QProcess p;
    // At 254 dots per inch pdftoppm uses the scale of RenderPage below, so both images can be
    // compared without conversion.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                       dir.filePath(QStringLiteral("t.pdf")), dir.filePath(QStringLiteral("t"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    // pdftoppm adds the page number to the name it is given, so "t" becomes "t-1.png".
    const QImage fromPdf(dir.filePath(QStringLiteral("t-1.png")));
    ASSERT_FALSE(fromPdf.isNull());
    const QImage fromPng = pl.RenderPage(1, 254);
    // Each area holds one of the two texts, so a shift in one cannot hide behind the other.
    for (const QRect &area : {QRect(0, 250, 1500, 200), QRect(0, 550, 1500, 200)}) {
        const QRect a = inkBox(fromPng.copy(area));
        const QRect b = inkBox(fromPdf.copy(area));
        ASSERT_FALSE(a.isEmpty());
        EXPECT_NEAR(a.left(), b.left(), 2);
        EXPECT_NEAR(a.right(), b.right(), 2);
        EXPECT_NEAR(a.top(), b.top(), 2);
        EXPECT_NEAR(a.bottom(), b.bottom(), 2);
    }
}

TEST(PlPrev, PngAndPdfOutputs)
{
    QTemporaryDir dir;
    TplPrev pl;
    pl.SetTitle(QStringLiteral("国道改良工事 データシート"));
    pl.plSetPrinter.Orientation = poLandscape;
    drawPages(pl, 3);
    ASSERT_EQ(pl.PageCount(), 3);

    for (int page = 1; page <= 3; ++page) {
        const QString png = dir.filePath(QStringLiteral("p%1.png").arg(page));
        ASSERT_TRUE(pl.SavePng(page, png, 100));
        // A4 landscape at 100 dots per inch: 297 / 25.4 * 100 is 1169.3 and 210 / 25.4 * 100 is
        // 826.8, both rounded.
        EXPECT_EQ(QImage(png).size(), QSize(1169, 827));
    }
    EXPECT_FALSE(pl.SavePng(4, dir.filePath("p4.png"), 100));

    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    ASSERT_TRUE(pl.SavePdf(pdf));
    EXPECT_EQ(pdfPages(pdf), 3);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        // A PDF point is 1/72 inch, so 297 x 210 mm is about 842 x 595 points. Only the start is
        // compared, as the unit follows.
        EXPECT_TRUE(pdfPageSize(pdf).startsWith(QStringLiteral("842 x 595"))) << pdfPageSize(pdf).toStdString();
    }

    // Print on the PDF entry: pages PrintFromPage .. PrintToPage.
    testsupport::Messages messages;
    messages.install();
    pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
    pl.plSetPrinter.OutputFile = dir.filePath(QStringLiteral("print.pdf"));
    // Both ends of the range are printed, so 2 to 3 gives two of the three pages.
    pl.SetPrintFromPage(2);
    pl.SetPrintToPage(3);
    ASSERT_TRUE(PrintPages(pl));
    EXPECT_EQ(pdfPages(pl.plSetPrinter.OutputFile), 2);
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST(PlPrev, PdfWithoutOutputFileAsksForOne)
{
    QTemporaryDir dir;
    TplPrev pl;
    pl.SetTitle(QStringLiteral("工事 ヒストグラム"));
    drawPages(pl, 2);
    pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
    QString suggested;
    // The chooser receives the proposed path and returns the file to write. An empty answer makes
    // PrintPages return false.
    SetPdfFileChooser([&](const QString &s) {
        suggested = s;
        return QString();   // cancelled
    });
    EXPECT_FALSE(PrintPages(pl));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/工事 ヒストグラム.pdf"))) << suggested.toStdString();
    // A file name, when set, is proposed before the title; "/" cannot stand in it.
    pl.SetFileName(QStringLiteral("工事-舗装工-1/2工区-厚さ- ヒストグラム"));
    EXPECT_FALSE(PrintPages(pl));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/工事-舗装工-1_2工区-厚さ- ヒストグラム.pdf")))
        << suggested.toStdString();

    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    SetPdfFileChooser([&](const QString &) { return chosen; });
    EXPECT_TRUE(PrintPages(pl));
    EXPECT_EQ(pdfPages(chosen), 2);
    // The chooser is shared by the whole program. Resetting it keeps a later test from calling a
    // lambda whose captured variables are gone.
    SetPdfFileChooser({});
}

TEST(PlPrev, PrintsOfSeveralDocumentsAppendToOnePdf)
{
    // The orientation of each page is read from pdfinfo, and the page count by search in pdfPages
    // could not replace that.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo not installed";
    testsupport::Messages messages;
    messages.install();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("batch.pdf"));
    // Counts the calls of the chooser. While a PDF document is set, printing must never ask for a
    // file.
    int asked = 0;
    SetPdfFileChooser([&](const QString &) { ++asked; return dir.filePath(QStringLiteral("other.pdf")); });
    {
        // doc is declared before pl and so is destroyed after it, which matters because pl holds a
        // pointer to doc.
        TplPdfDocument doc(file, QStringLiteral("国道改良工事"));
        TplPrev pl;   // one component for every document, as a batch uses it
        pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        pl.plSetPrinter.PdfDocument = &doc;
        struct Doc { TPrinterOrientation o; int pages; };
        // 2, 1, 0 and 3 pages make 6. The empty document adds no page, makes PrintPages return
        // false and does not stop the batch.
        for (const Doc d : {Doc{poPortrait, 2}, Doc{poLandscape, 1}, Doc{poPortrait, 0}, Doc{poLandscape, 3}}) {
            pl.plSetPrinter.Orientation = d.o;
            drawPages(pl, d.pages);
            pl.SetPrintFromPage(1);
            pl.SetPrintToPage(pl.PageCount());
            EXPECT_EQ(PrintPages(pl), d.pages > 0);
        }
        EXPECT_EQ(doc.PageCount(), 6);
        EXPECT_TRUE(doc.Close());
    }
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.pdf"))));
    EXPECT_EQ(pdfPages(file), 6);
    // Page by page orientation: portrait, portrait, landscape, then three landscape.
    QProcess p;
    // With a first and a last page given, pdfinfo prints one size line for each page instead of a
    // single one.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("6"), file});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList sizes;
    auto it = QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+(\\d+) x (\\d+)")).globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        // A page wider than it is high counts as landscape.
        sizes << (m.captured(1).toInt() > m.captured(2).toInt() ? QStringLiteral("L") : QStringLiteral("P"));
    }
    EXPECT_EQ(sizes, (QStringList{"P", "P", "L", "L", "L", "L"}));
    EXPECT_TRUE(messages.all.isEmpty());

    // A document that received no page leaves no file.
    const QString none = dir.filePath(QStringLiteral("none.pdf"));
    {
        TplPdfDocument doc(none, QString());
        // Closing a document that nothing was printed into succeeds.
        EXPECT_TRUE(doc.Close());
    }
    EXPECT_FALSE(QFile::exists(none));
    SetPdfFileChooser({});
}

// A PDF that cannot be written, on a full disk (/dev/full) or where even
// root may not create a file (/sys): the message names the file and the
// reason in Japanese, one PDF alone and a batch document alike.
TEST(PlPrev, PdfWriteErrorsSayWhyInJapanese)
{
    testsupport::Messages messages;
    messages.install();
    // errno is cleared before the call and copied right after it, since close, unlink or any later
    // call may change it.
    errno = 0;
    // O_EXCL refuses a file that exists already, so the unlink below can only remove the one made
    // here.
    const int sysFd = ::open("/sys/verdano-test.pdf", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int sysError = errno;
    if (sysFd >= 0) {
        ::close(sysFd);
        ::unlink("/sys/verdano-test.pdf");
    }
    struct Case {
        QString file;
        int error;
    };
    QList<Case> cases = {{QStringLiteral("/dev/full"), ENOSPC}};
    // Where /sys does accept the file there is no error to expect, and only the full disk is
    // tested.
    if (sysFd < 0)
        cases << Case{QStringLiteral("/sys/verdano-test.pdf"), sysError};
    for (const Case &c : cases) {
        const QString reason = fileerr::systemErrorMessage(c.error);
        TplPrev pl;
        pl.SetTitle(QStringLiteral("国道改良工事"));
        drawPages(pl, 2);
        pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        pl.plSetPrinter.OutputFile = c.file;
        messages.clear();
        EXPECT_FALSE(PrintPages(pl)) << c.file.toStdString();
        // The message has three lines: the printer's name in its sentence, the file, and the
        // reason for the system error.
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("印刷できませんでした。(%1)\n%2\n%3")
                                                    .arg(TNkPrinter::PdfPrinterName(), c.file, reason)));

        TplPdfDocument doc(c.file, QStringLiteral("国道改良工事"));
        // From here the same pl prints into the batch document instead of a PDF of its own.
        pl.plSetPrinter.PdfDocument = &doc;
        messages.clear();
        for (int run = 0; run < 2; ++run)
            PrintPages(pl);
        // The results of the two runs are left open, but Close has to report the failure at the
        // latest. ErrorMessage then gives the reason alone, without the printer or the file.
        EXPECT_FALSE(doc.Close()) << c.file.toStdString();
        EXPECT_EQ(doc.ErrorMessage(), reason);
        // The number of messages is left open too; those that did appear must end with the reason.
        for (const QString &text : messages.texts())
            EXPECT_TRUE(text.endsWith(reason)) << text.toStdString();
    }
    // The device is still there: a document without pages removes only a
    // file of its own.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
}

TEST(PlPrev, EmptyDocumentShowsAndPrintsNothing)
{
    testsupport::Messages messages;
    messages.install();
    QTemporaryDir dir;
    TplPrev pl;
    pl.TextOut(0, 0, QStringLiteral("before BeginDoc"));   // ignored
    // With no pages ShowPreview returns 0 at once. A modal window here would hold up the test, as
    // nothing would close it.
    EXPECT_EQ(ShowPreview(pl), 0);
    EXPECT_FALSE(PrintPages(pl));

    pl.BeginDoc();
    pl.MoveTo(10, 10);
    // MoveTo only places the pen and leaves no mark, so the first page is as blank as the second
    // and neither counts.
    pl.NewPage();
    pl.EndDoc();
    EXPECT_EQ(pl.PageCount(), 0);
    EXPECT_TRUE(pl.OperationLog().isEmpty());
    EXPECT_EQ(ShowPreview(pl), 0);
    pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
    pl.plSetPrinter.OutputFile = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_FALSE(PrintPages(pl));
    EXPECT_FALSE(QFile::exists(pl.plSetPrinter.OutputFile));
    EXPECT_FALSE(pl.SavePdf(pl.plSetPrinter.OutputFile));
    // A page that does not exist gives a null image.
    EXPECT_TRUE(pl.RenderPage(1, 100).isNull());
    // Having nothing to print is no error for the user: the calls return false without a message.
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST(PlPrev, PreviewWindowPagesAndCloses)
{
    TplPrev pl;
    drawPages(pl, 3);
    {
        TplPreviewDialog dlg(&pl);
        EXPECT_EQ(dlg.CurrentPage(), 1);
        dlg.NextPage();
        dlg.NextPage();
        // The third call finds the last page already shown and stays there.
        dlg.NextPage();
        EXPECT_EQ(dlg.CurrentPage(), 3);
        QTest::keyClick(&dlg, Qt::Key_PageUp);
        EXPECT_EQ(dlg.CurrentPage(), 2);
        dlg.SetZoom(100);
        EXPECT_GT(dlg.Scale(), 0.0);
        dlg.show();
        QTest::qWait(10);
    }
    // ShowPreview shows the window modally and returns when it closes.
    bool shown = false;
    // The timer has to be started before ShowPreview, which does not return while the window is
    // open. It fires inside the window's own event loop and closes it from there.
    QTimer::singleShot(50, [&] {
        // If no dialog is open by then, shown stays false and the check at the end fails.
        if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            w->reject();
        }
    });
    ShowPreview(pl);
    EXPECT_TRUE(shown);
}

TEST(PrinterList, AlwaysOffersPdf)
{
    EXPECT_EQ(NkPrinter().PrinterNames().last(), TNkPrinter::PdfPrinterName());
    EXPECT_GE(NkPrinter().Index(), 0);
}

TEST(PrinterList, UnknownNamesFallBackToTheDefaultOrPdf)
{
    TNkPrinter list;
    // The first function supplies the printer names, the second the name of the default printer.
    list.SetPrinterSource([] { return QStringList{"Office", "Plotter"}; }, [] { return QStringLiteral("Plotter"); });
    EXPECT_EQ(list.PrinterNames(), (QStringList{"Office", "Plotter", TNkPrinter::PdfPrinterName()}));
    struct Case { QString name; QString used; };
    // A listed name is used as it is. An empty name and one no longer in the list both lead to the
    // default, "Plotter".
    for (const Case &c : {Case{"Office", "Office"}, Case{"", "Plotter"}, Case{"Gone", "Plotter"},
                          Case{TNkPrinter::PdfPrinterName(), TNkPrinter::PdfPrinterName()}})
        EXPECT_EQ(list.ResolvePrinterName(c.name), c.used) << c.name.toStdString();
    // The selection stands on the default, entry 1, and resolving other names has not moved it.
    EXPECT_EQ(list.Index(), 1);
    list.SetIndex(0);
    EXPECT_EQ(list.PrinterName(), QStringLiteral("Office"));
    list.SetIndex(7);   // out of range: unchanged
    EXPECT_EQ(list.Index(), 0);

    // The new source no longer has the selected "Office", nor a default, so the selection and
    // every unknown name end at the PDF entry.
    list.SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });
    EXPECT_EQ(list.PrinterNames(), QStringList(TNkPrinter::PdfPrinterName()));
    EXPECT_EQ(list.ResolvePrinterName(QStringLiteral("Office")), TNkPrinter::PdfPrinterName());
    EXPECT_EQ(list.PrinterName(), TNkPrinter::PdfPrinterName());
}

}  // namespace

// The offscreen platform lets the windows open without a display. Qt reads the variable when the
// application object is created, so it must be set before that.
static const testsupport::TestProgram program(testsupport::AppKind::Widgets, [] { qputenv("QT_QPA_PLATFORM", "offscreen"); });

// Print-preview component: records A4 pages as display lists in 0.1 mm
// units between BeginDoc and EndDoc, and replays them on any paged device
// (a PDF file here; the preview window and printers in plOutput.h), a PNG
// image or a plain-text operation log. Every output goes through
// paintPage(), and text is measured with device-independent font metrics,
// so all outputs lay out alike.
#pragma once

#include "PrintFaces.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class TplPdfDocument;
namespace fileerr {
class File;
}

// Colours as 0x00BBGGRR integers (255 red, 32768 green, 16711680 blue).
using TColor = int;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;

QColor TColorToQColor(TColor c);
TColor QColorToTColor(const QColor &c);

// Pen and brush styles are Qt's, under their usual short names.
using TPenStyle = Qt::PenStyle;
inline constexpr TPenStyle psSolid = Qt::SolidLine;
inline constexpr TPenStyle psDash = Qt::DashLine;
inline constexpr TPenStyle psDot = Qt::DotLine;
inline constexpr TPenStyle psDashDot = Qt::DashDotLine;
inline constexpr TPenStyle psDashDotDot = Qt::DashDotDotLine;
inline constexpr TPenStyle psClear = Qt::NoPen;

using TBrushStyle = Qt::BrushStyle;
inline constexpr TBrushStyle bsSolid = Qt::SolidPattern;
inline constexpr TBrushStyle bsClear = Qt::NoBrush;
inline constexpr TBrushStyle bsHorizontal = Qt::HorPattern;
inline constexpr TBrushStyle bsVertical = Qt::VerPattern;
inline constexpr TBrushStyle bsFDiagonal = Qt::FDiagPattern;
inline constexpr TBrushStyle bsBDiagonal = Qt::BDiagPattern;
inline constexpr TBrushStyle bsCross = Qt::CrossPattern;
inline constexpr TBrushStyle bsDiagCross = Qt::DiagCrossPattern;

// Font style bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum TPrinterOrientation { poPortrait, poLandscape };

inline constexpr int kPaperA4 = 9;  // PaperNumber of A4

// Printer settings of a job.
struct TplSetPrinter {
    QString PrinterName;        // a name of NkPrinter().PrinterNames(); unknown → default
    int PaperNumber = kPaperA4; // A4 (the only paper laid out; others print as A4)
    TPrinterOrientation Orientation = poPortrait;
    QString OutputFile;         // PDF file when printing to PDF; empty → asked for
    // When set, printing to PDF appends the pages to this open file instead
    // (OutputFile is then not used and nothing is asked).
    TplPdfDocument *PdfDocument = nullptr;
};

// Font name as the forms give it ("ＭＳ 明朝", "ＭＳ ゴシック", …) → installed family.
QString plFontFamily(const QString &name);

class TplPrev : public QObject {
    Q_OBJECT
public:
    explicit TplPrev(QObject *owner = nullptr);
    ~TplPrev() override;

    // --- drawing state -------------------------------------------------
    struct State {
        QString fontName = kMinchoFace;
        double fontSize = 10.0;      // points
        TColor fontColor = clBlack;
        int fontStyle = 0;           // TFontStyle bits
        TColor penColor = clBlack;
        int penWidth = 1;            // 0.1 mm (0 = thinnest line)
        TPenStyle penStyle = psSolid;
        TColor brushColor = clWhite;
        TBrushStyle brushStyle = bsSolid;
    };

    // --- job protocol --------------------------------------------------
    TplSetPrinter plSetPrinter;

    QString Title() const { return m_title; }
    void SetTitle(const QString &t) { m_title = t; }
    // The name proposed for a PDF file (without extension); the title when empty.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }

    // Starts a new document: earlier pages are dropped, PageNumber is 1, and
    // pen (black, solid, 1), brush (white, solid) and font (default face,
    // 10 pt, black, plain) start afresh.
    void BeginDoc();
    // Closes the page being drawn and starts the next; state carries over.
    void NewPage();
    // Closes the last page; PageCount and PrintToPage become the page count.
    // A document without any drawing has no pages.
    void EndDoc();
    bool Recording() const { return m_recording; }

    int PageNumber() const;
    int PageCount() const { return m_pageCount; }
    int PrintFromPage() const { return m_printFrom; }
    int PrintToPage() const { return m_printTo; }
    void SetPrintFromPage(int p) { m_printFrom = p; }
    void SetPrintToPage(int p) { m_printTo = p; }

    // --- font, pen, brush ---------------------------------------------
    void SetFontName(const QString &n) { m_state.fontName = n; }
    double FontSize() const { return m_state.fontSize; }
    void SetFontSize(double pt) { m_state.fontSize = pt; }
    void SetFontColor(TColor c) { m_state.fontColor = c; }
    void SetFontStyle(int styleBits) { m_state.fontStyle = styleBits; }

    TColor PenColor() const { return m_state.penColor; }
    void SetPenColor(TColor c) { m_state.penColor = c; }
    int PenWidth() const { return m_state.penWidth; }
    void SetPenWidth(int w) { m_state.penWidth = w; }
    TPenStyle PenStyle() const { return m_state.penStyle; }
    void SetPenStyle(TPenStyle s) { m_state.penStyle = s; }
    TColor BrushColor() const { return m_state.brushColor; }
    void SetBrushColor(TColor c) { m_state.brushColor = c; }
    TBrushStyle BrushStyle() const { return m_state.brushStyle; }
    void SetBrushStyle(TBrushStyle s) { m_state.brushStyle = s; }

    // --- text metrics in the current font, 0.1 mm ---------------------
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    // --- figures and texts (0.1 mm, page coordinates) ------------------
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillRect(int x1, int x2, int y1, int y2);
    void Rectangle(int x1, int x2, int y1, int y2);   // pen outline, brush inside
    void Circle(int x, int y, int d);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void TextOut(int x, int y, const QString &text);
    void TextRectLC(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectCC(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectRC(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectJust(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectJustTate(int x1, int x2, int y1, int y2, const QString &text);
    void TextSpecial(int x, int y, int angle, int widthPct, const QString &text);

    // --- outputs -------------------------------------------------------
    // Page size in 0.1 mm of a recorded page (1-based).
    QSizeF PageSize(int page) const;
    bool PageLandscape(int page) const;
    // Replays page (1-based) on the painter; scale = device units per 0.1 mm.
    // minDevicePen: thinnest pen in device units (1 for screens and images).
    void paintPage(int page, QPainter &painter, double scale, double minDevicePen = 0.0) const;
    // The page as an image with a white background at dpi.
    QImage RenderPage(int page, double dpi) const;
    bool SavePng(int page, const QString &file, double dpi) const;
    // Pages from..to (to < 0: last) into a PDF file. When the file cannot be
    // written, error (if given) says why in Japanese.
    bool SavePdf(const QString &file, int from = 1, int to = -1, QString *error = nullptr) const;
    // Pages from..to (1-based, valid) on a paged device at dpi, each in its
    // own orientation; prepare runs once the first page's layout is set.
    bool PaintTo(QPagedPaintDevice &dev, double dpi, int from, int to,
                 const std::function<void()> &prepare = {}) const;
    // One line per operation ("Page n portrait" before each page).
    QStringList OperationLog() const;
    QStringList PageLog(int page) const;

    // One recorded operation with the state it draws in.
    enum class OpKind { MoveTo, LineTo, FillRect, Rectangle, Circle, Pie, TextOut, TextRectLC,
                        TextRectCC, TextRectRC, TextRectJust, TextRectJustTate, TextSpecial };
    struct Op {
        OpKind kind;
        int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        QString text;
        State state;
    };
    struct Page {
        bool landscape = false;
        std::vector<Op> ops;
    };
    const std::vector<Page> &Pages() const { return m_pages; }

private:
    friend class TplPdfDocument;
    void add(Op &&op);
    // Paints pages from..to on an open painter of dev; the first one on the
    // device's current page when startsNewPage is false.
    bool paintPages(QPagedPaintDevice &dev, QPainter &painter, double dpi, int from, int to,
                    bool startsNewPage) const;

    QString m_title;
    QString m_fileName;
    State m_state;
    bool m_recording = false;
    int m_pageCount = 0;
    int m_printFrom = 1;
    int m_printTo = 0;
    int m_curX = 0, m_curY = 0;
    std::vector<Page> m_pages;
};

// Every form is laid out on A4: sets the job's paper and orientation before
// its BeginDoc.
inline void StartA4(TplPrev &PL, TPrinterOrientation orientation)
{
    PL.plSetPrinter.PaperNumber = kPaperA4;
    PL.plSetPrinter.Orientation = orientation;
}

// One PDF file that takes the pages of several documents in turn, each page
// in its own orientation (a batch of print jobs into one file).
class TplPdfDocument {
public:
    TplPdfDocument(const QString &file, const QString &title);
    ~TplPdfDocument();   // closes the file
    TplPdfDocument(const TplPdfDocument &) = delete;
    TplPdfDocument &operator=(const TplPdfDocument &) = delete;

    QString FileName() const { return m_file; }
    // Appends pages from..to (to < 0: last) of a finished document.
    bool Append(const TplPrev &pl, int from = 1, int to = -1);
    int PageCount() const { return m_pages; }
    // Finishes the file; a file without pages is removed. False when the
    // file could not be written.
    bool Close();
    // Why the file could not be written, in Japanese; empty while it could.
    QString ErrorMessage() const;

private:
    QString m_file;
    QString m_title;
    std::unique_ptr<fileerr::File> m_out;
    std::unique_ptr<class QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

// Font metrics shared by every output (0.1 mm units).
namespace plmetrics {
QFont referenceFont(const TplPrev::State &s);   // pixel size kRefPixels
double unitsPerRefPixel(double pointSize);      // 0.1 mm per reference pixel
double textWidth(const TplPrev::State &s, const QString &text);
double textHeight(const TplPrev::State &s);
double ascent(const TplPrev::State &s);
// Characters of a text, surrogate pairs kept together.
QStringList characters(const QString &text);
// A run of text as a text operation draws it: its cell's top-left corner,
// its text, its horizontal and vertical scale and its angle (degrees).
struct TextRun {
    double x = 0, y = 0;
    QString text;
    double hscale = 1, vscale = 1, angle = 0;
};
// The runs of a text operation (TextOut … TextSpecial) in drawing order;
// none of another operation.
void textRuns(const TplPrev::Op &op, std::vector<TextRun> &runs);
}

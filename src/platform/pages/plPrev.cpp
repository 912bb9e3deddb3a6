/*
 * Records drawing calls page by page and replays them later onto an image, a PDF, another paged
 * device or a text log. Coordinates are in 0.1 mm, and each operation carries a copy of the pen,
 * brush and font in force when it was made, so replay depends on no later state. BeginDoc() must
 * come first, since drawing calls outside a recording are dropped, and EndDoc() closes the
 * recording. For text, textRuns() works out positions from cached font metrics and drawRun()
 * paints them, so measuring and drawing agree. TplPdfDocument joins page ranges from one or more
 * recordings into a single PDF.
 */
#include "plPrev.h"

#include "FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtMath>
#include <cmath>
#include <memory>

namespace {

constexpr int kRefPixels = 1000;      // text is laid out at this pixel size, then scaled
// Text is drawn at this pixel size, then scaled: small enough for the font
// engine to keep each glyph's metrics (it keeps none of a glyph over 255
// pixels, so at kRefPixels every run would load its glyphs again).
constexpr int kDrawPixels = 100;
constexpr double kPageShort = 2100;   // A4 in 0.1 mm
constexpr double kPageLong = 2970;

QString penStyleName(TPenStyle s)
{
    switch (s) {
    case Qt::SolidLine: return QStringLiteral("solid");
    case Qt::DashLine: return QStringLiteral("dash");
    case Qt::DotLine: return QStringLiteral("dot");
    case Qt::DashDotLine: return QStringLiteral("dashdot");
    case Qt::DashDotDotLine: return QStringLiteral("dashdotdot");
    case Qt::NoPen: return QStringLiteral("clear");
    // A style without a name here is logged by its number, so it still shows in the log.
    default: return QString::number(int(s));
    }
}

QString brushStyleName(TBrushStyle s)
{
    switch (s) {
    case Qt::SolidPattern: return QStringLiteral("solid");
    case Qt::NoBrush: return QStringLiteral("clear");
    case Qt::HorPattern: return QStringLiteral("horizontal");
    case Qt::VerPattern: return QStringLiteral("vertical");
    case Qt::FDiagPattern: return QStringLiteral("fdiagonal");
    case Qt::BDiagPattern: return QStringLiteral("bdiagonal");
    case Qt::CrossPattern: return QStringLiteral("cross");
    case Qt::DiagCrossPattern: return QStringLiteral("diagcross");
    default: return QString::number(int(s));
    }
}

// Pen width as drawn: 1 becomes 0 for dotted and dashed pens.
int effectivePenWidth(const TplPrev::State &s)
{
    // The test covers every style but SolidLine, NoPen included, so a clear pen of width 1 is
    // logged with width 0.
    if (s.penWidth == 1 && s.penStyle != Qt::SolidLine)
        return 0;
    return s.penWidth;
}

QString penText(const TplPrev::State &s)
{
    return QStringLiteral("pen=%1,%2,%3").arg(s.penColor).arg(effectivePenWidth(s)).arg(penStyleName(s.penStyle));
}

QString brushText(const TplPrev::State &s)
{
    return QStringLiteral("brush=%1,%2").arg(s.brushColor).arg(brushStyleName(s.brushStyle));
}

QString fontText(const TplPrev::State &s)
{
    QString t = QStringLiteral("font=\"%1\",%2,%3").arg(s.fontName, QString::number(s.fontSize, 'g', 6)).arg(s.fontColor);
    if (s.fontStyle)
        t += QStringLiteral(",style%1").arg(s.fontStyle);
    return t;
}

QString quoted(const QString &text)
{
    QString t = text;
    // Backslashes are doubled first; done later, this would also double the ones put before quotes
    // and line breaks. Each operation thus stays on one log line.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString opLine(const TplPrev::Op &op)
{
    using K = TplPrev::OpKind;
    const int *v = op.v;
    auto nums = [v](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QString::number(v[i]);
        return l.join(QLatin1Char(' '));
    };
    switch (op.kind) {
    // For moves and lines v[0] and v[1] hold the starting point, which is not logged; the target
    // is in v[2] and v[3].
    case K::MoveTo: return QStringLiteral("MoveTo %1 %2").arg(v[2]).arg(v[3]);
    case K::LineTo: return QStringLiteral("LineTo %1 %2 %3").arg(v[2]).arg(v[3]).arg(penText(op.state));
    case K::FillRect: return QStringLiteral("FillRect %1 %2").arg(nums(4), brushText(op.state));
    case K::Rectangle: return QStringLiteral("Rectangle %1 %2 %3").arg(nums(4), penText(op.state), brushText(op.state));
    case K::Circle: return QStringLiteral("Circle %1 %2 %3").arg(nums(3), penText(op.state), brushText(op.state));
    case K::Pie: return QStringLiteral("Pie %1 %2 %3").arg(nums(8), penText(op.state), brushText(op.state));
    // The three strings go into one arg() call, which replaces them in a single pass. With chained
    // calls, a recorded text containing %3 would have the font description put inside it.
    case K::TextOut: return QStringLiteral("TextOut %1 %2 %3").arg(nums(2), quoted(op.text), fontText(op.state));
    case K::TextRectLC: return QStringLiteral("TextRectLC %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    case K::TextRectCC: return QStringLiteral("TextRectCC %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    case K::TextRectRC: return QStringLiteral("TextRectRC %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    case K::TextRectJust: return QStringLiteral("TextRectJust %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    case K::TextRectJustTate: return QStringLiteral("TextRectJustTate %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    case K::TextSpecial: return QStringLiteral("TextSpecial %1 %2 %3").arg(nums(4), quoted(op.text), fontText(op.state));
    }
    return QString();
}

// Other bits of a font style are masked off, so they cannot create separate cache entries for the
// same face.
constexpr int kStyleBits = fsBold | fsItalic | fsUnderline | fsStrikeOut;
constexpr qsizetype kMaxCachedWidths = 20000;   // per face; the table starts afresh when full

// A face at the reference pixel size, its metrics and the advances measured
// in it. The advance of a text depends only on the face, so the widths hold
// for every document and every point size.
struct FontEntry {
    QFont font;
    QFont drawFont;  // the same face at kDrawPixels
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<QString, qreal> widths;

    qreal advance(const QString &text)
    {
        auto it = widths.constFind(text);
        if (it != widths.constEnd())
            return *it;
        if (widths.size() >= kMaxCachedWidths)
            widths.clear();
        // Measured at kRefPixels; callers scale the result to their point size with
        // unitsPerRefPixel().
        const qreal w = metrics->horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
};

FontEntry &fontEntryOfFamily(const QString &family, int style)
{
    // The table holds pointers, so an entry stays where it is when the table grows. References
    // handed out here and the pointer in Replay rely on that, and entries are not removed.
    static QHash<QString, FontEntry *> cache;
    const QString key = family + QLatin1Char('|') + QString::number(style);
    auto it = cache.find(key);
    if (it != cache.end())
        return **it;
    auto *e = new FontEntry;
    QFont f(family);
    f.setPixelSize(kRefPixels);
    f.setKerning(false);
    // Hinting would fit advances to the pixel grid of one size, whereas these widths are scaled to
    // every point size and to drawFont.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    e->font = f;
    e->metrics = std::make_unique<QFontMetricsF>(f);
    e->drawFont = f;
    e->drawFont.setPixelSize(kDrawPixels);
    cache.insert(key, e);
    return *e;
}

// The entry of a state's font; the last name and style asked for are
// remembered, as runs of texts mostly share one font.
FontEntry &fontEntry(const TplPrev::State &s)
{
    static QString lastName;
    static int lastStyle = -1;
    static FontEntry *last = nullptr;
    const int style = s.fontStyle & kStyleBits;
    if (last && style == lastStyle && s.fontName == lastName)
        return *last;
    // The name is first mapped to a family, so different names that lead to the same family share
    // one entry and its measured widths.
    last = &fontEntryOfFamily(plFontFamily(s.fontName), style);
    lastName = s.fontName;
    lastStyle = style;
    return *last;
}

}  // namespace

// The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128 and blue 255. The
// top byte is ignored.
QColor TColorToQColor(TColor c)
{
    const quint32 u = quint32(c);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

// The reverse of TColorToQColor(): red 0, green 128, blue 255 gives 0xFF8000. Alpha is dropped.
TColor QColorToTColor(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

static QString mapFontFamily(const QString &name)
{
    const QString n = name.normalized(QString::NormalizationForm_KC).simplified().toLower();
    const bool proportional = n.startsWith(QStringLiteral("ms p"));
    if (n.contains(QStringLiteral("ゴシック")) || n.contains(QStringLiteral("gothic")))
        return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    if (n.contains(QStringLiteral("明朝")) || n.contains(QStringLiteral("mincho")))
        return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
    if (n.startsWith(QStringLiteral("ipa")))
        return name.simplified();
    // Unknown names get a fixed-pitch Mincho face, so a family is returned for whatever name is
    // given.
    return QStringLiteral("IPAMincho");
}

QString plFontFamily(const QString &name)
{
    // Keyed by the name as passed in, so the normalization runs once for each spelling.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    const QString family = mapFontFamily(name);
    cache.insert(name, family);
    return family;
}

namespace plmetrics {

// Characters of a text, surrogate pairs kept together.
QStringList characters(const QString &text)
{
    QStringList out;
    for (int i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two QChars, and splitting it would leave two
        // halves that cannot be drawn. A lone surrogate is kept as an entry of its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << QString(text.at(i));
        }
    }
    return out;
}


QFont referenceFont(const TplPrev::State &s)
{
    return fontEntry(s).font;
}

double unitsPerRefPixel(double pointSize)
{
    return pointSize * 254.0 / 72.0 / kRefPixels;
}

double textWidth(const TplPrev::State &s, const QString &text)
{
    if (text.isEmpty() || s.fontSize <= 0)
        return 0;
    // An advance of 3000 reference pixels at 10.5 pt gives 3000 * 0.03704, about 111 units or 11
    // mm.
    return fontEntry(s).advance(text) * unitsPerRefPixel(s.fontSize);
}

double textHeight(const TplPrev::State &s)
{
    if (s.fontSize <= 0)
        return 0;
    return fontEntry(s).metrics->height() * unitsPerRefPixel(s.fontSize);
}

double ascent(const TplPrev::State &s)
{
    if (s.fontSize <= 0)
        return 0;
    return fontEntry(s).metrics->ascent() * unitsPerRefPixel(s.fontSize);
}

}  // namespace plmetrics

// ---------------------------------------------------------------------------

TplPrev::TplPrev(QObject *owner) : QObject(owner) {}
TplPrev::~TplPrev() = default;

int TplPrev::PageNumber() const
{
    // While recording, the page being drawn is the last one, so the count is also its number.
    // Outside a recording the result is 0.
    return m_recording ? int(m_pages.size()) : 0;
}

// Discards the previous recording along with its pen, brush, font and current point, so settings
// for the new document must be made after this call. The first page takes its orientation from
// plSetPrinter now; a later change there shows from the next NewPage().
void TplPrev::BeginDoc()
{
    m_pages.clear();
    m_state = State{};
    m_curX = m_curY = 0;
    m_pageCount = 0;
    m_recording = true;
    m_pages.push_back(Page{plSetPrinter.Orientation == poLandscape, {}});
}

// Orientation is read again, so one document may mix portrait and landscape. Drawing state and the
// current point carry over from the page before.
void TplPrev::NewPage()
{
    if (!m_recording)
        return;
    m_pages.push_back(Page{plSetPrinter.Orientation == poLandscape, {}});
}

// Ends the recording and fixes the page count. If no page holds anything but moves, the document
// counts as empty and loses all its pages; a single drawn operation anywhere keeps the blank ones
// too.
void TplPrev::EndDoc()
{
    if (!m_recording)
        return;
    m_recording = false;
    bool drawn = false;
    for (const Page &p : m_pages)
        for (const Op &op : p.ops)
            if (op.kind != OpKind::MoveTo)
                drawn = true;
    if (!drawn)
        m_pages.clear();
    m_pageCount = int(m_pages.size());
    m_printTo = m_pageCount;
}

void TplPrev::add(Op &&op)
{
    if (!m_recording || m_pages.empty())
        return;
    // The state is copied at this moment, so a pen or font changed afterwards does not affect
    // operations already recorded.
    op.state = m_state;
    m_pages.back().ops.push_back(std::move(op));
}

int TplPrev::TextWidth(const QString &text) const
{
    // Uses the metrics that textRuns() uses at replay, rounded to a whole 0.1 mm, so a caller's
    // own layout agrees with the drawn text to within that rounding.
    return qRound(plmetrics::textWidth(m_state, text));
}

// The text is not looked at: the height is that of the font's line, the same for any string.
int TplPrev::TextHeight(const QString &) const
{
    return qRound(plmetrics::textHeight(m_state));
}

void TplPrev::MoveTo(int x, int y)
{
    // The old point has to go into the operation before the two members are overwritten.
    Op op{OpKind::MoveTo, {m_curX, m_curY, x, y}, {}, {}};
    m_curX = x;
    m_curY = y;
    add(std::move(op));
}

void TplPrev::LineTo(int x, int y)
{
    // The starting point is stored with the line because replay tracks no current point.
    Op op{OpKind::LineTo, {m_curX, m_curY, x, y}, {}, {}};
    m_curX = x;
    m_curY = y;
    add(std::move(op));
}

// The order is both x values, then both y values, here as in Rectangle and the text boxes; Pie
// takes x and y in pairs instead.
void TplPrev::FillRect(int x1, int x2, int y1, int y2)
{
    add(Op{OpKind::FillRect, {x1, x2, y1, y2}, {}, {}});
}

void TplPrev::Rectangle(int x1, int x2, int y1, int y2)
{
    add(Op{OpKind::Rectangle, {x1, x2, y1, y2}, {}, {}});
}

// (x, y) is the centre and d the diameter, which paintOp() halves for each radius.
void TplPrev::Circle(int x, int y, int d)
{
    add(Op{OpKind::Circle, {x, y, d}, {}, {}});
}

// The first two points are corners of the ellipse's bounding box. The last two only give the
// directions, seen from its centre, where the slice starts and ends, so they need not lie on the
// ellipse.
void TplPrev::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    add(Op{OpKind::Pie, {x1, y1, x2, y2, x3, y3, x4, y4}, {}, {}});
}

void TplPrev::TextOut(int x, int y, const QString &text)
{
    // An empty text is not recorded at all, so it leaves no log line and does not make EndDoc()
    // treat the document as drawn.
    if (!text.isEmpty())
        add(Op{OpKind::TextOut, {x, y}, text, {}});
}

void TplPrev::TextRectLC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (!text.isEmpty())
        add(Op{OpKind::TextRectLC, {x1, x2, y1, y2}, text, {}});
}

void TplPrev::TextRectCC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (!text.isEmpty())
        add(Op{OpKind::TextRectCC, {x1, x2, y1, y2}, text, {}});
}

void TplPrev::TextRectRC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (!text.isEmpty())
        add(Op{OpKind::TextRectRC, {x1, x2, y1, y2}, text, {}});
}

void TplPrev::TextRectJust(int x1, int x2, int y1, int y2, const QString &text)
{
    if (!text.isEmpty())
        add(Op{OpKind::TextRectJust, {x1, x2, y1, y2}, text, {}});
}

void TplPrev::TextRectJustTate(int x1, int x2, int y1, int y2, const QString &text)
{
    if (!text.isEmpty())
        add(Op{OpKind::TextRectJustTate, {x1, x2, y1, y2}, text, {}});
}

void TplPrev::TextSpecial(int x, int y, int angle, int widthPct, const QString &text)
{
    // The third and fourth values hold the angle in degrees and the width in percent, not box
    // edges as in the other text boxes.
    if (!text.isEmpty())
        add(Op{OpKind::TextSpecial, {x, y, angle, widthPct}, text, {}});
}

// --- replay ------------------------------------------------------------------

QSizeF TplPrev::PageSize(int page) const
{
    return PageLandscape(page) ? QSizeF(kPageLong, kPageShort) : QSizeF(kPageShort, kPageLong);
}

bool TplPrev::PageLandscape(int page) const
{
    // Pages count from 1. For a number outside the recording the printer's present orientation is
    // used, so PageSize() has an answer even before anything is recorded.
    if (page < 1 || page > int(m_pages.size()))
        return plSetPrinter.Orientation == poLandscape;
    return m_pages[size_t(page - 1)].landscape;
}

namespace plmetrics {

// Turns one text operation into runs, each with the top-left corner of its text and its scales,
// without painting. Runs are appended, so the caller must clear the vector first; other kinds of
// operation add nothing.
void textRuns(const TplPrev::Op &op, std::vector<TextRun> &runs)
{
    using K = TplPrev::OpKind;
    const TplPrev::State &s = op.state;
    const int *v = op.v;
    const auto add = [&runs](double x, double y, const QString &text, double hscale = 1.0, double vscale = 1.0,
                             double angle = 0.0) { runs.push_back({x, y, text, hscale, vscale, angle}); };
    switch (op.kind) {
    case K::TextOut:
        add(v[0], v[1], op.text);
        break;
    case K::TextRectLC:
    case K::TextRectCC:
    case K::TextRectRC: {
        const double h = plmetrics::textHeight(s);
        // Centres the line in the box's height: edges 100 and 200 with a height of 40 give 150 -
        // 20 = 130.
        const double top = (v[2] + v[3]) / 2.0 - h / 2.0;
        // The text is neither shrunk nor clipped. One wider than its box runs past the right edge
        // when left-aligned, past both when centred and past the left when right-aligned.
        double x = v[0];
        if (op.kind == K::TextRectCC)
            x = (v[0] + v[1]) / 2.0 - plmetrics::textWidth(s, op.text) / 2.0;
        else if (op.kind == K::TextRectRC)
            x = v[1] - plmetrics::textWidth(s, op.text);
        add(x, top, op.text);
        break;
    }
    // Spreads the characters so that the first starts at the left edge and the last ends at the
    // right. Three characters of 20 in a box of 100 get gaps of (100 - 60) / 2 = 20 and start at
    // 0, 40 and 80. If they are too wide, the gaps are 0 and each is narrowed.
    case K::TextRectJust: {
        const QStringList chars = plmetrics::characters(op.text);
        const double h = plmetrics::textHeight(s);
        const double top = (v[2] + v[3]) / 2.0 - h / 2.0;
        const double box = v[1] - v[0];
        std::vector<double> widths;
        double total = 0;
        for (const QString &c : chars) {
            widths.push_back(plmetrics::textWidth(s, c));
            total += widths.back();
        }
        // A single character has no gap to share out, and the division by size - 1 below would be
        // by zero, so it is centred instead.
        if (chars.size() == 1) {
            const double f = (total > box && total > 0) ? std::max(box, 0.0) / total : 1.0;
            add((v[0] + v[1]) / 2.0 - total * f / 2.0, top, op.text, f);
            break;
        }
        double f = 1.0, gap = 0;
        // A total of 120 in a box of 60 gives a factor of 0.5. A box whose edges are swapped
        // counts as width 0, and drawRun() skips runs with a scale of 0.
        if (total > box)
            f = total > 0 ? std::max(box, 0.0) / total : 1.0;
        else
            gap = (box - total) / (chars.size() - 1);
        double x = v[0];
        for (int i = 0; i < chars.size(); ++i) {
            add(x, top, chars[i], f);
            x += widths[size_t(i)] * f + gap;
        }
        break;
    }
    // Stacks the characters downwards, each centred across the box. Three of height 40 in a box of
    // 200 get gaps of 40 and start at 0, 80 and 160. When they are too tall their height is
    // squeezed, while their width stays.
    case K::TextRectJustTate: {
        const QStringList chars = plmetrics::characters(op.text);
        const double h = plmetrics::textHeight(s);
        const double mid = (v[0] + v[1]) / 2.0;
        const double box = v[3] - v[2];
        const double total = h * chars.size();
        double f = 1.0, gap = 0;
        if (total > box)
            f = total > 0 ? std::max(box, 0.0) / total : 1.0;
        else if (chars.size() > 1)
            gap = (box - total) / (chars.size() - 1);
        // One character that fits is centred; one that is too tall starts at the top edge and is
        // squeezed to fill the box.
        double y = chars.size() == 1 && total <= box ? (v[2] + v[3]) / 2.0 - h / 2.0 : v[2];
        for (const QString &c : chars) {
            add(mid - plmetrics::textWidth(s, c) / 2.0, y, c, 1.0, f);
            y += h * f + gap;
        }
        break;
    }
    case K::TextSpecial: {
        // A width of 1 % or less keeps the natural width.
        const double hs = v[3] > 1 ? v[3] / 100.0 : 1.0;
        add(v[0], v[1], op.text, hs, 1.0, v[2]);
        break;
    }
    default:
        break;
    }
}

}  // namespace plmetrics

namespace {

QPen makePen(const TplPrev::State &s, double scale, double minDevicePen)
{
    if (s.penStyle == Qt::NoPen)
        return QPen(Qt::NoPen);
    const int w = effectivePenWidth(s);
    double lw = w > 0 ? double(w) : 0.5;   // 0: the thinnest line, 0.05 mm
    // Widens lines that would fall below the device minimum. At 96 dpi the scale is about 0.378,
    // so a width of 1 unit covers 0.378 pixels and is raised to about 2.65 units, one pixel.
    if (minDevicePen > 0 && lw * scale < minDevicePen)
        lw = minDevicePen / scale;
    QPen pen(TColorToQColor(s.penColor), lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    QList<qreal> dashes;   // absolute lengths in 0.1 mm
    switch (s.penStyle) {
    case Qt::DashLine: dashes = {6, 3}; break;
    case Qt::DotLine: dashes = {1.5, 1.5}; break;
    case Qt::DashDotLine: dashes = {6, 2, 1.5, 2}; break;
    case Qt::DashDotDotLine: dashes = {6, 2, 1.5, 2, 1.5, 2}; break;
    default: break;
    }
    if (!dashes.isEmpty()) {
        // Qt measures dashes in pen widths, so the lengths are divided by the final width: with
        // 0.5, a dash of 6 becomes 12 and is still drawn 0.6 mm long. This must follow the
        // widening above.
        for (qreal &d : dashes)
            d /= lw;
        // Square caps would lengthen each dash by half the pen width at both ends and eat into the
        // gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    return pen;
}

QBrush makeBrush(const TplPrev::State &s)
{
    if (s.brushStyle == Qt::NoBrush)
        return QBrush(Qt::NoBrush);
    return QBrush(TColorToQColor(s.brushColor), s.brushStyle);
}

// Painter of a page replay, the face last set on it and the transform it
// holds: the page's own, or the page's scaled for text of one size. Text runs
// of a size in a row share one transform (a PDF writes each change of it
// with the pen and brush again). Every operation sets the pen and brush it
// draws with.
struct Replay {
    QPainter &p;
    QTransform page;
    const FontEntry *font = nullptr;
    bool scaled = false;   // p holds page scaled by (sx, sy)
    double sx = 1, sy = 1;

    // To be called before drawing a shape, because an earlier text may have left its own scale on
    // the painter.
    void usePage()
    {
        if (scaled) {
            p.setWorldTransform(page);
            scaled = false;
        }
    }
    void useScaled(double x, double y)
    {
        if (scaled && x == sx && y == sy)
            return;
        QTransform t = page;
        t.scale(x, y);
        p.setWorldTransform(t);
        scaled = true;
        sx = x;
        sy = y;
    }
};

// One run of text with its cell's top-left corner at (x, y).
void drawRun(Replay &r, const TplPrev::State &s, double x, double y, const QString &text,
             double hscale = 1.0, double vscale = 1.0, double angle = 0.0)
{
    // A scale of 0 would make the divisions below meaningless. The negated comparisons also turn
    // away NaN, which a plain <= 0 would let through.
    if (text.isEmpty() || s.fontSize <= 0 || !(hscale > 0) || !(vscale > 0))
        return;
    QPainter &p = r.p;
    FontEntry &fe = fontEntry(s);
    constexpr double kDrawScale = double(kRefPixels) / kDrawPixels;
    const double u = plmetrics::unitsPerRefPixel(s.fontSize) * kDrawScale;  // 0.1 mm per drawn pixel
    const double sx = hscale * u, sy = vscale * u;
    // Taken from the reference metrics, not from drawFont, so the baseline is the one the layout
    // was worked out with.
    const double ascent = fe.metrics->ascent() / kDrawScale;  // the laid-out baseline
    // The painter scales this point too, so it is divided by the scale beforehand: x = 200 at a
    // scale of 0.5 becomes 400 and lands on 200 again. drawText() wants the baseline, hence the
    // added ascent.
    QPointF at(x / sx, y / sy + ascent);
    if (angle != 0.0) {
        QTransform t = r.page;
        t.translate(x, y);
        // The text turns about its top-left corner. Qt turns clockwise for positive angles when y
        // points down, so the minus sign makes positive angles counter-clockwise.
        t.rotate(-angle);
        t.scale(sx, sy);
        p.setWorldTransform(t);
        r.scaled = true;
        r.sx = 0;   // matches no scale: the next run sets its own
        at = QPointF(0, ascent);
    } else {
        r.useScaled(sx, sy);
    }
    // An entry stands for one family and style, so comparing addresses is enough. The point size
    // lies in the transform, and a change of size needs no new font.
    if (r.font != &fe) {
        p.setFont(fe.drawFont);
        r.font = &fe;
    }
    p.setPen(TColorToQColor(s.fontColor));
    p.setBrush(Qt::NoBrush);
    p.drawText(at, text);
}

double angleOf(double cx, double cy, double x, double y)
{
    // Page y grows downwards while Qt's pie angles run counter-clockwise, so y is negated: a point
    // straight above the centre gives 90 degrees.
    return qRadiansToDegrees(std::atan2(-(y - cy), x - cx));
}

void paintOp(Replay &r, const TplPrev::Op &op, double scale, double minDevicePen)
{
    QPainter &p = r.p;
    using K = TplPrev::OpKind;
    const TplPrev::State &s = op.state;
    const int *v = op.v;
    switch (op.kind) {
    case K::MoveTo:
        // Nothing to draw, since each line brings its own starting point.
        break;
    case K::LineTo:
        r.usePage();
        p.setPen(makePen(s, scale, minDevicePen));
        p.drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
        break;
    case K::FillRect:
        r.usePage();
        if (s.brushStyle != Qt::NoBrush)
            p.fillRect(QRectF(QPointF(v[0], v[2]), QPointF(v[1], v[3])).normalized(), makeBrush(s));
        break;
    case K::Rectangle:
        r.usePage();
        p.setPen(makePen(s, scale, minDevicePen));
        p.setBrush(makeBrush(s));
        p.drawRect(QRectF(QPointF(v[0], v[2]), QPointF(v[1], v[3])).normalized());
        break;
    case K::Circle:
        r.usePage();
        p.setPen(makePen(s, scale, minDevicePen));
        p.setBrush(makeBrush(s));
        p.drawEllipse(QPointF(v[0], v[1]), v[2] / 2.0, v[2] / 2.0);
        break;
    case K::Pie: {
        // Must come before the next line, from which r means the rectangle and no longer the
        // replay.
        r.usePage();
        const QRectF r = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
        const QPointF c = r.center();
        const double a3 = angleOf(c.x(), c.y(), v[4], v[5]);
        const double a4 = angleOf(c.x(), c.y(), v[6], v[7]);
        double span = a4 - a3;
        // The slice runs counter-clockwise from the first direction to the second: from 90 to 0
        // degrees the difference of -90 becomes 270. Equal directions give a full turn.
        while (span <= 0)
            span += 360.0;
        p.setPen(makePen(s, scale, minDevicePen));
        p.setBrush(makeBrush(s));
        // drawPie() counts in sixteenths of a degree, so 90 degrees is passed as 1440.
        p.drawPie(r, qRound(a3 * 16), qRound(span * 16));
        break;
    }
    case K::TextOut:
    case K::TextRectLC:
    case K::TextRectCC:
    case K::TextRectRC:
    case K::TextRectJust:
    case K::TextRectJustTate:
    case K::TextSpecial: {
        // Kept between calls so that its memory is reused for the next text operation; textRuns()
        // appends, hence the clear().
        thread_local std::vector<plmetrics::TextRun> runs;
        runs.clear();
        plmetrics::textRuns(op, runs);
        for (const plmetrics::TextRun &t : runs)
            drawRun(r, s, t.x, t.y, t.text, t.hscale, t.vscale, t.angle);
        break;
    }
    }
}

}  // namespace

void TplPrev::paintPage(int page, QPainter &painter, double scale, double minDevicePen) const
{
    if (page < 1 || page > int(m_pages.size()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    // The transform is read after scaling, so it also holds whatever the caller had set on the
    // painter. A fresh Replay for each page starts with no font, which fits because restore() puts
    // the caller's font back.
    Replay r{painter, painter.worldTransform()};
    for (const Op &op : m_pages[size_t(page - 1)].ops)
        paintOp(r, op, scale, minDevicePen);
    painter.restore();
}

QImage TplPrev::RenderPage(int page, double dpi) const
{
    if (page < 1 || page > int(m_pages.size()) || dpi <= 0)
        return QImage();
    // A unit is 1/254 inch. At 96 dpi a portrait page becomes 793.7 by 1122.5 pixels, rounded to
    // 794 by 1123.
    const double scale = dpi / 254.0;
    const QSizeF size = PageSize(page) * scale;
    QImage img(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_RGB32);
    // QImage is null when its memory cannot be had, and a painter could not start on it.
    if (img.isNull())
        return img;
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    // The last argument keeps every line at least one pixel wide, so hairlines do not fade at low
    // resolutions.
    paintPage(page, p, scale, 1.0);
    return img;
}

bool TplPrev::SavePng(int page, const QString &file, double dpi) const
{
    const QImage img = RenderPage(page, dpi);
    return !img.isNull() && img.save(file, "PNG");
}

namespace {

QPageLayout a4Layout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool TplPrev::paintPages(QPagedPaintDevice &dev, QPainter &painter, double dpi, int from, int to,
                         bool startsNewPage) const
{
    const double scale = dpi / 254.0;
    for (int page = from; page <= to; ++page) {
        // With startsNewPage false the first page is already open, as starting the painter opens
        // one, and its layout is the caller's job.
        if (page > from || startsNewPage) {
            // A layout takes effect from the next page on, so it is set before newPage().
            dev.setPageLayout(a4Layout(PageLandscape(page)));
            if (!dev.newPage())
                return false;
        }
        paintPage(page, painter, scale);
    }
    return true;
}

bool TplPrev::PaintTo(QPagedPaintDevice &dev, double dpi, int from, int to,
                      const std::function<void()> &prepare) const
{
    // The layout has to be in place before begin(), which opens the first page with it. prepare
    // runs between the two, when the device may still be adjusted.
    dev.setPageLayout(a4Layout(PageLandscape(from)));
    if (prepare)
        prepare();
    QPainter painter;
    if (!painter.begin(&dev))
        return false;
    const bool ok = paintPages(dev, painter, dpi, from, to, false);
    // end() stands first so that the painter is finished even when a page has failed.
    return painter.end() && ok;
}

bool TplPrev::SavePdf(const QString &file, int from, int to, QString *error) const
{
    const int count = int(m_pages.size());
    // A negative or too large end means the last page: -1 with 5 pages prints 1 to 5. An empty
    // range returns before the file is opened, so an existing file is left as it was.
    if (to < 0 || to > count)
        to = count;
    from = qMax(1, from);
    if (count == 0 || from > to || file.isEmpty())
        return false;
    // Our own file, so that a failed write is seen with its system error
    // (the PDF writer does not look at its device's errors).
    fileerr::File out(file);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        // The writer lives in this block only, so it is gone before the file it writes to is
        // closed.
        QPdfWriter writer(&out);
        writer.setResolution(1200);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("verdano"));
        ok = PaintTo(writer, writer.resolution(), from, to);
    }
    // Closing first lets the message asked for next take in a failure of the last write too.
    out.close();
    const QString why = out.errorMessage();
    if (error)
        *error = why;
    return ok && why.isEmpty();
}

QStringList TplPrev::PageLog(int page) const
{
    QStringList out;
    // An unknown page gives an empty list, the same as a page without operations.
    if (page < 1 || page > int(m_pages.size()))
        return out;
    for (const Op &op : m_pages[size_t(page - 1)].ops)
        out << opLine(op);
    return out;
}

QStringList TplPrev::OperationLog() const
{
    QStringList out;
    for (int page = 1; page <= int(m_pages.size()); ++page) {
        out << QStringLiteral("Page %1 %2").arg(page).arg(PageLandscape(page) ? QStringLiteral("landscape")
                                                                                : QStringLiteral("portrait"));
        out << PageLog(page);
    }
    return out;
}

// ---------------------------------------------------------------------------

TplPdfDocument::TplPdfDocument(const QString &file, const QString &title) : m_file(file), m_title(title) {}

TplPdfDocument::~TplPdfDocument()
{
    Close();
}

// Adds pages from..to of a recording to the file, with the same range rules as SavePdf(). The file
// is created at the first accepted call, and file, writer and painter then stay open until
// Close(). After a failure m_failed makes further calls return false.
bool TplPdfDocument::Append(const TplPrev &pl, int from, int to)
{
    const int count = pl.PageCount();
    if (to < 0 || to > count)
        to = count;
    from = qMax(1, from);
    if (m_failed || m_file.isEmpty() || count == 0 || from > to)
        return false;
    const bool first = !m_writer;
    if (first) {
        m_out = std::make_unique<fileerr::File>(m_file);
        if (!m_out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_failed = true;
            return false;
        }
        m_writer = std::make_unique<QPdfWriter>(m_out.get());
        m_writer->setResolution(1200);
        m_writer->setTitle(m_title);
        m_writer->setCreator(QStringLiteral("verdano"));
        // Set before begin(), which opens the first page; paintPages() sets the layout of those
        // that follow.
        m_writer->setPageLayout(a4Layout(pl.PageLandscape(from)));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failed = true;
            return false;
        }
    }
    // Only the first call finds a page already open, so later ones ask for a new page before
    // painting. The file's own error is checked as well, since the writer would not report a
    // failed write.
    if (!pl.paintPages(*m_writer, *m_painter, m_writer->resolution(), from, to, !first)
        || m_out->systemError() != 0) {
        m_failed = true;
        return false;
    }
    // Both ends count: pages 2 to 4 are 4 - 2 + 1 = 3.
    m_pages += to - from + 1;
    return true;
}

bool TplPdfDocument::Close()
{
    bool ok = !m_failed;
    // The order matters: the painter finishes the document through the writer, and the writer
    // writes to the file, so they are ended in that sequence and the file is closed last. end()
    // stands before ok so that it also runs after a failure.
    if (m_painter && m_painter->isActive())
        ok = m_painter->end() && ok;
    m_painter.reset();
    m_writer.reset();
    if (m_out) {
        m_out->close();
        ok = ok && m_out->errorMessage().isEmpty();
        // A file of ours without pages goes; never another file or a device.
        if (m_pages == 0 && QFileInfo(m_file).isFile())
            QFile::remove(m_file);
    }
    return ok;
}

QString TplPdfDocument::ErrorMessage() const
{
    if (!m_out)
        return QString();
    const QString why = m_out->errorMessage();
    // A failure for which the system gave no error still gets a message, made with code 0.
    return why.isEmpty() && m_failed ? fileerr::systemErrorMessage(0) : why;
}

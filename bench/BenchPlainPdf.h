// The plain QPdfWriter baseline of the print benchmarks: what a hand-written
// QPainter program draws for the same pages, in the same order: line
// segments, filled and outlined boxes, circles, pie slices and text runs in
// the same pens, brushes and fonts at the same sizes. It knows its pages as
// data: the place of every text run is a constant of its layout (taken here
// from the recorded page before any timing, plmetrics::textRuns, as a form's
// author works it out once), so it draws each run at its point. Pens, brushes and fonts are
// made once for the whole run and set on the painter only when the next
// item needs another, as a careful QPainter program does. The program's
// side replays its recording instead, working each text's place out of its
// cached widths: that is its own work.
#pragma once

#include "plPrev.h"

#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QtMath>
#include <benchmark/benchmark.h>

#include "BenchPairs.h"

#include <cmath>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct PlainItem {
    enum Kind { Line, Fill, Box, Circle, Pie, Run } kind = Line;
    int pen = -1, brush = -1, font = -1;
    QLineF line;
    QRectF rect;
    QPointF at;  // a run's baseline start (its cell's corner when scaled or turned), a circle's centre
    double radius = 0, hscale = 1, vscale = 1, angle = 0, ascent = 0;
    int start = 0, span = 0;  // a pie's angles, 1/16 degree
    QString text;
};

struct PlainPage {
    bool landscape = false;
    std::vector<PlainItem> items;
};

struct PlainDoc {
    std::vector<PlainPage> pages;
    std::vector<QPen> pens;
    std::vector<QBrush> brushes;
    std::vector<QFont> fonts;
};

namespace plainpdf {

// Builds the document's tables of pens, brushes and fonts while the items
// are laid out.
struct Tables {
    PlainDoc &doc;
    QHash<QString, int> pens, brushes, fonts;

    int pen(const TplPrev::State &s)
    {
        const QString key = QStringLiteral("%1/%2/%3").arg(s.penColor).arg(s.penWidth).arg(int(s.penStyle));
        if (auto it = pens.constFind(key); it != pens.cend())
            return *it;
        QPen p(TColorToQColor(s.penColor), s.penWidth > 0 ? s.penWidth : 0.5, s.penStyle, Qt::SquareCap,
               Qt::MiterJoin);
        doc.pens.push_back(p);
        return pens[key] = int(doc.pens.size() - 1);
    }
    int textPen(TColor c)
    {
        const QString key = QStringLiteral("t%1").arg(c);
        if (auto it = pens.constFind(key); it != pens.cend())
            return *it;
        doc.pens.push_back(QPen(TColorToQColor(c)));
        return pens[key] = int(doc.pens.size() - 1);
    }
    int brush(const TplPrev::State &s)
    {
        const QString key = QStringLiteral("%1/%2").arg(s.brushColor).arg(int(s.brushStyle));
        if (auto it = brushes.constFind(key); it != brushes.cend())
            return *it;
        doc.brushes.push_back(s.brushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush)
                                                          : QBrush(TColorToQColor(s.brushColor), s.brushStyle));
        return brushes[key] = int(doc.brushes.size() - 1);
    }
    // The face at its size on a painter in 0.1 mm of a 1200 dpi writer.
    int font(const TplPrev::State &s)
    {
        const int style = s.fontStyle & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
        const QString key = QStringLiteral("%1/%2/%3").arg(s.fontName).arg(s.fontSize).arg(style);
        if (auto it = fonts.constFind(key); it != fonts.cend())
            return *it;
        QFont f = plmetrics::referenceFont(s);  // the face and style as the program sets them
        f.setPointSizeF(s.fontSize * 254.0 / 1200.0);
        doc.fonts.push_back(f);
        return fonts[key] = int(doc.fonts.size() - 1);
    }
};

// A run with its cell's top-left corner at (x, y).
inline void addRun(Tables &t, PlainPage &page, const TplPrev::State &s, double x, double y, const QString &text,
                   double hs = 1, double vs = 1, double angle = 0)
{
    if (text.isEmpty() || s.fontSize <= 0 || !(hs > 0) || !(vs > 0))
        return;
    PlainItem it;
    it.kind = PlainItem::Run;
    it.font = t.font(s);
    it.pen = t.textPen(s.fontColor);
    it.ascent = plmetrics::ascent(s);
    const bool plain = hs == 1 && vs == 1 && angle == 0;
    it.at = QPointF(x, plain ? y + it.ascent : y);  // the baseline, or the cell's corner
    it.text = text;
    it.hscale = hs;
    it.vscale = vs;
    it.angle = angle;
    page.items.push_back(std::move(it));
}

}  // namespace plainpdf

inline PlainDoc plainPages(const TplPrev &pl)
{
    PlainDoc doc;
    plainpdf::Tables t{doc, {}, {}, {}};
    std::vector<plmetrics::TextRun> runs;
    for (int n = 1; n <= int(pl.Pages().size()); ++n) {
        const TplPrev::Page &p = pl.Pages()[size_t(n - 1)];
        PlainPage page;
        page.landscape = pl.PageLandscape(n);
        for (const TplPrev::Op &op : p.ops) {
            using K = TplPrev::OpKind;
            const TplPrev::State &s = op.state;
            const int *v = op.v;
            PlainItem it;
            switch (op.kind) {
            case K::MoveTo: break;
            case K::LineTo:
                it.pen = t.pen(s);
                it.line = QLineF(v[0], v[1], v[2], v[3]);
                page.items.push_back(it);
                break;
            case K::FillRect:
                if (s.brushStyle == Qt::NoBrush)
                    break;
                it.kind = PlainItem::Fill;
                it.brush = t.brush(s);
                it.rect = QRectF(QPointF(v[0], v[2]), QPointF(v[1], v[3])).normalized();
                page.items.push_back(it);
                break;
            case K::Rectangle:
                it.kind = PlainItem::Box;
                it.pen = t.pen(s);
                it.brush = t.brush(s);
                it.rect = QRectF(QPointF(v[0], v[2]), QPointF(v[1], v[3])).normalized();
                page.items.push_back(it);
                break;
            case K::Circle:
                it.kind = PlainItem::Circle;
                it.pen = t.pen(s);
                it.brush = t.brush(s);
                it.at = QPointF(v[0], v[1]);
                it.radius = v[2] / 2.0;
                page.items.push_back(it);
                break;
            case K::Pie: {
                it.kind = PlainItem::Pie;
                it.pen = t.pen(s);
                it.brush = t.brush(s);
                it.rect = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
                const QPointF c = it.rect.center();
                const double a3 = qRadiansToDegrees(std::atan2(-(v[5] - c.y()), v[4] - c.x()));
                double span = qRadiansToDegrees(std::atan2(-(v[7] - c.y()), v[6] - c.x())) - a3;
                while (span <= 0)
                    span += 360.0;
                it.start = qRound(a3 * 16);
                it.span = qRound(span * 16);
                page.items.push_back(it);
                break;
            }
            case K::TextOut:
            case K::TextRectLC:
            case K::TextRectCC:
            case K::TextRectRC:
            case K::TextRectJust:
            case K::TextRectJustTate:
            case K::TextSpecial:
                runs.clear();
                plmetrics::textRuns(op, runs);
                for (const plmetrics::TextRun &r : runs)
                    plainpdf::addRun(t, page, s, r.x, r.y, r.text, r.hscale, r.vscale, r.angle);
                break;
            }
        }
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

// Draws one page on a painter in 0.1 mm.
inline void drawPlainPage(QPainter &p, const PlainDoc &doc, const PlainPage &page)
{
    int pen = -1, brush = -1, font = -1;
    const auto usePen = [&](int k) {
        if (k != pen)
            p.setPen(doc.pens[size_t(pen = k)]);
    };
    const auto useBrush = [&](int k) {
        if (k != brush)
            p.setBrush(doc.brushes[size_t(brush = k)]);
    };
    for (const PlainItem &it : page.items) {
        switch (it.kind) {
        case PlainItem::Line:
            usePen(it.pen);
            p.drawLine(it.line);
            break;
        case PlainItem::Fill: p.fillRect(it.rect, doc.brushes[size_t(it.brush)]); break;
        case PlainItem::Box:
            usePen(it.pen);
            useBrush(it.brush);
            p.drawRect(it.rect);
            break;
        case PlainItem::Circle:
            usePen(it.pen);
            useBrush(it.brush);
            p.drawEllipse(it.at, it.radius, it.radius);
            break;
        case PlainItem::Pie:
            usePen(it.pen);
            useBrush(it.brush);
            p.drawPie(it.rect, it.start, it.span);
            break;
        case PlainItem::Run:
            usePen(it.pen);
            if (it.font != font)
                p.setFont(doc.fonts[size_t(font = it.font)]);
            if (it.hscale == 1 && it.vscale == 1 && it.angle == 0) {
                p.drawText(it.at, it.text);
            } else {
                const QTransform base = p.worldTransform();
                p.translate(it.at);
                p.rotate(-it.angle);
                p.scale(it.hscale, it.vscale);
                p.drawText(QPointF(0, it.ascent), it.text);
                p.setWorldTransform(base);
            }
            break;
        }
    }
}

// Draws the pages into a PDF file with QPdfWriter, each page in its own
// orientation.
inline void writePlainPdf(const QString &file, const PlainDoc &doc)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    bool landscape = !doc.pages.empty() && doc.pages.front().landscape;
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter(&writer);
    painter.scale(1200.0 / 254.0, 1200.0 / 254.0);  // device units per 0.1 mm
    bool first = true;
    for (const PlainPage &page : doc.pages) {
        if (!first) {
            if (page.landscape != landscape) {
                landscape = page.landscape;
                writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            }
            writer.newPage();
        }
        first = false;
        drawPlainPage(painter, doc, page);
    }
    painter.end();
}

// The timed loop of the plain program: the pages recorded on pl written to
// file again and again, their number as the counter "pages". Returns them.
inline PlainDoc timePlainPdf(benchmark::State &state, const TplPrev &pl, const QString &file)
{
    PlainDoc doc = plainPages(pl);
    for (auto _ : state)
        writePlainPdf(file, doc);
    state.counters["pages"] = double(doc.pages.size());
    return doc;
}

// The pairs of a printed form (benchpairs): a = the program recording the
// form (record) and writing its PDF, b = the plain program writing the same
// pages (laid out from one recording before the first run). perRun times
// each side per run; goal: a / b at most 1.5.
inline void addPdfPair(const std::string &id, const std::string &what, std::function<void(TplPrev &)> record,
                       std::function<QString(const char *)> file, int perRun = 1)
{
    auto doc = std::make_shared<PlainDoc>();
    benchpairs::add({id,
                     what,
                     {"program: record + PDF",
                      [=] {
                          for (int i = 0; i < perRun; ++i) {
                              TplPrev pl;
                              record(pl);
                              if (!pl.SavePdf(file("program.pdf")))
                                  throw std::runtime_error("PDF not written");
                          }
                      }},
                     {"plain QPdfWriter, same pages",
                      [=] {
                          for (int i = 0; i < perRun; ++i)
                              writePlainPdf(file("plain.pdf"), *doc);
                      },
                      [=] {
                          if (doc->pages.empty()) {
                              TplPrev pl;
                              record(pl);
                              *doc = plainPages(pl);
                          }
                      }},
                     benchpairs::Goal::AtMost,
                     1.5});
}

// The plain QPdfWriter baseline of the print benchmarks: the lines and text
// boxes of recorded pages, drawn with QPainter alone at the same places in
// the same fonts, the filled boxes and the circles (chart points) in their
// colours.
#pragma once

#include "plPrev.h"

#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <benchmark/benchmark.h>

#include <vector>

// What the plain program draws: per page, line segments and text boxes.
struct PlainText {
    QRectF rect;
    QString text;
    QFont font;
    QColor colour;
};
struct PlainFill {
    QRectF rect;
    QColor colour;
};
struct PlainCircle {
    QPointF centre;
    double radius;
    QColor pen, brush;
};
struct PlainPage {
    std::vector<QLineF> lines;
    std::vector<PlainText> texts;
    std::vector<PlainFill> fills;
    std::vector<PlainCircle> circles;
};

inline std::vector<PlainPage> plainPages(const TplPrev &pl)
{
    std::vector<PlainPage> out;
    for (const TplPrev::Page &p : pl.Pages()) {
        PlainPage page;
        QPointF at;
        for (const TplPrev::Op &op : p.ops) {
            using K = TplPrev::OpKind;
            switch (op.kind) {
            case K::MoveTo: at = QPointF(op.v[2], op.v[3]); break;
            case K::LineTo:
                page.lines.emplace_back(at, QPointF(op.v[2], op.v[3]));
                at = QPointF(op.v[2], op.v[3]);
                break;
            case K::FillRect:
                page.fills.push_back({QRectF(QPointF(op.v[0], op.v[2]), QPointF(op.v[1], op.v[3])),
                                      TColorToQColor(op.state.brushColor)});
                break;
            case K::Circle:
                page.circles.push_back({QPointF(op.v[0], op.v[1]), op.v[2] / 2.0, TColorToQColor(op.state.penColor),
                                        TColorToQColor(op.state.brushColor)});
                break;
            case K::TextRectLC:
            case K::TextRectCC:
            case K::TextRectRC:
            case K::TextRectJust:
            case K::TextRectJustTate:
            case K::TextOut: {
                QFont f(plFontFamily(op.state.fontName));
                f.setPointSizeF(op.state.fontSize);
                page.texts.push_back({QRectF(QPointF(op.v[0], op.v[2]), QPointF(op.v[1], op.v[3])), op.text, f,
                                      TColorToQColor(op.state.fontColor)});
                break;
            }
            default: break;
            }
        }
        out.push_back(std::move(page));
    }
    return out;
}

// Draws one page on a painter scaled to 0.1 mm.
inline void drawPlainPage(QPainter &painter, const PlainPage &p)
{
    for (const PlainFill &f : p.fills)
        painter.fillRect(f.rect, f.colour);
    painter.setPen(QPen(Qt::black, 1));
    for (const QLineF &l : p.lines)
        painter.drawLine(l);
    for (const PlainCircle &c : p.circles) {
        painter.setPen(QPen(c.pen, 1));
        painter.setBrush(c.brush);
        painter.drawEllipse(c.centre, c.radius, c.radius);
    }
    painter.setBrush(Qt::NoBrush);
    for (const PlainText &t : p.texts) {
        painter.setFont(t.font);
        painter.setPen(t.colour);
        painter.drawText(t.rect, Qt::AlignLeft | Qt::AlignVCenter, t.text);
    }
}

// Draws the pages into a PDF file with QPdfWriter.
inline void writePlainPdf(const QString &file, const std::vector<PlainPage> &pages)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double scale = 1200.0 / 254.0;  // device units per 0.1 mm
    painter.scale(scale, scale);
    bool first = true;
    for (const PlainPage &p : pages) {
        if (!first)
            writer.newPage();
        first = false;
        drawPlainPage(painter, p);
    }
    painter.end();
}

// The timed loop of the plain program: the pages recorded on pl written to
// file again and again, their number as the counter "pages". Returns them.
inline std::vector<PlainPage> timePlainPdf(benchmark::State &state, const TplPrev &pl, const QString &file)
{
    const std::vector<PlainPage> pages = plainPages(pl);
    for (auto _ : state)
        writePlainPdf(file, pages);
    state.counters["pages"] = double(pages.size());
    return pages;
}

// Chart tests: the data-sheet fixture (settings, the sheet a page draws)
// and readers of the operation log; ChartFixtureOf over the stored-sheet
// fixture for the print-job tests.
#pragma once

#include "SheetFixture.h"

#include "ChartInputs.h"

#include <cmath>

namespace charttest {

using namespace sheettest;

// A straight line of the log (0.1 mm) with its pen.
struct LogLine {
    int x1, y1, x2, y2;
    int colour, width;
    QString style;
};

// Every MoveTo/LineTo pair of a page.
inline QList<LogLine> pageLines(const TplPrev &pl, int page = 1)
{
    static const QRegularExpression re(QStringLiteral("^LineTo (-?\\d+) (-?\\d+) pen=(-?\\d+),(\\d+),(\\w+)"));
    QList<LogLine> out;
    int mx = 0, my = 0;
    for (const QString &l : pl.PageLog(page)) {
        if (l.startsWith(QLatin1String("MoveTo "))) {
            const QStringList p = l.split(QLatin1Char(' '));
            mx = p[1].toInt();
            my = p[2].toInt();
            continue;
        }
        const auto m = re.match(l);
        if (!m.hasMatch())
            continue;
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
        out << LogLine{mx, my, x, y, m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5)};
        mx = x;
        my = y;
    }
    return out;
}

// Vertical lines of a colour, from y1 to y2 (0.1 mm, ±0.1 mm).
inline QList<LogLine> verticalLines(const TplPrev &pl, int colour, int y1, int y2, int page = 1)
{
    QList<LogLine> out;
    for (const LogLine &l : pageLines(pl, page))
        if (l.x1 == l.x2 && l.colour == colour && std::abs(l.y1 - y1) <= 1 && std::abs(l.y2 - y2) <= 1)
            out << l;
    return out;
}

// Whether some line of the list lies at x cm on the page (±0.1 mm).
inline bool hasLineAt(const QList<LogLine> &lines, double xCm)
{
    for (const LogLine &l : lines)
        if (std::abs(l.x1 - xCm * 100) <= 1.01)
            return true;
    return false;
}

// Text operations of a page whose text is t: {x1, x2, y1, y2} of each.
inline QList<QList<int>> textBoxes(const TplPrev &pl, const QString &t, int page = 1)
{
    QList<QList<int>> out;
    for (const QString &l : linesWithText(pl, page, t))
        out << boxOf(l);
    return out;
}

// A box of the log equals the box in cm (±0.1 mm per edge).
inline bool sameBox(const QList<int> &box, double x1, double x2, double y1, double y2)
{
    if (box.size() != 4)
        return false;
    const double want[] = {x1, x2, y1, y2};
    for (int i = 0; i < 4; ++i)
        if (std::abs(box[i] - want[i] * 100) > 1.01)
            return false;
    return true;
}

// FillRect boxes of a page with their brush colour.
struct LogFill {
    QList<int> box;
    int colour;
};
inline QList<LogFill> pageFills(const TplPrev &pl, int page = 1)
{
    static const QRegularExpression re(QStringLiteral("^FillRect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) brush=(-?\\d+)"));
    QList<LogFill> out;
    for (const QString &l : pl.PageLog(page)) {
        const auto m = re.match(l);
        if (m.hasMatch())
            out << LogFill{{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()},
                           m.captured(5).toInt()};
    }
    return out;
}

// The chart fixture: the data-sheet fixture with rows of differences.
template <class Base>
class ChartFixtureOf : public Base {
protected:
    // Rows with one difference each (thickness, field 6).
    void setDifferences(const QStringList &diffs)
    {
        auto &r = *this->rec;
        r.LineDate.clear();
        int i = 0;
        for (const QString &d : diffs) {
            ++i;
            r.LineDate << linedate::MakeRow(r.ID, {QStringLiteral("No.%1").arg(i), QString(), "150", "150", d}, i);
        }
    }
    // Records one chart page with fn(PL).
    template <class Fn>
    void record(TplPrev &pl, Fn fn)
    {
        pl.BeginDoc();
        fn(pl);
        pl.EndDoc();
    }
};
class ChartFixture : public ChartFixtureOf<SheetFixture> {};

}  // namespace charttest

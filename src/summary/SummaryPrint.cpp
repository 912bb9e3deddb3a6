// Standard layout of 出来形管理総括表 with its remarks graph, and the page
// arithmetic shared by the three layouts.
#include "SummaryPrint.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "GridModel.h"
#include "Print.h"
#include "Settings.h"
#include "SummaryPrint2.h"
#include "SummaryPrintText.h"

#include <cmath>

namespace summary {

// Draws a summary grid as an A4 table and works out where its rows and remarks marks go.
// RecordSummary opens the document, runs the frame and row methods of one layout and closes it.
// For the standard layout, MakePrevDate tests which rows have something to print, then hands that
// list to drawPlacedRows with one callback for the frame and one for a row. With the graph option
// on, a row's tolerance texts go to RemarksGraph, which turns them into bounds and places marks
// between them. Frame and row methods hold the same column edges and row pitch separately, so a
// change to one needs the other.
SummaryPrintOptions ReadPrintOptions(bool kouku, bool saimoku, const QString &jobName)
{
    SummaryPrintOptions o;
    o.kouku = kouku;
    o.saimoku = saimoku;
    o.jobName = jobName;
    o.graph = settings::RemarksGraph.on();
    // Read inverted: the average-mark setting being off is what turns on the pair of largest and
    // smallest marks.
    o.maxMinMarks = settings::RemarksAverageMark.off();
    o.virtualLines = settings::RemarksVirtualLines.on();
    o.unitSuffix = settings::SheetUnits.on();
    return o;
}

RowPlan PlaceRows(const QVector<bool> &draws, int linesPerPage)
{
    QVector<RowPlace> out(draws.size());
    int last = -1;
    for (int k = 0; k < draws.size(); ++k)
        if (draws[k])
            last = k;
    int page = 1, line = 1;
    bool started = false;
    for (int k = 0; k <= last; ++k) {
        // Tested before a row is placed, not after, so a page that fills exactly with the last
        // drawn row opens no blank page behind it.
        if (line > linesPerPage) {
            ++page;
            line = 1;
            // Blank rows at the top of the new page are dropped again until one draws.
            started = false;
        }
        started = started || draws[k];
        out[k].page = page;
        if (started)
            out[k].line = line++;
    }
    for (int k = last + 1; k < draws.size(); ++k)
        out[k].page = page;
    return {out, page};
}

// ---- remarks graph arithmetic ------------------------------------------------

void CompleteBounds(QString &L, QString &U)
{
    // A lone lower bound of 5 gives 5 to 10, and -5 gives -5 to 5. A lone 0 gives 0 to 0, which
    // has no width, so callers must test for equal bounds before scaling. Two filled or two blank
    // texts are left as they are.
    if (!L.isEmpty() && U.isEmpty()) {
        const double l = SafeStrToFloat(L);
        U = FormatGeneral(l >= 0 ? 2 * l : std::fabs(l));
    } else if (L.isEmpty() && !U.isEmpty()) {
        const double u = SafeStrToFloat(U);
        L = FormatGeneral(u >= 0 ? -u : 2 * u);
    }
}

// Linear over 2.4 cm: with bounds -50 and 50, a value of 20 lands at 17.3 + 70 * 2.4 / 100 =
// 18.98. Divides by U - L, so the bounds must differ.
double BandX(double v, double L, double U) { return 17.3 + (v - L) * 2.4 / (U - L); }

// Keeps a value outside the tolerance visible just beyond the end of the band. With bounds -50 and
// 50, 60 computes to 19.94 and is drawn at 19.85, while -51 computes to 17.276 and is drawn at
// 17.15.
double MarkX(double v, double L, double U)
{
    double x = BandX(v, L, U);
    // The right limit is 0.1 past the band end, so a slight excess keeps its true place: 52 on the
    // same bounds stays at 19.748.
    if (x > 19.8)
        x = 19.85;
    if (x < 17.3)
        x = 17.15;
    return x;
}

namespace {

// 20 lines of 1.075 cm make 21.5 cm, exactly the space from the heading's lower edge at 5.5 to the
// frame's bottom at 27.0. Pitch and line count must change together.
constexpr double kP = 1.075;    // row pitch
constexpr int kLines = 20;      // lines a page
constexpr TColor kYellow = 0x00FFFF;

double lineTop(int i) { return 5.5 + (i - 1) * kP; }

}  // namespace

// Offsets from yT are about 0.36 for the upper slot, 0.82 for the lower and 0.54 for the single
// one, so two graphs fit in one row without sharing a base line.
double SlotBaseline(int slot, double yT)
{
    switch (slot) {
    case 0: return yT + kP / 3;
    case 1: return yT + kP - kP / 3 + 0.1;
    default: return yT + kP / 2;
    }
}

// ---- frame -------------------------------------------------------------------

namespace {

// Fills the remarks heading with the key to the graph. Its colours must match those RemarksGraph
// uses: green for smallest or average, yellow for largest, red for 80% and blue for 50%.
void legend(TplPrev &PL, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    PL.SetFontName(kMinchoFaceWide);
    PL.SetFontSize(8);
    PL.SetBrushStyle(bsSolid);
    PL.SetBrushColor(clGreen);
    if (o.maxMinMarks) {
        DrawCirclePL(PL, 17.4f, 3.5f, 0.1f);
        at.text(QStringLiteral("最小値"), TextAlign::Left, {17.6, 3.25, 20.0, 3.75});
        PL.SetBrushColor(kYellow);
        DrawCirclePL(PL, 17.4f, 3.9f, 0.1f);
        at.text(QStringLiteral("最大値"), TextAlign::Left, {17.6, 3.75, 20.0, 4.05});
    } else {
        DrawCirclePL(PL, 17.4f, 3.9f, 0.1f);
        at.text(QStringLiteral("平均値"), TextAlign::Left, {17.6, 3.75, 20.0, 4.05});
    }
    PL.SetPenWidth(5);
    PL.SetPenColor(clRed);
    at.line(17.4, 4.3, 17.4, 4.55);
    at.text(QStringLiteral("80%ライン"), TextAlign::Left, {17.6, 4.3, 20.0, 4.55});
    PL.SetPenColor(clBlue);
    at.line(17.4, 4.8, 17.4, 5.05);
    at.text(QStringLiteral("50%ライン"), TextAlign::Left, {17.6, 4.8, 20.0, 5.05});
    // Puts brush, font size and pen back to plain values, since the drawing state lives in PL and
    // would carry over to whatever is drawn next.
    PL.SetBrushColor(clWhite);
    PL.SetFontSize(12);
    PL.SetPenStyle(psSolid);
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(3);
}

// Either name option is enough to split off the extra column from 5.9 to 8.0; both names share
// that one column.
bool bandsOn(const SummaryPrintOptions &o) { return o.kouku || o.saimoku; }

}  // namespace

void MakePrevForm(TplPrev &PL, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    PL.SetFontName(kMinchoFaceWide);
    PL.SetPenColor(clBlack);
    PL.SetPenStyle(psSolid);
    PL.SetPenWidth(3);
    at.line(6.0, 2.5, 16.0, 2.5);
    PL.SetFontSize(18);
    at.text(QStringLiteral("出来形管理総括表"), TextAlign::Justify, {6.5, 1.8, 15.5, 2.3});
    at.box({1.3, 3.0, 20.0, 27.0});
    at.line(1.3, 5.5, 20.0, 5.5);
    PL.SetPenWidth(2);
    for (int k = 1; k <= 19; ++k)
        at.line(1.3, 5.5 + k * kP, 20.0, 5.5 + k * kP);

    PL.SetFontSize(12);
    const bool bands = bandsOn(o);
    // The name column takes its room from the work-type and item columns; everything from 8.0
    // rightwards stays put. MakePrevDate repeats these edges in its cell calls.
    const QList<double> rules = bands ? QList<double>{2.0, 4.2, 5.9, 8.0, 10.8, 17.0}
                                      : QList<double>{2.0, 5.0, 8.0, 10.8, 17.0};
    for (double x : rules)
        at.line(x, 3.0, x, 27.0);
    // The rules inside the results group start lower than the others, at 3.8 or 4.65, so that they
    // do not cut through the headings spanning several columns.
    at.line(12.2, 3.8, 12.2, 27.0);
    at.line(13.8, 4.65, 13.8, 27.0);
    at.line(15.4, 4.65, 15.4, 27.0);
    at.line(10.8, 3.8, 17.0, 3.8);
    at.line(12.2, 4.65, 17.0, 4.65);
    const QString kousyu = QStringLiteral("工　種　名");
    const QString sokutei = QStringLiteral("測　定"), koumoku = QStringLiteral("項　目");
    const QString kouku = QStringLiteral("工　区　名"), saimoku = QStringLiteral("細　目　名");
    if (bands) {
        at.text(kousyu, TextAlign::Center, {2.0, 3.0, 4.2, 5.5});
        at.text(sokutei, TextAlign::Center, {4.2, 3.25, 5.9, 4.25});
        at.text(koumoku, TextAlign::Center, {4.2, 4.25, 5.9, 5.25});
        if (o.kouku && o.saimoku) {
            at.text(kouku, TextAlign::Center, {5.9, 3.0, 8.0, 4.25});
            at.text(saimoku, TextAlign::Center, {5.9, 4.25, 8.0, 5.5});
        } else {
            at.text(o.kouku ? kouku : saimoku, TextAlign::Center, {5.9, 3.0, 8.0, 5.5});
        }
    } else {
        at.text(kousyu, TextAlign::Center, {2.0, 3.0, 5.0, 5.5});
        at.text(sokutei, TextAlign::Center, {5.0, 3.25, 8.0, 4.25});
        at.text(koumoku, TextAlign::Center, {5.0, 4.25, 8.0, 5.25});
    }
    at.text(QStringLiteral("規　 格 　値"), TextAlign::Center, {8.0, 3.25, 10.8, 4.25});
    at.text(QStringLiteral("社内規格値"), TextAlign::JustifyInset, {8.0, 4.25, 10.8, 5.25});
    at.text(QStringLiteral("測 　 定　  結　  果"), TextAlign::Center, {10.8, 3.0, 17.0, 3.8});
    at.text(QStringLiteral("測 定"), TextAlign::Center, {10.8, 3.8, 12.2, 4.65});
    at.text(QStringLiteral("回 数"), TextAlign::Center, {10.8, 4.65, 12.2, 5.5});
    at.text(QStringLiteral("測　　定　　値"), TextAlign::Center, {12.2, 3.8, 17.0, 4.65});
    at.text(QStringLiteral("最　大"), TextAlign::Center, {12.2, 4.65, 13.8, 5.5});
    at.text(QStringLiteral("最　小"), TextAlign::Center, {13.8, 4.65, 15.4, 5.5});
    at.text(QStringLiteral("平　均"), TextAlign::Center, {15.4, 4.65, 17.0, 5.5});
    if (o.graph)
        legend(PL, o);
    else
        at.text(QStringLiteral("備　　 考"), TextAlign::Center, {17.0, 3.0, 20.0, 5.5});
}

// ---- lines -------------------------------------------------------------------

namespace {

// One remarks graph of tolerance text T in a slot.
class RemarksGraph {
public:
    RemarksGraph(TplPrev &pl, const GridModel &g, int row, const SummaryPrintOptions &o)
        : PL(pl), at{pl}, grid(g), r(row), opt(o)
    {
    }

    // Draws in the order base line, bound labels, zero line, value marks, then 80% and 50% lines.
    // T is split into L and U, and a missing side is completed first, so the derived bound is
    // printed as a label too: a lone lower bound of 10 shows 10 and 20.
    void draw(const QString &T, int slot, double yT)
    {
        const double yb = SlotBaseline(slot, yT);
        PL.SetPenColor(clBlack);
        PL.SetPenStyle(psSolid);
        PL.SetPenWidth(2);
        at.line(17.3, yb, 19.7, yb);
        PL.SetFontSize(6);
        takeBounds(T);
        CompleteBounds(L, U);
        double ly1, ly2;
        if (slot == 0) {
            ly1 = yT;
            ly2 = yT + kP / 3;
        } else if (slot == 1) {
            ly1 = yT + kP - kP / 3 - 0.1;
            ly2 = yT + kP - kP / 3 + 0.1;
        } else {
            ly1 = yT - 0.1;
            ly2 = yT + kP / 2 + 0.1;
        }
        at.text(L, TextAlign::Center, {17.0, ly1, 17.43, ly2});
        at.text(U, TextAlign::Center, {19.63, ly1, 20.0, ly2});
        const double l = SafeStrToFloat(L), u = SafeStrToFloat(U);
        // Equal bounds give no scale: the base line and labels only.
        if (l != u) {
            DrawRemarksZeroLine(yb, l, u);
            // Grid column 10 holds the largest value, 11 the smallest and 12 the average. The
            // smallest is drawn second and so lies on top where the two marks overlap.
            if (opt.maxMinMarks) {
                DrawRemarksMark(yb, l, u, kYellow, grid.cell(10, r));
                DrawRemarksMark(yb, l, u, clGreen, grid.cell(11, r));
            } else {
                DrawRemarksMark(yb, l, u, clGreen, grid.cell(12, r));
            }
            PL.SetPenWidth(3);
            for (double F : {0.8, 0.5}) {
                // Splits T again before each line, because the L and U in hand may have been
                // completed, and DrawRemarksVirtualLine chooses its scale by which side was really
                // given.
                takeBounds(T);
                if (!L.isEmpty())
                    DrawRemarksVirtualLine(yb, L, F);
                takeBounds(T);
                if (!U.isEmpty())
                    DrawRemarksVirtualLine(yb, U, F);
            }
        }
        PL.SetPenWidth(2);
    }

private:
    void takeBounds(const QString &T)
    {
        L = TextBefore(T, kWaveText);
        U = TextAfter(T, kWaveText);
    }

    void DrawRemarksZeroLine(double yb, double l, double u)
    {
        PL.SetPenColor(clBlack);
        PL.SetPenWidth(2);
        // A band that lies wholly above or below zero has no zero position inside it, so no tick
        // is drawn.
        if (l <= 0 && u >= 0) {
            const double x = BandX(0, l, u);
            at.line(x, yb - 0.1, x, yb + 0.05);
        }
    }

    void DrawRemarksMark(double yb, double l, double u, TColor colour, const QString &value)
    {
        const QString mx = grid.cell(10, r), mn = grid.cell(11, r);
        // Both extremes must be present even when the mark asked for is the average.
        if (mx.isEmpty() || mn.isEmpty())
            return;
        const float x = float(MarkX(SafeStrToFloat(value), l, u));
        PL.SetBrushStyle(bsSolid);
        // With equal extremes the two marks would fall on the same spot and the later one hide the
        // other, so one disc stands for both and the colour argument is ignored.
        if (SafeStrToFloat(mn) == SafeStrToFloat(mx)) {
            PL.SetBrushColor(clGreen);
            DrawCirclePL(PL, x, float(yb), 0.07f);
            // In largest/smallest mode half of the green disc is painted yellow to show both; in
            // average mode the half is green as well, leaving a plain disc.
            const TColor half = opt.maxMinMarks ? kYellow : clGreen;
            PL.SetBrushColor(half);
            DrawHalfDiscPL(PL, half, x, float(yb), 0.07f);
        } else {
            PL.SetBrushColor(colour);
            DrawCirclePL(PL, x, float(yb), 0.07f);
        }
    }

    // Draws the line at fraction F of bound B. It needs L and U as split from T, not completed. B
    // may refer to L or U itself, which is harmless here because CompleteBounds fills only blank
    // texts and B is not blank.
    void DrawRemarksVirtualLine(double yb, const QString &B, double F)
    {
        PL.SetPenColor(FormatGeneral(F) == QLatin1String("0.8") ? clRed : clBlue);
        const bool hasL = !L.isEmpty(), hasU = !U.isEmpty();
        const double l = SafeStrToFloat(L), u = SafeStrToFloat(U);
        double lower = 0, upper = 0;
        bool draw = false;
        // The scale must span zero: two bounds around zero are used as given, and a lone negative
        // lower or positive upper bound is mirrored. Other combinations draw nothing in this step.
        if (hasL && hasU && l < 0 && u >= 0) {
            lower = l;
            upper = u;
            draw = true;
        } else if (hasL && !hasU && l < 0) {
            lower = l;
            upper = std::fabs(l);
            draw = true;
        } else if (!hasL && hasU && u > 0) {
            lower = -u;
            upper = u;
            draw = true;
        }
        if (draw) {
            // With bounds -50 and 50 and F = 0.8, the upper bound gives 17.3 + (40 + 50) * 2.4 /
            // 100 = 19.46 and the lower one 17.54.
            const double x = 17.3 + (F * SafeStrToFloat(B) - lower) * 2.4 / (upper - lower);
            at.line(x, yb - 0.15, x, yb + 0.05);
        }
        if (opt.virtualLines) {
            for (int k = 0; k < 2; ++k) {
                CompleteBounds(L, U);
                const double cl = SafeStrToFloat(L), cu = SafeStrToFloat(U);
                // For a band wholly on one side of zero, F is measured from the middle of the band
                // outwards instead of from zero, one line to each side.
                if ((cl > 0 && cu > 0) || (cl < 0 && cu < 0)) {
                    const double w = cu - cl;
                    // The width cancels out: F = 0.8 gives 17.54 and 19.46 for every such band, F
                    // = 0.5 gives 17.9 and 19.1. w is not zero, since draw() has already turned
                    // away equal bounds.
                    const double x = 17.3 + (w / 2 + (k == 0 ? -1 : 1) * F * w / 2) * 2.4 / w;
                    at.line(x, yb - 0.15, x, yb + 0.05);
                }
            }
        }
        PL.SetPenColor(clBlack);
    }

    TplPrev &PL;
    const PageAt at;
    const GridModel &grid;
    int r;
    const SummaryPrintOptions &opt;
    // Working bounds shared by the methods; takeBounds resets them from T and CompleteBounds fills
    // them in place.
    QString L, U;
};

QString withUnit(const QString &v, const QString &unit, bool on) { return on ? v + unit : v; }

// Must test the same columns that MakePrevDate prints, or a row would be lost or an empty one take
// a line. The unit in column 8 is left out because it appears only behind a measured value.
bool standardDraws(const GridModel &g, int r, const SummaryPrintOptions &o)
{
    QList<int> cols{1, 3, 6, 7, 9, 10, 11, 12};
    if (o.kouku)
        cols << 4;
    if (o.saimoku)
        cols << 2;
    // The remarks text counts only when it is printed; with the graph on, its column holds the
    // graph instead.
    if (!o.graph)
        cols << 13;
    for (int c : cols)
        if (!g.cell(c, r).isEmpty())
            return true;
    return false;
}

}  // namespace

// Builds the list of drawing rows first, then draws each row from its grid row r and line i.
// Names, numbering and repeat marks depend on rows arriving in order.
void MakePrevDate(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    // Starts from grid row 1 and goes no further than row 200; row 0 is not printed.
    const int last = std::min(g.rowCount() - 1, 200);
    QVector<bool> draws;
    for (int r = 1; r <= last; ++r)
        draws << standardDraws(g, r, o);
    const bool bands = bandsOn(o);
    int n = 1, namePage = 1;
    QString lastName;
    drawPlacedRows(PL, draws, kLines, [&] { MakePrevForm(PL, o); }, [&](int r, int i, int page) {
        // Forgets the last name on a new page, so its first name is written in full and not as a
        // repeat mark. The running number n goes on across pages.
        if (page != namePage) {
            namePage = page;
            lastName.clear();
        }
        // Set anew for each row because a graph leaves the font size at 6.
        PL.SetFontName(kMinchoFaceWide);
        PL.SetFontSize(12);
        const double yT = lineTop(i), yB = yT + kP, yM = yT + kP / 2;
        auto cell = [&](int col, double x1, double y1, double x2, double y2) {
            const QString t = g.cell(col, r);
            if (!t.isEmpty())
                at.text(t, TextAlign::Center, {x1, y1, x2, y2});
        };
        // For a half-height name cell when both names share the column: the size is fitted to 2.1
        // cm, the column's width from 5.9 to 8.0.
        auto fitted = [&](int col, double y1, double y2) {
            const QString t = g.cell(col, r);
            if (t.isEmpty())
                return;
            // Starts from 12 so that an earlier fit does not influence this one, and goes back to
            // 12 for the cells that follow.
            PL.SetFontSize(12);
            PL.SetFontSize(FitFontSizePL(PL, t, 2.1));
            at.text(t, TextAlign::Center, {5.9, y1, 8.0, y2});
            PL.SetFontSize(12);
        };
        const QString name = g.cell(1, r);
        if (!name.isEmpty()) {
            // Names A, A, B print as A, 〃, B with numbers 1, 2, 3. A row without a name takes no
            // number and leaves lastName alone, so the same name after it is still a repeat.
            at.text(name == lastName ? QStringLiteral("〃") : name, TextAlign::Center,
                    {2.0, yT, bands ? 4.2 : 5.0, yB});
            lastName = name;
            at.text(QString::number(n++), TextAlign::Center, {1.3, yT, 2.0, yB});
        }
        if (bands)
            cell(3, 4.2, yT, 5.9, yB);
        else
            cell(3, 5.0, yT, 8.0, yB);
        if (o.kouku && o.saimoku) {
            fitted(4, yT, yM);
            fitted(2, yM, yB);
        } else if (o.kouku) {
            cell(4, 5.9, yT, 8.0, yB);
        } else if (o.saimoku) {
            cell(2, 5.9, yT, 8.0, yB);
        }
        cell(6, 8.0, yT, 10.8, yM);
        cell(7, 8.0, yM, 10.8, yB);
        cell(9, 10.8, yT, 12.2, yB);
        const QString unit = g.cell(8, r);
        const double xs[] = {12.2, 13.8, 15.4, 17.0};
        for (int k = 0; k < 3; ++k) {
            const QString t = g.cell(10 + k, r);
            if (!t.isEmpty())
                at.text(withUnit(t, unit, o.unitSuffix), TextAlign::Center, {xs[k], yT, xs[k + 1], yB});
        }
        if (!o.graph) {
            cell(13, 17.0, yT, 20.0, yB);
        } else {
            const QString kikaku = g.cell(6, r), syanai = g.cell(7, r);
            RemarksGraph graph(PL, g, r, o);
            // Two tolerance texts share the row as upper and lower graph; a single one is centred.
            // With neither there is no graph, not even a base line.
            if (!kikaku.isEmpty() && !syanai.isEmpty()) {
                graph.draw(kikaku, 0, yT);
                graph.draw(syanai, 1, yT);
            } else if (!kikaku.isEmpty()) {
                graph.draw(kikaku, 2, yT);
            } else if (!syanai.isEmpty()) {
                graph.draw(syanai, 2, yT);
            }
        }
    });
}

int RecordSummary(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o, SummaryLayout layout)
{
    StartA4(PL, poPortrait);
    PL.BeginDoc();
    // Each frame goes with its own row method because the two agree on geometry. The first frame
    // is drawn here, before any row, so a grid with nothing to print still yields the form.
    switch (layout) {
    case SummaryLayout::Standard:
        MakePrevForm(PL, o);
        MakePrevDate(PL, g, o);
        break;
    case SummaryLayout::Form5:
        MakePrevForm2(PL, o);
        MakePrevDate2(PL, g, o);
        break;
    case SummaryLayout::Maker:
        VerdanoForm(PL, o);
        VerdanoDate(PL, g, o);
        break;
    }
    PL.EndDoc();
    return PL.PageCount();
}

}  // namespace summary

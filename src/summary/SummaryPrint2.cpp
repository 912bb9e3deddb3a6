// 様式±５ layout of 出来形管理総括表 and the maker list 出来形測定結果一覧表.
#include "SummaryPrint2.h"

#include "GridModel.h"
#include "SummaryPrintText.h"

namespace summary {

namespace {

// Draws the two other summary layouts, each as a frame method and a row method that must agree on
// geometry. MakePrevForm2 and MakePrevDate2 both take top, pitch and line count from
// Form2GeometryOf, while VerdanoForm and VerdanoDate share the kX0 to kMakerEdges constants. Both
// row methods list the rows holding printable text, then let drawPlacedRows call back for frames
// and rows. The graph, mark and unit options have no effect here.
const QString kNote = QStringLiteral("※各工種毎の測定表等については、土木工事共通仕様書を参照すること。");

// Same limit as the standard layout: rows 1 to 200. A grid with just row 0 gives 0, so the
// callers' loops do not run.
int lastRow(const GridModel &g) { return std::min(g.rowCount() - 1, 200); }

// The columns passed must be those the layout prints, since this decides whether a row counts as
// drawn when lines are handed out.
bool anyText(const GridModel &g, int r, const QList<int> &cols)
{
    for (int c : cols)
        if (!g.cell(c, r).isEmpty())
            return true;
    return false;
}

}  // namespace

// Returns top, pitch and lines such that the heading row plus all lines end at 27.0: 4.2 + 20 *
// 1.14, 4.2 + 25 * 0.912 and 4.5 + 30 * 0.75. Rows get taller as more names are stacked in the
// item cell, which costs lines.
Form2Geometry Form2GeometryOf(bool kouku, bool saimoku)
{
    if (kouku && saimoku)
        return {4.2, 1.14, 19};
    if (kouku || saimoku)
        return {4.2, 0.912, 24};
    return {4.5, 0.75, 29};
}

// Must be given the same kouku and saimoku options as the rows, because they decide the row pitch
// as well as the headings.
void MakePrevForm2(TplPrev &PL, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    const Form2Geometry geo = Form2GeometryOf(o.kouku, o.saimoku);
    const double top = geo.top, p = geo.pitch;
    PL.SetFontName(kMinchoFaceWide);
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(3);
    PL.SetFontSize(18);
    at.text(QStringLiteral("出来形管理総括表"), TextAlign::Justify, {6.4, 1.8, 15.4, 2.3});
    PL.SetFontSize(10);
    at.text(QStringLiteral("様式±５"), TextAlign::Right, {18.9, 1.5, 20.4, 2.0});
    PL.SetFontSize(12);
    at.text(QStringLiteral("工事名"), TextAlign::Justify, {2.4, 3.5, 3.4, 4.0});
    PL.SetPenWidth(3);
    PL.SetPenStyle(psSolid);
    at.line(2.4, 4.0, 15.9, 4.0);
    at.text(o.jobName, TextAlign::Left, {3.9, 3.5, 15.9, 4.0});
    PL.SetFontSize(10);
    at.text(kNote, TextAlign::Left, {2.4, 27.3, 19.9, 27.7});
    PL.SetPenWidth(3);
    PL.SetPenStyle(psSolid);
    at.box({1.7, top, 20.4, 27.0});
    // The first rule closes the heading and is solid; the others are dotted. The loop runs to
    // lines + 1 because the heading takes one pitch itself, and the last rule falls on the box's
    // lower side.
    for (int k = 1; k <= geo.lines + 1; ++k) {
        PL.SetPenWidth(k == 1 ? 2 : 1);
        PL.SetPenStyle(k == 1 ? psSolid : psDot);
        at.line(1.7, top + k * p, 20.4, top + k * p);
    }
    PL.SetPenWidth(2);
    for (double x : {2.4, 4.2, 6.2, 7.0, 8.0})
        at.line(x, top, x, 27.0);
    // Eight equal columns of 1.55 fill the space from 8.0 to the right edge: 8.0 + 8 * 1.55 =
    // 20.4.
    for (int c = 1; c <= 8; ++c)
        at.line(8.0 + c * 1.55, top, 8.0 + c * 1.55, 27.0);

    PL.SetFontSize(10);
    at.text(QStringLiteral("工種"), TextAlign::Justify, {2.45, top, 4.15, top + p});
    const QString item = QStringLiteral("測定項目");
    // The heading cell is split in the same way as the data cells: thirds with both names, halves
    // with one, whole with none.
    if (o.kouku && o.saimoku) {
        at.text(item, TextAlign::Justify, {4.25, top, 6.15, top + p / 3});
        at.text(QStringLiteral("工区名"), TextAlign::Justify, {4.25, top + p / 3, 6.15, top + 2 * p / 3});
        at.text(QStringLiteral("細目名"), TextAlign::Justify, {4.25, top + 2 * p / 3, 6.15, top + p});
    } else if (o.kouku || o.saimoku) {
        at.text(item, TextAlign::Justify, {4.25, top, 6.15, top + p / 2});
        at.text(o.kouku ? QStringLiteral("工区名") : QStringLiteral("細目名"), TextAlign::Justify,
                {4.25, top + p / 2, 6.15, top + p});
    } else {
        at.text(item, TextAlign::Justify, {4.25, top, 6.15, top + p});
    }
    at.text(QStringLiteral("単位"), TextAlign::Center, {6.15, top, 7.05, top + p});
    at.text(QStringLiteral("測定数"), TextAlign::Center, {7.0, top, 8.0, top + p});
    // The order here is tied to the column list in MakePrevDate2: heading c stands above grid
    // column values[c - 1].
    static const char *const heads[8] = {"設計値", "実測値", "最大値", "最小値",
                                         "平均値", "規格値", "社内規格", "備考"};
    for (int c = 1; c <= 8; ++c)
        at.text(QString::fromUtf8(heads[c - 1]), TextAlign::Center,
                {8.0 + (c - 1) * 1.55, top, 8.0 + c * 1.55, top + p});
}

// Follows the same scheme as MakePrevDate, with the names stacked under the item instead of in a
// column of their own.
void MakePrevDate2(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    const Form2Geometry geo = Form2GeometryOf(o.kouku, o.saimoku);
    const double p = geo.pitch;
    // Grid columns in printed order, left to right; they do not follow the grid's own order, as
    // design and measured values sit in 14 and 15 but are printed first.
    static const int values[8] = {14, 15, 10, 11, 12, 6, 7, 13};
    // Includes the unit in column 8, which has its own printed column here, so a row holding just
    // a unit takes a line. The order in this list does not matter.
    QList<int> printed{1, 3, 8, 9, 14, 15, 10, 11, 12, 6, 7, 13};
    if (o.kouku)
        printed << 4;
    if (o.saimoku)
        printed << 2;
    QVector<bool> draws;
    for (int r = 1; r <= lastRow(g); ++r)
        draws << anyText(g, r, printed);
    int n = 1, namePage = 1;
    QString lastName;
    drawPlacedRows(PL, draws, geo.lines, [&] { MakePrevForm2(PL, o); },
             [&](int r, int i, int page) {
                 // The first name on a page is printed in full even if it repeats the one before
                 // the page break.
                 if (page != namePage) {
                     namePage = page;
                     lastName.clear();
                 }
                 PL.SetFontName(kMinchoFaceWide);
                 PL.SetFontSize(10);
                 const double yT = geo.top + i * p, yB = yT + p;
                 auto cell = [&](int col, double x1, double y1, double x2, double y2) {
                     const QString t = g.cell(col, r);
                     if (!t.isEmpty())
                         at.text(t, TextAlign::Center, {x1, y1, x2, y2});
                 };
                 const QString name = g.cell(1, r);
                 if (!name.isEmpty()) {
                     at.text(name == lastName ? QStringLiteral("〃") : name, TextAlign::Center, {2.45, yT, 4.15, yB});
                     lastName = name;
                     at.text(QString::number(n++), TextAlign::Center, {1.7, yT, 2.4, yB});
                 }
                 // Stacks item, 工区名 and 細目名 from top to bottom, the same order as in the heading.
                 if (o.kouku && o.saimoku) {
                     cell(3, 4.3, yT, 6.2, yT + p / 3);
                     cell(4, 4.3, yT + p / 3, 6.2, yT + 2 * p / 3);
                     cell(2, 4.3, yT + 2 * p / 3, 6.2, yT + p);
                 } else if (o.kouku || o.saimoku) {
                     cell(3, 4.3, yT, 6.2, yB - p / 2);
                     cell(o.kouku ? 4 : 2, 4.3, yB - p / 2, 6.2, yB);
                 } else {
                     cell(3, 4.3, yT, 6.2, yB);
                 }
                 cell(8, 6.2, yT, 7.1, yB);
                 cell(9, 7.1, yT, 8.0, yB);
                 // Text boxes stay 0.05 inside the column rules: the first column runs from 8.0 to
                 // 9.55 and its text from 8.05 to 9.5.
                 for (int c = 1; c <= 8; ++c)
                     cell(values[c - 1], 8.05 + (c - 1) * 1.55, yT, 9.5 + (c - 1) * 1.55, yB);
             });
}

// ---- maker list ----------------------------------------------------------------

namespace {

// The table is 20 cm high and holds 27 rows, one heading and 26 lines, hence the pitch of about
// 0.74. A change to kMakerLines needs a new kR.
constexpr double kX0 = 2.1, kY0 = 4.1, kR = 20.0 / 27.0;
constexpr int kMakerLines = 26;
// Offsets from kX0; column c lies between entries c - 1 and c, so 13 edges bound 12 columns. The
// last entry is the table width of 17 used in the frame.
const double kMakerEdges[13] = {0, 1.8, 3.6, 4.5, 5.5, 6.9, 8.3, 9.7, 11.1, 12.5, 13.9, 15.3, 17};

}  // namespace

// Everything is placed relative to X0 and Y0. The table itself begins at Y0 + 0.5, leaving room
// for the job-name line above it.
void VerdanoForm(TplPrev &PL, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    const double X0 = kX0, Y0 = kY0;
    PL.SetFontName(kMinchoFaceWide);
    PL.SetPenColor(clBlack);
    PL.SetPenStyle(psSolid);
    PL.SetFontSize(18);
    at.text(QStringLiteral("出来形測定結果一覧表"), TextAlign::Center, {X0 + 4.4, Y0 - 2.1, X0 + 11.5, Y0 - 1.5});
    PL.SetFontSize(11);
    at.text(QStringLiteral("様式 土５"), TextAlign::Center, {X0 + 15.2, Y0 - 2.5, X0 + 17, Y0 - 2});
    at.text(QStringLiteral("工事名"), TextAlign::Center, {X0, Y0 - 0.4, X0 + 1.2, Y0});
    at.text(o.jobName, TextAlign::Left, {X0 + 1.5, Y0 - 0.4, X0 + 11, Y0});
    PL.SetPenWidth(3);
    at.line(X0, Y0, X0 + 11.3, Y0);
    at.box({X0, Y0 + 0.5, X0 + 17, Y0 + 20.5});
    // The heavier first rule closes the heading; rule 26 is the upper edge of the last line, whose
    // lower edge is the box at Y0 + 20.5.
    for (int i = 1; i <= kMakerLines; ++i) {
        PL.SetPenWidth(i == 1 ? 3 : 2);
        at.line(X0, Y0 + 0.5 + i * kR, X0 + 17, Y0 + 0.5 + i * kR);
    }
    PL.SetPenWidth(3);
    // Only the inner edges are ruled, as entries 0 and 12 coincide with the sides of the box.
    for (int c = 1; c <= 11; ++c)
        at.line(X0 + kMakerEdges[c], Y0 + 0.5, X0 + kMakerEdges[c], Y0 + 20.5);
    PL.SetFontSize(9);
    static const char *const heads[12] = {"工　種", "測定項目", "単位",   "測定数", "設計値",   "実測値",
                                          "最大値", "最小値",   "平均値", "規格値", "社内規格", "備 考"};
    for (int c = 1; c <= 12; ++c)
        at.text(QString::fromUtf8(heads[c - 1]), TextAlign::Center,
                {X0 + kMakerEdges[c - 1], Y0 + 0.5, X0 + kMakerEdges[c], Y0 + 0.5 + kR});
    at.text(kNote, TextAlign::Left, {X0 + 0.2, Y0 + 20.5, X0 + 17, Y0 + 21.1});
}

// Prints grid columns 1 to 12 straight across, without numbering or repeat marks, so no state
// passes from row to row. The options serve only to draw the frame.
void VerdanoDate(TplPrev &PL, const GridModel &g, const SummaryPrintOptions &o)
{
    const PageAt at{PL};
    // Column numbers mean something else than in the other layouts: 測定項目 is taken from column 2
    // here but from column 3 in MakePrevDate2. The grid passed in must already be in the order of
    // this form's headings.
    const QList<int> cols{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QVector<bool> draws;
    for (int r = 1; r <= lastRow(g); ++r)
        draws << anyText(g, r, cols);
    drawPlacedRows(PL, draws, kMakerLines, [&] { VerdanoForm(PL, o); },
             [&](int r, int i, int) {
                 PL.SetFontName(kMinchoFaceWide);
                 PL.SetFontSize(11);
                 const double y1 = kY0 + 0.5 + i * kR, y2 = y1 + kR;
                 for (int c = 1; c <= 12; ++c) {
                     const QString t = g.cell(c, r);
                     if (!t.isEmpty())
                         at.text(t, TextAlign::Center, {kX0 + kMakerEdges[c - 1], y1, kX0 + kMakerEdges[c], y2});
                 }
             });
}

}  // namespace summary

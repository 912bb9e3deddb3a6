/*
 * Computes, stores, transfers and prints the road surface plan of a job. The grid is the working
 * copy: RecalcPlan derives its columns, and MakeLines and ToGrid convert it to and from text
 * lines, which Save and Load exchange with the table. Transfer copies ticked rows into the entry
 * grid, and RecordPlan prints the rows. Grid columns 1 to 13 have the same numbers as the fields
 * of a line, with the job before them and the line number after.
 */
#include "Romen.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "MessageService.h"
#include "Print.h"
#include "RecordTools.h"
#include "TabRow.h"
#include "Registry.h"
#include "fbdb.h"
#include "plPrev.h"

namespace romen {

namespace {

double Num(const GridModel &g, int c, int r) { return SafeStrToFloat(g.cell(c, r)); }
// Tells an empty cell from a zero, which Num alone cannot do.
bool Has(const GridModel &g, int c, int r) { return !g.cell(c, r).isEmpty(); }

void SetRounded(GridModel &g, int c, int r, double v, int digits)
{
    g.setCell(c, r, FormatFixed(RoundDecimals(v, digits), digits));
}

// This order is the layout of a stored line: index 0 is the job, 1 to 13 are the grid columns of
// the same number, and 14 is the row number. kLabels must stay in step with it, as Save pairs the
// two by index.
const char *const kColumns[15] = {"KOUJIMEI", "TENSOU", "SOKUTEN", "KYORI", "TONBOL",
                                  "KEIKAKUTIL", "HUKUINL", "KOUBAIL", "KEIKAKU", "KOUBAIR",
                                  "HUKUINR", "KEIKAKUTIR", "TONBOR", "JYUDANKOUBAI", "LINENO"};
const char *const kLabels[15] = {"工事名", "転送", "測点", "距離", "トンボ(L)", "計画値(L)",
                                 "幅員(L)", "勾配(L)", "計画値(C)", "勾配(R)", "幅員(R)",
                                 "計画値(R)", "トンボ(R)", "縦断勾配", "行番号"};

void EnsureTable() { records::EnsureTables({QStringLiteral("ROMENKEIKAKU")}); }

// Runs on the caller's query, so Save deletes and inserts within one database operation.
void deleteJobRows(fb::Query &q, const QString &job)
{
    q.setSql(QStringLiteral("delete from ROMENKEIKAKU where KOUJIMEI=:A"));
    q.setText(QStringLiteral("A"), job);
    q.exec();
}

}  // namespace

// The passes run in order of dependence: inputs are rounded first, then edges are derived from
// them, then the columns that need the edges. Results therefore agree with the rounded figures in
// the grid. A cell whose inputs are empty keeps its old content.
void RecalcPlan(GridModel &g)
{
    const int last = g.rowCount() - 1;
    g.beginUpdate();
    for (int r = 1; r <= last; ++r)
        if (Has(g, 2, r))
            SetRounded(g, 2, r, Num(g, 2, r), 2);
    // Looks only at the row directly above. Row 1 gets no distance, and an empty row is not
    // bridged: the row after it keeps the distance it had.
    for (int r = 2; r <= last; ++r)
        if (Has(g, 2, r) && Has(g, 2, r - 1))
            SetRounded(g, 3, r, Num(g, 2, r) - Num(g, 2, r - 1), 2);
    for (int r = 1; r <= last; ++r) {
        for (int c : {6, 7, 9, 10})
            if (Has(g, c, r))
                SetRounded(g, c, r, Num(g, c, r), 2);
        if (Has(g, 8, r))
            SetRounded(g, 8, r, Num(g, 8, r), 3);
    }
    for (int r = 1; r <= last; ++r) {
        const double C = Num(g, 8, r);
        // The edges, 計画値(R) and 計画値(L): the centre less each side's width × slope.
        if (Has(g, 9, r) && Has(g, 10, r) && Has(g, 8, r))
            SetRounded(g, 11, r, C - Num(g, 10, r) * Num(g, 9, r) / 100, 3);
        if (Has(g, 7, r) && Has(g, 6, r) && Has(g, 8, r))
            SetRounded(g, 5, r, C - Num(g, 6, r) * Num(g, 7, r) / 100, 3);
    }
    for (int r = 1; r <= last; ++r) {
        const double C = Num(g, 8, r);
        // トンボ: the width of one side with the slope of the other.
        if (Has(g, 6, r) && Has(g, 8, r) && Has(g, 10, r) && Has(g, 11, r))
            g.setCell(4, r, FormatFixed(C + Num(g, 6, r) * Num(g, 9, r) / 100, 3));
        if (Has(g, 8, r) && Has(g, 6, r) && Has(g, 5, r) && Has(g, 10, r))
            g.setCell(12, r, FormatFixed(C + Num(g, 10, r) * Num(g, 7, r) / 100, 3));
    }
    // 縦断勾配 (%): the centre's rise from the row above over the distance; a
    // zero distance or centre above leaves the slope as it was.
    for (int r = 2; r <= last; ++r)
        if (Has(g, 8, r) && Has(g, 8, r - 1) && Has(g, 3, r) && Num(g, 8, r - 1) != 0 && Num(g, 3, r) != 0)
            SetRounded(g, 13, r, (Num(g, 8, r) - Num(g, 8, r - 1)) / Num(g, 3, r) * 100, 2);
    g.endUpdate();
}

bool StepSurveyPoint(GridModel &g, int from, int to, const QString &interval)
{
    // Nothing changes when the interval or the source cell is empty, the source is a heading row,
    // or the target lies outside the grid.
    if (interval.isEmpty() || from < g.fixedRows() || !Has(g, 2, from) || !g.valid(2, to))
        return false;
    // From 40 with an interval of 20 the target gets 60. A negative interval steps down.
    g.setCell(2, to, FormatGeneral(Num(g, 2, from) + SafeStrToFloat(interval)));
    return true;
}

void PasteText(GridModel &g, int col, int row, const QString &text)
{
    const QRect written = g.pasteText(col, row, text);
    // Column 1 carries the check boxes, so text pasted across it is removed again. An empty QRect
    // has a right edge of -1 and fails the second test.
    if (written.left() <= 1 && written.right() >= 1)
        g.clearRect(QRect(QPoint(1, written.top()), QPoint(1, written.bottom())));
}

QStringList MakeLines(const GridModel &g, const QString &job)
{
    QStringList lines;
    for (int r = 1; r < g.rowCount(); ++r) {
        // A row without a survey point is not stored, whatever its other cells hold.
        if (!Has(g, 2, r))
            continue;
        QStringList f{job, g.checkBoxState(1, r) ? QStringLiteral("True") : QStringLiteral("False")};
        for (int c = 2; c <= 13; ++c)
            f << g.cell(c, r);
        // The grid row with leading zeros, "0007" for row 7, so that Load's order by LINENO is
        // right for text as well, up to row 9999.
        f << QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
        lines << tabrow::Join(f);
    }
    return lines;
}

void ToGrid(GridModel &g, const QStringList &lines)
{
    if (lines.size() + 1 > g.rowCount())
        g.setRowCount(int(lines.size()) + 1);
    g.beginUpdate();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = tabrow::Split(lines[i]);
        if (!g.hasCheckBox(1, i + 1))
            g.addCheckBox(1, i + 1, false);
        g.setCheckBoxState(1, i + 1, f.value(1) == QLatin1String("True"));
        for (int c = 2; c <= 13; ++c)
            g.setCell(c, i + 1, f.value(c));
    }
    g.endUpdate();
}

// Replaces all stored rows of the job; an empty list just deletes them. The deletion uses job but
// each insert takes the job from field 0 of its line, so the lines must have been made for the
// same job.
bool Save(const QString &job, const QStringList &lines)
{
    QList<records::ColumnText> texts;
    texts << records::SchemaText(QString::fromUtf8(kLabels[0]), job, "ROMENKEIKAKU", kColumns[0]);
    for (const QString &line : lines) {
        const QStringList f = tabrow::Split(line);
        for (int k = 1; k < 15; ++k)
            texts << records::SchemaText(QString::fromUtf8(kLabels[k]), f.value(k), "ROMENKEIKAKU", kColumns[k]);
    }
    // Every text is checked before anything is deleted, so a refusal leaves the stored plan as it
    // was.
    if (!records::CheckColumnTexts(texts))
        return false;
    EnsureTable();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    deleteJobRows(q, job);
    QStringList cols, params;
    for (int k = 0; k < 15; ++k) {
        cols << QString::fromLatin1(kColumns[k]);
        // Gives :A to :O for the 15 columns. Each line below sets all of them again, so no value
        // carries over from the line before.
        params << QStringLiteral(":") + QChar('A' + k);
    }
    q.setSql(QStringLiteral("insert into ROMENKEIKAKU (%1) values (%2)").arg(cols.join(','), params.join(',')));
    for (const QString &line : lines) {
        const QStringList f = tabrow::Split(line);
        for (int k = 0; k < 15; ++k)
            q.setText(QString(QChar('A' + k)), f.value(k));
        q.exec();
    }
    op.close();
    return true;
}

QStringList Load(const QString &job)
{
    EnsureTable();
    QStringList lines;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from ROMENKEIKAKU where KOUJIMEI=:A order by LINENO"));
    q.setText(QStringLiteral("A"), job);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList f;
        // Read by name in the order of kColumns, which gives lines of the shape that MakeLines
        // builds and ToGrid expects.
        for (const char *c : kColumns)
            f << q.text(QString::fromLatin1(c));
        lines << tabrow::Join(f);
    }
    q.closeCursor();
    op.close();
    return lines;
}

void Delete(const QString &job)
{
    EnsureTable();
    fb::DbOperation op(GetDbFileName());
    deleteJobRows(op.query(), job);
    op.close();
}

// Returns the number of plan rows copied, or -1 when the data form is refused, so 0 means that
// nothing was ticked or nothing fitted.
int Transfer(const GridModel &plan, GridModel &ad1, int dataForm, int points)
{
    if (dataForm != 0) {
        msg::warning(QStringLiteral("路面計画は高さのデータにだけ転送できます。"));
        return -1;
    }
    // With points 1 the values go to columns 6, 9 and 12, otherwise to 3, 6 and 9.
    const int first = points == 1 ? 6 : 3;  // left (1), centre, right (1) design columns
    int moved = 0;
    for (int r = 1; r < plan.rowCount(); ++r) {
        const QString surveyPoint = plan.cell(2, r);
        if (!plan.checkBoxState(1, r) || surveyPoint.isEmpty())
            continue;
        int target = -1;
        // Compares text, so "20" does not match "20.00". There is no early exit, so the last
        // matching row wins.
        for (int t = 1; t < ad1.rowCount(); ++t)
            if (ad1.cell(1, t) == surveyPoint)
                target = t;
        // Used only when no row matched, and takes the first free one. A row filled here counts as
        // a match for later plan rows, so a repeated survey point overwrites it and is counted
        // again.
        for (int t = 1; target < 0 && t < ad1.rowCount(); ++t)
            if (ad1.cell(1, t).isEmpty())
                target = t;
        if (target < 0)
            continue;  // no row for it
        ad1.setCell(1, target, surveyPoint);
        ad1.setCell(first, target, plan.cell(5, r));
        ad1.setCell(first + 3, target, plan.cell(8, r));
        ad1.setCell(first + 6, target, plan.cell(11, r));
        ++moved;
    }
    return moved;
}

namespace {

constexpr float X0 = 3.0f, Y0 = 3.0f;
// 30 lines share the 15.5 cm below the 1 cm heading, about 0.52 cm each.
constexpr float H = 15.5f / 30;

void makePrevForm(TplPrev &PL)
{
    static const char *const headers[12] = {"測点", "距離", "左トンボ", "左計画値", "左幅員", "左勾配",
                                            "中央計画値", "右勾配", "右幅員", "右計画値", "右トンボ", "縦断勾配"};
    PL.SetFontName(kMinchoFaceWide);
    PL.SetFontSize(18);
    PL.SetPenWidth(3);
    DrawLinePL(PL, X0 + 7.0f, Y0 - 0.5f, X0 + 17.5f, Y0 - 0.5f);
    DrawTextBoxPL(PL, QStringLiteral("路　面　計　画　一　覧"), TextAlign::Justify,
                  {X0 + 7.5f, Y0 - 0.5f, X0 + 17.0f, Y0 - 1.3f});
    DrawBoxPL(PL, {X0, Y0, X0 + 24, Y0 + 16.5f});
    PL.SetPenWidth(2);
    for (int k = 1; k <= 11; ++k)
        DrawLinePL(PL, X0 + 2 * k, Y0, X0 + 2 * k, Y0 + 16.5f);
    DrawLinePL(PL, X0, Y0 + 1, X0 + 24, Y0 + 1);
    for (int k = 1; k <= 30; ++k)
        DrawLinePL(PL, X0, Y0 + 1 + k * H, X0 + 24, Y0 + 1 + k * H);
    PL.SetFontSize(10);
    // Heading k stands above grid column k + 1, because the check box column is not printed.
    for (int k = 1; k <= 12; ++k)
        DrawTextBoxPL(PL, QString::fromUtf8(headers[k - 1]), TextAlign::Center,
                      {X0 + 2 * (k - 1), Y0, X0 + 2 * k, Y0 + 1});
}

}  // namespace

int RecordPlan(TplPrev &PL, const GridModel &plan, const QString &title)
{
    StartA4(PL, poLandscape);
    PL.SetTitle(title);
    PL.BeginDoc();
    makePrevForm(PL);
    // Lines are taken from the first printed row of a page on; a new page
    // starts only when a row with text no longer fits.
    int line = 1;
    bool printed = false;
    for (int r = 1; r < plan.rowCount(); ++r) {
        bool any = false;
        for (int c = 2; c <= 13 && !any; ++c)
            any = Has(plan, c, r);
        // Tested only for rows with text, so empty rows at the end do not bring out a blank page.
        if (any && line > kRowsPerPage) {
            PL.NewPage();
            makePrevForm(PL);
            line = 1;
            printed = false;
        }
        if (any) {
            PL.SetFontSize(10);
            for (int c = 2; c <= 13; ++c)
                if (Has(plan, c, r))
                    DrawTextBoxPL(PL, plan.cell(c, r), TextAlign::Center,
                                  {X0 + 2 * (c - 2), Y0 + 1 + (line - 1) * H, X0 + 2 * (c - 1), Y0 + 1 + line * H});
            printed = true;
        }
        // Empty rows before the first text on a page take no line, while those after it leave a
        // gap as in the grid.
        if (printed)
            ++line;
    }
    PL.EndDoc();
    return PL.PageCount();
}

}  // namespace romen

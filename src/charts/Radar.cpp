/*
 * Turns the figures of up to six sheets into points on a round percentage chart and records the
 * page. RecordRadar drives it: it opens the document, has MakePrevENForm draw the frame, then
 * hands each figure of each column to MakePrevENData, and last calls MakeDataENLine. The points
 * travel between those two as "x#y" texts in t.points, so the joining lines must come after all
 * figures. Each figure also gets the sheet header with the upper tolerance the previous call
 * returned, which makes the order of rows and columns matter. RadarPosition holds the geometry,
 * and the circles follow the same centre and scale.
 */
#include "Radar.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "ChartCommon.h"
#include "Print.h"
#include "DekiSheet.h"

#include <algorithm>
#include <cmath>

namespace {

// TColor keeps red in the low byte and blue in the high one, so 255 is red and 0xFF0000 blue.
constexpr TColor kRed = 255, kGreen = 0x008000, kOlive = 0x008080, kBlue = 0xFF0000;
constexpr double kPi = 3.14159265358979323846;

double deg(double d) { return d * kPi / 180.0; }

// Label anchors of the six axes.
constexpr RadarPoint kAnchors[6] = {{8.0, 10.7}, {13.1, 13.6}, {13.3, 20.0}, {9.5, 22.0}, {2.5, 20.5}, {2.5, 12.5}};

void text(TplPrev &PL, const QString &t, TextAlign align, double x1, double y1, double x2, double y2)
{
    DrawTextWrapPL(PL, t, align, {float(x1), float(y1), float(x2), float(y2)});
}

// Unlike text, draws nothing for an empty string, such as a missing detail name or an absent
// tolerance.
void box(TplPrev &PL, const QString &t, TextAlign align, double x1, double y1, double x2, double y2)
{
    if (!t.isEmpty())
        DrawTextBoxPL(PL, t, align, {float(x1), float(y1), float(x2), float(y2)});
}

// A circle of the frame, outlined only, so it never covers what lies inside.
void ring(TplPrev &PL, double r)
{
    // The brush stays clear afterwards; whoever draws a filled dot next must set it solid again,
    // as MakePrevENData does.
    PL.SetBrushStyle(bsClear);
    DrawCirclePL(PL, float(kRadarCX), float(kRadarCY), float(r));
}

}  // namespace

// MakeDataENLine takes a non-empty point cell as a plotted point, so texts left from an earlier
// page would be joined into the next one.
void RadarTable::clear()
{
    for (auto &col : cells)
        col.fill(QString());
}

// The radius is (p + 100) × 0.0225 cm: 0 % gives 2.25, 100 % gives 4.5, and a p above 100 lies
// outside the outer circle. An axis outside 0-5 gives the centre.
RadarPoint RadarPosition(int No, double p)
{
    const double r = std::max(0.0, p + 100) * kRadarScale;
    // The cosines of 140, 220 and 500 degrees are all about -0.766, so the negative t sends axes 1
    // and 2 to the right, and the subtraction sends 4 and 5 to the left. The absolute sine leaves
    // up or down to the sign before it; y grows downwards.
    const double t = -r;
    switch (No) {
    case 0: return {kRadarCX, kRadarCY - r};
    case 1: return {kRadarCX + std::cos(deg(140)) * t, kRadarCY - std::fabs(std::sin(deg(140)) * t)};
    case 2: return {kRadarCX + std::cos(deg(220)) * t, kRadarCY + std::fabs(std::sin(deg(220)) * t)};
    case 3: return {kRadarCX, kRadarCY + r};
    case 4: return {kRadarCX - std::cos(deg(500)) * t, kRadarCY + std::fabs(std::sin(deg(500)) * t)};
    case 5: return {kRadarCX - std::cos(deg(500)) * t, kRadarCY - std::fabs(std::sin(deg(500)) * t)};
    default: return {kRadarCX, kRadarCY};
    }
}

QString PlusSignText(const QString &S)
{
    // The sign may stand anywhere in the text, so a text already signed never gets a second one.
    if (S.contains(QLatin1Char('+')))
        return S;
    if (SafeStrToFloat(S) >= 0)
        return QLatin1Char('+') + S;
    return S;
}

RadarHead RadarHeadOf(const DekiFields &rec)
{
    return {rec.nyuryoku2, rec.sokutensu, rec.jyougen1, rec.kagen1};
}

// With no upper limit and a lower one of "-10", upper becomes "10" and the text "+10～-10". With no
// upper limit and a lower one of zero or more, both stay empty; an upper limit alone gives just
// "+10".
RadarTolerance ToleranceRangeText(const RadarHead &head)
{
    const QString tilde = QStringLiteral("～");
    RadarTolerance t{head.jyougen1, QString()};
    if (t.upper.isEmpty() && !head.kagen1.isEmpty() && SafeStrToFloat(head.kagen1) < 0)
        t.upper = FormatGeneral(std::fabs(SafeStrToFloat(head.kagen1)));
    if (!t.upper.isEmpty() && !head.kagen1.isEmpty())
        t.text = PlusSignText(t.upper) + tilde + PlusSignText(head.kagen1);
    else if (!t.upper.isEmpty())
        t.text = PlusSignText(t.upper);
    return t;
}

QString RadarValueText(double F, const QString &unit, double p)
{
    // Rounded in two steps, so the second one sees 49.5 for a p of 49.46. Only the percentage is
    // rounded here; F is shown as given.
    const double whole = RoundDecimalsBy(RoundDecimals(p, 1), 0, false);
    return PlusSignText(FormatGeneral(F)) + unit + QStringLiteral(" (") + PlusSignText(FormatGeneral(whole)) +
           QStringLiteral("%)");
}

void MakePrevENForm(TplPrev &PL, const DekiFields &rec)
{
    PL.SetFontColor(clBlack);
    PL.SetPenStyle(psSolid);
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(5);
    DrawBoxPL(PL, {2.0f, 1.5f, 19.0f, 27.5f});
    PL.SetBrushStyle(bsSolid);
    PL.SetBrushColor(clBlack);
    DrawCirclePL(PL, float(kRadarCX), float(kRadarCY), 0.03f);
    PL.SetPenWidth(2);
    // The vertical line through the centre, 4.5 cm each way, serves as axes 0 and 3, so
    // MakePrevENData draws no line for those two.
    DrawLinePL(PL, 9.5f, 21.5f, 9.5f, 12.5f);
    DrawBoxPL(PL, {12.5f, 9.5f, 18.0f, 12.5f});

    PL.SetFontSize(8);
    text(PL, QStringLiteral("凡 例"), TextAlign::Center, 12.5, 9.7, 13.5, 10.1);
    const struct { double y; TColor colour; const char *label; TextAlign align; } legend[] = {
        {9.9, kRed, "規格値　+100％ ～ -100％", TextAlign::Center},
        {10.3, kOlive, "規格値の　+80％ ～ -80％", TextAlign::Center},
        {10.7, kBlue, "規格値の　+50％ ～ -50％", TextAlign::Center},
        {11.4, kGreen, "   測定最大値", TextAlign::Left},
        {11.8, kBlue, "   測定最小値", TextAlign::Left},
        {12.2, kRed, "   平均値", TextAlign::Left},
    };
    for (const auto &l : legend) {
        PL.SetPenColor(l.colour);
        DrawLinePL(PL, 13.5f, float(l.y), 14.3f, float(l.y));
        // The text box reaches 0.2 cm above and below the sample line, which keeps the two level.
        text(PL, QString::fromUtf8(l.label), l.align, 14.3, l.y - 0.2, 18.0, l.y + 0.2);
    }
    PL.SetFontSize(20);
    text(PL, rec.Koumoku + QStringLiteral("のバラツキ"), TextAlign::Center, 2.0, 3.0, 19.0, 4.0);
    PL.SetFontSize(15);
    text(PL, QStringLiteral("測定値のバラツキ状態確認グラフ(％)"), TextAlign::Center, 4.5, 7.0, 14.5, 8.0);

    PL.SetFontSize(5);
    PL.SetFontColor(kRed);
    text(PL, QStringLiteral("-100%"), TextAlign::Center, 9.0, 17.0, 10.0, 17.25);
    // Each radius is (percentage + 100) × 0.0225, as in RadarPosition: -80 % gives 0.45 and 50 %
    // gives 3.375. A change of kRadarScale must be carried into these numbers.
    const struct { double r; TColor colour, markColour; const char *mark; } circles[] = {
        {2.25, kRed, clBlack, "0%"}, {0.45, kOlive, kOlive, "-80%"}, {1.125, kBlue, kBlue, "-50%"},
        {4.05, kOlive, kOlive, "80%"}, {3.375, kBlue, kBlue, "50%"}, {4.5, kRed, kRed, "100%"},
    };
    for (const auto &c : circles) {
        PL.SetPenColor(c.colour);
        PL.SetPenWidth(2);
        ring(PL, c.r);
        PL.SetFontColor(c.markColour);
        const QString mark = QString::fromLatin1(c.mark);
        // Each mark stands twice, just outside the circle at the top and at the bottom; for 100 %
        // that is 12.25 to 12.5 and 21.5 to 21.75.
        text(PL, mark, TextAlign::Center, 9.0, kRadarCY - c.r - 0.25, 10.0, kRadarCY - c.r);
        text(PL, mark, TextAlign::Center, 9.0, kRadarCY + c.r, 10.0, kRadarCY + c.r + 0.25);
    }
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(1);
    PL.SetPenStyle(psDot);
    // Dotted circles every 10 %, j = 1 being -90 %. The skipped steps are -80, -50, 0, 50, 80 and
    // 100 %, which already have solid circles.
    for (int j = 1; j <= 20; ++j) {
        if (j == 2 || j == 5 || j == 10 || j == 15 || j == 18 || j == 20)
            continue;
        ring(PL, j * 10 * kRadarScale);
    }
    PL.SetPenStyle(psSolid);
    PL.SetFontColor(clBlack);
}

QString MakePrevENData(RadarTable &ADG, TplPrev &PL, const RadarFigure &f, const RadarHead &head)
{
    const int No = f.axis, Co = f.column, Ro = f.row;
    const double F = f.value, Jyougen = f.upper;
    const TColor PColor = f.colour;
    // The tolerance is the divisor below and the axis indexes kAnchors, so both are checked before
    // anything is drawn. The caller gets its limit back unchanged.
    if (No < 0 || No > 5 || Jyougen == 0 || !std::isfinite(Jyougen))
        return head.jyougen1;
    // The figure in mm against the tolerance in mm.
    const double p = F * UnitFactor(head.nyuryoku2) / Jyougen * 100;
    // With a unit factor of 10, a figure of 1.2 against a tolerance of 20 gives p = 60, a dot 3.6
    // cm from the centre.
    const RadarPoint pos = RadarPosition(No, p);

    PL.SetPenStyle(psSolid);
    if (!f.axisDrawn && No != 0 && No != 3) {
        // The line ends on the 100 % circle, whatever the figure itself is.
        const RadarPoint end = RadarPosition(No, 100);
        PL.SetPenColor(clBlack);
        PL.SetPenWidth(2);
        DrawLinePL(PL, float(kRadarCX), float(kRadarCY), float(end.x), float(end.y));
    }
    PL.SetPenColor(PColor);
    PL.SetPenWidth(5);
    PL.SetBrushStyle(bsSolid);
    PL.SetBrushColor(PColor);
    DrawCirclePL(PL, float(pos.x), float(pos.y), 0.03f);
    if (Co >= 0 && Co < RadarTable::ColCount && Ro >= 0 && Ro < RadarTable::RowCount)
        ADG.cell(Co, Ro) = FormatGeneral(pos.x) + QLatin1Char('#') + FormatGeneral(pos.y);

    // Label block at the axis' anchor.
    const double LX = kAnchors[No].x, LY = kAnchors[No].y;
    // The label block is laid out from fixed offsets, so the calls for one sheet's three figures
    // fill different rows of it, while the name is drawn again at the same place each time.
    const QString N1 = TextBefore(f.name, QStringLiteral("#")), N2 = TextAfter(f.name, QStringLiteral("#"));
    PL.SetFontSize(8);
    PL.SetFontColor(clBlack);
    if (!N1.isEmpty()) {
        // On the left-hand axes 4 and 5 the name stands above the figures and grows upwards,
        // ending at LY where the row of the largest value begins. On the others it is centred to
        // the left of them.
        if (No >= 4) {
            if (N2.isEmpty()) {
                box(PL, N1, TextAlign::Left, LX + 1.7, LY - 0.3, LX + 4.0, LY);
            } else {
                box(PL, N1, TextAlign::Left, LX + 1.7, LY - 0.6, LX + 4.0, LY - 0.3);
                box(PL, N2, TextAlign::Left, LX + 1.7, LY - 0.3, LX + 4.0, LY);
            }
        } else {
            box(PL, N1, TextAlign::Center, LX, LY, LX + 1.5, LY + 0.3);
            if (!N2.isEmpty())
                box(PL, N2, TextAlign::Center, LX, LY + 0.3, LX + 1.5, LY + 0.6);
        }
    }
    PL.SetFontSize(7);
    const QString V = RadarValueText(F, head.nyuryoku2, p);
    auto line = [&](TColor colour, const QString &caption, double dy, const QString &value, double capRight = 2.1,
                    double valLeft = 2.2, double valRight = 4.0, double h = 0.3) {
        PL.SetFontColor(colour);
        box(PL, caption, TextAlign::Left, LX + 1.7, LY + dy, LX + capRight, LY + dy + h);
        box(PL, value, TextAlign::Left, LX + valLeft, LY + dy, LX + valRight, LY + dy + h);
    };
    // Only row 1 may replace the limit, by the one derived from the lower tolerance; the other
    // rows pass it through.
    QString upper = head.jyougen1;
    if (Ro == 1) {
        const RadarTolerance t = ToleranceRangeText(head);
        upper = t.upper;
        line(kRed, QStringLiteral("平均"), 0.6, V);
        line(clBlack, QStringLiteral("個数"), 0.9, head.sokutensu);
        line(clBlack, QStringLiteral("規格値"), 1.2, t.text, 2.3, 2.4, 4.8, 0.4);
    } else if (Ro == 2) {
        line(kGreen, QStringLiteral("最大"), 0, V);
    } else if (Ro == 3) {
        line(kBlue, QStringLiteral("最小"), 0.3, V);
    }
    PL.SetFontColor(clBlack);
    return upper;
}

// A line needs both neighbouring points, so a gap leaves the outline open: with columns 1, 2 and 4
// filled, only 1 and 2 are joined.
void MakeDataENLine(const RadarTable &ADG, TplPrev &PL)
{
    const TColor colours[] = {kRed, kGreen, kBlue};
    auto point = [](const QString &s) {
        return RadarPoint{SafeStrToFloat(TextBefore(s, QStringLiteral("#"))),
                          SafeStrToFloat(TextAfter(s, QStringLiteral("#")))};
    };
    PL.SetPenStyle(psSolid);
    PL.SetPenWidth(2);
    for (int Ro = 1; Ro <= 3; ++Ro) {
        PL.SetPenColor(colours[Ro - 1]);
        const int last = RadarTable::ColCount - 1;
        for (int j = 1; j <= last; ++j) {
            if (ADG.cell(j, Ro).isEmpty())
                continue;
            // Column 6 wraps to 1, not 0, because column 0 holds no sheet.
            const int k = j == last ? 1 : j + 1;
            if (ADG.cell(k, Ro).isEmpty())
                continue;
            const RadarPoint a = point(ADG.cell(j, Ro)), b = point(ADG.cell(k, Ro));
            DrawLinePL(PL, float(a.x), float(a.y), float(b.x), float(b.y));
        }
    }
}

RadarRecording RecordRadar(TplPrev &PL, const DekiFields &rec, RadarTables &t, const RadarHeads &heads)
{
    RadarRecording done;
    StartA4(PL, poPortrait);
    PL.BeginDoc();
    MakePrevENForm(PL, rec);
    // Each column draws with its sheet's header; the limits of a header not
    // stored stay those of the column before.
    RadarHead sheet = RadarHeadOf(rec);
    const TColor colours[] = {kRed, kGreen, kBlue};
    for (int c = 1; c < RadarTable::ColCount; ++c) {
        // A column without an average is left out whole, even if it has a largest or smallest
        // value, since the average is the figure that brings the axis line and the tolerance text.
        if (t.sheets.cell(c, 1).isEmpty())
            continue;
        const QString name = t.sheets.cell(c, 0);
        const RadarColumnHead &h = heads[size_t(c)];
        // Unit and count are taken over even from a header not stored; only the limits carry on.
        sheet.nyuryoku2 = h.head.nyuryoku2;
        sheet.sokutensu = h.head.sokutensu;
        if (h.stored) {
            sheet.jyougen1 = h.head.jyougen1;
            sheet.kagen1 = h.head.kagen1;
        }
        const double J = SafeStrToFloat(t.sheets.cell(c, 4));
        for (int r = 1; r <= 3; ++r) {
            if (t.sheets.cell(c, r).isEmpty())
                continue;
            const RadarFigure f{c - 1, SafeStrToFloat(t.sheets.cell(c, r)), J, colours[r - 1], r != 1, c, r, name};
            // The limit returned for the average serves the next two rows and, if the next
            // column's header is not stored, that column too.
            sheet.jyougen1 = MakePrevENData(t.points, PL, f, sheet);
        }
        done.charted = true;
        done.kousyumei = h.kousyumei;
        done.saimokuMei = h.saimokuMei;
        done.jyougen1 = sheet.jyougen1;
    }
    MakeDataENLine(t.points, PL);
    PL.EndDoc();
    done.pages = PL.PageCount();
    return done;
}

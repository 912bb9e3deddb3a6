// 度数表: the histogram page of 支庁 sheets, A4 landscape.
#include "Dosuhyou.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "ChartCommon.h"
#include "HistForm.h"
#include "HyoujyunStore.h"
#include "Print.h"
#include "PrintStyle.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

#include <cmath>

namespace {

// PageAt adds this origin to what is drawn through it; calls that take PL directly must add OX and
// OY themselves.
constexpr float OX = 2.7f, OY = 5.3f;   // page origin of the table
// Bars rise from here by subtracting from y. It is also the lowest grid line: 1.6 + 14 x 0.65 =
// 10.7.
constexpr float kBase = 10.7f;          // count line 0

}  // namespace

// Counts the values per class of width w and derives the bar range and the count scale. w must not
// be zero; Dosuhyou makes sure of that before calling.
DosuCounts DosuCount(const QList<double> &valuesMm, double w)
{
    DosuCounts d;
    // Classes are stored shifted by 18, so class -18 is element 0 and class 18 is element 36.
    // HistClassOf has to stay within that range.
    for (double v : valuesMm)
        ++d.c[HistClassOf(v / w) + 18];
    int first = 99, last = -99;
    for (int k = -18; k <= 18; ++k) {
        const int n = d.count(k);
        d.t = std::max(d.t, n);
        if (n >= 1) {
            first = std::min(first, k);
            last = std::max(last, k);
        }
    }
    // Without any value first is still 99 and last -99, which is how the empty case is recognised;
    // the range then becomes -20 to 20.
    d.first = first > last ? -20 : first;
    d.last = first > last ? 20 : last;
    // m is the count per grid row, rounded up so that the tallest bar needs at most 13 of the 14
    // rows: t = 13 gives 1, 14 gives 2, 27 gives 3. An empty table gets 1 because m is a divisor
    // later.
    d.m = d.t == 0 ? 1 : static_cast<int>(d.t / 13.0 + 0.99);
    return d;
}

float DosuClassX(int k)
{
    // Left edge of a class column: class -18 starts at 1.35 and class 0 at 12.15. The grid's
    // vertical lines use the same step.
    return 1.35f + 0.6f * static_cast<float>(k + 18);
}

float DosuX(double q, double w)
{
    // The extra 0.3 against DosuClassX is half a column, so a value of exactly k x w lies in the
    // middle of bar k: q = 0 gives 12.45, between 12.15 and 12.75. The result is not clamped, so a
    // value far out lies beyond the grid.
    return 1.65f + 0.6f * static_cast<float>(q / w + 18);
}

TColor DosuClassColor(const THyoujyunStore &store, int k)
{
    // The two end classes take columns 0 and 39 instead of k + 20, unlike ClassFillColor; class 17
    // still reads column 37.
    if (k <= -18)
        return store.histColours[0];
    if (k >= 18)
        return store.histColours[39];
    return store.histColours[k + 20];
}

QString DosuDateText(const QDate &d, const QString &dateStyle)
{
    // The empty text makes the heading leave out both the date and its underline.
    if (!d.isValid() || d == ZeroDate())
        return QString();
    const QString &how = dateStyle;
    const QString md = QString::number(d.month()) + QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日");
    // This style prints the year number within the era without naming the era.
    if (how == QLatin1String("0"))
        return QString::number(JapaneseEra(d).year) + QStringLiteral("年") + md + QStringLiteral(" 現在");
    if (how == QLatin1String("1"))
        return QString::number(d.year()) + QStringLiteral("年") + md + QStringLiteral(" 現在");
    return EraDateText(d) + QStringLiteral(" 現在");
}

QString DosuWorkTypeText(const DekiSheet &rec)
{
    const QString kousyu = rec.kousyumei;
    // Without a work type nothing is printed, even if koukumei or Koumoku is filled in.
    if (kousyu.isEmpty())
        return QString();
    QString t = kousyu;
    if (!rec.koukumei.isEmpty())
        t += QStringLiteral("(") + rec.koukumei + QStringLiteral(")");
    return t + QStringLiteral(" の ") + rec.Koumoku;
}

namespace {

// The class grid and the frame.
void drawDosuGrid(const PageAt &c, const THyoujyunStore &store)
{
    TplPrev &PL = c.PL;
    PL.SetPenWidth(1);
    PL.SetPenColor(store.gridPercentColours[kColHougan]);
    for (int i = 0; i <= 36; ++i)
        c.line(1.35f + 0.6f * i, 1.6f, 1.35f + 0.6f * i, kBase);
    for (int i = 0; i <= 14; ++i)
        c.line(1.35f, 1.6f + 0.65f * i, 22.95f, 1.6f + 0.65f * i);
    // The heading sets no pen colour of its own, so black must be restored here after the grid
    // colour.
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(2);
    c.box({0, 1.6f, 24.3f, 12.1f});
    PL.SetPenWidth(1);
}

// Title, job and work type, contractor and measurer, date, the axis captions.
void drawDosuHeading(const PageAt &c, const DekiSheet &rec, const ChartSettings &set)
{
    TplPrev &PL = c.PL;
    const THyoujyunStore &store = set.standard;
    c.line(8.7f, -2.1f, 15.5f, -2.1f);
    c.line(8.7f, -2.15f, 15.5f, -2.15f);
    PL.SetFontSize(16);
    c.text(QStringLiteral("度数表"), TextAlign::JustifyInset, {8.7f, -2.7f, 15.5f, -2.2f});
    PL.SetFontSize(11);
    c.line(0, 0, 12.0f, 0);
    c.text(QStringLiteral("工事名"), TextAlign::Justify, {0, -0.4f, 2.3f, 0});
    c.line(0, 0.7f, 12.0f, 0.7f);
    c.text(QStringLiteral("工種名"), TextAlign::Justify, {0, 0.3f, 2.3f, 0.7f});
    c.line(17.4f, 0, 23.9f, 0);
    c.text(set.contractorCaption ? QStringLiteral("請負会社名") : QStringLiteral("受注者"), TextAlign::Justify,
           {17.4f, -0.4f, 19.4f, 0});
    c.line(17.4f, 0.7f, 23.9f, 0.7f);
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {17.4f, 0.3f, 19.4f, 0.7f});
    c.circle(23.6f, 0.48f, 0.2f);
    PL.SetFontSize(7);
    c.text(QStringLiteral("印"), TextAlign::Center, {23.4f, 0.25f, 23.8f, 0.7f});
    // Back to the heading size after the small seal mark; the texts below rely on it.
    PL.SetFontSize(11);
    const QString date = DosuDateText(rec.Sokuteibi, set.dateStyle);
    if (!date.isEmpty()) {
        c.text(date, TextAlign::JustifyInset, {1.2f, 1.0f, 7.2f, 1.4f});
        c.line(1.2f, 1.4f, 7.2f, 1.4f);
    }
    c.text(rec.kojimei, TextAlign::Left, {3.3f, -0.4f, 13.0f, 0});
    c.text(DosuWorkTypeText(rec), TextAlign::Left, {3.3f, 0.3f, 12.0f, 0.7f});
    c.text(store.companyName, TextAlign::Justify, {19.9f, -0.4f, 23.9f, 0});
    c.text(rec.sokuteisya, TextAlign::Justify, {20.1f, 0.3f, 23.2f, 0.7f});
    c.line(0.7f, 4.0f, 0.7f, 9.0f);
    DrawArrowHeadPL(PL, QStringLiteral("UP"), OX + 0.7f, OY + 4.0f, 0.2f);
    if (store.noteSwitch == 1)
        c.text(QStringLiteral("注：出来形管理で２０点以上の場合使用する。"), TextAlign::Left,
               {0, 12.5f, 10.0f, 13.0f});
    // The wide spaces around 回 leave room for the two brackets, which are drawn separately below,
    // turned by 270 degrees.
    c.wrap(QStringLiteral("度　　数　回　"), TextAlign::JustifyInset, {0, 4.5f, 0.7f, 8.5f}, TextFlow::Vertical);
    DrawTextSpecialPL(PL, 270, 1, OX + 0.55f, OY + 7.0f, QStringLiteral("("));
    DrawTextSpecialPL(PL, 270, 1, OX + 0.55f, OY + 7.7f, QStringLiteral(")"));
    c.text(QStringLiteral("設計値との差"), TextAlign::Justify, {9.65f, 11.7f, 14.65f, 12.0f});
    c.line(7.0f, 11.82f, 9.3f, 11.82f);
    DrawArrowHeadPL(PL, QStringLiteral("left"), OX + 7.0f, OY + 11.82f, 0.2f);
    c.text(QStringLiteral("(-)"), TextAlign::Center, {6.2f, 11.7f, 7.0f, 12.0f});
    c.line(15.0f, 11.82f, 17.3f, 11.82f);
    DrawArrowHeadPL(PL, QStringLiteral("right"), OX + 17.3f, OY + 11.82f, 0.2f);
    c.text(QStringLiteral("(+)"), TextAlign::Center, {17.3f, 11.7f, 18.1f, 12.0f});
}

// The count scale, the bars and the class labels.
void drawDosuBars(const PageAt &c, const DosuCounts &d, const THyoujyunStore &store, const QString &mode, double w,
                  double f)
{
    TplPrev &PL = c.PL;
    PL.SetFontSize(9);
    // Integer division ends the scale at the last full step: t = 28 with m = 3 labels 0, 3 and so
    // on up to 27, and the tallest bar rises a third of a row above that.
    for (int j = 0; j <= d.t / d.m; ++j) {
        const float y = kBase - 0.65f * j;
        c.text(QString::number(j * d.m), TextAlign::Right, {1.0f, y - 0.5f, 1.35f, y + 0.5f});
    }

    // k x w is in mm; dividing by f gives the label in the sheet's own unit. With w = 5 and f =
    // 10, class 3 reads 1.5.
    auto label = [&](int k) { return FormatGeneral(k * w / f); };
    PL.SetBrushStyle(bsSolid);
    PL.SetPenColor(clBlack);
    for (int k = d.first; k <= d.last; ++k) {
        const float xk = DosuClassX(k);
        // This mode labels only the classes from first to last, empty ones between them included;
        // the "True" mode below labels -17 to 17 whatever the counts.
        if (mode == QLatin1String("False"))
            c.text(label(k), TextAlign::Center, {xk - 0.1f, kBase, xk + 0.7f, 11.2f});
        const int n = d.count(k);
        if (n >= 1) {
            // The float comes first, so n / m is not cut to a whole number: n = 28 and m = 3 give
            // a height of about 6.07.
            const float top = kBase - 0.65f * n / d.m;
            PL.SetBrushColor(DosuClassColor(store, k));
            // The fill goes before the outline, which it would otherwise partly cover.
            FillBoxPL(PL, {OX + xk, OY + top, OX + xk + 0.6f, OY + kBase});
            c.box({xk, top, xk + 0.6f, kBase});
        }
    }
    if (mode == QLatin1String("True")) {
        for (int k = -17; k <= 17; ++k)
            c.text(label(k), TextAlign::Center, {DosuClassX(k), kBase, DosuClassX(k) + 0.6f, 11.2f});
    }
}

// Draws the average line with a short leader at its top that carries the text. It leaves its own
// pen and font colour set, so whatever is drawn next must set its colours again.
void drawDosuAverage(const PageAt &c, const DekiSheet &rec, const THyoujyunStore &store, const QString &unit, double w,
                     double f)
{
    TplPrev &PL = c.PL;
    const TColor colour = store.limitColours[kColHeikin];
    // heikinti is in the sheet's unit and needs f to become mm, unlike the limits, which are in mm
    // already.
    const float xa = DosuX(NumericStrToFloat(rec.heikinti) * f, w);
    PL.SetPenColor(colour);
    PL.SetFontColor(colour);
    PL.SetPenWidth(1);
    PL.SetPenStyle(GetPStyle(store.limitLineKinds[2]));
    c.line(xa, 2.0f, xa, kBase);
    PL.SetPenStyle(psSolid);
    c.line(xa, 2.0f, xa + 2.0f, 2.0f);
    c.text(QStringLiteral("x= ") + HistAverageText(rec) + QLatin1Char(' ') + unit, TextAlign::Left,
           {xa, 1.6f, xa + 2.0f, 2.0f});
    // A short thick stroke above the x of the text turns it into the sign for a mean.
    PL.SetPenWidth(3);
    c.line(xa, 1.71f, xa + 0.16f, 1.71f);
    PL.SetPenWidth(2);
}

// Limits: the line, its vertical caption and its value.
void drawDosuLimits(const PageAt &c, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set, double w,
                    double f)
{
    TplPrev &PL = c.PL;
    const THyoujyunStore &store = set.standard;
    const ChartStyles st = PenStyle(store);
    // Draws one limit from a position in mm; its value is printed divided by f, so the number
    // reads in the sheet's unit. The caption stands right or left of the line as right says.
    auto limit = [&](double mm, TColor colour, TPenStyle style, const QString &caption, bool right, float capY1,
                     float capY2, float halfWidth, float valY1, float valY2) {
        const float x = DosuX(mm, w);
        PL.SetPenColor(colour);
        PL.SetFontColor(colour);
        PL.SetPenStyle(style);
        c.line(x, 1.6f, x, kBase);
        PL.SetFontSize(7);
        c.wrap(caption, TextAlign::Top, {right ? x : x - 0.3f, capY1, right ? x + 0.3f : x, capY2},
               TextFlow::Vertical);
        c.text(FormatGeneral(mm / f), TextAlign::Center, {x - halfWidth, valY1, x + halfWidth, valY2});
    };
    const QString jisya = rec.jisyakikaku;
    // The loop draws the first limit pair with its percent lines, but only the percent lines of
    // the second pair; the second pair's full lines follow after it.
    for (const bool upper : {true, false}) {
        const QString &L1t = upper ? rec.jyougen1 : rec.kagen1;
        const QString &L2t = upper ? rec.jyougen2 : rec.kagen2;
        if (L1t.isEmpty() && L2t.isEmpty())
            continue;
        const QString C0 = upper ? QStringLiteral("上 限 規 格 値") : QStringLiteral("下 限 規 格 値");
        // Upper captions stand left of their line and lower ones right, which puts both inside the
        // tolerance band.
        const bool right = !upper;
        PL.SetPenWidth(1);
        if (!L1t.isEmpty()) {
            limit(NumericStrToFloat(L1t), store.limitColours[kColKi1], st.ki1, C0, right, 2.0f, 7.0f, 0.4f, 11.0f, 11.4f);
            // The percent lines hang on the limit text as well as on the switch: without a first
            // limit neither line is drawn, even with the switch on.
            if (in.line80)
                limit(PercentLineValue(L1t, 0.8, set.rounding).mm, store.gridPercentColours[kCol80], st.p80, C0 + QStringLiteral("80%"),
                      right, 4.5f, 8.0f, 0.4f, 11.2f, 11.7f);
            if (in.line50)
                limit(PercentLineValue(L1t, 0.5, set.rounding).mm, store.gridPercentColours[kCol50], st.p50, C0 + QStringLiteral("50%"),
                      right, 4.5f, 8.0f, 0.4f, 11.2f, 11.7f);
        }
        if (!L2t.isEmpty()) {
            if (in.company80)
                limit(PercentLineValue(L2t, 0.8, set.rounding).mm, set.company80Color, set.company80Style,
                      jisya + C0 + QStringLiteral("80%"), right, 4.5f, 8.0f, 0.4f, 11.2f, 12.2f);
            if (in.company50)
                limit(PercentLineValue(L2t, 0.5, set.rounding).mm, set.company50Color, set.company50Style,
                      jisya + C0 + QStringLiteral("50%"), right, 4.5f, 8.0f, 0.4f, 11.2f, 11.8f);
        }
        PL.SetPenWidth(2);
    }
    // The second pair is drawn whenever its text is filled in; the 80 % and 50 % switches do not
    // affect it.
    if (!rec.jyougen2.isEmpty()) {
        PL.SetPenWidth(1);
        limit(NumericStrToFloat(rec.jyougen2), store.limitColours[kColKi2], st.ki2, jisya + QStringLiteral(" 上限値"), false,
              2.0f, 7.0f, 0.3f, 11.0f, 11.4f);
    }
    if (!rec.kagen2.isEmpty()) {
        PL.SetPenWidth(1);
        limit(NumericStrToFloat(rec.kagen2), store.limitColours[kColKi2], st.ki2, jisya + QStringLiteral(" 下限値"), true,
              2.0f, 7.0f, 0.3f, 11.0f, 11.4f);
    }
}

}  // namespace

// Draws the page in layers: grid and heading first, then the bars, then the average and the
// limits, so that these lines stay visible over the filled bars.
void Dosuhyou(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set)
{
    double w = 0;
    // w divides every position and class number, so a sheet whose Bunpu is not a positive number
    // leaves the page blank.
    if (!PositiveStep(rec.Bunpu, w))
        return;
    const THyoujyunStore &store = set.standard;
    const PageAt c{PL, OX, OY};
    const QString u = in.omosa ? QStringLiteral("t") : rec.nyuryoku2;
    const double f = UnitFactor(rec.nyuryoku2, in.omosa);
    const DosuCounts d =
        DosuCount(DifferencesMm(rec.LineDate, AllDifferenceFields(), f, CellConversion::Numeric), w);

    PL.SetFontName(kMinchoFace);
    PL.SetFontColor(clBlack);
    PL.SetPenStyle(psSolid);
    drawDosuGrid(c, store);
    drawDosuHeading(c, rec, set);
    drawDosuBars(c, d, store, set.classValues, w, f);
    // An empty average would convert to 0 and put a false line in the middle of class 0.
    if (!rec.heikinti.isEmpty())
        drawDosuAverage(c, rec, store, u, w, f);
    drawDosuLimits(c, rec, in, set, w, f);
}

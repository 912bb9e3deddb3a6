/*
 * Draws a one-page histogram of the differences between design and measured values, and records
 * the print job around it. HistForm converts the differences to millimetres, HistClassify turns
 * them into class counts and a scale, and the drawing helpers take positions from that one result,
 * so bars, mean and limit lines agree. Class positions are multiples of the class width B, while
 * printed values are divided by the unit factor f to return to the sheet's unit. The helpers share
 * the printer's pen and font state and inherit some of it from each other, so their order matters.
 * RecordHistJob chooses between this sheet and the frequency table.
 */
#include "HistForm.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "ChartCommon.h"
#include "Dosuhyou.h"
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "Print.h"
#include "PrintStyle.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float OX = 2.0f, OY = 2.2f;   // sheet origin on the page
// All coordinates here are centimetres from the sheet origin with y growing downwards, so bars and
// limit lines rise from 20 towards 10.
constexpr float kAxisY = 20.0f;         // class axis
constexpr float kAxisLeft = 3.3f, kAxisRight = 14.9f;
// Range for limit lines, 0.5 cm inside each end of the axis, so a limit far outside the classes
// still has its line on the chart.
constexpr float kClampLeft = 3.8f, kClampRight = 14.4f;

// Value with a mask from GetKetasu: fixed decimals, or the general form
// of the whole number when the setting gave no mask.
QString masked(double v, const SheetNumberFormat &f)
{
    // The number of decimals is used only together with a mask; without one the value is rounded
    // to a whole number.
    if (f.mask.isEmpty())
        return FormatGeneral(RoundDecimals(v, 0));
    return FormatFixed(RoundDecimals(v, f.decimals), f.decimals);
}


// Text without trailing zeros after the point ("3.50" → "3.5", "2.0" → "2").
QString trimmedDecimal(QString t)
{
    // Without a point the zeros are significant: "10" must not become "1".
    if (!t.contains(QLatin1Char('.')))
        return t;
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    // Zeros go first, so "2.00" is "2." at this step and still needs its point removed.
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A small negative value such as "-0.00" has been cut down to "-0" by now.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// One limit line of the sheet.
struct LimitLine {
    // Final position: drawLimit neither clamps nor converts, so the builder of the line has done
    // both.
    float p;            // x on the sheet
    TColor colour;
    TPenStyle style;
    QString label;
    bool right;         // label column right of the line
    bool bottom;        // label aligned to the bottom of its column
    // Top of the label column, whose bottom is fixed at 18.5. Lines that may stand close together
    // get different tops to keep their labels apart.
    float labelTop;
    float valueY1, valueY2;
    QString value;
};

// Draws the line from the class axis up to 10, its vertical label in a 0.3 cm column beside it,
// and its value centred below the axis. Colour and style come from the line, but the pen width is
// whatever the caller has set.
void drawLimit(const PageAt &c, const LimitLine &l)
{
    TplPrev &PL = c.PL;
    PL.SetPenColor(l.colour);
    PL.SetFontColor(l.colour);
    PL.SetPenStyle(l.style);
    c.line(l.p, kAxisY, l.p, 10.0f);
    PL.SetFontSize(7);
    const float x1 = l.right ? l.p : l.p - 0.3f;
    c.wrap(l.label, l.bottom ? TextAlign::Bottom : TextAlign::Top, {x1, l.labelTop, x1 + 0.3f, 18.5f},
           TextFlow::Vertical);
    PL.SetFontSize(9);
    c.text(l.value, TextAlign::Center, {l.p - 1.0f, l.valueY1, l.p + 1.0f, l.valueY2});
}

}  // namespace

// Bars and limit marks both go through this rounding, so a limit shares the class of the values
// next to it. Clamping happens while the number is still a double, because converting an
// out-of-range double to int is undefined.
int HistClassOf(double z)
{
    double k = RoundDecimals(z, 0);
    // The negated test also catches NaN, for which every comparison is false. NaN goes to class 0,
    // while minus infinity goes to -18.
    if (!(k > -18))   // NaN included
        k = std::isnan(k) ? 0 : -18;
    if (k > 18)
        k = 18;
    return static_cast<int>(k);
}

// Counts the values, marks the limits, then derives the class range and the scale. B must not be
// zero, as everything is divided by it. The limits are read as millimetres, like the values.
HistClasses HistClassify(const QList<double> &valuesMm, double B, const QStringList &limits)
{
    HistClasses h;
    for (double v : valuesMm)
        ++h.slot[HistClassOf(v / B) + 20];
    // Limits come after the values so that a mark never disturbs a count: only a slot still at 0
    // becomes -1. The mark makes count() non-zero, which widens the range below to include the
    // limit although no bar is drawn there.
    for (const QString &l : limits) {
        if (l.isEmpty())
            continue;
        int &s = h.slot[HistClassOf(SafeStrToFloat(l) / B) + 20];
        if (s == 0)
            s = -1;
    }
    int first = 99, last = -99;
    for (int k = -20; k <= 20; ++k) {
        if (h.count(k) != 0) {
            first = std::min(first, k);
            last = std::max(last, k);
        }
        // t starts at 0, so the -1 marks cannot affect the largest count.
        h.t = std::max(h.t, h.count(k));
    }
    // With neither values nor limits the range is still inverted; the full range then keeps n
    // positive for the division below.
    if (first > last) {
        first = -20;
        last = 20;
    }
    h.first = first;
    h.last = last;
    h.n = last - first + 1;
    // The tallest bar is at most 10 cm and one count at most 1 cm: t = 4 gives s = 1, t = 20 gives
    // s = 0.5. The test for t = 0 comes first to avoid the division.
    h.s = h.t == 0 || 10.0f / h.t > 1.0f ? 1.0f : 10.0f / h.t;
    // The same rule across: 6 classes are 1 cm wide each, 20 classes 0.5 cm.
    h.w = 10.0f / h.n > 1.0f ? 1.0f : 10.0f / h.n;
    // Centres the classes on the axis, which is 11.6 long and starts at 3.3. Classes -2 to 3 give
    // n = 6, w = 1 and off = (11.6 - 6) / 2 + 3.3 = 6.1.
    h.off = (11.6f - h.n * h.w) / 2 + 3.3f;
    return h;
}

// Needs s > 0. For s = 0.5 the step is 2 and the labels run 0, 2 … 22: 20 lies exactly at y = 10
// and does not stop the loop, 22 lies at y = 9 and does. The label is added before the test, so
// the list is never empty.
QList<int> HistCountLabels(float s)
{
    const int step = std::max(1, static_cast<int>(RoundDecimals(1.0 / s, 0)));
    QList<int> labels;
    for (int j = 0;; ++j) {
        const int u = j * step;
        labels << u;
        if (kAxisY - u * s < 10.0f)
            break;
    }
    return labels;
}

QString HistAverageText(const DekiSheet &rec)
{
    return masked(SafeStrToFloat(rec.heikinti), GetKetasu(rec).average);
}

// The sum depends only on goukei, while the result and the conclusion also need values and a
// count. With values but no goukei, both stay empty.
HistFooter MakeHistFooter(const DekiSheet &rec, const QString &averageText, bool anyValue)
{
    HistFooter f;
    f.count = QStringLiteral("測定数 ") + (rec.sokutensu.isEmpty() ? QStringLiteral("0") : rec.sokutensu);
    const double n = SafeStrToFloat(rec.sokutensu);
    const bool none = !anyValue || n == 0;
    if (!rec.goukei.isEmpty()) {
        f.sum = masked(SafeStrToFloat(rec.goukei), GetKetasu(rec).difference);
    }
    // Leaves before the division by n below. The conclusion then ends in "≒" with no result after
    // it.
    if (none) {
        f.conclusion = QStringLiteral("∴ずれの差の平均≒");
        return f;
    }
    if (rec.goukei.isEmpty())
        return f;
    f.result = QStringLiteral("=") + averageText + QLatin1Char(' ') + rec.nyuryoku2;
    // Compares texts, so the printed mean loses its trailing zeros first. A sum of 7 over 2 gives
    // "3.5", which equals a printed "3.50" and earns "＝"; 10 over 3 does not equal "3.3" and gets
    // "≒".
    const QString exact = FormatGeneral(SafeStrToFloat(rec.goukei) / n);
    f.conclusion = exact == trimmedDecimal(averageText) ? QStringLiteral("∴ずれの差の平均＝")
                                                         : QStringLiteral("∴ずれの差の平均≒");
    return f;
}

bool HistNear80(bool upper, const QString &limit, const QString &valueText, double B)
{
    const double L = std::fabs(SafeStrToFloat(limit));
    const double V = SafeStrToFloat(valueText);
    // A lower limit is normally negative, so magnitudes are compared: limit -25 with its 80 % line
    // at -20 leaves 5, which is near for B = 10 but not for B = 5, since the test is strict.
    return upper ? L - V < B : L - std::fabs(V) < std::fabs(B);
}

// Uses the same PositiveStep test as HistForm, so a width accepted here is also drawn there.
bool CheckHistBunpu(const QString &Bunpu)
{
    double B = 0;
    if (PositiveStep(Bunpu, B))
        return true;
    msg::warning(QStringLiteral("ヒストグラム分布(mm)に正の数値を入力してください。"));
    return false;
}

namespace {

// Frame, title and the notes.
void drawHistTitle(const PageAt &c, const THyoujyunStore &store)
{
    TplPrev &PL = c.PL;
    // The header and footer set no font of their own: they print with the face and colour chosen
    // here and the size 11 set below.
    PL.SetFontColor(clBlack);
    PL.SetFontName(kMinchoFace);
    PL.SetPenColor(clBlack);
    PL.SetPenStyle(psSolid);
    PL.SetPenWidth(2);
    c.box({0, 0, 17.1f, 25.2f});
    PL.SetFontSize(20);
    c.text(QStringLiteral("でき形測定取りまとめ図"), TextAlign::Justify, {4.5f, 1.9f, 12.6f, 2.5f});

    PL.SetFontSize(11);
    // The notes are optional, and nothing else on the sheet moves when they are left out.
    if (store.noteSwitch == 1) {
        c.text(QStringLiteral("記入要領"), TextAlign::Justify, {2.2f, 3.4f, 4.3f, 3.8f});
        const char *const notes[] = {
            "イ　路床・路盤・舗装体各層の設計値と測定値とのずれの差を記入する。",
            "ロ　この図は、請負者測定の最終結果を整理したもののみを記入する。",
            "ハ　下の図には、算術平均値を記入する。",
        };
        for (int i = 1; i <= 3; ++i)
            c.text(QString::fromUtf8(notes[i - 1]), TextAlign::Left,
                   {2.4f, 3.4f + 0.65f * i, 17.1f, 3.8f + 0.65f * i});
    }
}

// Work type, section and detail, the axes and their captions.
void drawHistHeader(const PageAt &c, const DekiSheet &rec)
{
    TplPrev &PL = c.PL;
    PL.SetPenWidth(1);
    const QString kousyu = rec.kousyumei, kouku = rec.koukumei;
    c.box({3.3f, 6.5f, 9.4f, 7.95f});
    c.line(4.8f, 6.5f, 4.8f, 7.95f);
    c.text(QStringLiteral("工種名"), TextAlign::JustifyInset, {3.3f, 6.5f, 4.8f, 7.95f});
    // Without a section name the work type is centred over the full height of the box; otherwise
    // it gives up the lower part to the name in brackets.
    c.text(kousyu, TextAlign::Center, {4.8f, 6.5f, 9.4f, kouku.isEmpty() ? 7.95f : 7.2f});
    if (!kouku.isEmpty())
        c.text(QStringLiteral("(") + kouku + QStringLiteral(")"), TextAlign::Center, {5.0f, 7.2f, 9.4f, 7.9f});
    // Extends the box downwards by one row. Only the sides and the bottom are drawn, because the
    // bottom edge of the box above serves as the top.
    if (!rec.SaimokuMei.isEmpty()) {
        c.line(4.8f, 7.95f, 4.8f, 8.7f);
        c.line(3.3f, 7.95f, 3.3f, 8.7f);
        c.line(9.4f, 7.95f, 9.4f, 8.7f);
        c.line(3.3f, 8.7f, 9.4f, 8.7f);
        c.text(QStringLiteral("細目名"), TextAlign::JustifyInset, {3.3f, 7.95f, 4.8f, 8.7f});
        c.text(rec.SaimokuMei, TextAlign::Center, {4.8f, 7.95f, 9.4f, 8.7f});
    }
    if (!kousyu.isEmpty())
        c.text(rec.Koumoku + QStringLiteral("のでき形測定"), TextAlign::Left, {10.0f, 6.5f, 17.1f, 7.95f});
    c.line(kAxisLeft, 8.9f, kAxisLeft, kAxisY);
    c.line(kAxisLeft, kAxisY, kAxisRight, kAxisY);
    c.wrap(QStringLiteral("回数"), TextAlign::Justify, {1.8f, 12.3f, 2.3f, 16.1f}, TextFlow::Vertical);
    c.text(QStringLiteral("設計値とのずれの差（") + rec.nyuryoku2 + QStringLiteral("）"), TextAlign::Left,
           {5.6f, 21.8f, 11.5f, 22.3f});
}

// Count, sum and mean below the chart.
void drawHistFooter(const PageAt &c, const DekiSheet &rec, const HistFooter &footer)
{
    c.text(footer.count, TextAlign::Left, {5.6f, 22.6f, 8.0f, 23.1f});
    c.text(QStringLiteral("差"), TextAlign::Left, {5.6f, 23.4f, 8.0f, 23.9f});
    c.text(footer.sum, TextAlign::Center, {6.5f, 23.4f, 9.0f, 23.9f});
    // The stored sum over the stored count, set as a fraction around the line at 23.65. The
    // conclusion stands to its left and the result to its right, so the row reads as one equation.
    c.text(rec.goukei, TextAlign::Center, {12.5f, 23.15f, 13.7f, 23.65f});
    c.text(rec.sokutensu, TextAlign::Center, {12.5f, 23.65f, 13.7f, 24.15f});
    c.line(12.5f, 23.65f, 13.6f, 23.65f);
    c.text(footer.result, TextAlign::Left, {13.7f, 23.4f, 17.8f, 23.9f});
    c.text(footer.conclusion, TextAlign::Left, {9.0f, 23.4f, 13.5f, 23.9f});
}

// Classes, bars and class values, and the count axis.
void drawHistBars(const PageAt &c, const HistClasses &h, const THyoujyunStore &store, const QString &mode, double B,
                  double f)
{
    TplPrev &PL = c.PL;
    // Class number to the sheet's unit: for B = 5, f = 10 and k = 3 it gives 1.5.
    auto classValue = [&](int k) { return FormatGeneral(B * k / f); };
    PL.SetFontSize(9);
    PL.SetFontColor(clBlack);
    PL.SetPenColor(clBlack);
    PL.SetPenStyle(psSolid);
    PL.SetPenWidth(1);
    for (int k = h.first; k <= h.last; ++k) {
        const int n = h.count(k);
        // Skips empty classes and also the -1 of a class that holds only a limit.
        if (n < 1)
            continue;
        const float top = kAxisY - n * h.s;
        PL.SetBrushStyle(bsSolid);
        PL.SetBrushColor(ClassFillColor(store, k));
        // FillBoxPL takes page coordinates, so the origin is added here, while the PageAt calls
        // add it themselves. The fill comes before the frame, which would otherwise be partly
        // covered.
        FillBoxPL(PL, {OX + h.x(k), OY + top, OX + h.x(k + 1), OY + kAxisY});
        c.box({h.x(k), top, h.x(k + 1), kAxisY});
        c.text(QString::number(n), TextAlign::Center, {h.x(k) - 0.5f, top - 0.5f, h.x(k + 1) + 0.5f, top});
        // "False" prints a value under each bar only, "True" below prints one for every cell that
        // fits on the axis, and any other text prints none.
        if (mode == QLatin1String("False"))
            c.text(classValue(k), TextAlign::Center, {h.x(k) - 0.5f, kAxisY, h.x(k + 1) + 0.5f, kAxisY + 0.5f});
    }
    if (mode == QLatin1String("True")) {
        // Every cell inside the axis: at most 11.6 / w + 1 of them.
        const int reach = static_cast<int>(11.6f / h.w) + 2;
        for (int u = h.first - reach; u <= h.last + reach; ++u) {
            // Keeps cells lying wholly between the axis ends. With first = -2, off = 6.1 and w =
            // 1, these are classes -4 to 5, from x = 4.1 to 14.1.
            if (!(h.x(u) > kAxisLeft && h.x(u + 1) < kAxisRight))
                continue;
            c.line(h.x(u), 19.9f, h.x(u), kAxisY);
            c.line(h.x(u + 1), 19.9f, h.x(u + 1), kAxisY);
            c.text(classValue(u), TextAlign::Center, {h.x(u), kAxisY, h.x(u + 1), kAxisY + 0.5f});
        }
    }

    // Count axis.
    PL.SetFontSize(10);
    for (int u : HistCountLabels(h.s)) {
        const float y = kAxisY - u * h.s;
        c.line(3.2f, y, kAxisLeft, y);
        c.text(QString::number(u), TextAlign::Right, {2.3f, y - 0.5f, 3.1f, y + 0.5f});
    }
}

void drawHistAverage(const PageAt &c, const DekiSheet &rec, const HistClasses &h, const THyoujyunStore &store,
                     const QString &average, double B, double f)
{
    TplPrev &PL = c.PL;
    PL.SetFontSize(9);
    const TColor colour = store.limitColours[kColHeikin];
    // The mean is not rounded to a class, so its line can stand anywhere within a bar: class value
    // 1.2 with first = -2, off = 6.1 and w = 1 gives x = 9.8.
    const float xa = h.xc(NumericStrToFloat(rec.heikinti) * f / B);
    PL.SetPenColor(colour);
    PL.SetFontColor(colour);
    PL.SetPenStyle(GetPStyle(store.limitLineKinds[2]));
    PL.SetPenWidth(1);
    c.line(xa, kAxisY, xa, 9.5f);
    PL.SetPenStyle(psSolid);
    c.line(xa, 9.5f, xa + 2.0f, 9.5f);
    c.text(QStringLiteral("x=") + average + QStringLiteral("(") + rec.nyuryoku2 + QStringLiteral(")"),
           TextAlign::Left, {xa, 9.0f, xa + 3.0f, 9.5f});
    PL.SetPenWidth(3);
    // A short thick stroke over the x of the text, making it the sign for a mean. The pen stays at
    // width 3 afterwards.
    c.line(xa - 0.01f, 9.13f, xa + 0.17f, 9.13f);
}

// The tolerance, 80 %, 50 % and in-house lines of both limits.
void drawHistLimits(const PageAt &c, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                    const HistClasses &h, double B, double f)
{
    TplPrev &PL = c.PL;
    const THyoujyunStore &store = set.standard;
    const ChartStyles st = PenStyle(store);
    // Only the limits themselves are clamped; the 80 % and 50 % lines keep their computed
    // position. A limit of 50 with B = 2 is class value 25, beyond the last class, and may need
    // the clamp.
    auto at = [&](double mm, bool clamp) {
        const float p = h.xc(mm / B);
        return clamp ? std::clamp(p, kClampLeft, kClampRight) : p;
    };
    // A tolerance or company limit: clamped to the axis, its true value printed.
    auto limitLine = [&](const QString &text, TColor colour, TPenStyle style, const QString &label, bool right,
                         float valueY1) {
        const double mm = NumericStrToFloat(text);
        return LimitLine{at(mm, true), colour, style, label, right, false, 10.3f, valueY1, valueY1 + 0.4f,
                         FormatGeneral(mm / f)};
    };
    // An 80 % / 50 % line; company 80 % labels align to the bottom.
    auto percentLine = [&](const QString &limit, double factor, bool company, TColor colour, TPenStyle style,
                           const QString &label, bool upper) {
        const PercentLine v = PercentLineValue(limit, factor, set.rounding);
        // Tells the two factors in use, 0.8 and 0.5, apart.
        const bool eighty = factor > 0.6;
        LimitLine l{at(v.mm, false), colour, style, label, upper, company && eighty, 0, 0, 0,
                    FormatGeneral(v.mm / f)};
        if (eighty) {
            // The tolerance has its label at 10.3 and its value at 20.4. An 80 % line less than a
            // class away starts its label lower and prints its value one row down, so the texts do
            // not overlap.
            const bool near = HistNear80(upper, limit, v.text, B);
            l.labelTop = near ? 11.7f : 10.3f;
            l.valueY1 = near ? 20.8f : 20.4f;
        } else {
            l.labelTop = company ? 12.7f : 13.7f;
            l.valueY1 = 21.2f;
        }
        l.valueY2 = l.valueY1 + 0.4f;
        return l;
    };
    const TColor ki1c = store.limitColours[kColKi1], ki2c = store.limitColours[kColKi2];
    const TColor c80 = store.gridPercentColours[kCol80], c50 = store.gridPercentColours[kCol50];
    const QString jisya = rec.jisyakikaku;
    const QString p80 = QStringLiteral("80%"), p50 = QStringLiteral("50%");

    // Upper group, then lower group: tolerance, 80 %, 50 % and company lines.
    for (const bool upper : {true, false}) {
        const QString &L1t = upper ? rec.jyougen1 : rec.kagen1;
        const QString &L2t = upper ? rec.jyougen2 : rec.kagen2;
        if (L1t.isEmpty() && L2t.isEmpty())
            continue;
        const QString name = upper ? QStringLiteral("上限規格値") : QStringLiteral("下限規格値");
        const bool has1 = !L1t.isEmpty(), has2 = !L2t.isEmpty();
        if (has1)
            drawLimit(c, limitLine(L1t, ki1c, st.ki1, name, upper, 20.4f));
        if (in.line80 && has1)
            drawLimit(c, percentLine(L1t, 0.8, false, c80, st.p80, name + p80, upper));
        const auto company80 = [&] {
            if (in.company80 && has2)
                drawLimit(c, percentLine(L2t, 0.8, true, set.company80Color, set.company80Style,
                                         jisya + name + p80, upper));
        };
        const auto company50 = [&] {
            if (in.company50 && has2)
                drawLimit(c, percentLine(L2t, 0.5, true, set.company50Color, set.company50Style,
                                         jisya + name + p50, upper));
        };
        // The company 80 % line is drawn before the 50 % line in the upper group and after it in
        // the lower one; this decides which is on top where they overlap.
        if (upper)
            company80();
        if (in.line50 && has1)
            drawLimit(c, percentLine(L1t, 0.5, false, c50, st.p50, name + p50, upper));
        if (!upper)
            company80();
        company50();
    }
    // The company limits come last and so lie over the other lines. Their labels take the side
    // opposite to the tolerance of the same group, which keeps both readable when the limits are
    // close.
    PL.SetPenWidth(2);
    if (!rec.jyougen2.isEmpty())
        drawLimit(c, limitLine(rec.jyougen2, ki2c, st.ki2, jisya + QStringLiteral("　上限値"), false, 20.8f));
    if (!rec.kagen2.isEmpty())
        drawLimit(c, limitLine(rec.kagen2, ki2c, st.ki2, jisya + QStringLiteral("　下限値"), true, 20.8f));
}

}  // namespace

void HistForm(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set)
{
    double B = 0;
    // Leaves before anything is drawn; every later division by B relies on this.
    if (!PositiveStep(rec.Bunpu, B))
        return;
    const THyoujyunStore &store = set.standard;
    const PageAt c{PL, OX, OY};
    const double f = UnitFactor(rec.nyuryoku2);

    drawHistTitle(c, store);
    drawHistHeader(c, rec);
    const QList<double> values = DifferencesMm(rec.LineDate, AllDifferenceFields(), f, CellConversion::Numeric);
    const QString average = HistAverageText(rec);
    drawHistFooter(c, rec, MakeHistFooter(rec, average, !values.isEmpty()));

    // All four limits take part, so the class range reaches each stored limit up to the clamp at
    // 18 classes.
    const HistClasses h =
        HistClassify(values, B, {rec.jyougen1, rec.kagen1, rec.jyougen2, rec.kagen2});
    drawHistBars(c, h, store, set.classValues, B, f);
    if (!rec.heikinti.isEmpty())
        drawHistAverage(c, rec, h, store, average, B, f);
    // Needed whether or not a mean was drawn: the pen is at width 3 after the mean and at 1
    // without it.
    PL.SetPenWidth(2);
    drawHistLimits(c, rec, in, set, h, B, f);
}

// Each path closes the document it begins. True means that a sheet was present, not that something
// was drawn: HistForm leaves the page empty for an unusable class width, so callers check that
// first.
bool RecordHistJob(TplPrev &PL, const ChartJob &job)
{
    const bool sicyou = job.authority == Authority::Sicyou;
    StartA4(PL, sicyou ? poLandscape : poPortrait);
    PL.SetTitle(job.jobName + QStringLiteral(" ヒストグラム"));
    if (!job.sheet) {
        // Nothing recorded: no earlier pages may show.
        PL.BeginDoc();
        PL.EndDoc();
        return false;
    }
    const DekiSheet &rec = *job.sheet;
    PL.SetFileName(SheetKeyName(rec) + QStringLiteral(" ヒストグラム"));
    PL.BeginDoc();
    if (sicyou)
        Dosuhyou(PL, rec, job.chart, job.settings);
    else
        HistForm(PL, rec, job.chart, job.settings);
    PL.EndDoc();
    return true;
}

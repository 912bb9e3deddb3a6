// 出来形管理図表 (支庁): scale page, form and point plot.
#include "Sicyoukanrizu.h"

#include "AceLib.h"
#include "ChartCommon.h"
#include "HyoujyunStore.h"
#include "KanrizuDraw.h"
#include "KanrizuScale.h"
#include "Print.h"
#include "PrintStyle.h"
#include "DekiSheet.h"

#include <cmath>

namespace {

// Builds the vertical scale from the numeric difference cells in the whole of LineDate, the four
// limits and KanrizuMemori. The rows are not split by page here, so a value on a later page
// already counts when the first page is drawn.
SicyouScale sicyouScaleOf(const DekiSheet &rec, const ChartInputs &in)
{
    // The unit factor is cut to an int and takes in.omosa into account. sicyoukanrizuPage computes
    // f by the same expression; if the two differed, limits would be drawn at a different size
    // from the axis they stand on.
    return MakeSicyouScale(NumericCells(rec.LineDate, AllDifferenceFields()), int(UnitFactor(rec.nyuryoku2, in.omosa)),
                          KanrizuLimits{rec.jyougen1, rec.kagen1, rec.jyougen2, rec.kagen2}, rec.KanrizuMemori);
}

// Chart origin on the landscape page; the legend starts 0.3 cm further right.
constexpr double kX0 = 3.0, kY0 = 2.1;
constexpr double kLegendX = kX0 + 0.3;

// Legend row: series and standard 80 %/50 % entries, then the company ones.
QList<LegendEntry> sicyouLegend(const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set, const ChartStyles &st)
{
    // The form decides the whole layout: yousiki "0" packs several series into the row, while the
    // other form uses wide fixed places. The flags any and both matter because the 80 % and 50 %
    // entries are already in the list and take room from the series.
    const bool height = rec.yousiki == QLatin1String("0");
    const bool five = IsFivePoints(rec.koumokusu);
    const bool both = in.line80 && in.line50, any = in.line80 || in.line50;
    QList<LegendEntry> list = LegendSeriesEntries(rec, in, set, st);

    // R is the left edge of the next company entry. It is set once from the form and the standard
    // lines, then moved on by the company lambda.
    double R;
    for (int j = 0; j < list.size(); ++j) {
        LegendEntry &e = list[j];
        double p, line, t1, t2;
        TextAlign align = any ? TextAlign::Left : TextAlign::Center;
        if (!height) {
            static const double ps[] = {4.3, 9.0, 12.7};
            p = ps[j], line = 1.0;
            t1 = p + 1.0;
            t2 = j == 0 ? 8.8 : p + 3.5;
            align = both ? TextAlign::Center : TextAlign::Left;
        } else if (!five) {
            // With both percent lines the pitch shrinks from 3 to 2.5 to make room for two more
            // entries. Entry j = 1 then has its line from 6.5 to 7.2 and its text from 7.5 to 9.0,
            // which is where entry 2 begins.
            p = both ? 4 + 2.5 * j : 4 + 3 * j;
            line = both ? 0.7 : 1.0;
            t1 = p + 1.0;
            t2 = both ? p + 2.5 : any ? p + 3.5 : p + 2.0;
        } else {
            // The tightest case: with a percent line the pitch is 2, so j = 1 has its line from
            // 6.0 to 6.5 and its text from 6.7 to 7.9.
            p = any ? 4 + 2 * j : 4 + 3 * j;
            line = any ? 0.5 : 1.0;
            t1 = any ? p + 0.7 : p + 1.0;
            t2 = any ? p + 1.9 : p + 2.0;
        }
        e.lineX1 = p, e.lineX2 = p + line, e.textX1 = t1, e.textX2 = t2, e.align = align;
    }
    // These starts are fixed numbers that must agree with the pitches above, not values read from
    // the list. For example 17.9 is the text end of a seventh entry, 4 + 2 * 6 + 1.9, and 16.5 is
    // that of a fifth one at pitch 2.5, 4 + 2.5 * 4 + 2.5. Change a pitch and its R together.
    if (!height)
        R = both ? 16.0 : any ? 12.0 : 8.8;
    else if (!five)
        R = any ? 16.5 : 12.0;
    else
        R = both ? 17.9 : any ? 15.9 : 18.0;

    // Company entries, whether or not the company limits exist.
    const double lineTo = five && height ? 0.7 : 0.9;
    // Offsets are relative to R. In the narrow layout two company entries need 3.8 cm, otherwise
    // 6.0 cm.
    const double textFrom = five && height ? 0.9 : 1.1;
    const double textTo = five && height ? 1.9 : 2.5;
    const double pitch = five && height ? 1.9 : 3.0;
    const TextAlign align = height ? TextAlign::Left : TextAlign::Center;
    // R is captured by reference, so each call shifts the next one. With the 80 % entry switched
    // off, the 50 % entry moves up into its place and leaves no gap.
    auto company = [&](const char *pct, TColor c, TPenStyle s) {
        list << LegendEntry{rec.jisyakikaku + QString::fromUtf8(pct), c, s, R + 0.2, R + lineTo, R + textFrom, R + textTo,
                            align};
        R += pitch;
    };
    if (in.company80)
        company("80%", set.company80Color, set.company80Style);
    if (in.company50)
        company("50%", set.company50Color, set.company50Style);
    return list;
}

// A reference line from x to the right end of the plot band.
struct RefLine {
    const PageAt &at;
    void draw(double x, double y, TColor color, TPenStyle style) const
    {
        // Pen and font both take the line's colour, and the style stays set. The connector and
        // caption drawn right after a call to draw therefore match the line without setting
        // anything themselves.
        at.PL.SetPenColor(color);
        at.PL.SetFontColor(color);
        at.PL.SetPenStyle(style);
        at.line(x, y, 24.9, y);
    }
    // Vertical caption, read from the top, under the plot band.
    void caption(const QString &t, double x1, double x2) const
    {
        at.wrap(t, TextAlign::Top, {x1, 13.0, x2, 14.4}, TextFlow::Vertical);
    }
};

// Draws the average, the standard limits, the company limits and their percentage lines. Each kind
// starts at its own x left of the plot (1.0, 1.5, 2.0, 2.5 or 3.0), so the connectors running down
// to the captions stand side by side. Pen colour, font colour and style are left as the last line
// set them; the caller resets them.
void referenceLines(const PageAt &at, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                    const SicyouScale &s, int f, const ChartStyles &st)
{
    TplPrev &PL = at.PL;
    const THyoujyunStore &store = set.standard;
    const RefLine ref{at};
    // Limits are read in mm, but SicyouY expects the unit of the sheet, hence the division by f.
    // With f = 10 a limit of 50 mm is placed at 5.
    auto yOfMm = [&](double mm) { return SicyouY(s, mm / f); };
    const bool up1 = !rec.jyougen1.isEmpty(), low1 = !rec.kagen1.isEmpty();
    const bool up2 = !rec.jyougen2.isEmpty();
    PL.SetPenWidth(1);

    if (!rec.heikinti.isEmpty()) {
        PL.SetFontSize(9);
        // The average is already in the unit of the sheet, so it goes to SicyouY without dividing
        // by f.
        const double y = SicyouY(s, NumericStrToFloat(rec.heikinti));
        ref.draw(3.0, y, store.limitColours[kColHeikin], st.he);
        at.line(3.0, y, 3.0, 13.0);
        ref.caption(QStringLiteral("平均値"), 2.5, 3.5);
    }
    if (up1) {
        PL.SetFontSize(9);
        const double y = yOfMm(ReadLimit(rec.jyougen1).mm);
        ref.draw(1.0, y, store.limitColours[kColKi1], st.ki1);
        at.line(1.0, y, 1.0, 13.0);
        ref.caption(QStringLiteral("規格値"), 0.7, 1.3);
        // The upper remark sits in the half centimetre above its line and the lower remark in the
        // half below, so both stay outside the range between the limits.
        at.wrap(rec.JyougenMoji, TextAlign::Right, {23.0, y - 0.5, 24.9, y});
    }
    // Standard 80 % / 50 %: the connector and caption from the upper line,
    // from the lower one only without an upper limit.
    auto standard = [&](double factor, const QString &cap, double x, TColor c, TPenStyle style) {
        PL.SetFontSize(9);
        // Looping over addresses lets the body tell by pointer comparison which limit it holds.
        // Comparing the texts would fail if both limits held the same string.
        for (const QString *limit : {&rec.jyougen1, &rec.kagen1}) {
            if (limit->isEmpty())
                continue;
            const double y = yOfMm(PercentLineValue(*limit, factor, set.rounding).mm);
            ref.draw(x, y, c, style);
            if (limit == &rec.jyougen1 || !up1) {
                at.line(x, y, x, 13.0);
                ref.caption(cap, x - 0.3, x + 0.3);
            }
        }
    };
    if (in.line80)
        standard(0.8, QStringLiteral("80%"), 2.5, store.gridPercentColours[kCol80], st.p80);
    if (in.line50)
        standard(0.5, QStringLiteral("50%"), 2.0, store.gridPercentColours[kCol50], st.p50);
    // Company 80 % / 50 %: one connector up to 8.5, from the lower line when
    // there is one; the caption with the upper line, or the lower alone.
    auto company = [&](double factor, const char *pct, double x, TColor c, TPenStyle style) {
        PL.SetFontSize(8);
        double yConnector = 0;
        bool any = false;
        for (const QString *limit : {&rec.jyougen2, &rec.kagen2}) {
            if (limit->isEmpty())
                continue;
            const double y = yOfMm(PercentLineValue(*limit, factor, set.rounding).mm);
            ref.draw(x, y, c, style);
            if (limit == &rec.jyougen2 || !up2)
                at.text(rec.jisyakikaku + QString::fromUtf8(pct), TextAlign::Top, {x - 0.3, 7.0, x + 0.3, 8.5},
                        TextFlow::Vertical);
            // The upper limit comes first in the loop, so a lower limit overwrites its y and the
            // connector spans both lines. Reversing the list would cut the connector short at the
            // upper line.
            yConnector = y;
            any = true;
        }
        if (any)
            at.line(x, yConnector, x, 8.5);
    };
    if (in.company80)
        company(0.8, "80%", 2.5, set.company80Color, set.company80Style);
    if (in.company50)
        company(0.5, "50%", 2.0, set.company50Color, set.company50Style);
    if (low1) {
        PL.SetFontSize(9);
        const double y = yOfMm(ReadLimit(rec.kagen1).mm);
        ref.draw(1.0, y, store.limitColours[kColKi1], st.ki1);
        // Both limits use the column at x 1.0. The upper one has already drawn connector and
        // caption there, so the lower one adds them only when it stands alone.
        if (!up1)
            at.line(1.0, y, 1.0, 13.0);
        at.wrap(rec.KagenMoji, TextAlign::Right, {23.0, y, 24.9, y + 0.5});
        if (!up1)
            ref.caption(QStringLiteral("規格値"), 0.7, 1.3);
    }
    for (const QString *limit : {&rec.jyougen2, &rec.kagen2}) {
        if (limit->isEmpty())
            continue;
        PL.SetFontSize(9);
        const double y = yOfMm(ReadLimit(*limit).mm);
        ref.draw(1.5, y, store.limitColours[kColKi2], st.ki2);
        // One connector and one caption serve both company limits; the lower limit supplies them
        // only when there is no upper one.
        if (limit == &rec.jyougen2 || !up2) {
            at.line(1.5, y, 1.5, 13.0);
            ref.caption(rec.jisyakikaku, 1.3, 1.7);
        }
    }
}

// The detail block: average, limits and 80 %/50 % values side by side.
void detailBlock(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set)
{
    PL.SetFontSize(9);
    PL.SetFontColor(clBlack);
    // Q is the running shift to the right: each group printed adds its width, so an absent group
    // leaves no hole. With average and standard limits present Q is 4.5 and the company name
    // starts at 7.5 + 4.5 = 12.0.
    double Q = 0;
    auto text = [&](const QString &t, TextAlign align, double x1, double y1, double x2, double y2) {
        // DrawTextBoxPL takes page coordinates, so the origin is added here by hand: 7.5 already
        // includes kX0, and kY0 is added to y.
        DrawTextBoxPL(PL, t, align, {float(7.5 + Q + x1), float(kY0 + y1), float(7.5 + Q + x2), float(kY0 + y2)});
    };
    const bool up1 = !rec.jyougen1.isEmpty(), low1 = !rec.kagen1.isEmpty();
    const bool up2 = !rec.jyougen2.isEmpty(), low2 = !rec.kagen2.isEmpty();
    if (!rec.heikinti.isEmpty()) {
        text(QStringLiteral("平均値"), TextAlign::Center, 0, 14.2, 1.0, 15.2);
        text(rec.heikinti, TextAlign::Left, 1.2, 14.2, 3.7, 15.2);
        Q += 2.5;
    }
    auto pair = [&](const QString &up, const QString &low, double x1, double x2) {
        // Two limits are stacked in overlapping half rows from 13.9 and 14.4. A single one is put
        // at 14.2, level with its caption; the missing one is then just an empty text.
        const bool both = !up.isEmpty() && !low.isEmpty();
        text(up, TextAlign::Left, x1, both ? 13.9 : 14.2, x2, 15.2);
        text(low, TextAlign::Left, x1, both ? 14.4 : 14.2, x2, both ? 15.3 : 15.2);
    };
    if (up1 || low1) {
        text(QStringLiteral("規格値"), TextAlign::Center, 0, 14.2, 1.0, 15.2);
        pair(rec.jyougen1, rec.kagen1, 1.2, 3.7);
        Q += 2.0;
    }
    if (up2 || low2) {
        text(rec.jisyakikaku, TextAlign::Center, 0, 14.2, 2.0, 15.2);
        pair(rec.jyougen2, rec.kagen2, 2.0, 4.0);
        Q += 2.0;
    }
    auto percent = [&](double factor, const QString &cap) {
        if (up1 || low1)
            text(cap, TextAlign::Center, 0.5, 14.2, 1.5, 15.2);
        if (up1) {
            const QString v = PercentLineValue(rec.jyougen1, factor, set.rounding).text;
            // The upper value gets a plus sign only when it is greater than zero, so zero stays
            // unsigned. The lower value is printed as PercentLineValue returns it.
            text(SafeStrToFloat(v) > 0 ? QStringLiteral("+") + v : v, TextAlign::Left, 1.5, 13.9, 3.5, 15.2);
        }
        if (low1)
            text(PercentLineValue(rec.kagen1, factor, set.rounding).text, TextAlign::Left, 1.5, 14.4, 3.5, 15.3);
    };
    if (in.line80) {
        percent(0.8, QStringLiteral("80%"));
        Q += 2.0;
    }
    if (in.line50)
        percent(0.5, QStringLiteral("50%"));
}

}  // namespace

SicyouScale sicyoukanrizu(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set)
{
    // The scale is computed once and handed back, so that the point plot and the pages it redraws
    // use the very axis drawn here.
    const SicyouScale s = sicyouScaleOf(rec, in);
    sicyoukanrizuPage(PL, rec, in, set, s);
    return s;
}

// Layers are drawn from back to front: graph paper, form, ticks, reference lines, legend and, if
// set, the detail block. Steps change font, colour and pen freely, so each block sets what it
// needs before drawing.
void sicyoukanrizuPage(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                       const SicyouScale &s)
{
    const PageAt at{PL, kX0, kY0};
    const THyoujyunStore &store = set.standard;
    PL.SetFontName(kMinchoFace);
    PL.SetFontColor(clBlack);
    const ChartStyles st = PenStyle(store);
    const int f = int(UnitFactor(rec.nyuryoku2, in.omosa));

    // Graph paper: heavy lines on whole centimetres from the zero line.
    PL.SetPenStyle(psSolid);
    PL.SetPenColor(store.gridPercentColours[kColHougan]);
    const double zero10 = RoundDecimals(double(s.zero) * 10, 1);
    // The counters run in whole millimetres and are divided by 10 when drawing, so no error adds
    // up across the band from 6.8 to 13.5.
    for (int i = 68; i <= 135; ++i) {
        SetPenWidthPL(PL, PaperWidth(int(std::trunc(i - zero10))));
        at.line(4.0, i / 10.0, 24.9, i / 10.0);
    }
    for (int j = 40; j <= 249; ++j) {
        SetPenWidthPL(PL, PaperWidth(j));
        at.line(j / 10.0, 6.8, j / 10.0, 13.5);
    }
    PL.SetPenColor(clBlack);

    // The form comes after the graph paper so that its frame lies on top of the grid. It changes
    // font size, which is why the tick settings follow it.
    sicyoukanrizuForm(PL, rec, set);

    // Ticks every KM (on the steps alone when KM is too fine), a label on
    // each tick that stands on a whole step.
    PL.SetFontSize(9);
    PL.SetFontColor(clBlack);
    PL.SetPenColor(clBlack);
    PL.SetPenWidth(1);
    // The tick index k includes both ends. SicyouTickValue turns it into a value in the unit of
    // the sheet.
    for (int k = s.kLow; k <= s.kHigh; ++k) {
        const double t = SicyouTickValue(s, k, f);
        const double y = SicyouY(s, t);
        at.line(3.9, y, 4.0, y);
        // The label is the nearest whole multiple of the step, not t itself. With step 5 a t of
        // 9.9999 becomes 2 * 5 and prints as 10.0.
        if (SicyouTickLabelled(s, k, f))
            at.text(FormatFixed(std::nearbyint(t / s.step) * s.step, 1), TextAlign::Right,
                    {3.0, y - 0.5, 3.9, y + 0.5});
    }

    referenceLines(at, rec, in, set, s, f, st);

    // The reference lines leave their own colours and pen style behind; without this reset they
    // would carry over into the legend.
    PL.SetFontColor(clBlack);
    PL.SetPenColor(clBlack);
    PL.SetPenStyle(psSolid);
    DrawLegend(PageAt{PL, kLegendX, kY0}, sicyouLegend(rec, in, set, st), 14.0, 13.5, 14.5, 1, 9);

    if (set.sicyouDetail)
        detailBlock(PL, rec, in, set);
}

void sicyoukanrizuForm(TplPrev &PL, const DekiSheet &rec, const ChartSettings &set)
{
    const PageAt at{PL, kX0, kY0};
    // The detail block needs extra height: D moves the bottom border from 14.4 to 15.1 and the
    // first note from 14.5 to 15.2.
    const double D = set.sicyouDetail ? 0.7 : 0.0;
    PL.SetFontName(kMinchoFace);
    PL.SetPenWidth(1);
    PL.SetFontSize(11);

    at.text(QStringLiteral("様式(2-2)"), TextAlign::Left, {0, 0, 3.0, 0.5});
    at.line(8.7, 1.2, 15.5, 1.2);
    at.line(8.7, 1.25, 15.5, 1.25);
    PL.SetFontSize(16);
    at.text(QStringLiteral("出来形管理図表"), TextAlign::JustifyInset, {8.7, 0.7, 15.5, 1.2});

    PL.SetFontSize(11);
    // A third heading row needs both a name and the setting. The same flag places the values
    // further down, so captions and values must keep using it together.
    const bool detail = !rec.SaimokuMei.isEmpty() && set.detailName;
    if (detail) {
        const char *caps[] = {"工事名", "工種名", "細目名"};
        for (int r = 0; r < 3; ++r) {
            const double y = 2.8 + 0.7 * r;
            at.line(0, y, 12.4, y);
            at.text(QString::fromUtf8(caps[r]), TextAlign::Justify, {0, y - 0.5, 2.3, y});
        }
    } else {
        const char *caps[] = {"工事名", "工種名"};
        for (int r = 0; r < 2; ++r) {
            const double y = 3.3 + 0.7 * r;
            at.line(0, y, 12.4, y);
            at.text(QString::fromUtf8(caps[r]), TextAlign::Justify, {0, y - 0.5, 2.3, y});
        }
    }
    at.line(17.5, 3.3, 24.0, 3.3);
    at.text(set.contractorCaption ? QStringLiteral("請負会社名") : QStringLiteral("受注者"), TextAlign::Justify,
            {17.5, 2.8, 19.5, 3.3});
    at.line(17.5, 4.0, 24.0, 4.0);
    at.text(QStringLiteral("測定者"), TextAlign::Justify, {17.5, 3.5, 19.5, 4.0});
    // Seal ring: never filled, whatever brush the dots left.
    const TBrushStyle brush = PL.BrushStyle();
    PL.SetBrushStyle(bsClear);
    at.circle(23.75, 3.75, 0.2);
    PL.SetBrushStyle(brush);
    PL.SetFontSize(8);
    at.text(QStringLiteral("印"), TextAlign::Center, {23.5, 3.45, 24.0, 4.0});

    PL.SetPenWidth(2);
    at.box({0, 4.6, 24.9, 14.4 + D});
    PL.SetPenWidth(1);
    at.line(4.0, 4.6, 4.0, 14.4 + D);
    at.box({0, 5.7, 24.9, 6.8});
    at.line(4.0, 13.5, 24.9, 13.5);

    if (set.standard.noteSwitch == 1) {
        PL.SetFontSize(10);
        static const char *const notes[4][2] = {
            {"注１.工種名は、土工（盛土）杭工（コンクリート杭）コンクリート擁壁工等と記入する。",
             "４.月日は当該測点番号の測定月日を記入する。"},
            {"　２.特性は、基準高出来形管理図表、厚さ出来形管理図表、幅出来形管理図表と記入する。",
             "５.設計値との差の単位を定め目盛に数値を記入する。"},
            {"　３.番号は、ＳＴＡ又はロット番号をあらかじめ定め、起点から終点に向かって順序に記",
             "６.図表には許容範囲の線を朱書きで記入する。"},
            {"　　 入しておく。", "７.記事には手直しの処置等を記入する。"},
        };
        for (int k = 0; k < 4; ++k) {
            const double y = 14.5 + D + 0.5 * k;
            at.text(QString::fromUtf8(notes[k][0]), TextAlign::Left, {0, y, 14.8, y + 0.5});
            at.text(QString::fromUtf8(notes[k][1]), TextAlign::Left, {14.8, y, 24.3, y + 0.5});
        }
    }
    // Row captions in the size the step before left (10 with notes, else 8).
    at.text(QStringLiteral("測点番号"), TextAlign::JustifyInset, {0, 4.6, 4.0, 5.7});
    at.text(QStringLiteral("月日"), TextAlign::JustifyInset, {0, 5.7, 4.0, 6.8});
    at.wrap(QStringLiteral("設計値との差"), TextAlign::Justify, {0, 8.0, 1.0, 11.8}, TextFlow::Vertical);
    at.text(QStringLiteral("(") + rec.nyuryoku2 + QStringLiteral(")"), TextAlign::Center, {0, 11.8, 1.0, 12.8});

    PL.SetFontSize(11);
    if (detail)
        at.text(rec.kojimei, TextAlign::Left, {2.6, 2.3, 13.0, 2.8});
    else
        at.text(rec.kojimei, TextAlign::Left, {3.5, 2.8, 13.0, 3.3});
    const QString kousyu = rec.kousyumei, kouku = rec.koukumei;
    // Without kousyumei the row stays blank, even if koukumei or Koumoku is filled. With koukumei
    // the text gets it in brackets and sits slightly higher.
    if (!kousyu.isEmpty()) {
        const QString t = kouku.isEmpty() ? kousyu + QStringLiteral("の") + rec.Koumoku
                                          : kousyu + QStringLiteral("　(") + kouku + QStringLiteral(")の") + rec.Koumoku;
        if (detail)
            at.text(t, TextAlign::Left, {2.6, 3.0, 12.0, 3.5});
        else
            at.text(t, TextAlign::Left, {3.5, kouku.isEmpty() ? 3.5 : 3.45, 12.0, 4.0});
    }
    if (detail)
        at.text(rec.SaimokuMei, TextAlign::Left, {2.6, 3.7, 13.0, 4.2});
    at.text(set.standard.companyName, TextAlign::JustifyInset, {20.0, 2.8, 24.0, 3.3});
    at.text(rec.sokuteisya, TextAlign::JustifyInset, {20.0, 3.5, 23.5, 4.0});
}

void sicyoukanrizuDate(TplPrev &PL, const DekiSheet &rec, const ChartInputs &in, const ChartSettings &set,
                       const SicyouScale &s)
{
    // One step of the scale is one centimetre, so a point lies value / step above the zero line.
    // With zero at 10.0 and step 5, a value of 7.5 lands at 8.5.
    const double DCY = s.zero, DYPW = s.step;
    KanrizuPlotLayout layout;
    layout.x0 = kX0;
    layout.y0 = kY0;
    layout.dotX = 4.0;
    layout.labelX = 4.0;
    layout.labelY1 = 4.6;
    layout.labelY2 = 5.7;
    layout.dotY = [=](const QString &t) { return DCY - NumericStrToFloat(t) / DYPW; };
    // This lambda holds references to the parameters, so it may only be called while this function
    // runs, as KanrizuPlotPass does. Passing s keeps the redrawn page on the same axis.
    layout.redraw = [&] { sicyoukanrizuPage(PL, rec, in, set, s); };
    KanrizuPlotPass(PL, rec, set, layout);
}

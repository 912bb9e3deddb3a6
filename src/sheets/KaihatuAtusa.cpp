/*
 * Draws the thickness and width page that carries a statistics block below its rows, and supplies
 * the matching layout table. kaihatuAtusaStats turns the record's stored extremes, limits and
 * average into finished texts, and the form only places them; a text without a source stays empty.
 * The form draws the frame, labels and grid first and then the record's values, with pen width and
 * font size kept on PL between calls. The row table has to follow the same grid, 17 lines of 0.7
 * cm from 5.6 down to 17.5.
 */
#include "KaihatuAtusa.h"

#include "SheetStatistics.h"
#include "HyoujyunStore.h"
#include "Print.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

namespace {

constexpr float OX = 2.3f, OY = 2.8f;

// Column head texts: (text, x1, x2, y1, y2, align).
struct Head {
    const char *text;  // nullptr: the unit in parentheses
    bool diffUnit;     // unit of differences instead of values
    float x1, x2, y1, y2;
    TextAlign align;
};

// The heads fill 4.2 to 5.6. The design and measured columns divide this into three lines, the
// difference column into four of 0.35, with the unit last in each.
const Head kHeadsTani[] = {
    {"設 計 値", false, 2.55f, 4.75f, 4.2f, 4.666f, TextAlign::Center},
    {"Ａ", false, 2.55f, 4.75f, 4.666f, 5.1326f, TextAlign::Center},
    {nullptr, false, 2.55f, 4.75f, 5.1326f, 5.6f, TextAlign::Center},
    {"測 定 値", false, 4.75f, 6.95f, 4.2f, 4.666f, TextAlign::Center},
    {"Ｂ", false, 4.75f, 6.95f, 4.666f, 5.1326f, TextAlign::Center},
    {nullptr, false, 4.75f, 6.95f, 5.1326f, 5.6f, TextAlign::Center},
    {"設計値", false, 6.95f, 9.15f, 4.2f, 4.55f, TextAlign::JustifyInset},
    {"との差", false, 6.95f, 9.15f, 4.55f, 4.9f, TextAlign::JustifyInset},
    {"Ｃ＝Ｂ－Ａ", false, 6.95f, 9.15f, 4.9f, 5.25f, TextAlign::Center},
    {nullptr, true, 6.95f, 9.15f, 5.25f, 5.6f, TextAlign::Center},
};

const Head kHeadsPlain[] = {
    {"設 計 値", false, 2.55f, 4.75f, 4.2f, 4.9f, TextAlign::Center},
    {"Ａ", false, 2.55f, 4.75f, 4.9f, 5.6f, TextAlign::Center},
    {"測 定 値", false, 4.75f, 6.95f, 4.2f, 4.9f, TextAlign::Center},
    {"Ｂ", false, 4.75f, 6.95f, 4.9f, 5.6f, TextAlign::Center},
    {"設計値", false, 6.95f, 9.15f, 4.2f, 4.9f, TextAlign::JustifyInset},
    {"との差", false, 6.95f, 9.15f, 4.9f, 5.13f, TextAlign::JustifyInset},
    {"Ｃ＝Ｂ－Ａ", false, 6.95f, 9.15f, 5.13f, 5.6f, TextAlign::Center},
};

const SheetText kStatLabels[] = {
    {"[基準]", 2.2f, 17.9f, 4.2f, 18.3f, TextAlign::Justify},
    {"設計値", 4.6f, 17.9f, 5.8f, 18.3f, TextAlign::Center},
    {"仕様書の範囲", 8.8f, 17.9f, 11.1f, 18.3f, TextAlign::Center},
    {"[測定結果]", 2.2f, 18.8f, 4.2f, 19.2f, TextAlign::Justify},
    {"測定数", 4.6f, 18.8f, 5.8f, 19.2f, TextAlign::Center},
    {"設計値との差の範囲", 7.4f, 18.8f, 10.8f, 19.2f, TextAlign::Center},
    {"平均値", 12.5f, 18.8f, 13.7f, 19.2f, TextAlign::Center},
    {"合格判定値との対比", 4.4f, 19.7f, 7.8f, 20.1f, TextAlign::Center},
};

const char *const kNotes[4] = {
    "注）イ．この様式は主として出来形管理の取りまとめに使用するものとするが、品質管理において",
    "　　　も指定された場合は、この様式によるものとする。",
    "　　ロ．監督員の検査を受け、請負者の測定値の誤りが発見され、再仕上げを行って測定した場合",
    "　　　は、その旨を記入すること。",
};

QString u8(const char *s) { return QString::fromUtf8(s); }

}  // namespace

KaihatuAtusaStats kaihatuAtusaStats(const DekiSheet &rec, bool gouhi)
{
    KaihatuAtusaStats s;
    const SheetFormats f = GetKetasu(rec);

    // 設計値
    if (rec.sekkeiMax != kSekkeiMaxStart && rec.SekkeiMin != kSekkeiMinStart) {
        // Reached only when both extremes have left their start values. The printed texts are
        // compared, not the numbers: 49.96 and 50.04 at one decimal both read 50.0 and print once,
        // without a range.
        const auto [lo, hi] = SheetOrderedPair(rec.SekkeiMin, rec.sekkeiMax, f.design);
        s.design = (lo == hi ? lo : lo + kSheetRangeSeparator + hi) + SheetUnit(rec.nyuryoku1);
    }

    // 仕様書の範囲
    const bool hasU = SheetPresent(rec.jyougen1), hasL = SheetPresent(rec.kagen1);
    if (hasU || hasL)
        s.spec = SheetKikakuText(rec.jyougen1, rec.kagen1) + QStringLiteral("(mm)");

    s.count = SheetPresent(rec.sokutensu) ? rec.sokutensu : QString();

    // 設計値との差の範囲
    if (rec.SaMax != kSaMaxStart && rec.SaMin != kSaMinStart) {
        // Unlike the design range this one is not shortened: two equal extremes of 5 print as "+5
        // ～ +5" before the unit.
        s.difference = SheetSignedRange(rec.SaMin, rec.SaMax, f.difference) + SheetUnit(rec.nyuryoku2);
    }

    // 平均値
    const QString a = SheetSigned(SheetFormat(SheetNumber(rec.heikinti), f.average));
    // a stays free of the unit because the comparison below prints it too.
    if (SheetPresent(rec.heikinti))
        s.average = a + SheetUnit(rec.nyuryoku2);

    // 合格判定値との対比: the limits as printed in the range above.
    if (gouhi && (hasU || hasL)) {
        // "30" becomes "+30", while "-20", "+30" and text that is no number pass unchanged. "-0"
        // is not below 0, so it gets past the first test and has its minus replaced.
        auto signedLimit = [](const QString &t) {
            if (!SheetIsNumber(t) || SheetNumber(t) < 0 || t.contains(QLatin1Char('+')))
                return t;
            // A typed "-0" reads "+0", as in the range.
            const QString s = t.trimmed();
            return QLatin1Char('+') + (s.startsWith(QLatin1Char('-')) ? s.mid(1) : t);
        };
        const QString U = signedLimit(rec.jyougen1), L = signedLimit(rec.kagen1);
        // The average is read back from its printed text, so the signs agree with the figures on
        // paper: -20.04 printed as -20.0 counts as equal to a limit of -20, not below it.
        const double av = SheetNumber(a), u = SheetNumber(U), l = SheetNumber(L);
        const QString le = QStringLiteral(" ≦ "), ge = QStringLiteral(" ≧ ");
        // Limits -20 and +30 with an average of +5 give "-20 ≦ +5 ≦ +30"; with +35 the second sign
        // turns and the text ends in "≧ +30". An average equal to the upper limit also gets ≧.
        // With one limit only, the limit stands first: "+30 ≧ +5".
        if (hasU && hasL)
            s.comparison = L + (av >= l ? le : ge) + a + (av >= u ? ge : le) + U;
        else if (hasU)
            s.comparison = U + (av >= u ? le : ge) + a;
        else
            s.comparison = L + (av >= l ? le : ge) + a;
    }
    return s;
}

void KaihatuAtusaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, OX, OY};
    BeginSheet(c);

    // Outer frame and form number.
    PL.SetPenWidth(2);
    c.box({0, 0, 15.5f, 21.8f});
    PL.SetFontSize(10);
    c.text(QStringLiteral("様式（２）"), TextAlign::Left, {0.2f, 0, 2.0f, 0.6f});

    PL.SetPenWidth(1);
    c.line(1.4f, 1.7f, 14.1f, 1.7f);
    c.line(1.4f, 1.75f, 14.1f, 1.75f);

    // Header labels.
    const bool detail = SheetDetailHeader(ctx);
    PL.SetFontSize(11);
    // With a detail name the item moves up from 3.0 to 2.7, so its line at 3.2 clears the detail
    // row that starts at 3.4.
    const float itemY = detail ? 2.7f : 3.0f;
    c.line(0.35f, itemY + 0.5f, 6.4f, itemY + 0.5f);
    c.text(QStringLiteral("測定項目"), TextAlign::Justify, {0.35f, itemY, 2.2f, itemY + 0.5f});
    if (detail) {
        c.line(0.35f, 3.9f, 6.4f, 3.9f);
        c.text(QStringLiteral("細目名"), TextAlign::Justify, {0.35f, 3.4f, 2.2f, 3.9f});
    }

    // Measurer with the seal circle.
    c.line(9.4f, 3.7f, 14.9f, 3.7f);
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {9.4f, 3.0f, 10.9f, 3.9f});
    c.circle(14.65f, 3.45f, 0.2f);
    PL.SetFontSize(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {14.4f, 3.15f, 14.9f, 3.7f});

    // Table grid.
    c.box({0.35f, 4.2f, 15.2f, 21.4f});
    for (int i = 0; i <= 17; ++i) {
        const float y = 5.6f + 0.7f * float(i);
        c.line(0.35f, y, 15.2f, y);
    }
    // x = 2.55, 4.75, 6.95 and 9.15; the lines stop at 17.5 because the statistics below use the
    // full width.
    for (int i = 0; i <= 3; ++i) {
        const float x = 2.55f + 2.2f * float(i);
        c.line(x, 4.2f, x, 17.5f);
    }
    PL.SetFontSize(10);
    c.text(QStringLiteral("測点"), TextAlign::JustifyInset, {0.35f, 4.2f, 2.55f, 5.6f});

    // Column heads; the head size stays until the title.
    const bool tani = ctx.settings.units;
    const double headSize = tani ? 9 : 10;
    PL.SetFontSize(headSize);
    auto heads = [&](const Head *h, int n) {
        for (int i = 0; i < n; ++i) {
            // A null text stands for the unit, chosen per entry, so one table serves sheets with
            // different units.
            const QString t = h[i].text ? u8(h[i].text) : SheetUnit(h[i].diffUnit ? rec.nyuryoku2 : rec.nyuryoku1);
            c.text(t, h[i].align, {h[i].x1, h[i].y1, h[i].x2, h[i].y2});
        }
    };
    if (tani)
        heads(kHeadsTani, int(std::size(kHeadsTani)));
    else
        heads(kHeadsPlain, int(std::size(kHeadsPlain)));
    c.text(QStringLiteral("監 督 員 記 事"), TextAlign::JustifyInset, {9.15f, 4.2f, 15.2f, 5.6f});

    // Statistics frame and labels.
    c.box({0.7f, 17.9f, 1.55f, 20.5f});
    c.wrap(QStringLiteral("記事"), TextAlign::JustifyInset, {0.7f, 17.9f, 1.55f, 20.55f}, TextFlow::Vertical);
    DrawSheetTexts(c, kStatLabels);

    // Notes below the frame.
    if (ctx.settings.standard.noteSwitch == 1) {
        for (int i = 0; i < 4; ++i)
            c.text(u8(kNotes[i]), TextAlign::Left, {0, 22.0f + 0.5f * float(i), 16.0f, 22.5f + 0.5f * float(i)});
    }

    // Title.
    PL.SetFontSize(14);
    const QString kousyu = rec.kousyumei;
    c.text(kousyu + QStringLiteral("測定結果表"), TextAlign::Justify, {2.5f, 1.1f, 13.0f, 1.6f});

    // Header values.
    const QString item = SheetWithSection(ctx, rec.Koumoku);
    // Each text starts again from 11, so a long item does not shrink the detail name. 3.7 cm is
    // the width of the box from 2.7 to 6.4; a missing text returns before the size is touched.
    auto fitted = [&](const QString &t, float y1, float y2) {
        if (!SheetPresent(t))
            return;
        PL.SetFontSize(11);
        PL.SetFontSize(FitFontSizePL(PL, t, 3.7));
        c.text(t, TextAlign::Justify, {2.7f, y1, 6.4f, y2});
    };
    fitted(item, itemY, itemY + 0.5f);
    if (detail)
        fitted(rec.SaimokuMei, 3.4f, 3.9f);
    PL.SetFontSize(11);
    c.text(rec.sokuteisya, TextAlign::Center, {11.1f, 3.0f, 14.3f, 3.9f});

    // Statistics values.
    const KaihatuAtusaStats s = kaihatuAtusaStats(rec, ctx.gouhi);
    PL.SetFontSize(10);
    c.text(s.design, TextAlign::Left, {5.0f, 18.1f, 9.0f, 18.9f});
    c.text(s.spec, TextAlign::Left, {10.0f, 18.1f, 15.2f, 18.9f});
    c.text(s.count, TextAlign::Left, {5.0f, 19.3f, 6.5f, 19.7f});
    c.text(s.difference, TextAlign::Left, {8.4f, 19.3f, 12.4f, 19.8f});
    c.text(s.average, TextAlign::Left, {13.1f, 19.3f, 15.2f, 19.8f});
    c.text(s.comparison, TextAlign::Left, {6.0f, 20.1f, 11.5f, 20.7f});
}

const SheetLayoutDef &KaihatuAtusaLayout()
{
    using K = SheetCellKind;
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d{};
        d.id = SheetLayout::KaihatuAtusa;
        d.ox = OX;
        d.oy = OY;
        d.linesPerPage = 17;
        d.lineHeight = 0.7;
        d.top = 5.6f;
        d.valueSize = 11;
        d.pageBox = {14.5f, 0.0f, 15.5f, 0.5f};
        d.remarkField = 7;
        d.remarkFormat = RemarkFormat::OneLine;
        d.remarkSize = 10;
        d.remarkX1 = 9.15f;
        d.remarkX2 = 15.0f;
        // The tolerance remark appears on later pages as well, where the Dogen tables limit it to
        // the first.
        d.remarkEveryPage = true;
        // Point name and position share the first column. With a blank position label fills the
        // whole line; with both present labelUpper takes the upper half, 0.35 cm, and position the
        // lower half. The two name cells exclude each other through field 3, and a position
        // without a name is not drawn.
        SheetCellDef label{K::Label, 2, 0.45f, 2.55f, TextAlign::Left};
        label.needBlankField = 3;
        SheetCellDef labelUpper{K::Label, 2, 0.45f, 2.55f, TextAlign::Left, 0.0f, 0.5f};
        labelUpper.needField = 3;
        SheetCellDef position{K::Position, 3, 0.45f, 2.55f, TextAlign::Right, 0.5f, 1.0f};
        position.needField = 2;
        d.cells = {
            label,
            labelUpper,
            position,
            {K::Design, 4, 2.55f, 4.5f, TextAlign::Right},
            {K::Measured, 5, 4.75f, 6.7f, TextAlign::Right},
            {K::Difference, 6, 6.95f, 8.9f, TextAlign::Right},
            {K::Remark, 7, 9.15f, 15.0f, TextAlign::Center},
        };
        d.frame = KaihatuAtusaForm;
        return d;
    }();
    return def;
}

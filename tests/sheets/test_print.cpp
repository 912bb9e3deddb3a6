// Drawing layer: centimetre conversion, figures and text boxes, checked on
// the operation log of the print-preview component.
#include "PageAt.h"
#include "Print.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Both overloads stay outside the unnamed namespace below: gtest finds PrintTo by
// argument-dependent lookup, which searches the global namespace of the Qt types. One operation
// per line makes two logs easy to compare.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

namespace {

// Operations of page 1 after drawing with f on a fresh document.
QStringList draw(const std::function<void(TplPrev &)> &f, double fontSize = 10.0)
{
    // Each call builds its own component, so no pen, brush or font setting leaks from one drawing
    // to the next and two logs can be compared whole. The font size is set before f runs; a test
    // that computes positions must measure at this same size.
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontSize(fontSize);
    f(pl);
    pl.EndDoc();
    return pl.PageLog(1);
}

// A log line without its pen, brush and font part.
QString bare(const QString &line)
{
    // The match starts at the first state word and runs to the end of the line, so "FillRect 100
    // 300 200 400 brush=255,solid" becomes "FillRect 100 300 200 400". This relies on the state
    // standing last in a log line.
    static const QRegularExpression state(QStringLiteral(" (pen|brush|font)=.*$"));
    QString s = line;
    return s.remove(state);
}

QStringList bare(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << bare(l);
    return out;
}

QString q(const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

// The alignments that place one line of text.
const TextAlign kLineAligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right, TextAlign::Justify,
                                 TextAlign::JustifyInset};

// Metrics at a given size, in the component's units.
struct Metrics {
    // Text can be measured without BeginDoc. Expected positions are computed from these metrics
    // and not written as numbers, because glyph sizes depend on the font the machine provides.
    TplPrev pl;
    explicit Metrics(double size) { pl.SetFontSize(size); }
    int w(const QString &t) const { return pl.TextWidth(t); }
    int h() const { return pl.TextHeight(QStringLiteral("あ")); }
};

TEST(PrintConversion, CentimetresToUnitsTruncateTheSinglePrecisionValue)
{
    // 2.3 as a float is 2.29999995, so times 100 it is 229.999995 and is cut to 229. The product
    // must be taken in double: in float it would round up to 230. Cutting goes towards zero, so
    // -2.3 gives -229, and 5.4, whose float lies just above it, keeps 540.
    struct Case { float cm; int units; };
    const Case cases[] = {
        {2.3f, 229}, {5.4f, 540}, {10.0f, 1000}, {0.0f, 0}, {0.1f, 10},
        {0.7f, 69}, {-2.3f, -229}, {29.7f, 2970}, {1.15f, 114},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PLUnitX(c.cm), c.units) << c.cm;
        EXPECT_EQ(PLUnitY(c.cm), c.units) << c.cm;
    }
}

TEST(PrintFigures, LineBoxCircleAndFill)
{
    EXPECT_EQ(bare(draw([](TplPrev &pl) { DrawLinePL(pl, 2.3, 5.4, 10.0, 5.4); })),
              (QStringList{"MoveTo 229 540", "LineTo 1000 540"}));
    // A box's corners convert as a line's ends: its top side is the line.
    EXPECT_EQ(draw([](TplPrev &pl) { DrawBoxPL(pl, {2.3f, 5.4f, 10.0f, 5.4f}); }).mid(0, 2),
              draw([](TplPrev &pl) { DrawLinePL(pl, 2.3, 5.4, 10.0, 5.4); }));
    EXPECT_EQ(bare(draw([](TplPrev &pl) { DrawBoxPL(pl, {1.0, 2.0, 3.0, 4.0}); })),
              (QStringList{"MoveTo 100 200", "LineTo 300 200", "LineTo 300 400", "LineTo 100 400",
                           "LineTo 100 200"}));
    // The radius of 0.2 cm is 20 units, but the log shows 40: the last figure is the diameter.
    EXPECT_EQ(bare(draw([](TplPrev &pl) { DrawCirclePL(pl, 5.0, 6.0, 0.2f); })),
              (QStringList{"Circle 500 600 40"}));
    const QStringList fill = draw([](TplPrev &pl) {
        pl.SetBrushColor(255);
        FillBoxPL(pl, {1.0, 2.0, 3.0, 4.0});
    });
    // The box is given as left, top, right, bottom, while the log lists both x values before both
    // y values. The state part is kept here because the brush colour is what the fill is about.
    EXPECT_EQ(fill, (QStringList{"FillRect 100 300 200 400 brush=255,solid"}));
}

// A box relative to a PageAt origin is summed with it in double and rounded
// once: 2.1 + 1.3 is 340 units, where rounding 1.3 to float first gives 339.
TEST(PrintFigures, PageAtBoxesAreSummedWithTheOriginThenRoundedOnce)
{
    const CmRect box{1.3, 1.8, 4.2, 4.7};
    EXPECT_EQ(bare(draw([&](TplPrev &pl) { PageAt{pl, 2.1, 2.1}.box(box); })),
              (QStringList{"MoveTo 340 390", "LineTo 630 390", "LineTo 630 680", "LineTo 340 680",
                           "LineTo 340 390"}));
    // The same sums in double as PageAt must make. Comparing complete logs with the direct calls
    // checks font and state as well as position, for the box form and the wrapping form.
    const CmRect onPage{2.1 + 1.3, 2.1 + 1.8, 2.1 + 4.2, 2.1 + 4.7};
    const QString t = QStringLiteral("測点");
    for (TextAlign a : kLineAligns) {
        EXPECT_EQ(draw([&](TplPrev &pl) { PageAt{pl, 2.1, 2.1}.text(t, a, box); }),
                  draw([&](TplPrev &pl) { DrawTextBoxPL(pl, t, a, onPage); }));
        EXPECT_EQ(draw([&](TplPrev &pl) { PageAt{pl, 2.1, 2.1}.wrap(t, a, box, TextFlow::Vertical); }),
                  draw([&](TplPrev &pl) { DrawTextWrapPL(pl, t, a, onPage, TextFlow::Vertical); }));
    }
}

TEST(PrintFigures, PenWidthInMillimetres)
{
    struct Case { float mm; int width; };
    // The width is in tenths of a millimetre and is cut, not rounded: 0.25 mm is 2.5 and gives 2,
    // 0.08 mm is 0.8 and gives 0. No minimum is applied, so very thin pens end at width 0.
    for (const Case &c : {Case{0.25f, 2}, Case{0.08f, 0}, Case{0.01f, 0}, Case{0.3f, 3}, Case{0.5f, 5}}) {
        TplPrev pl;
        SetPenWidthPL(pl, c.mm);
        EXPECT_EQ(pl.PenWidth(), c.width) << c.mm;
    }
}

TEST(PrintFigures, HalfDiscIsTheLeftHalfAndLeavesItsColoursSet)
{
    TplPrev pl;
    pl.BeginDoc();
    // Brush style and pen colour start with values the figure does not use, so the solid brush and
    // the black pen seen later can only come from DrawHalfDiscPL. The bounds 450 to 550 are the
    // centre at 500 plus and minus 50, so 0.5 is a radius.
    pl.SetBrushStyle(bsClear);
    pl.SetPenColor(255);
    DrawHalfDiscPL(pl, 32768, 5.0, 5.0, 0.5);
    pl.EndDoc();
    // Arc from the top middle to the bottom middle, counter-clockwise.
    EXPECT_EQ(pl.PageLog(1), (QStringList{"Pie 450 450 550 550 500 450 500 550 pen=0,1,solid brush=32768,solid"}));
    // Nothing is restored after the figure: a caller that draws on must set its own pen and brush
    // again.
    EXPECT_EQ(pl.BrushStyle(), bsSolid);
    EXPECT_EQ(pl.BrushColor(), 32768);
    EXPECT_EQ(pl.PenColor(), clBlack);
}

TEST(PrintFigures, ArrowHeads)
{
    struct Case { const char *dir; QStringList ops; };
    // The point given is the tip. Both strokes start there and run back by the full size (100
    // units) and sideways by half of it (50). As y grows downwards, the strokes of an upward arrow
    // end at 600. Letter case does not matter, and an unknown direction draws nothing.
    const Case cases[] = {
        {"UP", {"MoveTo 500 500", "LineTo 450 600", "MoveTo 500 500", "LineTo 550 600"}},
        {"up", {"MoveTo 500 500", "LineTo 450 600", "MoveTo 500 500", "LineTo 550 600"}},
        {"Down", {"MoveTo 500 500", "LineTo 450 400", "MoveTo 500 500", "LineTo 550 400"}},
        {"LEFT", {"MoveTo 500 500", "LineTo 600 450", "MoveTo 500 500", "LineTo 600 550"}},
        {"right", {"MoveTo 500 500", "LineTo 400 450", "MoveTo 500 500", "LineTo 400 550"}},
        {"diagonal", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bare(draw([&](TplPrev &pl) { DrawArrowHeadPL(pl, c.dir, 5.0, 5.0, 1.0); })), c.ops) << c.dir;
}

TEST(PrintFigures, TextSpecialAtTheConvertedPoint)
{
    EXPECT_EQ(bare(draw([](TplPrev &pl) { DrawTextSpecialPL(pl, 1, 80, 0.2f, 2.3f, QStringLiteral("上限規格値")); })),
              (QStringList{"TextSpecial 20 229 1 80 \"上限規格値\""}));
}

// The separator is two backslash characters, written as four in a literal. The parts share the
// height equally: two parts of a 1 cm box get 50 units each, three parts of a 3 cm box get 100
// each.
TEST(PrintText, SeparatorSplitsTheBoxIntoStrips)
{
    // Box 1..3 × 1..2: A in the upper half, B in the lower half.
    const auto centred = [](const QString &t) {
        return bare(draw([&](TplPrev &pl) {
            DrawTextBoxPL(pl, t, TextAlign::Center, {1.0, 1.0, 3.0, 2.0}, TextFlow::Horizontal);
        }));
    };
    EXPECT_EQ(centred(QStringLiteral("A\\\\B")),
              (QStringList{"TextRectCC 100 300 100 150 \"A\"", "TextRectCC 100 300 150 200 \"B\""}));
    // Trailing separator: the lower strip stays empty.
    EXPECT_EQ(centred(QStringLiteral("A\\\\")), (QStringList{"TextRectCC 100 300 100 150 \"A\""}));
    // Three parts through the wrapping form.
    EXPECT_EQ(bare(draw([](TplPrev &pl) {
                  DrawTextWrapPL(pl, QStringLiteral("a\\\\b\\\\c"), TextAlign::Left, {0.0, 0.0, 3.0, 3.0},
                                 TextFlow::Horizontal);
              })),
              (QStringList{"TextRectLC 0 300 0 100 \"a\"", "TextRectLC 0 300 100 200 \"b\"",
                           "TextRectLC 0 300 200 300 \"c\""}));
}

TEST(PrintText, VerticalTextWithSeparatorUsesTheTwoHalves)
{
    // The size must equal the default of draw, or the positions computed below would belong to
    // another font size.
    Metrics m(10);
    const QStringList ops = bare(draw([](TplPrev &pl) {
        DrawTextBoxPL(pl, QStringLiteral("上下\\\\左右"), TextAlign::Top, {1.0, 1.0, 3.0, 5.0}, TextFlow::Vertical);
    }));
    ASSERT_EQ(ops.size(), 4);
    const int h = m.h();
    // Left edge of a character centred in the column x1 to x2: a character 0.4 cm wide in the
    // column 1 to 2 starts at 1.3. The sum stays in double and becomes a float once at the end;
    // rounding earlier could shift the result by one unit.
    auto x = [&](double x1, double x2, const QString &c) {
        return PLUnitX(float(x1 + ((x2 - x1) - m.w(c) / 100.0) / 2.0));
    };
    // With vertical flow the box is split across its width, so the first part takes the left
    // column 1 to 2 and the second the right column 2 to 3. Both columns start at the top, and the
    // second character stands one character height lower.
    EXPECT_EQ(ops[0], QStringLiteral("TextOut %1 100 %2").arg(x(1.0, 2.0, "上")).arg(q("上")));
    EXPECT_EQ(ops[1], QStringLiteral("TextOut %1 %2 %3").arg(x(1.0, 2.0, "下")).arg(PLUnitY(float(1.0 + h / 100.0))).arg(q("下")));
    EXPECT_EQ(ops[2], QStringLiteral("TextOut %1 100 %2").arg(x(2.0, 3.0, "左")).arg(q("左")));
    EXPECT_EQ(ops[3], QStringLiteral("TextOut %1 %2 %3").arg(x(2.0, 3.0, "右")).arg(PLUnitY(float(1.0 + h / 100.0))).arg(q("右")));
    // A flow outside the names with a separator draws nothing.
    EXPECT_TRUE(draw([](TplPrev &pl) {
        DrawTextBoxPL(pl, QStringLiteral("上\\\\下"), TextAlign::Top, {1.0, 1.0, 3.0, 5.0}, static_cast<TextFlow>(2));
    }).isEmpty());
}

TEST(PrintText, TooWideTextIsCondensedByTheBoxAndBrokenByTheWrap)
{
    const QString text = QStringLiteral("出来形管理測定結果一覧");
    Metrics m(10);
    const double w = m.w(text) / 100.0;
    // x2 - x1 is w - 1, so the box is exactly 1 cm narrower than the text. For the wrap test
    // below, the remaining width must still hold the text in two lines.
    const float x1 = 1.0f, x2 = float(1.0 + w - 1.0), y1 = 2.0f, y2 = 3.0f;
    for (TextAlign align : kLineAligns) {
        const QStringList box =
            bare(draw([&](TplPrev &pl) { DrawTextBoxPL(pl, text, align, {x1, y1, x2, y2}, TextFlow::Horizontal); }));
        // Once the text is too wide, the alignment no longer matters: all five give the same
        // justified output over the full width, and even JustifyInset loses its inset.
        EXPECT_EQ(box, QStringList(QStringLiteral("TextRectJust %1 %2 200 300 %3").arg(PLUnitX(x1)).arg(PLUnitX(x2)).arg(q(text))))
            << int(align);
    }
    // Indexed by the numeric value of the alignment, so Left, Center and Right must keep the
    // values 0, 1 and 2.
    const char *kinds[] = {"TextRectLC", "TextRectCC", "TextRectRC"};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        const QStringList ops =
            bare(draw([&](TplPrev &pl) { DrawTextWrapPL(pl, text, align, {x1, y1, x2, y2}, TextFlow::Horizontal); }));
        ASSERT_EQ(ops.size(), 2) << int(align);
        QString joined;
        for (int i = 0; i < 2; ++i) {
            // Fields are the operation, x1, x2, y1, y2 and the quoted text. Splitting at blanks
            // works only because this text contains none.
            const QStringList f = ops[i].split(QLatin1Char(' '));
            EXPECT_EQ(f[0], QLatin1String(kinds[int(align)]));
            // Two lines share the height of 1 cm: 200 to 250 and 250 to 300.
            EXPECT_EQ(f[3], QString::number(i == 0 ? 200 : 250)) << ops[i].toStdString();
            EXPECT_EQ(f[4], QString::number(i == 0 ? 250 : 300)) << ops[i].toStdString();
            // Removes the quotes and joins the lines again; comparing the result with the input
            // shows that breaking neither lost nor repeated a character.
            joined += f[5].mid(1, f[5].size() - 2);
            // The left edge of a right-aligned line depends on the width of its piece, so just the
            // right edge is compared with the box.
            if (align == TextAlign::Right) {
                EXPECT_EQ(f[2], QString::number(PLUnitX(x2)));
            }
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(PrintText, AlignmentsOfAFittingText)
{
    const QString text = QStringLiteral("測点");
    Metrics m(10);
    const double w = m.w(text) / 100.0;
    struct Case { TextAlign align; QString op; };
    // The box is 2 cm wide and the text must fit in it, otherwise every row would turn into the
    // condensed form. Right is the one row that depends on the font: its left edge is the box end
    // minus the text width.
    const Case cases[] = {
        {TextAlign::Left, "TextRectLC 100 300 100 200"},
        {TextAlign::Center, "TextRectCC 100 300 100 200"},
        {TextAlign::Right, QStringLiteral("TextRectRC %1 300 100 200").arg(PLUnitX(float(3.0 - w)))},   // right end on X2
        {TextAlign::Justify, "TextRectJust 100 300 100 200"},
        // inset 0.2 each side (2.8 is 2.7999999 as a float)
        {TextAlign::JustifyInset, "TextRectJust 120 279 100 200"},
    };
    for (const Case &c : cases) {
        const QStringList ops =
            bare(draw([&](TplPrev &pl) { DrawTextBoxPL(pl, text, c.align, {1.0, 1.0, 3.0, 2.0}, TextFlow::Horizontal); }));
        EXPECT_EQ(ops, QStringList(c.op + " " + q(text))) << int(c.align);
    }
    // Values outside the names and a vertical decimal split draw nothing; so
    // does an empty text.
    const auto nothing = [&](const QString &t, TextAlign align, TextFlow flow) {
        return draw([&](TplPrev &pl) { DrawTextBoxPL(pl, t, align, {1.0, 1.0, 3.0, 2.0}, flow); }).isEmpty();
    };
    EXPECT_TRUE(nothing(text, static_cast<TextAlign>(6), TextFlow::Horizontal));
    // The box is 8 cm high, so lack of room cannot be the reason why nothing is drawn.
    EXPECT_TRUE(draw([&](TplPrev &pl) {
        DrawTextWrapPL(pl, text, TextAlign::DecimalSplit, {1.0, 1.0, 3.0, 9.0}, TextFlow::Vertical);
    }).isEmpty());
    EXPECT_TRUE(nothing(text, TextAlign::Left, static_cast<TextFlow>(3)));
    EXPECT_TRUE(nothing(QString(), TextAlign::Center, TextFlow::Horizontal));
}

TEST(PrintText, VerticalTextPlacedByAlign)
{
    const QString text = QStringLiteral("測定者");
    Metrics m(10);
    const double h = m.h() / 100.0;
    const double t = 3 * h;   // fits a 2 cm box
    // Guards the expectations below: in a font whose three characters need 2 cm or more, the text
    // would no longer have room to be placed by its alignment.
    ASSERT_LT(t, 2.0);
    const auto vertical = [&](TextAlign align, float y2, bool box) {
        return bare(draw([&](TplPrev &pl) {
            if (box)
                DrawTextBoxPL(pl, text, align, {1.0, 1.0, 2.0, y2}, TextFlow::Vertical);
            else
                DrawTextWrapPL(pl, text, align, {1.0, 1.0, 2.0, y2}, TextFlow::Vertical);
        }));
    };
    struct Case { TextAlign align; double top; };
    // The top is worked out from the free height. If a character were 0.4 cm high, t would be 1.2
    // and the text would start at 1.0, 1.4 or 1.8 in the box from 1 to 3.
    for (const Case &c : {Case{TextAlign::Top, 1.0}, Case{TextAlign::Center, 1.0 + (2.0 - t) / 2},
                          Case{TextAlign::Bottom, 3.0 - t}}) {
        // As long as the text fits, the box form and the wrapping form must place it identically;
        // they differ in how they handle text that is too long.
        for (bool box : {false, true}) {
            const QStringList ops = vertical(c.align, 3.0f, box);
            ASSERT_EQ(ops.size(), 3);
            double y = c.top;
            for (int i = 0; i < 3; ++i) {
                const QString ch = text.mid(i, 1);
                const int x = PLUnitX(float(1.0 + (1.0 - m.w(ch) / 100.0) / 2));
                EXPECT_EQ(ops[i], QStringLiteral("TextOut %1 %2 %3").arg(x).arg(PLUnitY(float(y))).arg(q(ch)))
                    << int(c.align) << " box " << box;
                // The height is added up in double and converted only for output, so the rounding
                // of one character does not carry over to the next.
                y += h;
            }
        }
    }
    // Justified over the height, and with a tenth of the height as inset.
    EXPECT_EQ(vertical(TextAlign::Justify, 3.0f, false),
              QStringList("TextRectJustTate 100 200 100 300 " + q(text)));
    EXPECT_EQ(vertical(TextAlign::JustifyInset, 3.0f, false),
              QStringList("TextRectJustTate 100 200 120 279 " + q(text)));   // 2.8 is 2.7999999 as a float
    // Too long for the box: condensed over the whole height.
    EXPECT_EQ(vertical(TextAlign::Center, 1.5f, true),
              QStringList("TextRectJustTate 100 200 100 150 " + q(text)));
}

TEST(PrintText, WrapEndsWhenABoxIsNarrowerThanACharacter)
{
    struct Case { QString text; float x1, x2; };
    // The widths run from slightly too small through zero to negative. A wrap that waits for a
    // piece to fit would never finish here, so at least one character has to be taken each time; a
    // mistake would show as a hang and not as a failed check.
    const Case cases[] = {
        {QStringLiteral("測"), 1.0f, 1.05f},
        {QStringLiteral("測定値"), 1.0f, 1.01f},
        {QStringLiteral("ABC"), 1.0f, 1.0f},
        {QStringLiteral("出来形"), 3.0f, 1.0f},   // X2 < X1
    };
    for (const Case &c : cases) {
        for (TextAlign align : kLineAligns) {
            const QStringList ops = bare(
                draw([&](TplPrev &pl) { DrawTextWrapPL(pl, c.text, align, {c.x1, 1.0, c.x2, 2.0},
                                                       TextFlow::Horizontal); }));
            // Every character is drawn exactly once.
            QString drawn;
            // Takes what lies between the first and last quote, so it works for whichever text
            // operation was logged. The number of pieces is left open; what counts is that
            // together they give the text in its order.
            for (const QString &op : ops) {
                const int a = op.indexOf(QLatin1Char('"'));
                drawn += op.mid(a + 1, op.lastIndexOf(QLatin1Char('"')) - a - 1);
            }
            EXPECT_EQ(drawn, c.text) << c.text.toStdString() << " align " << int(align);
        }
    }
}

TEST(PrintText, FitFontSize)
{
    const QString text = QStringLiteral("工事名称テスト");
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontSize(12);
    const double w = pl.TextWidth(text) / 100.0;
    // With half a centimetre to spare the current size comes back unchanged.
    EXPECT_DOUBLE_EQ(FitFontSizePL(pl, text, w + 0.5), 12.0);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 12.0);

    // The search measures at smaller sizes but must put the caller's 12 points back, and hands the
    // result over only as its return value.
    const double fitted = FitFontSizePL(pl, text, w * 0.7);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 12.0);
    EXPECT_LT(fitted, 12.0);
    pl.SetFontSize(fitted);
    EXPECT_LE(pl.TextWidth(text) / 100.0, w * 0.7);
    // One step of 0.1 above the result no longer fits, so the search returned the largest size
    // that does, not just some smaller one.
    pl.SetFontSize(fitted + 0.1);
    EXPECT_GT(pl.TextWidth(text) / 100.0, w * 0.7);
    // Each search starts from the size now set, so 12 has to be restored before the next one.
    pl.SetFontSize(12);

    // The search stops at 5 points even when the text still does not fit.
    const double floor = FitFontSizePL(pl, text, 0.01);
    EXPECT_LE(floor, 5.0);
    EXPECT_GT(floor, 4.85);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 12.0);
}

TEST(PrintText, DecimalSplit)
{
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontSize(10);
    // Drawn without the helper because the font size is checked while the component is still at
    // hand: the fraction is drawn smaller, and the 10 points must be back afterwards.
    DrawTextBoxPL(pl, QStringLiteral("12.34"), TextAlign::DecimalSplit, {1.0, 1.0, 3.0, 2.0}, TextFlow::Horizontal);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 10.0);
    pl.EndDoc();
    const QStringList ops = pl.PageLog(1);
    ASSERT_EQ(ops.size(), 2);
    // The whole-number part takes the lower half of the box, 150 to 200, at the full size.
    EXPECT_EQ(ops[0], QStringLiteral("TextRectLC 100 300 150 200 \"12\" font=\"ＭＳ 明朝\",10,0"));
    // The left edge of the fraction depends on the font, so the operation name and that edge are
    // cut off before comparing. What remains is the right edge 300, the upper half 100 to 150 and
    // the text, which keeps its point.
    EXPECT_EQ(ops[1].left(ops[1].indexOf(QLatin1String(" font="))).section(' ', 2),
              QStringLiteral("300 100 150 \".34\""));
    EXPECT_TRUE(ops[1].endsWith(QStringLiteral("font=\"ＭＳ 明朝\",8,0"))) << ops[1].toStdString();
    // Without a point the whole text is the fraction.
    EXPECT_EQ(bare(draw([](TplPrev &pl) { DrawTextBoxPL(pl, QStringLiteral("7"), TextAlign::DecimalSplit,
                                                        {1.0, 1.0, 3.0, 2.0}, TextFlow::Horizontal); })).size(), 1);
}

TEST(PrintText, PreviewTextMetricsChangeTheFontSize)
{
    TplPrev pl;
    pl.SetFontSize(10.7);
    // The size is cut to whole points before and after scaling: 10.7 becomes 10 and times 1.5
    // gives 15, then 15 times 0.5 is 7.5 and gives 7. The second call scales what the first left
    // behind, since neither restores the size, unlike FitFontSizePL.
    const double w = PreviewTextWidth(pl, QStringLiteral("規格値"), 1.5);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 15.0);
    EXPECT_DOUBLE_EQ(w, pl.TextWidth(QStringLiteral("規格値")) / 100.0);
    const double h = PreviewTextHeight(pl, QStringLiteral("規格値"), 0.5);
    EXPECT_DOUBLE_EQ(pl.FontSize(), 7.0);
    EXPECT_DOUBLE_EQ(h, pl.TextHeight(QStringLiteral("規格値")) / 100.0);
    EXPECT_GT(w, 0.0);
    EXPECT_GT(h, 0.0);
}

TEST(PrintText, ComponentWithoutADocumentRecordsNothing)
{
    TplPrev pl;
    DrawTextBoxPL(pl, QStringLiteral("x"), TextAlign::Left, {0, 0, 1, 1}, TextFlow::Horizontal);
    DrawLinePL(pl, 0, 0, 1, 1);
    EXPECT_TRUE(pl.Pages().empty());
    EXPECT_TRUE(pl.OperationLog().isEmpty());
    // Metrics need no document: "x" fits 1 cm at the size set.
    EXPECT_EQ(FitFontSizePL(pl, QStringLiteral("x"), 1.0), 10.0);
}

}  // namespace

// Text metrics need a Gui application. Qt reads this variable when that application is created, so
// it has to be set before then; the offscreen platform lets the tests run without a display.
static const testsupport::TestProgram program(testsupport::AppKind::Gui, [] { qputenv("QT_QPA_PLATFORM", "offscreen"); });

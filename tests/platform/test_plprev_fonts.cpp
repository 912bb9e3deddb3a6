// Print-preview component: text measured and drawn in several faces and
// styles in a row, and in documents one after another.
#include "plPrev.h"
#include "TestMain.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Checks that the width and look of a text depend on the face, style and size in force when it is
// measured or drawn, and not on what came before. Widths from TextWidth are held against widths
// computed straight from QFontMetricsF, operation logs of whole documents against logs of the same
// documents made earlier, and rendered pages against each other pixel by pixel.
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QStringList kTexts = {QStringLiteral("Wide Will"), QStringLiteral("iiiWWW 150"), QStringLiteral("出来形 ilW")};

// Width straight from the face's metrics, 0.1 mm.
int metricsWidth(const QString &name, int style, double size, const QString &text)
{
    TplPrev::State s;
    s.fontName = name;
    s.fontStyle = style;
    s.fontSize = size;
    // The advance comes in pixels of the reference font and is scaled to 0.1 mm before rounding.
    // The tests compare the result for exact equality with TextWidth.
    return qRound(QFontMetricsF(plmetrics::referenceFont(s)).horizontalAdvance(text)
                  * plmetrics::unitsPerRefPixel(size));
}

// Texts right-aligned at x 2000, so the log carries the widths.
QStringList document(const QString &name, int style, double size)
{
    TplPrev pl;
    pl.BeginDoc();
    pl.SetFontName(name);
    pl.SetFontStyle(style);
    pl.SetFontSize(size);
    int y = 100;
    for (const QString &t : kTexts) {
        // A text measured as 300 starts at x 1700; measured as 310 it would start at 1690 and the
        // log would differ.
        pl.TextOut(2000 - pl.TextWidth(t), y, t);
        y += 100;
    }
    pl.EndDoc();
    return pl.OperationLog();
}

TEST(PlPrevFonts, WidthsFollowTheFaceWhenFacesAlternate)
{
    TplPrev pl;
    struct Face { QString name; int style; };
    // Neighbours differ in name, so each step through the list switches the face. Plain kMincho
    // returns at the end, after the bold one and both of the other face.
    const Face faces[] = {{kMincho, 0}, {kPGothic, 0}, {kMincho, fsBold}, {kPGothic, fsBold | fsItalic}, {kMincho, 0}};
    // The second round measures every combination again once all have been used, so a width
    // remembered for the wrong face, style or size shows there.
    for (int round = 0; round < 2; ++round)
        for (const QString &t : kTexts)
            for (const Face &f : faces)
                for (double size : {10.0, 7.5}) {
                    pl.SetFontName(f.name);
                    pl.SetFontStyle(f.style);
                    pl.SetFontSize(size);
                    EXPECT_EQ(pl.TextWidth(t), metricsWidth(f.name, f.style, size, t))
                        << f.name.toStdString() << " style " << f.style << " " << t.toStdString();
                }
    // The faces differ, so a width of the wrong face would show.
    EXPECT_NE(metricsWidth(kMincho, 0, 10, kTexts[0]), metricsWidth(kPGothic, 0, 10, kTexts[0]));
}

TEST(PlPrevFonts, DocumentsInARowLogAsEachAlone)
{
    const QStringList mincho = document(kMincho, 0, 10);
    const QStringList gothic = document(kPGothic, fsBold, 12);
    // If the two logs were equal, the comparisons below could not tell one face from the other.
    EXPECT_NE(mincho, gothic);
    // Each document is made again after one in the other face, so state carried over between
    // TplPrev objects would change its log.
    EXPECT_EQ(document(kMincho, 0, 10), mincho);
    EXPECT_EQ(document(kPGothic, fsBold, 12), gothic);
}

TEST(PlPrevFonts, PagesDrawEachTextInItsOwnFace)
{
    const QString text = QStringLiteral("Wide Will 出来形");
    struct Face { QString name; int style; };
    struct Case { Face first, second; };
    // The second pair keeps the name and changes the style alone, so a switch that looked at names
    // only would draw the second text upright.
    const Case cases[] = {{{kMincho, 0}, {kPGothic, 0}}, {{kPGothic, 0}, {kPGothic, fsItalic}}};
    for (const Case &c : cases) {
        // The second text alone, and after a text in another face.
        TplPrev alone, mixed;
        alone.BeginDoc();
        alone.SetFontName(c.second.name);
        alone.SetFontStyle(c.second.style);
        alone.SetFontSize(20);
        alone.TextOut(200, 1500, text);
        alone.EndDoc();
        mixed.BeginDoc();
        mixed.SetFontName(c.first.name);
        mixed.SetFontStyle(c.first.style);
        mixed.SetFontSize(20);
        mixed.TextOut(200, 500, text);
        // The size is not set again: it stays at 20, as in the document with the second text
        // alone.
        mixed.SetFontName(c.second.name);
        mixed.SetFontStyle(c.second.style);
        mixed.TextOut(200, 1500, text);
        mixed.EndDoc();
        const QImage a = alone.RenderPage(1, 254);
        const QImage m = mixed.RenderPage(1, 254);
        // Two null images compare equal, so without this check a failed rendering could pass the
        // next comparison.
        ASSERT_FALSE(a.isNull());
        // The part from y 1000 down holds the text at 1500 and leaves out the one at 500, which
        // only the mixed document has.
        EXPECT_EQ(a.copy(0, 1000, 2100, 1970), m.copy(0, 1000, 2100, 1970)) << c.second.name.toStdString();
        // The first text shows in its own face.
        EXPECT_NE(a.copy(0, 1000, 2100, 1000), m.copy(0, 0, 2100, 1000)) << c.first.name.toStdString();
    }
}

}  // namespace

// Qt reads this variable when the application object is made, so it has to be set before then.
static const testsupport::TestProgram program(testsupport::AppKind::Gui, [] { qputenv("QT_QPA_PLATFORM", "offscreen"); });

// 土木現業所 sheets: thickness/width (16 lines of 1.2 cm) and height (3 and 5
// points): the unit note printed on every page whatever the notes switch,
// the stacked survey-point prefix of the five-point sheet, the cells of a
// thickness row, column heads with units, the frame lines and fitted header
// values.
#include "SheetFixture.h"

#include "DogenAtusa.h"
#include "DogenTakasa.h"
#include "Print.h"

#include <algorithm>

using namespace sheettest;

namespace {

using Dogen = SheetFixture;

// Records the 土木現業所 sheets on a logging printer and compares the logged texts, boxes, font sizes
// and line segments with positions written as sheet origin plus offset in cm. A test fills the
// fixture's record, sets the registry strings or store switches it depends on, and then records
// either whole pages with recordLayout or a single frame with recordFrame. Lines are then looked
// up by their full text and measured with boxOf and fontSizeOf. The record and the settings
// outlive one pass of a loop, so what a case changes stays in force until it is set again, and
// settings have to be written before the recording starts.
TEST_F(Dogen, UnitNoteOnEveryHeightPageWhateverTheNotesSwitch)
{
    const QString note = QStringLiteral("（記入要領）設計値・測定値の単位はcm、差の単位はmmとする");
    const QString thicknessNote = QStringLiteral("（記入要領）  １．単位は厚さ㎜幅㎝とする。");
    // ox is the left origin of the sheet in cm; the five-point sheet starts at 2.0 and the other
    // two at 2.2, so the expected box has to be built per case.
    struct Case { const SheetLayoutDef &(*def)(); int points; float ox; };
    const Case cases[] = {{DogenTakasaLayout, 3, 2.2f}, {DogenTakasa5Layout, 5, 2.0f}, {DogenAtusaLayout, 1, 2.2f}};
    for (const Case &c : cases) {
        for (const int notes : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.points) + " points, notes " + std::to_string(notes));
            hyoujyunStore().noteSwitch = notes;
            // 18 rows are enough for a second page on all three sheets: the height sheets hold 17
            // rows a page and the thickness sheet 16.
            fillSheet(*rec, "1", c.points, 18);
            // These are the units the expected note names: cm for design and measured values, mm
            // for the difference.
            rec->nyuryoku1 = "cm";
            rec->nyuryoku2 = "mm";
            TplPrev pl;
            ASSERT_EQ(recordLayout(pl, *rec, c.def()), 2);
            for (int p = 1; p <= 2; ++p) {
                const QStringList n = linesWithText(pl, p, note);
                if (c.points == 1) {
                    // The thickness sheet has no unit note; its notes follow the switch.
                    EXPECT_TRUE(n.isEmpty());
                    // The switch value doubles as the expected count: 0 gives no line, 1 gives one
                    // line on each page.
                    EXPECT_EQ(linesWithText(pl, p, thicknessNote).size(), notes);
                    continue;
                }
                ASSERT_EQ(n.size(), 1) << "page " << p;
                EXPECT_TRUE(n[0].startsWith("TextRectLC")) << n[0].toStdString();
                // boxOf gives left, right, top, bottom. The note starts 14.7 cm below the origin,
                // which is where the table ends: 2.8 cm of heads plus 17 rows of 0.7 cm.
                EXPECT_EQ(boxOf(n[0]), (QList<int>{PLUnitX(c.ox), PLUnitX(c.ox + 24.3f), PLUnitY(3.3f + 14.7f),
                                                   PLUnitY(3.3f + 15.2f)}));
                EXPECT_EQ(fontSizeOf(n[0]), 11);
            }
        }
    }
}

TEST_F(Dogen, FivePointSheetStacksTheSurveyPointPrefix)
{
    // Both sheets get the same two fields, one without KP and one that already carries it. The
    // three-point sheet joins the prefix and the field into one text, the five-point sheet splits
    // the row into two half-lines.
    for (const int points : {3, 5}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        fillSheet(*rec, "1", points, 2);
        // With this setting the prefix is KP.
        rec->sokutenmei = "1";
        setField(0, 2, "0+20.0");
        setField(1, 2, "KP0+20.0");
        TplPrev pl;
        recordLayout(pl, *rec, points == 3 ? DogenTakasaLayout() : DogenTakasa5Layout());
        const float ox = points == 3 ? 2.2f : 2.0f;
        const float top = 3.3f + 2.8f;
        if (points == 3) {
            const QStringList joined = linesWithText(pl, 1, "KP0+20.0");
            // Two matches show both halves of the rule: 0+20.0 gets the prefix, and KP0+20.0 is
            // not given a second one.
            ASSERT_EQ(joined.size(), 2);
            EXPECT_EQ(boxOf(joined[0]).value(0), PLUnitX(ox + 0.1f));
            // A joined label takes the full row of 0.7 cm, 70 units of 0.1 mm; the tolerance of 1
            // absorbs rounding of the two edges.
            EXPECT_NEAR(boxOf(joined[0]).value(3) - boxOf(joined[0]).value(2), 70, 1);
            // linesWithText compares whole texts, so a KP inside a joined label does not count; a
            // hit here would be a separately drawn prefix.
            EXPECT_TRUE(linesWithText(pl, 1, "KP").isEmpty());
            continue;
        }
        const QString prefix = linesWithText(pl, 1, "KP").value(0);
        const QString field = linesWithText(pl, 1, "0+20.0").value(0);
        const QString whole = linesWithText(pl, 1, "KP0+20.0").value(0);
        // value(0) gives an empty string when no line matches. The test has to stop here, because
        // the checks below index into the boxes directly.
        ASSERT_FALSE(prefix.isEmpty());
        ASSERT_FALSE(field.isEmpty());
        ASSERT_FALSE(whole.isEmpty());
        const QList<int> p = boxOf(prefix), v = boxOf(field), w = boxOf(whole);
        EXPECT_EQ(p[0], PLUnitX(ox + 0.05f));
        // Prefix and field share their left edge, so they read as one label on two half-lines.
        EXPECT_EQ(v[0], p[0]);
        // Row 0 runs from 6.1 to 6.8 cm: KP takes 6.10 to 6.45 and 0+20.0 takes 6.45 to 6.80. Row
        // 1 needs no added prefix and keeps the whole height, 6.8 to 7.5.
        EXPECT_NEAR(p[2], PLUnitY(top), 1);
        EXPECT_NEAR(p[3], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(v[2], PLUnitY(top + 0.35f), 1);
        EXPECT_NEAR(v[3], PLUnitY(top + 0.7f), 1);
        EXPECT_NEAR(w[2], PLUnitY(top + 0.7f), 1);
        EXPECT_NEAR(w[3], PLUnitY(top + 1.4f), 1);
        for (const QString &l : {prefix, field, whole})
            EXPECT_EQ(fontSizeOf(l), 10) << l.toStdString();
    }
}

TEST_F(Dogen, ThicknessRowCells)
{
    // With this setting a positive difference prints with its sign, so the stored 2 is expected as
    // +2.
    WriteRegString("Sheetpurasu", "True");
    fillSheet(*rec, "1", 1, 1);  // design 150, measured 149, difference -1
    setField(0, 3, "CL");
    // The measured value and the difference are replaced to get a positive difference; the filled
    // -1 would not show whether a plus is added.
    setField(0, 5, "152");
    setField(0, 6, "2");
    setField(0, 7, QStringLiteral("立会"));
    TplPrev pl;
    recordLayout(pl, *rec, DogenAtusaLayout());
    // The first row starts below 4.6 cm of heads, at 7.4 cm on the page, and ends 1.2 cm lower at
    // 8.6.
    const float ox = 2.2f, top = 2.8f + 4.6f;
    // Right-aligned cells are checked by their right edge and the others by their left, since that
    // is the edge the text hangs on; edge is the index into the box.
    struct Cell { QString text; const char *op; int edge; float x; };
    // edge 0: left edge of the box, 1: right edge.
    const Cell cells[] = {
        {"No.1", "TextRectLC", 0, 0.6f}, {"CL", "TextRectCC", 0, 2.4f},     {"150", "TextRectRC", 1, 6.1f},
        {"152", "TextRectRC", 1, 8.4f},  {"+2", "TextRectRC", 1, 9.8f},     {"立会", "TextRectCC", 0, 10.1f},
    };
    for (const Cell &c : cells) {
        const QString l = linesWithText(pl, 1, c.text).value(0);
        ASSERT_FALSE(l.isEmpty()) << c.text.toStdString();
        EXPECT_TRUE(l.startsWith(c.op)) << l.toStdString();
        EXPECT_EQ(boxOf(l).value(c.edge), PLUnitX(ox + c.x)) << l.toStdString();
        EXPECT_NEAR(boxOf(l).value(2), PLUnitY(top), 1) << l.toStdString();
        EXPECT_NEAR(boxOf(l).value(3), PLUnitY(top + 1.2f), 1) << l.toStdString();
        EXPECT_EQ(fontSizeOf(l), 11) << l.toStdString();
    }
    // Centred text depends on both edges, so the two centred cells get their right edge checked as
    // well.
    EXPECT_EQ(boxOf(linesWithText(pl, 1, "CL").value(0)).value(1), PLUnitX(ox + 3.9f));
    EXPECT_EQ(boxOf(linesWithText(pl, 1, QStringLiteral("立会")).value(0)).value(1), PLUnitX(ox + 16.4f));
}

TEST_F(Dogen, ColumnHeadsShowUnitsOnlyWithSheetTani)
{
    struct Case {
        SheetFrameFn frame;
        const char *tani;
        const char *headOp;   // operation of the 設計値 head
        double headSize;
        QString group;        // first point-group head (empty: none)
        double groupSize;
        int units;            // "(mm)" lines
    };
    // A point has three value columns, so the unit lines come to 3 for thickness, 3 x 3 = 9 for
    // three points and 5 x 3 = 15 for five.
    const Case cases[] = {
        {DogenAtusaForm, "True", "TextRectCC", 11, "", 0, 3},
        {DogenAtusaForm, "False", "TextRectJust", 11, "", 0, 0},
        {DogenTakasaForm, "True", "TextRectJust", 10, "左側", 11, 9},
        {DogenTakasaForm, "False", "TextRectJust", 11, "左側", 11, 0},
        {DogenTakasa5Form, "True", "TextRectCC", 9, "左側２", 10, 15},
        {DogenTakasa5Form, "False", "TextRectCC", 10, "左側２", 10, 0},
    };
    // One record with three points serves all three frames; what differs between the cases is the
    // frame function and the SheetTani setting.
    fillSheet(*rec, "1", 3, 1);
    for (const Case &c : cases) {
        WriteRegString("SheetTani", c.tani);
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        // The loop variable is a reference into the array, so the pointer difference is the index
        // of the case; with a copy it would be meaningless.
        const std::string name = std::to_string(&c - cases) + " " + c.tani;
        const QString head = linesWithText(pl, 1, "設計値").value(0);
        EXPECT_TRUE(head.startsWith(c.headOp)) << name << " " << head.toStdString();
        EXPECT_EQ(fontSizeOf(head), c.headSize) << name;
        EXPECT_EQ(pageTexts(pl, 1).count("(mm)"), c.units) << name;
        // The thickness frame has no point groups, so there is no group head to measure.
        if (!c.group.isEmpty()) {
            EXPECT_EQ(fontSizeOf(linesWithText(pl, 1, c.group).value(0)), c.groupSize) << name;
        }
    }
    // Thickness heads with units: the name in the upper half of the head row, the unit below.
    WriteRegString("SheetTani", "True");
    TplPrev pl;
    recordFrame(pl, DogenAtusaForm, *rec);
    const QList<int> name = boxOf(linesWithText(pl, 1, "設計値").value(0));
    const QList<int> unit = boxOf(linesWithText(pl, 1, "(mm)").value(0));
    // The sizes are checked before indexing, so a head that was not found ends the test here.
    ASSERT_EQ(name.size(), 4);
    ASSERT_EQ(unit.size(), 4);
    // The name runs from 6.2 to 6.8 cm and the unit from 6.8 to 7.4, which is exactly where the
    // first row begins.
    EXPECT_NEAR(name[2], PLUnitY(2.8f + 3.4f), 1);
    EXPECT_NEAR(name[3], PLUnitY(2.8f + 4.0f), 1);
    EXPECT_NEAR(unit[2], PLUnitY(2.8f + 4.0f), 1);
    EXPECT_NEAR(unit[3], PLUnitY(2.8f + 4.6f), 1);
}

// Straight segments drawn on a page (MoveTo/LineTo pairs), in 0.1 mm.
struct Segment {
    int x1, y1, x2, y2;
};
// Replays the pen over the page log: MoveTo sets the position, LineTo adds a segment from the last
// position. MoveTo 10 20, LineTo 50 20, LineTo 50 60 gives (10,20)-(50,20) and (50,20)-(50,60).
QList<Segment> pageSegments(const TplPrev &pl, int page)
{
    QList<Segment> out;
    int x = 0, y = 0;
    for (const QString &l : pl.PageLog(page)) {
        const QStringList p = l.split(QLatin1Char(' '));
        // The length is tested first, so p[1] and p[2] below exist; other drawing operations are
        // skipped without moving the pen.
        if (p.size() < 3 || (p[0] != "MoveTo" && p[0] != "LineTo"))
            continue;
        const int nx = p[1].toInt(), ny = p[2].toInt();
        if (p[0] == "LineTo")
            out << Segment{x, y, nx, ny};
        // The pen moves after both operations, which is what lets one MoveTo start a chain of
        // LineTo calls.
        x = nx;
        y = ny;
    }
    return out;
}

TEST_F(Dogen, FrameLinesLieWhereTheLayoutPutsThem)
{
    // Segments relative to the origin, cm.
    struct Rule {
        // Each rule has to be found among the drawn segments; segments that match no rule are not
        // reported.
        float x1, y1, x2, y2;
    };
    struct Case {
        const char *name;
        SheetFrameFn frame;
        float ox, oy;
        QList<Rule> rules;
    };
    QList<Rule> atusa{{2.4f, 2.0f, 2.4f, 3.4f}, {0.5f, 2.7f, 7.5f, 2.7f}, {11.0f, 3.1f, 16.5f, 3.1f}};
    for (const float x : {0.5f, 2.4f, 3.9f, 6.2f, 8.5f, 10.0f})
        atusa << Rule{x, 3.4f, x, 23.8f};
    // i = 0 is the top of the head row at 3.4, i = 1 the top of the first data row at 4.6 and i =
    // 16 that of the last at 22.6. The sum is made in double and narrowed once, because the
    // comparison below is exact to the unit.
    for (int i = 0; i <= 16; ++i)
        atusa << Rule{0.5f, float(3.4 + 1.2 * i), 16.5f, float(3.4 + 1.2 * i)};

    QList<Rule> three{{2.12f, 0, 2.12f, 1.4f},        {0, 0.7f, 7.4f, 0.7f},       {8.6f, 0.7f, 17.0f, 0.7f},
                      {18.15f, 1.12f, 24.3f, 1.12f}, {2.12f, 2.1f, 19.16f, 2.1f}};
    for (int g = 0; g < 3; ++g) {
        // Groups start at 2.12, 7.80 and 13.48 and the last ends at 19.16, the right end of the
        // rule at 2.1 above. The inner lines part design, measured and difference.
        const float G = 2.12f + 5.68f * float(g);
        three << Rule{G, 1.4f, G, 14.7f} << Rule{G + 2.09f, 2.1f, G + 2.09f, 14.7f}
              << Rule{G + 4.29f, 2.1f, G + 4.29f, 14.7f} << Rule{G + 5.68f, 1.4f, G + 5.68f, 14.7f};
    }
    // From 2.8, the top of the first row, to 14.7, the bottom of the 17th.
    for (int i = 1; i <= 18; ++i)
        three << Rule{0, float(2.1 + 0.7 * i), 24.3f, float(2.1 + 0.7 * i)};

    QList<Rule> five{{1.6f, 0, 1.6f, 14.7f},        {0, 0.7f, 5.9f, 0.7f},       {7.6f, 0.7f, 18.0f, 0.7f},
                     {20.15f, 1.12f, 26.3f, 1.12f}, {1.6f, 2.1f, 24.1f, 2.1f}};
    for (int g = 0; g < 5; ++g) {
        // Groups start at 1.6 and end at 24.1. Only the right edges are added here, since the
        // full-height line at 1.6 closes the first group on the left.
        const float G = 1.6f + 4.5f * float(g);
        five << Rule{G + 1.6f, 2.1f, G + 1.6f, 14.7f} << Rule{G + 3.2f, 2.1f, G + 3.2f, 14.7f}
             << Rule{G + 4.5f, 1.4f, G + 4.5f, 14.7f};
    }
    for (int i = 0; i <= 16; ++i)
        five << Rule{0, float(2.8 + 0.7 * i), 26.5f, float(2.8 + 0.7 * i)};

    const Case cases[] = {
        {"thickness", DogenAtusaForm, 2.2f, 2.8f, atusa},
        {"3 points", DogenTakasaForm, 2.2f, 3.3f, three},
        {"5 points", DogenTakasa5Form, 2.0f, 3.3f, five},
    };
    // The setting and a detail text together select the header variant with a detail, and the
    // header rules above belong to that variant.
    WriteRegString("SheetSaimokuPrint", "True");
    fillSheet(*rec, "1", 3, 1);
    rec->SaimokuMei = QStringLiteral("粒調");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TplPrev pl;
        recordFrame(pl, c.frame, *rec);
        const QList<Segment> drawn = pageSegments(pl, 1);
        for (const Rule &r : c.rules) {
            // The origin is added before the conversion to units, so the whole page position is
            // rounded once instead of two parts separately.
            const Segment want{PLUnitX(c.ox + r.x1), PLUnitY(c.oy + r.y1), PLUnitX(c.ox + r.x2), PLUnitY(c.oy + r.y2)};
            // All four coordinates have to be equal; there is no tolerance here.
            const auto near = [](const Segment &a, const Segment &b) {
                return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
            };
            // A line may be drawn from either end, so each segment is also compared with its ends
            // swapped.
            const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Segment &d) {
                return near(d, want) || near(Segment{d.x2, d.y2, d.x1, d.y1}, want);
            });
            EXPECT_TRUE(found) << "(" << r.x1 << ", " << r.y1 << ") - (" << r.x2 << ", " << r.y2 << ")";
        }
    }
}

TEST_F(Dogen, HeaderValuesFittedAndDetailNeverLargerThanTheWorkType)
{
    fillSheet(*rec, "1", 3, 1);
    rec->kousyumei = QStringLiteral("路盤工");
    rec->koukumei = QStringLiteral("第1工区");
    // The section name follows the work type in brackets when this is on, which is how the two
    // expected texts below are put together.
    WriteRegString("SheetKoukuNamePrint", "True");
    WriteRegString("SheetSaimokuPrint", "True");
    const QString kousyu = QStringLiteral("路盤工 (第1工区)");
    const QString longKousyu = QStringLiteral("上層路盤工・下層路盤工・基層工 (第1工区)");

    // Plain variant: 3 points at 11 without fitting, 5 points fitted to 4.0 cm.
    rec->kousyumei = QStringLiteral("上層路盤工・下層路盤工・基層工");
    // The detail setting is already on, yet the header stays plain while SaimokuMei holds no text.
    for (const SheetFrameFn frame : {DogenTakasaForm, DogenTakasa5Form, DogenAtusaForm}) {
        TplPrev pl;
        recordFrame(pl, frame, *rec);
        const QString l = linesWithText(pl, 1, longKousyu).value(0);
        ASSERT_FALSE(l.isEmpty());
        if (frame == DogenTakasa5Form)
            EXPECT_LT(fontSizeOf(l), 11);
        else
            EXPECT_EQ(fontSizeOf(l), 11);
    }

    // Detail variant: a short detail after a shrunk work type takes the work type's size.
    rec->SaimokuMei = QStringLiteral("粒調");
    for (const SheetFrameFn frame : {DogenTakasaForm, DogenTakasa5Form}) {
        TplPrev pl;
        recordFrame(pl, frame, *rec);
        const double k = fontSizeOf(linesWithText(pl, 1, longKousyu).value(0));
        const double d = fontSizeOf(linesWithText(pl, 1, QStringLiteral("粒調")).value(0));
        // The size must be below 11 for the next check to prove anything: otherwise equal sizes
        // could just mean that both texts fitted.
        EXPECT_LT(k, 11);
        EXPECT_EQ(d, k);
    }
    // The thickness sheet fits the detail from 11 again.
    TplPrev pl;
    // The same long work type is still set, so a detail at 11 shows that its size is found
    // separately on this sheet.
    recordFrame(pl, DogenAtusaForm, *rec);
    EXPECT_EQ(fontSizeOf(linesWithText(pl, 1, QStringLiteral("粒調")).value(0)), 11);

    rec->kousyumei = QStringLiteral("路盤工");
    // Without a detail text the 細目名 label goes too, although SheetSaimokuPrint is still True.
    rec->SaimokuMei.clear();
    TplPrev plain;
    recordFrame(plain, DogenAtusaForm, *rec);
    EXPECT_TRUE(pageTexts(plain, 1).contains(kousyu));
    EXPECT_FALSE(pageTexts(plain, 1).contains(QStringLiteral("細目名")));
}

}  // namespace

// Print styles: pen styles, digit masks, 80 %/50 % value texts and the colour
// of a printed difference.
#include "DataSheet.h"
#include "PrintStyle.h"
#include "Registry.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(PrintStyle, GetPStyleMapsLineKinds)
{
    // Just the exact texts for solid and dotted, and the empty text, have a style of their own.
    // Everything else becomes dash-dot, even 点線 and a solid name with a blank behind it.
    const struct { const char *text; TPenStyle style; } cases[] = {
        {"実線", psSolid}, {"", psSolid},  {"破線", psDot},
        {"鎖線", psDashDot}, {"点線", psDashDot}, {"実線 ", psDashDot},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPStyle(QString::fromUtf8(c.text)), c.style) << c.text;
}

TEST(PrintStyle, PenStyleReadsTheStoredLineKindsInColumnOrder)
{
    TempSettings settings;
    // seventh token empty → 規2 stays solid
    WriteRegString("qx71DekigataHyoujyunSensyu",
                   QStringLiteral("破線\t実線\t鎖線\t実線\t破線\t鎖線\t\t破線\t実線\t鎖線\t"));
    THyoujyunStore store;
    // The stored string must be written before this call, which loads it into the store. Tokens
    // one to five are the series kinds, six to ten the limit kinds.
    store.MakeHyoujyun();
    // Index 1 of the limit kinds is the empty seventh token. It already reads solid here, so the
    // default is filled in on loading and not only by GetPStyle.
    EXPECT_EQ(store.limitLineKinds[1], QStringLiteral("実線"));

    const ChartStyles s = PenStyle(store);
    EXPECT_EQ(s.L2, psDot);   // seriesLineKinds column 0
    EXPECT_EQ(s.L1, psSolid);
    EXPECT_EQ(s.C, psDashDot);
    EXPECT_EQ(s.R1, psSolid);
    EXPECT_EQ(s.R2, psDot);
    EXPECT_EQ(s.ki1, psDashDot);
    EXPECT_EQ(s.ki2, psSolid);
    EXPECT_EQ(s.he, psDot);
    EXPECT_EQ(s.p50, psSolid);
    EXPECT_EQ(s.p80, psDashDot);  // limitLineKinds column 4
}

TEST(PrintStyle, GetKetasuSetsEachPairAndLeavesUnknownSettingsAlone)
{
    const struct {
        const char *s1, *s2, *sa;
        const char *m1, *m2, *ma;
        int i1, i2, ia;
    } cases[] = {
        {"2", "3", "1", "0.00", "0.000", "0.0", 2, 3, 1},
        {"0", "0", "0", "0", "0", "0", 0, 0, 0},
        {"3", "2", "4", "0.000", "0.00", "caller", 3, 2, 9},   // "4" leaves the caller's pair
        {"", " 1", "x", "caller", "caller", "caller", 9, 9, 9},
    };
    for (const auto &c : cases) {
        // A mask and a count that no setting produces, so a pair left alone is easy to tell from
        // one that was set. Mask and decimals must change together.
        const SheetNumberFormat caller{"caller", 9};
        const SheetFormats f = GetKetasu(c.s1, c.s2, c.sa, SheetFormats{caller, caller, caller});
        const QString name = QString("%1/%2/%3").arg(c.s1, c.s2, c.sa);
        EXPECT_EQ(f.design.mask, c.m1) << name.toStdString();
        EXPECT_EQ(f.average.mask, c.m2) << name.toStdString();
        EXPECT_EQ(f.difference.mask, c.ma) << name.toStdString();
        EXPECT_EQ(f.design.decimals, c.i1) << name.toStdString();
        EXPECT_EQ(f.average.decimals, c.i2) << name.toStdString();
        EXPECT_EQ(f.difference.decimals, c.ia) << name.toStdString();
    }
}

TEST(PrintStyle, DekiKikakuKeisanRoundsAsChosen)
{
    TempSettings settings;
    // Rounding up goes away from zero and rounding down towards it, so -2.4 gives -3 and -2.
    // Without rounding, one decimal remains, decided on the decimal value: 0.15 lies slightly
    // below the half in binary and still gives 0.2.
    const struct { const char *how; const char *roundOn; double v; const char *text; } cases[] = {
        {"丸めない", "", -2.4, "-2.4"},
        {"切上", "", -2.4, "-3"},
        {"切下", "", -2.4, "-2"},
        {"四捨五入", "", -2.4, "-2"},
        {"四捨五入", "TRUE", 2.5, "2"},
        {"四捨五入", "", 2.5, "3"},
        {"四捨五入", "True", 2.5, "3"},      // only "TRUE" rounds half to even
        {"切上", "", 2.1, "3"},
        {"切上", "", 3.0, "3"},
        {"切下", "", 2.9, "2"},
        {"切下", "", -0.4, "0"},             // never "-0"
        {"四捨五入", "", -0.4, "0"},
        {"丸めない", "", 0.15, "0.2"},       // decimal half away from zero
        {"丸めない", "", 0.25, "0.3"},
        {"丸めない", "", -1.25, "-1.3"},
        {"丸めない", "", -0.04, "0.0"},
        {"丸めない", "", 12.0, "12.0"},
        {"", "", 1.26, "1.3"},                // missing → one decimal
        {"ROUND", "", 7.0, "7.0"},            // unknown text → one decimal
    };
    for (const auto &c : cases) {
        // Written for every row, also when empty, so that "TRUE" from an earlier row does not stay
        // in force.
        WriteRegString("RoundON", c.roundOn);
        EXPECT_EQ(DekiKikakuKeisan(c.v, QString::fromUtf8(c.how)), QString::fromUtf8(c.text))
            << c.how << " " << c.roundOn << " " << c.v;
    }
}

TEST(PrintStyle, SheetSaColorByTheMinusSwitch)
{
    TempSettings settings;
    THyoujyunStore store;
    // The difference colour is the third entry; the other two differ from it so that a wrong index
    // would show.
    store.sheetColours = {111, 222, 255};
    const int black = 0, sa = 255;
    // With exactly "True" just negative numbers get the colour, and zero, text and empty stay
    // black. Any other switch value, "true" included, colours every difference.
    const struct { const char *sw; const char *text; int color; } cases[] = {
        {"True", "-0.5", sa},  {"True", "0", black},  {"True", "+1.2", black},
        {"True", "abc", black}, {"True", "", black},   {"True", "-12", sa},
        {"False", "-0.5", sa}, {"False", "0", sa},    {"False", "+1.2", sa},
        {"true", "-0.5", sa},  {"true", "1", sa},     {"", "1", sa},
    };
    for (const auto &c : cases) {
        // The switch is stored before the settings are read, because SheetSaColor sees only the
        // flag it is handed. The colour comes from the local store, not from the run-time one.
        WriteRegString("SheetSamainasuColor", c.sw);
        EXPECT_EQ(SheetSaColor(store, c.text, ReadSheetSettings(hyoujyunStore()).minusColour), c.color) << c.sw << " " << c.text;
    }
}

TEST(PrintStyle, SheetSaColorReadsTheRunTimeStore)
{
    TempSettings settings;
    WriteRegString("SheetSamainasuColor", "False");
    // Changes the shared run-time store itself; the later MakeHyoujyun call loads it afresh, so
    // 4242 does not reach other tests.
    hyoujyunStore().sheetColours[2] = 4242;
    // Read once and kept: with the flag off the positive "1" is coloured too, so both results
    // below depend on the stored colour alone.
    const bool minusColour = ReadSheetSettings(hyoujyunStore()).minusColour;
    EXPECT_EQ(SheetSaColor(hyoujyunStore(), QStringLiteral("1"), minusColour), 4242);
    MakeHyoujyun();  // nothing stored: black
    EXPECT_EQ(SheetSaColor(hyoujyunStore(), QStringLiteral("1"), minusColour), 0);
}

static const testsupport::TestProgram program(testsupport::AppKind::Core);

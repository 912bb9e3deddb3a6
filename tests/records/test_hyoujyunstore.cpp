// Standard values: the settings layout written by 登録 and read back, the
// defaults of a first run and the print switches (the dialog over the store
// in tests/entry/test_hyoujyun.cpp).
#include "HyoujyunStore.h"
#include "Registry.h"
#include "Settings.h"
#include "TabRow.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace hyoujyun;

namespace {
// The line kind that a missing or empty entry falls back to.
const QString J = QStringLiteral("実線");

// The stored names of the standard values.
const char *const kColor1 = "qx71DekigataColor1";
const char *const kColor2 = "qx71DekigataColor2";
const char *const kHyoujyun = "qx71DekigataHyoujyun";
const char *const kSensyu = "qx71DekigataHyoujyunSensyu";
const char *const kColor3 = "qx71DekigataColor3";
const char *const k80Color = "DEKISyanaiKikaku80Color";
const char *const k50Color = "DEKISyanaiKikaku50Color";
const char *const k80PenStyle = "DEKISyanaiKikaku80PenStyle";
const char *const k50PenStyle = "DEKISyanaiKikaku50PenStyle";
const char *const kMarume = "DekiKikakuMarumehouhou";

// The five series colours of a first run, in the order in which they open the kColor2 text.
std::array<int, 5> ad3Defaults() { return {65280, 16744448, 32896, 16711808, 16744576}; }
}  // namespace

TEST(HyoujyunStore, FirstRunGivesTheDefaults)
{
    TempSettings settings;
    THyoujyunStore store;
    // These are set beforehand to show that the load overwrites what the store held, even when
    // nothing is stored.
    store.seriesLineKinds.fill("破線");
    store.companyName = "old";
    store.MakeHyoujyun();

    for (int c : store.histColours)
        EXPECT_EQ(c, 8454143);
    EXPECT_EQ(store.seriesColours, ad3Defaults());
    EXPECT_EQ(store.limitColours, (std::array<int, 3>{255, 16711680, 0}));
    EXPECT_EQ(store.gridPercentColours, (std::array<int, 3>{12632256, 4227327, 4227072}));
    for (const QString &k : store.seriesLineKinds)
        EXPECT_EQ(k, J);
    for (const QString &k : store.limitLineKinds)
        EXPECT_EQ(k, J);
    EXPECT_EQ(store.sheetColours, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(store.companyName, "");
    EXPECT_EQ(store.noteSwitch, 0);
    EXPECT_EQ(store.limitTextSwitch, 1);

    // the dialog's values write their defaults when missing
    store.LoadSyanaiValues();
    // Loading these values also writes the missing ones, so the settings hold them before any
    // Save.
    EXPECT_EQ(ReadRegString(k80Color), "255");
    EXPECT_EQ(ReadRegString(k50Color), "16711680");
    EXPECT_EQ(ReadRegString(k80PenStyle), J);
    EXPECT_EQ(ReadRegString(k50PenStyle), J);
    EXPECT_EQ(store.company80Colour, 255);
    EXPECT_EQ(store.company50Colour, 16711680);
}

TEST(HyoujyunStore, SaveWritesTheExactLayout)
{
    TempSettings settings;
    THyoujyunStore store;
    store.MakeHyoujyun();
    store.LoadSyanaiValues();
    store.Save();

    const QString c1 = ReadRegString(kColor1);
    // Each of the 41 colours is followed by a tab, the last one too.
    EXPECT_EQ(c1, QString("8454143\t").repeated(41));
    // Five series, three limit and three grid colours in one list of 11, here without a tab at the
    // end.
    EXPECT_EQ(ReadRegString(kColor2),
              "65280\t16744448\t32896\t16711808\t16744576\t255\t16711680\t0\t12632256\t4227327\t4227072");
    // Line feeds part the text into four: three rows of seven units, each unit followed by a tab,
    // then the company name and the note switch. With nothing entered only the tabs and the 0
    // remain.
    EXPECT_EQ(ReadRegString(kHyoujyun), "\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\n\t0\t");
    // Five series and five limit line kinds share this text, although there are only three limit
    // colours.
    EXPECT_EQ(ReadRegString(kSensyu), QString(J + "\t").repeated(10));
    // The three sheet colours come first, the limit text switch last.
    EXPECT_EQ(ReadRegString(kColor3), "0\t0\t0\t1");
    EXPECT_EQ(ReadRegString(kMarume), QStringLiteral("丸めない"));

    // unchanged values → byte-identical texts
    const QStringList names{kColor1, kColor2, kHyoujyun, kSensyu, kColor3, k80Color, k50Color,
                            k80PenStyle, k50PenStyle, kMarume};
    QStringList before;
    for (const QString &n : names)
        before << ReadRegString(n);
    // A second store loads and saves the texts, so a load that changed a value or a save that
    // wrote it differently would show up here.
    THyoujyunStore again;
    again.MakeHyoujyun();
    again.LoadSyanaiValues();
    again.Save();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadRegString(names[i]), before[i]) << names[i].toStdString();
    EXPECT_EQ(ReadRegString(kHyoujyun).count('\n'), 3);
}

TEST(HyoujyunStore, EditedValuesRoundTrip)
{
    TempSettings settings;
    THyoujyunStore a;
    // The values all differ, from 7 to 40007, so that a shifted or swapped position cannot pass
    // unnoticed.
    for (int i = 0; i < 41; ++i)
        a.histColours[i] = i * 1000 + 7;
    a.seriesColours = {1, 2, 3, 4, 5};
    a.limitColours = {6, 7, 8};
    a.gridPercentColours = {9, 10, 16777215};
    a.seriesLineKinds = {"破線", "鎖線", J, "破線", J};
    a.limitLineKinds = {J, "鎖線", "破線", J, "鎖線"};
    a.sheetColours = {255, 32768, 16711680};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c)
            a.units[r][c] = QString("u%1%2").arg(r).arg(c);
    a.companyName = QStringLiteral("北海道建設株式会社");
    a.noteSwitch = 1;
    a.limitTextSwitch = 0;
    a.company80Colour = 123;
    a.company50Colour = 456;
    a.company80LineKind = "鎖線";
    a.company50LineKind = "";  // written as 実線
    a.roundingIndex = 3;
    a.Save();

    THyoujyunStore b;
    // Both loads are needed: the first reads the shared layout, the second the company colours and
    // line kinds and the rounding.
    b.MakeHyoujyun();
    b.LoadSyanaiValues();
    EXPECT_EQ(b.units, a.units);
    EXPECT_EQ(b.histColours, a.histColours);
    EXPECT_EQ(b.seriesColours, a.seriesColours);
    EXPECT_EQ(b.limitColours, a.limitColours);
    EXPECT_EQ(b.gridPercentColours, a.gridPercentColours);
    EXPECT_EQ(b.seriesLineKinds, a.seriesLineKinds);
    EXPECT_EQ(b.limitLineKinds, a.limitLineKinds);
    EXPECT_EQ(b.sheetColours, a.sheetColours);
    EXPECT_EQ(b.companyName, a.companyName);
    EXPECT_EQ(b.noteSwitch, 1);
    EXPECT_EQ(b.limitTextSwitch, 0);
    EXPECT_EQ(b.company80Colour, 123);
    EXPECT_EQ(b.company50Colour, 456);
    EXPECT_EQ(b.company80LineKind, "鎖線");
    EXPECT_EQ(b.company50LineKind, J);
    EXPECT_EQ(b.roundingIndex, 3);
    EXPECT_EQ(ReadRegString(kMarume), QStringLiteral("四捨五入"));
}

TEST(HyoujyunStore, TabsAndLineBreaksInStandardValuesReadBackExactly)
{
    TempSettings settings;
    THyoujyunStore a;
    a.MakeHyoujyun();
    // Tabs and line feeds separate the entries of the stored text, so within a unit they have to
    // be escaped.
    a.units[0][0] = "1\t2";
    a.units[0][1] = "a\nb";
    a.units[1][3] = "c\r\nd\t";
    // A unit that already looks like an escape must come back as the same two characters, not as
    // the one they would stand for.
    a.units[2][6] = QString(tabrow::kEscape) + "t";
    a.Save();
    THyoujyunStore b;
    b.MakeHyoujyun();
    EXPECT_EQ(b.units, a.units);
}

TEST(HyoujyunStore, MissingHyoujyunValueKeepsUnitsAndNotesIndex)
{
    TempSettings settings;
    THyoujyunStore store;
    // With no text stored, units and note switch keep what the object held, while the company name
    // is emptied. A store used again can therefore carry over old units.
    store.units[0][0] = "mm";
    store.noteSwitch = 1;
    store.companyName = "x";
    store.MakeHyoujyun();
    EXPECT_EQ(store.units[0][0], "mm");
    EXPECT_EQ(store.noteSwitch, 1);
    EXPECT_EQ(store.companyName, "");
}

TEST(HyoujyunStore, HandEditedValuesNeverBreakTheLoad)
{
    TempSettings settings;
    // Each position falls back on its own: the bad and the empty entry get the default, 12 is
    // kept, and the positions after the end are filled up to the 41st.
    WriteRegString(kColor1, "abc\t\t12\t");              // bad, empty, good, rest missing
    WriteRegString(kColor2, "1\tred\t3");                // short list
    WriteRegString(kHyoujyun, "a\tb\nc");                // no part 4
    WriteRegString(kColor3, "5\tx\t7\t9");               // bad colour, bad index
    WriteRegString(kSensyu, "\t\t破線");
    THyoujyunStore s;
    // Set to 1 to tell the cases apart: a stored text without the fourth part resets the switch to
    // 0, while a text missing altogether leaves it alone.
    s.noteSwitch = 1;
    s.MakeHyoujyun();
    EXPECT_EQ(s.histColours[0], 8454143);
    EXPECT_EQ(s.histColours[1], 8454143);
    EXPECT_EQ(s.histColours[2], 12);
    EXPECT_EQ(s.histColours[40], 8454143);
    // Here red is replaced in its place by 16744448, the default of the second position, and the 3
    // after it does not move up.
    EXPECT_EQ(s.seriesColours, (std::array<int, 5>{1, 16744448, 3, 16711808, 16744576}));
    EXPECT_EQ(s.limitColours, (std::array<int, 3>{255, 16711680, 0}));
    EXPECT_EQ(s.units[0][0], "a");
    EXPECT_EQ(s.units[0][1], "b");
    EXPECT_EQ(s.units[1][0], "c");
    EXPECT_EQ(s.units[2][6], "");
    EXPECT_EQ(s.companyName, "");
    EXPECT_EQ(s.noteSwitch, 0);  // empty token → 0
    EXPECT_EQ(s.sheetColours, (std::array<int, 3>{5, 0, 7}));
    // The stored 9 is no valid switch value, so the default 1 is taken.
    EXPECT_EQ(s.limitTextSwitch, 1);
    EXPECT_EQ(s.seriesLineKinds, (std::array<QString, 5>{J, J, "破線", J, J}));
}

TEST(HyoujyunStore, CompanyNameWithTabOrLineFeedReadsBackWithoutShiftingTheLayout)
{
    TempSettings settings;
    THyoujyunStore a;
    // The last unit stands just before the company name and the note switch just after it, so a
    // name that broke the layout would spoil one of them.
    a.units[2][6] = "last";
    a.companyName = "A\tB\nC\r";
    a.noteSwitch = 1;
    a.Save();
    // The line feed inside the name is stored escaped; only the three between the parts remain as
    // such.
    EXPECT_EQ(ReadRegString(kHyoujyun).count('\n'), 3);
    THyoujyunStore b;
    b.MakeHyoujyun();
    EXPECT_EQ(b.companyName, "A\tB\nC\r");
    EXPECT_EQ(b.noteSwitch, 1);
    EXPECT_EQ(b.units[2][6], "last");
}

TEST(HyoujyunStore, RoundingChoiceOnlyOnAnExactText)
{
    TempSettings settings;
    // The known texts set their index whatever the start was. Any other text, even one with a
    // trailing space, leaves the index as it was: round with start 3 stays 3.
    const struct { const char *stored; int start; int index; } cases[] = {
        {"切上", 0, 1}, {"切下", 3, 2}, {"四捨五入", 0, 3}, {"丸めない", 2, 0},
        {"四捨五入 ", 2, 2}, {"", 1, 1}, {"round", 3, 3},
    };
    for (const auto &c : cases) {
        WriteRegString(kMarume, QString::fromUtf8(c.stored));
        THyoujyunStore s;
        s.roundingIndex = c.start;
        s.LoadSyanaiValues();
        EXPECT_EQ(s.roundingIndex, c.index) << c.stored;
    }
    // 登録 then writes the text of the shown index
    WriteRegString(kMarume, "round");
    THyoujyunStore s;
    // The unknown text leaves this 2 in place, so Save replaces it with the text that belongs to
    // 2.
    s.roundingIndex = 2;
    s.LoadSyanaiValues();
    s.Save();
    EXPECT_EQ(ReadRegString(kMarume), QStringLiteral("切下"));
}

TEST(HyoujyunStore, PrintSwitchOnlyOnForExactlyTrue)
{
    // This local does not hide the namespace of the same name, because variables are ignored when
    // a name before :: is looked up.
    TempSettings settings;
    const struct { const char *stored; bool on; } cases[] = {
        {"True", true}, {"true", false}, {"TRUE", false}, {"True ", false},
        {"Checked", false}, {"1", false}, {"", false},
    };
    for (const auto &c : cases) {
        // The switch reads the setting at each call of on(), so no new object is needed between
        // the cases.
        WriteRegString("SheetTani", c.stored);
        EXPECT_EQ(settings::SheetUnits.on(), c.on) << c.stored;
    }
    // Fresh settings hold no such value, and a missing one counts as off.
    TempSettings neverWritten;
    EXPECT_FALSE(settings::SheetUnits.on());
}

// The settings: every value written through its accessor gives the settings
// file byte for byte as the windows write it, a file written so reads back
// as the same values, and the texts a hand-edited file may hold read as
// each value's reading says.
#include "HyoujyunStore.h"
#include "Registry.h"
#include "Settings.h"
#include "TabRow.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The folder names hold Japanese characters on purpose, so the paths also check that non-ASCII
// values go out as UTF-8 and come back unchanged.
const QString kDataFolder = QStringLiteral("/home/user/出来形");
const QString kBackupFolder = QStringLiteral("/home/user/出来形/VERDANO_BACKUP");

// The settings file the windows write for the values below: 保存場所の設定,
// the main window's line boxes, 標準値の登録 (switches and 登録),
// 出来形とりまとめ表, the simulation, the printer list.
QByteArray windowsFile()
{
    // The doubled backslash puts a backslash and a letter t into the text, the two characters the
    // file holds, not a real tab. There are 41 colours, each followed by its separator, so the
    // last one reads back as histColours[40].
    const QString hist = QStringLiteral("8454143\\t").repeated(41);
    // One row of seven empty cells, closed by an escaped line end. Three such rows stand before
    // the company name in qx71DekigataHyoujyun.
    const QString rows = QStringLiteral("\\t").repeated(7) + QStringLiteral("\\n");
    const QString kinds = QStringLiteral("実線\\t").repeated(10);
    // Keys stand in character code order, capitals before small letters, which is why Sheetpurasu
    // follows SheetTani and the deki and qx71 keys come last. A new key must go in at its sorted
    // place, or the byte comparison fails.
    const QStringList lines = {
        "[General]",
        "80percent=True",
        "Color50=8421504",
        "Color80=32768",
        "ColorAvg=0",
        "DEKISyanaiKikaku50Color=16711680",
        "DEKISyanaiKikaku50PenStyle=破線",
        "DEKISyanaiKikaku80Color=123",
        "DEKISyanaiKikaku80PenStyle=実線",
        "DekiBikouGraph=False",
        "DekiBikouHeikinMake=True",
        "DekiBikouKasouLine=True",
        "DekiKikakuMarumehouhou=切下",
        "DekiSimBunpu=0.50",
        "DekiSoukatsuKoukuCheck=True",
        "DekiSoukatsuSaimokuCheck=False",
        "Dekigata5Ver=1.0.0.0",
        "DekigataJyucyuPrint=True",
        "DekigataPagePrint=False",
        "DekigataPrintNameNo=PDFファイルに出力",
        "GoukakuHanteiKeisan=1",
        "HistMemori=True",
        "KanrizuHiduke=True",
        "PlantDataAlwaysDefaultUse=True",
        "RoundON=TRUE",
        "SeirekiHyouki=2",
        "SheetKoukuNamePrint=True",
        "SheetSaimokuPrint=False",
        "SheetSamainasuColor=True",
        "SheetTani=True",
        "Sheetpurasu=False",
        "SichoKasouLine=False",
        "SicyouSyousai=True",
        "UnUseInkan=True",
        "XKANRIZUHIDUKEBYOUGA=False",
        "deki50LineCheck=UnChecked",
        "deki50LineSyanaiCheck=UnChecked",
        "deki80LineCheck=Checked",
        "deki80LineSyanaiCheck=Checked",
        "kanrizuSaimokuPrint=False",
        "qx71DekigataColor1=" + hist,
        "qx71DekigataColor2=65280\\t16744448\\t32896\\t16711808\\t16744576\\t255\\t16711680\\t0\\t12632256\\t4227327"
        "\\t4227072",
        "qx71DekigataColor3=0\\t0\\t0\\t1",
        "qx71DekigataHyoujyun=" + rows.repeated(3) + QStringLiteral("会社") + tabrow::kEscape
            + QStringLiteral("t名\\t0\\t"),
        "qx71DekigataHyoujyunSensyu=" + kinds,
        "qx71backpassdata=" + kBackupFolder,
        "qx71passdata=" + kDataFolder,
        "",
        "[OSKanrisyayou]",
        "SimMode=0482",
        "",
    };
    // join puts a line end only between entries, so the empty last entry is what gives the file
    // its final line end, and the empty one before the second section gives the blank line.
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// An unopenable file gives a marker text instead of empty bytes, so a comparison shows it as
// unreadable and it can't pass for an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(SettingsFile, EveryValueWrittenGivesTheFileTheWindowsWrite)
{
    TempSettings file;
    using namespace settings;
    // The values are written in a different order from the file's: DataFolder goes first, yet its
    // key qx71passdata is the last of its section. The expected bytes therefore also show that
    // write order doesn't matter.
    DataFolder.write(kDataFolder);
    BackupFolder.write(kBackupFolder);
    CheckedVersion.write(QStringLiteral("1.0.0.0"));
    PrinterName.write(QStringLiteral("PDFファイルに出力"));
    SimMode.set(true);
    SimClassWidth.write(QStringLiteral("0.50"));
    // The same set(true) must give different texts, depending on the switch: True for most, TRUE
    // for HalfToEven, Checked for Line80Shown.
    for (const Switch *s : {&HalfToEven, &NoCompanySeal, &StandardPlantAlways, &PercentLines, &Line80Shown,
                            &Company80Shown, &SicyouDetail, &ChartEraDates, &JyucyusyaCaption, &HistScale,
                            &SheetUnits, &SheetMinusColour, &SheetSectionName, &SummarySections,
                            &RemarksVirtualLines, &RemarksAverageMark})
        s->set(true);
    for (const Switch *s : {&VirtualLimitLines, &Line50Shown, &Company50Shown, &ChartDetailName, &PageNumbers,
                            &ChartPeriodDates, &SheetPlusSign, &SheetDetailName, &SummaryDetails, &RemarksGraph})
        s->set(false);
    Line80Colour.setValue(32768);
    Line50Colour.setValue(8421504);
    AverageLineColour.setValue(0);
    PassValueMethod.setIndex(1);
    DateStyle.setIndex(2);
    // Only the members assigned here differ from a fresh store. The other store values in the
    // expected file, such as the 41 equal histogram colours, come from what the store holds before
    // Save.
    THyoujyunStore store;
    // The tab inside the name is deliberate. Tabs separate the cells of the saved row, so this one
    // must be written as tabrow::kEscape and a t, or the name would split into two cells.
    store.companyName = QStringLiteral("会社\t名");
    store.roundingIndex = 2;
    store.company80Colour = 123;
    store.company50LineKind = QStringLiteral("破線");
    store.Save();

    const QByteArray written = fileBytes(file.file());
    EXPECT_EQ(written, windowsFile());
    // Line by line, for a readable difference.
    const QList<QByteArray> want = windowsFile().split('\n');
    const QList<QByteArray> got = written.split('\n');
    // Stopping at the shorter list keeps the indexes in range. Missing or extra lines at the end
    // go unseen here, but the whole comparison above catches them.
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
}

TEST(SettingsFile, AFileTheWindowsWroteReadsBackAsItsValues)
{
    TempSettings file;
    QByteArray bytes = windowsFile();
    // Adds a key that the values of the writing test don't produce, so that GetDbFileNameHaigou
    // has a folder to build its path from.
    bytes.replace("GoukakuHanteiKeisan=1\n", "GoukakuHanteiKeisan=1\nHaigoDataPath09=/mnt/haigou\n");
    {
        // The inner block closes the file, which flushes its buffered bytes, before
        // setSettingsFile reads it.
        QFile f(file.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    setSettingsFile(file.file());  // read from disk
    using namespace settings;
    EXPECT_EQ(DataFolder.read(), kDataFolder);
    EXPECT_EQ(BackupFolder.read(), kBackupFolder);
    EXPECT_EQ(GetDbFileName(), kDataFolder + "/QX71.FDB");
    EXPECT_EQ(GetDbFileNameHaigou(), "/mnt/haigou/HAIGOUQX71.FDB");
    EXPECT_EQ(CheckedVersion.read(), "1.0.0.0");
    EXPECT_EQ(PrinterName.read(), QStringLiteral("PDFファイルに出力"));
    EXPECT_TRUE(SimMode.on());
    EXPECT_EQ(SimClassWidth.readOrDefault(), "0.50");
    // on and off are checked separately because one isn't the negation of the other: a text that
    // is neither of the switch's two makes both false.
    for (const Switch *s : {&HalfToEven, &NoCompanySeal, &StandardPlantAlways, &PercentLines, &Line80Shown,
                            &Company80Shown, &SicyouDetail, &ChartEraDates, &JyucyusyaCaption, &HistScale,
                            &SheetUnits, &SheetMinusColour, &SheetSectionName, &SummarySections,
                            &RemarksVirtualLines, &RemarksAverageMark})
        EXPECT_TRUE(s->on() && !s->off()) << s->key().toStdString();
    for (const Switch *s : {&VirtualLimitLines, &Line50Shown, &Company50Shown, &ChartDetailName, &PageNumbers,
                            &ChartPeriodDates, &SheetPlusSign, &SheetDetailName, &SummaryDetails, &RemarksGraph})
        EXPECT_TRUE(s->off() && !s->on()) << s->key().toStdString();
    EXPECT_EQ(Line80Colour.value(), 32768);
    EXPECT_EQ(Line50Colour.value(), 8421504);
    EXPECT_EQ(AverageLineColour.value(), 0);
    EXPECT_EQ(PassValueMethod.index(), 1);
    EXPECT_EQ(DateStyle.index(), 2);
    // These two keys are written by THyoujyunStore::Save but read here through settings, so both
    // sides must agree on key and format.
    EXPECT_EQ(Company80Colour.value(), 123);
    EXPECT_EQ(Company50Colour.value(), 16711680);

    THyoujyunStore store;
    store.MakeHyoujyun();
    store.LoadSyanaiValues();
    EXPECT_EQ(store.companyName, QStringLiteral("会社\t名"));
    EXPECT_EQ(store.roundingIndex, 2);
    EXPECT_EQ(store.company80Colour, 123);
    EXPECT_EQ(store.company50LineKind, QStringLiteral("破線"));
    // Index 40 is the last of the 41 entries, and index 4 picks the fifth of the series colours,
    // 16744576, so a list read short or shifted shows up.
    EXPECT_EQ(store.histColours[40], 8454143);
    EXPECT_EQ(store.seriesColours[4], 16744576);
    // Reading wrote nothing: every default was there.
    EXPECT_EQ(fileBytes(file.file()), bytes);
}

// Texts other than the ones written: what each kind of value reads them as,
// and the default stored only where nothing is.
TEST(SettingsReading, OtherTextsReadAsEachValueSays)
{
    TempSettings file;
    using namespace settings;
    // The match is exact, including case and spaces: "true" is not "True", and "0482 " with its
    // trailing space is neither on nor off.
    const struct {
        const Switch *setting;
        const char *stored;
        bool on, off;
    } switches[] = {
        {&SheetUnits, "True", true, false},        {&SheetUnits, "true", false, false},
        {&SheetUnits, "", false, false},           {&JyucyusyaCaption, "False", false, true},
        {&JyucyusyaCaption, "false", false, false}, {&HalfToEven, "TRUE", true, false},
        {&HalfToEven, "True", false, false},       {&Line80Shown, "Checked", true, false},
        {&Line80Shown, "True", false, false},      {&SimMode, "0482 ", false, false},
        {&SimMode, "0", false, true},
    };
    for (const auto &c : switches) {
        // write stores the raw text, as a hand edit would, where set could only store one of the
        // switch's own two texts.
        c.setting->write(QString::fromUtf8(c.stored));
        EXPECT_EQ(c.setting->on(), c.on) << c.setting->key().toStdString() << " '" << c.stored << "'";
        EXPECT_EQ(c.setting->off(), c.off) << c.setting->key().toStdString() << " '" << c.stored << "'";
    }
    // Two readings are covered. The company colours take a whole integer, spaces around it
    // allowed, and otherwise fall back to their own default, so "12.7" gives 255. Line80Colour
    // picks digits out: "255.9" stops at the point, "1e400" skips the letter and gives 1400, and
    // 2147483648, one above the int maximum, gives 0.
    const struct {
        const Colour *setting;
        const char *stored;
        int value;
    } colours[] = {
        {&Company80Colour, "", 255},         {&Company80Colour, " 42 ", 42},    {&Company80Colour, "12.7", 255},
        {&Company50Colour, "red", 16711680}, {&Line80Colour, "", 0},            {&Line80Colour, "255.9", 255},
        {&Line80Colour, "1e400", 1400},      {&Line80Colour, "2147483648", 0},
    };
    for (const auto &c : colours) {
        c.setting->write(QString::fromUtf8(c.stored));
        EXPECT_EQ(c.setting->value(), c.value) << c.setting->key().toStdString() << " '" << c.stored << "'";
    }
    // Choices compare as text, not as numbers: "01" is not "1", so DateStyle falls back to its
    // default 2. PassValueMethod has no choice "2" and falls back to 0.
    const struct {
        const Choice *setting;
        const char *stored;
        int index;
    } choices[] = {
        {&PassValueMethod, "", 0}, {&PassValueMethod, "1", 1}, {&PassValueMethod, "2", 0},
        {&DateStyle, "", 2},       {&DateStyle, "0", 0},       {&DateStyle, "01", 2},
    };
    for (const auto &c : choices) {
        c.setting->write(QString::fromUtf8(c.stored));
        EXPECT_EQ(c.setting->index(), c.index) << c.setting->key().toStdString() << " '" << c.stored << "'";
    }
    // The loop left "01" stored, so reading "2" afterwards shows that an index out of range writes
    // the default and doesn't leave the old text in place.
    DateStyle.setIndex(-1);
    EXPECT_EQ(DateStyle.read(), "2");

    // A default goes only where nothing is stored.
    PageNumbers.write(QString());
    // "x" is neither on nor off for this switch, but it isn't empty, so the default must not
    // replace it.
    SheetPlusSign.write(QStringLiteral("x"));
    // This relies on what the tables above left behind: SheetUnits was last stored as an empty
    // text, and DateStyle holds "2".
    StoreDefaultsIfEmpty({&PageNumbers, &SheetPlusSign, &DateStyle, &SheetUnits});
    EXPECT_EQ(PageNumbers.read(), "True");
    EXPECT_EQ(SheetPlusSign.read(), "x");
    EXPECT_EQ(DateStyle.read(), "2");
    EXPECT_EQ(SheetUnits.read(), "");  // no default of its own
    // The default is returned without being stored, which is why the plain read after it still
    // gives an empty text.
    EXPECT_EQ(SimClassWidth.readOrDefault(), "1");
    EXPECT_EQ(SimClassWidth.read(), "");
}

// Being static at file level, this object is constructed during program start-up, and nothing else
// here refers to it by name.
static const testsupport::TestProgram program(testsupport::AppKind::Core);

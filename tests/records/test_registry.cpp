/*
 * Checks the settings store that ReadRegString and WriteRegString work on, using real INI files in
 * temporary folders. A TempSettings object in each test points the store at a file of its own, so
 * it has to exist before the first read or write. Values written through the store are read back
 * through it and, in several tests, through a separate QSettings on the same path, which shows
 * what reached the disk. The later tests cover what is derived from stored values: database paths,
 * the backup folder and the simulation flag. The last one covers the message told when the file
 * cannot be written.
 */
#include "Registry.h"
#include "AceUtil.h"
#include "Settings.h"
#include "FileErrors.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

TEST(Registry, MissingValueReadsEmpty)
{
    TempSettings settings;
    // QString compares a null and an empty string as equal, so this accepts either one for a
    // missing name.
    EXPECT_EQ(ReadRegString("qx71passdata"), QString());
    EXPECT_TRUE(ReadRegString("qx71passdata").isEmpty());
    EXPECT_EQ(ReadRegString(QString()), QString());
}

TEST(Registry, ValuesRoundTripAsTextAndPersist)
{
    TempSettings settings;
    struct Case { const char *name; QString value; };
    const std::vector<Case> cases = {
        {"qx71passdata", QStringLiteral("/home/田中/出来形 データ")},
        {"DekiKikakuMarumehouhou", QStringLiteral("丸めない")},
        {"qx71DekigataHyoujyun", QStringLiteral("mm\tcm\t\tm\n")},  // TAB lists, line feed
        {"Sheetpurasu", QStringLiteral("True")},
        {"RoundON", QStringLiteral("TRUE")},
        {"DekigataPrintNameNo", QStringLiteral("3")},          // a number stays text
        {"qx71DekigataColor1", QStringLiteral("16777215")},
        {"SeirekiHyouki", QStringLiteral("0")},
        {"DekiSimBunpu", QStringLiteral("0.50")},               // not re-formatted as a number
        {"DekiBikouGraph", QStringLiteral("a, b, c")},          // commas: not a list
        {"DekiBikouKasouLine", QStringLiteral("@Variant(x) \"q\" \\ ;#= ")},
        {"SheetTani", QStringLiteral("  leading and trailing  ")},
        {"80percent", QString()},                                // empty stays empty
    };
    // All values are written before the first is read, so a write that damaged another name's
    // value would show in the second loop.
    for (const Case &c : cases)
        WriteRegString(c.name, c.value);
    for (const Case &c : cases)
        EXPECT_EQ(ReadRegString(c.name), c.value) << c.name;

    // A fresh reader of the same file sees every value as a string at once.
    QSettings fresh(settings.file(), QSettings::IniFormat);
    for (const Case &c : cases) {
        // QSettings can hand back a string list for an INI value with bare commas, and takes a
        // leading @ as the mark of a typed value. Checking the type as well as the text proves
        // that such values were stored escaped.
        const QVariant v = fresh.value(c.name);
        EXPECT_EQ(v.typeId(), QMetaType::QString) << c.name;
        EXPECT_EQ(v.toString(), c.value) << c.name;
    }
}

TEST(Registry, NamesKeepTheirCase)
{
    TempSettings settings;
    WriteRegString("qx71passdata", "lower");
    WriteRegString("Dekigata5Ver", "1.0.0.0");
    WriteRegString("XKANRIZUHIDUKEBYOUGA", "True");
    EXPECT_EQ(ReadRegString("qx71passdata"), "lower");
    EXPECT_EQ(ReadRegString("Dekigata5Ver"), "1.0.0.0");
    EXPECT_EQ(ReadRegString("XKANRIZUHIDUKEBYOUGA"), "True");
    EXPECT_EQ(ReadRegString("dekigata5ver"), QString());  // another name

    QFile f(settings.file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes show how each name is spelled in the file itself, which reading back through
    // the store would not prove.
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("qx71passdata=lower")) << ini.constData();
    EXPECT_TRUE(ini.contains("Dekigata5Ver=1.0.0.0")) << ini.constData();
    EXPECT_TRUE(ini.contains("XKANRIZUHIDUKEBYOUGA=True")) << ini.constData();
}

TEST(Registry, OverwriteAndEmptyValue)
{
    TempSettings settings;
    WriteRegString("SheetTani", "mm");
    WriteRegString("SheetTani", "cm");
    EXPECT_EQ(ReadRegString("SheetTani"), "cm");
    // An empty value reads the same as a missing one, so this does not tell whether the name stays
    // in the file.
    WriteRegString("SheetTani", "");
    EXPECT_EQ(ReadRegString("SheetTani"), QString());
}

TEST(Registry, WritesReachTheFileAtOnce)
{
    TempSettings settings;
    WriteRegString("qx71backpassdata", "/backup");
    // Another reader (as a second run would be) sees it without any flush.
    QSettings other(settings.file(), QSettings::IniFormat);
    EXPECT_EQ(other.value("qx71backpassdata").toString(), "/backup");

    // Re-pointing the store at the same file reads it back from disk.
    setSettingsFile(QString());
    // The store was turned away from the file just before, so this call is a real change of path
    // and the value has to come from disk.
    setSettingsFile(settings.file());
    EXPECT_EQ(ReadRegString("qx71backpassdata"), "/backup");
}

TEST(Registry, MissingFoldersAreCreatedOnFirstWrite)
{
    TempSettings settings;  // restores the store's file afterwards
    const QString nested = settings.folder() + "/config/verdano/verdano.ini";
    setSettingsFile(nested);
    // Reading while neither the file nor its two parent folders exist has to give an empty value,
    // not an error.
    EXPECT_EQ(ReadRegString("qx71passdata"), QString());
    WriteRegString("qx71passdata", "/data");
    EXPECT_TRUE(QFile::exists(nested));
    QSettings fresh(nested, QSettings::IniFormat);
    EXPECT_EQ(fresh.value("qx71passdata").toString(), "/data");
}

TEST(Registry, SettingsAreIsolatedPerTempFile)
{
    QString first;
    {
        TempSettings settings;
        first = settings.file();
        WriteRegString("RoundON", "TRUE");
    }
    // Created after the first object is gone, so this also shows that nothing of the earlier file
    // is left in the store.
    TempSettings settings;
    EXPECT_NE(settings.file(), first);
    EXPECT_EQ(ReadRegString("RoundON"), QString());
}

TEST(Registry, DatabasePaths)
{
    TempSettings settings;
    struct Case { QString folder; QString main; QString haigou; };
    const std::vector<Case> cases = {
        {"/data", "/data/QX71.FDB", "/data/HAIGOUQX71.FDB"},
        {"/data/", "/data/QX71.FDB", "/data/HAIGOUQX71.FDB"},
        {"/home/田中/出来形", "/home/田中/出来形/QX71.FDB", "/home/田中/出来形/HAIGOUQX71.FDB"},
        {"/", "/QX71.FDB", "/HAIGOUQX71.FDB"},
        {"", "", ""},  // not configured: no path, never "/QX71.FDB"
    };
    // The cases share one store and each overwrites the folder of the one before. The separator is
    // added only where it is lacking: "/data" and "/data/" both give "/data/QX71.FDB", and "/"
    // gives "/QX71.FDB" with a single slash.
    for (const Case &c : cases) {
        WriteRegString("qx71passdata", c.folder);
        WriteRegString("HaigoDataPath09", c.folder);
        EXPECT_EQ(GetDbFileName(), c.main) << "folder '" << c.folder.toStdString() << "'";
        EXPECT_EQ(GetDbFileNameHaigou(), c.haigou) << "folder '" << c.folder.toStdString() << "'";
    }
}

TEST(Registry, BackupFolderUnchanged)
{
    TempSettings settings;
    EXPECT_EQ(GetBackupFolder(), QString());
    WriteRegString("qx71backpassdata", "/mnt/backup/");
    // The trailing slash comes back as written; unlike the database paths, nothing is joined to
    // this folder.
    EXPECT_EQ(GetBackupFolder(), "/mnt/backup/");
}

TEST(Registry, SimulationFlagKeptApart)
{
    TempSettings settings;
    EXPECT_FALSE(SimModeEnabled());
    settings::SimMode.write("0482");
    EXPECT_TRUE(SimModeEnabled());
    EXPECT_EQ(settings::SimMode.read(), "0482");
    // Not one of the program's values.
    QSettings fresh(settings.file(), QSettings::IniFormat);
    // childKeys lists the names outside any group, which is where the program's values such as
    // qx71passdata lie.
    EXPECT_FALSE(fresh.childKeys().contains("SimMode"));
    // The flag is compared as text, in full: "482" is off although it is the same number as
    // "0482", and a trailing space is not trimmed away.
    for (const char *off : {"0000", "482", "0482 ", ""}) {
        settings::SimMode.write(off);
        EXPECT_FALSE(SimModeEnabled()) << "flag '" << off << "'";
    }
    // A program value of a similar name does not switch it on.
    WriteRegString("SimMode", "0482");
    // The loop above left the flag at empty text, so only the program value just written could
    // switch it on here.
    EXPECT_FALSE(SimModeEnabled());
}

// Constructed with the other static objects, before a test body runs, so its place in the middle
// of the file does not matter.
static const testsupport::TestProgram program(testsupport::AppKind::Core);

// Settings files in folders that cannot be made: where even root may not
// make one (/sys), under a regular file, through a loop of links. The
// folder's reason is told in Japanese, once for a run of failing writes; the
// value holds for this run. The next failure after a good write is told
// again.
TEST(Registry, UnwritableFileIsReportedInJapaneseOnce)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // The link points to itself, so resolving any path through it ends in ELOOP.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString sys = QStringLiteral("/sys/verdano-test");
    errno = 0;
    int sysRefused = 0;  // 0: /sys takes new folders here
    // The reason for a refusal in /sys depends on the system and the user, so it is found by
    // trying instead of being fixed in the table. A folder that does get made is removed at once,
    // and sysRefused stays 0, which skips that case below.
    if (::mkdir(QFile::encodeName(sys).constData(), 0700) == 0)
        ::rmdir(QFile::encodeName(sys).constData());
    else
        sysRefused = errno;
    const struct {
        const char *name;
        QString folder;
        int error;  // the reason told
    } cases[] = {
        {"in /sys", sys, sysRefused},
        {"in a regular file", plain, ENOTDIR},
        {"under a regular file", plain + QStringLiteral("/verdano"), ENOTDIR},
        {"further under a regular file", plain + QStringLiteral("/a/b"), ENOTDIR},
        {"through a loop of links", loop + QStringLiteral("/verdano"), ELOOP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error == 0) {
            std::printf("skipped \"%s\": /sys takes new folders here\n", c.name);
            continue;
        }
        testsupport::Messages messages;
        messages.install();
        TempSettings good;
        const QString file = c.folder + QStringLiteral("/verdano.ini");
        setSettingsFile(file);
        // Two failing writes in a row, yet the list of messages below holds a single text.
        WriteRegString("qx71passdata", "/data/a");
        WriteRegString("qx71backpassdata", "/data/b");
        const QString told = "設定ファイルに書き込めませんでした。\n" + file + "\n" + fileerr::systemErrorMessage(c.error);
        EXPECT_EQ(messages.texts(), QStringList({told})) << messages.texts().join('/').toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("（"))) << told.toStdString();
        // The value is still readable in this run although nothing could be stored on disk.
        EXPECT_EQ(ReadRegString("qx71passdata"), "/data/a");
        EXPECT_FALSE(QFile::exists(file));

        // A successful write to the good file ends the run of failures, so the next failing write
        // is told again and the list grows from one message to two.
        setSettingsFile(good.file());
        WriteRegString("qx71passdata", "/data/c");
        setSettingsFile(file);
        WriteRegString("qx71passdata", "/data/d");
        EXPECT_EQ(messages.texts(), QStringList({told, told})) << messages.texts().join('/').toStdString();
        setSettingsFile(good.file());
        WriteRegString("qx71passdata", "/data/e");  // ends the run of failures
        // Clears the handler while `messages` still exists; the next case installs its own.
        msg::setHandler({});
    }
    // No attempt may have replaced the regular file with a folder.
    EXPECT_TRUE(QFileInfo(plain).isFile());
}

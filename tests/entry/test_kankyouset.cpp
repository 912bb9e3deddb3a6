// The storage-location dialog: a new data folder gets its database files,
// refused folders leave the stored values alone, closing without ＯＫ stores
// nothing but the rounding rule, and 環境設定 on a folder that holds the file.
#include "Ukankyouset.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "FileErrors.h"
#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "udekigata.h"
#include "WindowFixture.h"
#include "DataFolderFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

namespace {

// Finds the button by its full-width caption, at any depth in the dialog. The callers click the
// result without checking it, so a changed caption must be changed here too.
QPushButton *okButton(QWidget *dlg)
{
    for (QPushButton *b : dlg->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("ＯＫ"))
            return b;
    return nullptr;
}

// The data folder of the base is where new files go; the stored folders
// start at oldFolder.
struct Kankyouset : testsupport::DataFolderBase {
    // A different folder from dataDir, so a test can tell a stored value that was kept from one
    // that was replaced.
    QTemporaryDir oldFolder;

    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own SetUp. This makes it end here
        // too, before settings are written on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(DataFolderBase::SetUp());
        messages.otherwise = msg::Answer::Ok;  // questions, when any, as every message
        WriteRegString("qx71passdata", oldFolder.path());
        WriteRegString("qx71backpassdata", oldFolder.path());
    }
};

TEST_F(Kankyouset, OkWithAFolderWithoutDatabaseCreatesBothFiles)
{
    const QString haigou = dataDir.filePath("haigou");
    QDir().mkpath(haigou);
    // The mix-design file has its own folder setting and goes there, not into the folder chosen in
    // the dialog.
    WriteRegString("HaigoDataPath09", haigou);
    const QString backup = dataDir.filePath("backup");
    QDir().mkpath(backup);
    {
        // The block destroys this dialog before the second half opens one through the main window.
        Tfkankyouset dlg;
        dlg.show();
        dlg.Edit1()->setText(dataDir.path());
        dlg.Edit5()->setText(backup);
        dlg.CheckBox2()->setChecked(true);
        okButton(&dlg)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.isVisible());
    }
    // Two files are made, but the user is told just once.
    EXPECT_EQ(messages.texts(), QStringList({"データベースのファイルがありません。作成します。"}));
    EXPECT_EQ(ReadRegString("qx71passdata"), dataDir.path());
    EXPECT_EQ(ReadRegString("qx71backpassdata"), backup);
    EXPECT_EQ(ReadRegString("UnUseInkan"), "True");
    // A box left alone is written as well: OK stores "False" here rather than leaving the value
    // out.
    EXPECT_EQ(ReadRegString("80percent"), "False");
    const QString file = dataDir.filePath("QX71.FDB");
    ASSERT_TRUE(QFile::exists(file));
    const QStringList tables = testsupport::userTables(file);
    for (int i = 0; i < TdekiDm::TableMeiCount(); ++i) {
        const QString t = TdekiDm::TableMei(i);
        if (!TdekiDm::CreateTableSql(t).isEmpty()) {  // listed tables without a definition are skipped
            EXPECT_TRUE(tables.contains(t)) << t.toStdString();
        }
    }
    const QString haigouFile = haigou + "/HAIGOUQX71.FDB";
    ASSERT_TRUE(QFile::exists(haigouFile));
    const QStringList haigouTables = testsupport::userTables(haigouFile);
    for (int i = 0; i < TdekiDm::TableMeiHaigouCount(); ++i) {
        const QString t = TdekiDm::TableMeiHaigou(i);
        if (!TdekiDm::CreateTableSqlHaigou(t).isEmpty()) {
            EXPECT_TRUE(haigouTables.contains(t)) << t.toStdString();
        }
    }

    // 環境設定 on the folder that now holds the file: no message, the check
    // runs quietly, the values stay.
    messages.all.clear();
    WriteRegString("Dekigata5Ver", FileVersionValue(QString(), "FileVersion"));
    Tfdekigata w;
    w.FormCreate();
    // Queued before K2Click because that call doesn't return until the dialog is closed. The
    // lambda runs from the dialog's event loop, and its click on ＯＫ is what lets the test go on.
    QTimer::singleShot(0, &w, [] {
        Tfkankyouset *dlg = fkankyouset();
        ASSERT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Edit1()->text(), ReadRegString("qx71passdata"));
        okButton(dlg)->click();
    });
    w.K2Click();
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(ReadRegString("qx71passdata"), dataDir.path());
}

// The mix-design folder doesn't exist, so its file can't be made. That gives a warning, and the
// main file and the stored folder still go through.
TEST_F(Kankyouset, MixDesignFailureDoesNotStopTheMainFile)
{
    WriteRegString("HaigoDataPath09", dataDir.filePath("no/such/folder"));
    Tfkankyouset dlg;
    dlg.Edit1()->setText(dataDir.path());
    dlg.Edit5()->setText(dataDir.path());
    EXPECT_TRUE(dlg.Button2Click());
    // At least two, as the failure may take more than one message. Only the announcement and the
    // first warning after it are fixed.
    ASSERT_GE(messages.all.size(), 2);
    EXPECT_EQ(messages.all[0].text, "データベースのファイルがありません。作成します。");
    EXPECT_EQ(messages.all[1].kind, msg::Kind::Warning);
    // One known table is enough to show that the main file got its tables and isn't just an empty
    // database.
    EXPECT_TRUE(testsupport::userTables(dataDir.filePath("QX71.FDB")).contains("DEKIGATAHAED"));
    EXPECT_EQ(ReadRegString("qx71passdata"), dataDir.path());
}

// A folder that cannot take the database file (a read-only file system):
// the error is shown, the dialog stays open and the folders stay as they were.
TEST_F(Kankyouset, FailedSetUpKeepsTheStoredFolders)
{
    // /proc is a real folder, so it passes the check for a missing folder, but it takes no new
    // files even from root. The failure therefore comes while the database is being made.
    ASSERT_TRUE(QFileInfo("/proc").isDir());
    Tfkankyouset dlg;
    dlg.show();
    dlg.Edit1()->setText("/proc");
    dlg.Edit5()->setText(dataDir.path());
    okButton(&dlg)->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(messages.all.size(), 2) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(messages.all[0].text, "データベースのファイルがありません。作成します。");
    EXPECT_EQ(messages.all[1].kind, msg::Kind::Error);
    // The folders are stored only after the database is set up. Storing them earlier would leave
    // the program pointing at a folder without a file.
    EXPECT_EQ(ReadRegString("qx71passdata"), oldFolder.path());
    EXPECT_EQ(ReadRegString("qx71backpassdata"), oldFolder.path());
    EXPECT_FALSE(QFile::exists("/proc/QX71.FDB"));
}

TEST_F(Kankyouset, RefusedFoldersKeepTheStoredValues)
{
    QFile plain(dataDir.filePath("file.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Each case spoils one folder and leaves the other valid, so the message shows which check
    // refused it. A relative path, an empty one and a plain file are all told as not found.
    const struct {
        const char *name;
        QString dataFolder, backupFolder;
        const char *message;
    } cases[] = {
        {"missing data folder", dataDir.filePath("missing"), dataDir.path(), "データの保存先が見つかりません。"},
        {"relative data folder", "data", dataDir.path(), "データの保存先が見つかりません。"},
        {"empty data folder", "", dataDir.path(), "データの保存先が見つかりません。"},
        {"a file, not a folder", plain.fileName(), dataDir.path(), "データの保存先が見つかりません。"},
        {"missing backup folder", dataDir.path(), dataDir.filePath("missing"), "バックアップの保存場所が見つかりません。"},
        {"relative backup folder", dataDir.path(), "backup", "バックアップの保存場所が見つかりません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and keeps messages from the case before, which would
        // upset the count of one.
        messages.all.clear();
        Tfkankyouset dlg;
        dlg.show();
        dlg.Edit1()->setText(c.dataFolder);
        dlg.Edit5()->setText(c.backupFolder);
        // Changes a value that has nothing to do with folders. UnUseInkan staying empty below
        // shows that a refused folder stops all the writing, not just that of the paths.
        dlg.CheckBox2()->setChecked(true);
        okButton(&dlg)->click();
        EXPECT_TRUE(dlg.isVisible());  // stays open for another choice
        ASSERT_EQ(messages.all.size(), 1);
        EXPECT_EQ(messages.all[0].kind, msg::Kind::Warning);
        EXPECT_TRUE(messages.all[0].text.startsWith(c.message)) << messages.all[0].text.toStdString();
        EXPECT_EQ(ReadRegString("qx71passdata"), oldFolder.path());
        EXPECT_EQ(ReadRegString("qx71backpassdata"), oldFolder.path());
        EXPECT_EQ(ReadRegString("UnUseInkan"), "");
        // Holds for the backup cases too, where the data folder is good: both folders are checked
        // before any file is made.
        EXPECT_FALSE(QFile::exists(dataDir.filePath("QX71.FDB")));
    }
}

TEST_F(Kankyouset, ClosingWithoutOkStoresOnlyTheRoundingRule)
{
    Tfkankyouset dlg;
    // exec() blocks until the dialog is closed, so the clicks are queued beforehand and run in its
    // event loop.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.Edit1()->setText(dataDir.path());
        dlg.CheckBox2()->setChecked(true);
        dlg.CheckBox1()->click();
        // The rounding rule is written at the click and in capitals, "TRUE" or "FALSE", unlike the
        // other switches with "True" and "False".
        EXPECT_EQ(ReadRegString("RoundON"), "TRUE");  // at the click
        dlg.reject();                                 // the close button
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(ReadRegString("RoundON"), "TRUE");
    EXPECT_EQ(ReadRegString("qx71passdata"), oldFolder.path());
    EXPECT_EQ(ReadRegString("UnUseInkan"), "");
    EXPECT_EQ(ReadRegString("SeirekiHyouki"), "");
    EXPECT_FALSE(QFile::exists(dataDir.filePath("QX71.FDB")));
    EXPECT_TRUE(messages.all.isEmpty());
    // The click writes by itself, without ＯＫ and even after the dialog was closed.
    dlg.CheckBox1()->click();
    EXPECT_EQ(ReadRegString("RoundON"), "FALSE");
}

TEST_F(Kankyouset, StoredChoicesAreReadAndWrittenBack)
{
    // The file has no tables, so a single table made by mistake would show in the count of 0 at
    // the end.
    testsupport::makeEmptyDatabase(dataDir.filePath("QX71.FDB"));  // a folder that holds the file
    WriteRegString("SeirekiHyouki", "5");
    WriteRegString("GoukakuHanteiKeisan", "x");
    WriteRegString("RoundON", "TRUE");
    WriteRegString("80percent", "True");
    WriteRegString("Color80", "255");  // red as a TColor
    Tfkankyouset dlg;
    EXPECT_TRUE(dlg.CheckBox1()->isChecked());
    // The stored "5" is beyond the choices and selects index 2. ＯＫ then writes the index shown, so
    // the setting becomes "2", just as the unknown "x" becomes "0".
    EXPECT_EQ(dlg.RadioGroup2Index(), 2);
    EXPECT_EQ(dlg.RadioGroup1Index(), 0);  // an unknown text leaves the first choice
    dlg.show();
    EXPECT_TRUE(dlg.CheckBox3()->isChecked());
    EXPECT_TRUE(dlg.CheckBox4()->isEnabled());
    dlg.Edit1()->setText(dataDir.path());
    dlg.Edit5()->setText(dataDir.path());
    EXPECT_TRUE(dlg.Button2Click());
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();  // the file is there
    EXPECT_EQ(ReadRegString("SeirekiHyouki"), "2");
    EXPECT_EQ(ReadRegString("GoukakuHanteiKeisan"), "0");
    EXPECT_EQ(ReadRegString("Color80"), "255");
    EXPECT_EQ(ReadRegString("80percent"), "True");
    EXPECT_EQ(testsupport::userTables(dataDir.filePath("QX71.FDB")).size(), 0);  // nothing created in an existing file
}

TEST_F(Kankyouset, ColourNumbersOutsideTheIntRangeReadAsBlack)
{
    struct Case { const char *stored; QColor shown; };
    // A TColor has red in its lowest byte. "1e400" loses its e and reads as 1400 = 5 * 256 + 120,
    // so red is 120 and green 5. 2147483648 is one more than the largest int and gives black, as
    // do the longer numbers of either sign.
    const Case cases[] = {
        {"99999999999999999999", Qt::black},
        {"-99999999999999999999", Qt::black},
        {"2147483648", Qt::black},
        {"1e400", QColor(120, 5, 0)},    // only digits, signs and points count: 1400
        {"16711680", QColor(0, 0, 255)},  // blue as a TColor
        {"255.9", QColor(255, 0, 0)},     // truncated
    };
    for (const Case &c : cases) {
        WriteRegString("Color80", c.stored);
        Tfkankyouset dlg;
        // Reads the stored colour without showing the dialog; the colour appears as the background
        // of Edit2.
        dlg.readActivationValues();
        EXPECT_EQ(dlg.Edit2()->palette().color(QPalette::Base), c.shown) << c.stored;
    }
}

// The dialog's values into a settings file where even root may not create
// one (/sys): the reason is told once in Japanese, whatever the number of
// values written.
TEST_F(Kankyouset, UnwritableSettingsFileIsToldOnceInJapanese)
{
    const QString folder = QStringLiteral("/sys/verdano-test");
    errno = 0;
    // A trial run for the error the program will meet. If the folder can be made after all, it is
    // removed and the test is skipped, since nothing would be refused.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) {
        ::rmdir(QFile::encodeName(folder).constData());
        GTEST_SKIP() << "/sys takes new folders here";
    }
    // Copied at once, because later calls may change errno. The expected message is built from it,
    // so the test doesn't fix which error the system gives.
    const int refused = errno;
    const QString file = folder + QStringLiteral("/verdano.ini");
    setSettingsFile(file);
    {
        Tfkankyouset dlg;
        dlg.show();
        dlg.Edit1()->setText(oldFolder.path());
        dlg.Edit5()->setText(oldFolder.path());
        okButton(&dlg)->click();
    }
    const QStringList texts = messages.texts();
    // Counts this one text only. Other messages, such as the one about the database files, may
    // come as well.
    EXPECT_EQ(texts.count("設定ファイルに書き込めませんでした。\n" + file + "\n" + fileerr::systemErrorMessage(refused)), 1)
        << texts.join('/').toStdString();
    // The new settings file could not be written, so this value can only come from memory.
    EXPECT_EQ(ReadRegString("qx71passdata"), oldFolder.path());  // kept for this run
    EXPECT_FALSE(QFile::exists(file));
    // The settings file is set for the whole program, so it must go back to the fixture's own file
    // before the next test.
    setSettingsFile(settings.file());
}

// An empty backup folder is treated differently from a missing one. The user is told, but the call
// succeeds and both folders are stored, the backup one as empty. The values that come after them
// are not written.
TEST_F(Kankyouset, EmptyBackupFolderIsAnsweredAndTheDialogCloses)
{
    testsupport::makeEmptyDatabase(dataDir.filePath("QX71.FDB"));
    WriteRegString("SeirekiHyouki", "1");
    Tfkankyouset dlg;
    dlg.Edit1()->setText(dataDir.path());
    dlg.Edit5()->setText("");
    // Differs from the stored "1", so a write of this choice would be noticed below.
    dlg.setRadioGroup2Index(0);
    EXPECT_TRUE(dlg.Button2Click());
    EXPECT_EQ(messages.texts(), QStringList({"バックアップの保存場所が設定されていません。設定してください。"}));
    EXPECT_EQ(ReadRegString("qx71passdata"), dataDir.path());
    EXPECT_EQ(ReadRegString("qx71backpassdata"), "");
    EXPECT_EQ(ReadRegString("SeirekiHyouki"), "1");  // not written
    EXPECT_EQ(ReadRegString("GoukakuHanteiKeisan"), "");
}

TEST(DataRootFolder, MadeUnderTheDocumentsFolder)
{
    MakeDataRootFolder();
    // Asks only that the folder is there afterwards; one that existed before the call passes as
    // well.
    EXPECT_TRUE(QFileInfo(GetSpecialFolderPath(5) + "/VERDANO").isDir());
}

}  // namespace

static const testsupport::TestProgram program(wintest::windowTestStart());

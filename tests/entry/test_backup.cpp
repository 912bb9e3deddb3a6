// Backup of the main database file: the name rules, the copy under the
// confirmed name (which attaches and holds the same sheets), the overwrite
// question, and the refusals and failures that must never pass for success.
#include "Backup.h"
#include "BackupForm.h"
#include "DataLists.h"
#include "SheetWriter.h"
#include "FileErrors.h"
#include "ProgressWatch.h"
#include "StartupCheck.h"
#include "WindowFixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <functional>
#include <new>

using namespace wintest;

namespace {

const QString kForbidden = QStringLiteral("ファイル名には \\/:,;*?\"<>|. の文字は使用できません。");
const QString kFailed = QStringLiteral("バックアップを保存できませんでした。\n");
const QString kNotThawed = QStringLiteral(" をバックアップ中の状態から戻せませんでした。ファイルのデータは失われていません");
const char *const kKilledBackupArg = "--backup-killed-while-frozen";
const char *const kReportingBackupArg = "--backup-reporting-progress";

// The backup state in the header page of a file (bits 0x0C00 of the flags
// at 42; 0: an ordinary database).
int headerBackupState(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(64);
    return h.size() < 64 ? -1 : (uchar(h[42]) | uchar(h[43]) << 8) & 0x0C00;
}

// Child: a backup of file into folder that saves a sheet once the file is
// frozen and is killed there.
int runKilledBackup(const QString &file, const QString &folder)
{
    fb::setCopyFaultHook([file](fb::CopyStep step) {
        if (step != fb::CopyStep::Copy)
            return;
        testsupport::execSql(QStringLiteral("insert into DEKIGATAHAED (ID, KOJIMEI) values (99, 'while frozen')"), file);
        ::raise(SIGKILL);
    });
    backup::CopyFile(file, QDir(folder).filePath(QStringLiteral("killed.FDB")));
    return 3;
}

// Child: a backup of file into folder that prints a line at its first
// progress report (the copy's start), for the test to kill it then.
int runReportingBackup(const QString &file, const QString &folder)
{
    bool told = false;
    const progress::Report report = [&told](qint64, qint64) {
        if (!told) {
            told = true;
            std::fputs("copying\n", stdout);
            std::fflush(stdout);
        }
        return true;
    };
    return backup::CopyFile(file, QDir(folder).filePath(QStringLiteral("killed.FDB")), nullptr, report) ? 0 : 4;
}

TEST(BackupName, ForbiddenCharactersAndDefaultName)
{
    for (QChar c : QStringLiteral("\\/:,;*?\"<>|."))
        EXPECT_TRUE(backup::NameHasForbiddenChars(QStringLiteral("a") + c + QStringLiteral("b"))) << QString(c).toStdString();
    for (const char *ok : {"2024-03-05-14-07-09", "data 1", "バックアップ（1）", ""})
        EXPECT_FALSE(backup::NameHasForbiddenChars(QString::fromUtf8(ok))) << ok;
    EXPECT_EQ(backup::DefaultName(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "2024-03-05-14-07-09");
    EXPECT_EQ(backup::DefaultName(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))), "2024-12-31-23-59-00");
    EXPECT_EQ(backup::TargetPath("/b", "x"), "/b/x.FDB");
}

struct Backup : Window {
    QTemporaryDir target;
    QString db() const { return GetDbFileName(); }

    void SetUp() override
    {
        Window::SetUp();
        if (HasFatalFailure())
            return;
        storeSheet({"工事A", "舗装工", "", "厚さ", ""}, "1", "0", {{"No.1", "", "50", "52", "2", ""}});
        storeSheet({"工事A", "舗装工", "", "高さ", ""}, "0", "0", {{"No.1"}, {"No.2"}});
        messages.all.clear();
    }
    // The sheets stored in a database file.
    int sheetsIn(const QString &file)
    {
        return testsupport::countOf("select count(*) as N from DEKIGATAHAED", QString(), file);
    }
    QStringList leftovers() const
    {
        return QDir(target.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
};

TEST(BackupDefaultFolder, AlwaysTheDocumentsSubfolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.filePath(QStringLiteral("ドキュメント"));
    const QString notAFolder = tmp.filePath(QStringLiteral("file.txt"));
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = docs + QStringLiteral("/VERDANO_BACKUP");
    // Made when missing, kept when there.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(backup::DefaultBackupFolder(docs), folder) << pass;
        EXPECT_TRUE(QFileInfo(folder).isDir()) << pass;
    }
    // No documents folder, or one that cannot hold the subfolder: nothing offered.
    EXPECT_EQ(backup::DefaultBackupFolder(QString()), QString());
    EXPECT_EQ(backup::DefaultBackupFolder(notAFolder), QString());
}

TEST_F(Backup, CopyAttachesAndHoldsTheSameSheets)
{
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "data 1")) << messages.texts().join(" / ").toStdString();
    const QString copy = target.filePath("data 1.FDB");
    EXPECT_EQ(messages.texts(), QStringList({"バックアップを保存しました。\n" + QDir::toNativeSeparators(copy)}));
    EXPECT_EQ(leftovers(), QStringList({"data 1.FDB"}));
    EXPECT_EQ(sheetsIn(copy), 2);
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATALINE", QString(), copy), 3);
    fb::releaseIdleAttachments(copy);

    // Again under the same name: the question; No keeps the old copy.
    storeSheet({"工事B", "舗装工", "", "幅", ""}, "2", "0", {{"No.1"}});
    messages.all.clear();
    messages.answers = {msg::Answer::No};
    EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "data 1"));
    EXPECT_EQ(messages.texts(), QStringList({"データを上書き保存しますか？"}));
    EXPECT_EQ(messages.all.value(0).kind, msg::Kind::Question);
    EXPECT_EQ(sheetsIn(copy), 2);
    fb::releaseIdleAttachments(copy);
    messages.answers = {msg::Answer::Yes};
    EXPECT_TRUE(backup::SaveBackup(db(), target.path(), "data 1"));
    EXPECT_EQ(sheetsIn(copy), 3);
    fb::releaseIdleAttachments(copy);
    EXPECT_EQ(leftovers(), QStringList({"data 1.FDB"}));
}

// A file an interrupted backup left frozen (its changes since in the delta
// file beside it) is merged first: the copy holds those changes and passes
// validation, and the file is an ordinary database again.
TEST_F(Backup, FileLeftFrozenIsMergedFirst)
{
    testsupport::execSql("ALTER DATABASE BEGIN BACKUP", db());
    storeSheet({"工事B", "舗装工", "", "幅", ""}, "2", "0", {{"No.1"}, {"No.2"}});
    fb::releaseIdleAttachments();
    const QString delta = db() + ".delta";
    ASSERT_TRUE(QFileInfo::exists(delta));

    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "frozen")) << messages.texts().join(" / ").toStdString();
    const QString copy = target.filePath("frozen.FDB");
    EXPECT_NO_THROW(fb::validateDatabase(copy));
    EXPECT_EQ(sheetsIn(copy), 3);
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATALINE", QString(), copy), 5);
    fb::releaseIdleAttachments();
    EXPECT_FALSE(QFileInfo::exists(delta));
    EXPECT_EQ(testsupport::countOf("select count(*) as N from MON$DATABASE where MON$BACKUP_STATE = 0", QString(), db()),
              1);
    EXPECT_EQ(sheetsIn(db()), 3);
}

// Whatever fails once the file is frozen ends the freeze: the file is an
// ordinary database again, no copy is left, and the failure is said (a
// failing END BACKUP too, after it).
TEST_F(Backup, FailureWhileFrozenLeavesTheFileOrdinary)
{
    struct Case {
        const char *name;
        std::function<void()> fail;  // at the copy step
        bool thawFails;
        QString says;  // in the message; empty: the exception goes on
    } cases[] = {
        {"disk full", [] { throw fb::DbError(fileerr::systemErrorMessage(ENOSPC), fb::ErrorKind::DiskFull); }, false,
         fileerr::systemErrorMessage(ENOSPC)},
        {"no memory", [] { throw std::bad_alloc(); }, false, QString()},
        {"disk full, END BACKUP failing", [] { throw fb::DbError(fileerr::systemErrorMessage(ENOSPC), fb::ErrorKind::DiskFull); },
         true, fileerr::systemErrorMessage(ENOSPC)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool thawFails = c.thawFails;
        fb::setCopyFaultHook([&](fb::CopyStep step) {
            if (step == fb::CopyStep::Copy)
                c.fail();
            else if (thawFails)
                throw fb::DbError(QStringLiteral("I/O error"), fb::ErrorKind::Other);
        });
        messages.all.clear();
        if (c.says.isEmpty()) {
            EXPECT_THROW(backup::SaveBackup(db(), target.path(), "b"), std::bad_alloc);
            EXPECT_TRUE(messages.all.isEmpty());
        } else {
            EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "b"));
            ASSERT_EQ(messages.all.size(), 1);
            const QString text = messages.all[0].text;
            EXPECT_EQ(messages.all[0].kind, msg::Kind::Error);
            EXPECT_TRUE(text.startsWith(kFailed + c.says)) << text.toStdString();
            EXPECT_EQ(text.contains(QDir::toNativeSeparators(db()) + kNotThawed), c.thawFails) << text.toStdString();
        }
        EXPECT_EQ(leftovers(), QStringList());
        fb::setCopyFaultHook({});
        if (c.thawFails) {
            // Still frozen; the start merges it.
            fb::releaseIdleAttachments();
            EXPECT_NE(headerBackupState(db()), 0);
            EXPECT_TRUE(CheckDataAtStart([] { return false; }));
            EXPECT_EQ(messages.all.size(), 1);
        }
        fb::releaseIdleAttachments();
        EXPECT_EQ(headerBackupState(db()), 0);
        EXPECT_FALSE(QFileInfo::exists(db() + ".delta"));
        EXPECT_EQ(sheetsIn(db()), 2);
    }
}

// END BACKUP failing after a whole copy: said, no copy kept; the file works
// meanwhile (a sheet saved goes into the delta file), and the merge is
// tried again when the program quits or at the next start, which says when
// it still cannot. The file is then ordinary, whole and valid.
TEST_F(Backup, EndBackupFailingIsSaidAndTheFileMergedAtQuitOrNextStart)
{
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at the next start" : "at quit");
        bool thawFails = true;
        fb::setCopyFaultHook([&](fb::CopyStep step) {
            if (step == fb::CopyStep::Thaw && thawFails)
                throw fb::DbError(QStringLiteral("I/O error"), fb::ErrorKind::Other);
        });
        messages.all.clear();
        EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "b"));
        ASSERT_EQ(messages.all.size(), 1);
        EXPECT_TRUE(messages.all[0].text.startsWith(kFailed + "データベースのファイル " + QDir::toNativeSeparators(db()) + kNotThawed))
            << messages.all[0].text.toStdString();
        EXPECT_EQ(leftovers(), QStringList());
        const int sheets = sheetsIn(db()) + 1;
        storeSheet({atStart ? "工事S" : "工事Q", "舗装工", "", "幅", ""}, "2", "0", {{"No.1"}});
        fb::releaseIdleAttachments();
        EXPECT_NE(headerBackupState(db()), 0);
        EXPECT_TRUE(QFileInfo::exists(db() + ".delta"));

        messages.all.clear();
        if (atStart) {
            EXPECT_TRUE(CheckDataAtStart([] { return false; }));
            ASSERT_EQ(messages.all.size(), 1);
            EXPECT_EQ(messages.all[0].kind, msg::Kind::Warning);
            EXPECT_TRUE(messages.all[0].text.contains(kNotThawed)) << messages.all[0].text.toStdString();
            fb::releaseIdleAttachments();
            EXPECT_NE(headerBackupState(db()), 0);
            thawFails = false;
            messages.all.clear();
            EXPECT_TRUE(CheckDataAtStart([] { return false; }));
        } else {
            thawFails = false;
            fb::endPendingBackups();
        }
        EXPECT_EQ(messages.texts(), QStringList());
        fb::setCopyFaultHook({});
        fb::releaseIdleAttachments();
        EXPECT_EQ(headerBackupState(db()), 0);
        EXPECT_FALSE(QFileInfo::exists(db() + ".delta"));
        EXPECT_EQ(sheetsIn(db()), sheets);
        fb::releaseIdleAttachments();
        EXPECT_NO_THROW(fb::validateDatabase(db()));
    }
}

// A backup killed while the file is frozen, after a sheet went into the
// delta file: the start merges the file (whole and valid, nothing said);
// the next backup removes the killed one's temporary copy.
TEST_F(Backup, BackupKilledWhileFrozenIsMergedAtStartAndItsCopyRemoved)
{
    fb::releaseIdleAttachments();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kKilledBackupArg, db(), target.path()});
    ASSERT_TRUE(child.waitForStarted(10000));
    const qint64 pid = child.processId();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_NE(headerBackupState(db()), 0);
    EXPECT_TRUE(QFileInfo::exists(db() + ".delta"));
    const QStringList left = leftovers();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".verdano-backup-%1-").arg(pid))) << left[0].toStdString();

    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    EXPECT_EQ(messages.texts(), QStringList());
    fb::releaseIdleAttachments();
    EXPECT_EQ(headerBackupState(db()), 0);
    EXPECT_FALSE(QFileInfo::exists(db() + ".delta"));
    EXPECT_EQ(sheetsIn(db()), 3);
    EXPECT_EQ(testsupport::countOf("select count(*) as N from DEKIGATAHAED where KOJIMEI = 'while frozen'", QString(), db()), 1);
    fb::releaseIdleAttachments();
    EXPECT_NO_THROW(fb::validateDatabase(db()));

    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "next")) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(leftovers(), QStringList({"next.FDB"}));
}

// Backups killed at the end of their freeze, once END BACKUP has merged the
// file (its header reads normal) and before it commits: the engine still
// keeps the file in backup mode then and refuses BEGIN BACKUP. After each
// kill the start (even rounds) or else the backup itself ends that state:
// the backup works and holds every sheet, the file is left ordinary and
// passes the engine's validation.
TEST_F(Backup, BackupKilledAfterItsMergeLeavesTheNextBackupWorking)
{
    const QString delta = db() + ".delta";
    int keptInBackupMode = 0;  // rounds the kill left the state it is about
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const bool start = round % 2 == 0;
        fb::releaseIdleAttachments();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {kReportingBackupArg, db(), target.path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(30000));
        QElapsedTimer waited;
        waited.start();
        while (headerBackupState(db()) != 0 && waited.elapsed() < 30000)
            QThread::usleep(100);
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
        keptInBackupMode += testsupport::countOf(
            "select count(*) as N from RDB$FILES where bin_and(RDB$FILE_FLAGS, 64) <> 0", QString(), db());
        fb::releaseIdleAttachments();

        messages.all.clear();
        if (start) {
            EXPECT_TRUE(CheckDataAtStart([] { return false; }));
            EXPECT_EQ(messages.texts(), QStringList());
        }
        const int sheets = sheetsIn(db()) + 1;
        storeSheet({QStringLiteral("工事K%1").arg(round), "舗装工", "", "幅", ""}, "2", "0", {{"No.1"}});
        messages.all.clear();
        ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "next")) << messages.texts().join(" / ").toStdString();
        EXPECT_EQ(leftovers(), QStringList({"next.FDB"}));
        EXPECT_EQ(sheetsIn(target.filePath("next.FDB")), sheets);
        ASSERT_TRUE(QFile::remove(target.filePath("next.FDB")));
        fb::releaseIdleAttachments();
        EXPECT_EQ(headerBackupState(db()), 0);
        EXPECT_FALSE(QFileInfo::exists(delta));
        EXPECT_EQ(sheetsIn(db()), sheets);
    }
    EXPECT_GT(keptInBackupMode, 0);
    fb::releaseIdleAttachments();
    EXPECT_EQ(headerBackupState(db()), 0);
    EXPECT_NO_THROW(fb::validateDatabase(db()));
}

// Before a backup the temporary copies interrupted backups left go: those
// of this program and of programs no longer running. Everything else in the
// folder stays, a copy another running program writes included.
TEST_F(Backup, LeftoverCopiesOfInterruptedBackupsGoAndNothingElse)
{
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QStringList gone = {".verdano-backup-999999999-a1B2c3", ".verdano-backup-" + own + "-Zz9Yy8"};
    const QStringList kept = {".verdano-backup-1-abcdef",  // pid 1 runs
                              ".verdano-backup-999999999-a1B2c3.FDB",
                              ".verdano-backup-999999999-abc",
                              "verdano-backup-999999999-a1B2c3",
                              "data 1.FDB.Ab12Cd",
                              "notes.txt"};
    for (const QString &name : gone + kept) {
        QFile f(target.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("x");
    }
    ASSERT_TRUE(QDir(target.path()).mkdir(".verdano-backup-999999999-qwerty"));
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "b")) << messages.texts().join(" / ").toStdString();
    QStringList expected = kept + QStringList{".verdano-backup-999999999-qwerty", "b.FDB"};
    expected.sort();
    QStringList now = leftovers();
    now.sort();
    EXPECT_EQ(now, expected);
}

TEST_F(Backup, RefusalsAndFailuresCopyNothing)
{
    const QString fileAsFolder = target.filePath("plain.txt");
    {
        QFile f(fileAsFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir linkDir;
    const QString link = linkDir.filePath("data-link");
    ASSERT_TRUE(QFile::link(dataDir.path(), link));
    const QString loop = linkDir.filePath("loop");  // a link to itself
    ASSERT_TRUE(QFile::link(loop, loop));
    // 4,084 characters: the folder and "b.FDB" in it fit the system's limit
    // of a path, a temporary name beside it would not.
    QString deep = linkDir.filePath("deep");
    while (deep.size() < 4084)
        deep += QLatin1Char('/') + QString(std::min<qsizetype>(200, 4084 - deep.size() - 1), u'd');
    ASSERT_EQ(deep.size(), 4084);
    ASSERT_TRUE(QDir().mkpath(deep));
    struct Case {
        const char *name;
        QString source, folder, backupName;
        QString message;  // the start of the one message
    } cases[] = {
        {"FullStop", db(), target.path(), "backup.fdb", kForbidden},
        {"Colon", db(), target.path(), "a:b", kForbidden},
        {"EmptyName", db(), target.path(), "", "ファイル名を入力してください。"},
        {"NoBackupFolder", db(), "", "b", "バックアップの保存場所が設定されていません。"},
        {"LiveFile", db(), dataDir.path(), "QX71", "使用中のデータベースファイルには上書きできません。"},
        {"LiveFileThroughLink", db(), link, "QX71", "使用中のデータベースファイルには上書きできません。"},
        {"FolderIsAFile", db(), fileAsFolder, "b", kFailed},
        {"FolderMissing", db(), target.filePath("gone/deeper"), "b", kFailed},
        {"SourceMissing", target.filePath("none.FDB"), target.path(), "b", kFailed},
        {"FolderRelative", db(), "backups", "b", kFailed},
        {"FolderADevice", db(), "/dev/null", "b", kFailed},
        {"FolderALoopOfLinks", db(), loop, "b", kFailed},
        {"FolderTooLongForItsNames", db(), deep, "b", kFailed},
    };
    // The folder's reason follows.
    const QMap<QString, QString> reasons = {
        {"FolderIsAFile", "フォルダではありません"},
        {"FolderMissing", "がありません"},
        {"FolderRelative", "/ から始まるフォルダの指定ではありません"},
        {"FolderADevice", "フォルダではありません"},
        {"FolderALoopOfLinks", fileerr::systemErrorMessage(ELOOP)},
        {"FolderTooLongForItsNames", fileerr::systemErrorMessage(ENAMETOOLONG)},
    };
    const qint64 liveSize = QFileInfo(db()).size();
    for (const Case &c : cases) {
        messages.all.clear();
        EXPECT_FALSE(backup::SaveBackup(c.source, c.folder, c.backupName)) << c.name;
        ASSERT_EQ(messages.all.size(), 1) << c.name;
        EXPECT_TRUE(messages.all[0].text.startsWith(c.message)) << c.name << ": " << messages.all[0].text.toStdString();
        if (c.message == kFailed) {
            EXPECT_EQ(messages.all[0].kind, msg::Kind::Error) << c.name;
        }
        if (reasons.contains(c.name)) {
            EXPECT_TRUE(messages.all[0].text.contains(reasons.value(c.name))) << messages.all[0].text.toStdString();
        }
        EXPECT_EQ(leftovers(), QStringList({"plain.txt"})) << c.name;
    }
    EXPECT_TRUE(QDir(deep).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(QFileInfo(db()).size(), liveSize);
    EXPECT_EQ(sheetsIn(db()), 2);
}

// A second program saves sheets without pause while backups are taken: each
// one is a whole state of the file that passes the engine's validation, or
// is refused as in use; never a torn copy reported as saved.
TEST_F(Backup, WhileAnotherProgramSavesEveryCopyIsWhole)
{
    fb::releaseIdleAttachments();
    QProcess writer;
    ASSERT_TRUE(testsupport::startSheetWriter(writer, dataDir.path()));
    int waits = 0;
    fb::setInUseHandler([&waits](const QString &) {  // 再試行, for up to a few seconds
        QThread::msleep(1);
        return ++waits % 3000 != 0;
    });
    int saved = 0;
    for (int i = 0; i < 6; ++i) {
        messages.all.clear();
        const QString copy = target.filePath(QStringLiteral("b%1.FDB").arg(i));
        const bool ok = backup::SaveBackup(db(), target.path(), QStringLiteral("b%1").arg(i));
        fb::releaseIdleAttachments(db());  // as the event loop does once the action is over
        ASSERT_EQ(messages.all.size(), 1) << i;
        if (!ok) {
            EXPECT_TRUE(messages.all[0].text.startsWith(kFailed)) << messages.all[0].text.toStdString();
            EXPECT_TRUE(messages.all[0].text.contains("他のプログラムが使用中です")) << messages.all[0].text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(copy));
            continue;
        }
        ++saved;
        EXPECT_EQ(messages.texts(), QStringList({"バックアップを保存しました。\n" + QDir::toNativeSeparators(copy)}));
        EXPECT_NO_THROW(fb::validateDatabase(copy)) << i;
        const testsupport::SheetCount count = testsupport::countSheets(copy);
        EXPECT_GT(count.sheets, 0) << i;
        EXPECT_EQ(count.torn, 0) << i << " of " << count.sheets;
    }
    writer.kill();
    writer.waitForFinished();
    fb::setInUseHandler({});
    EXPECT_GT(saved, 0);
    for (const QString &name : leftovers())
        EXPECT_TRUE(QRegularExpression("^b\\d\\.FDB$").match(name).hasMatch()) << name.toStdString();
}

// The copy is checked by the engine: a damaged page is found, the copy
// removed, and why said; an older backup of the same name stays.
TEST_F(Backup, CopyThatFailsValidationIsRemoved)
{
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "old"));
    const QByteArray oldCopy = [&] {
        QFile f(target.filePath("old.FDB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    fb::releaseIdleAttachments();
    {
        // Scribble over the record pointers of a data page of a table of
        // ours: page type 5, its table's number (128 and up) at 20, its
        // record count at 22.
        QFile f(db());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        const int pageSize = 4096;
        int page = -1;
        for (int p = 1; p < bytes.size() / pageSize && page < 0; ++p) {
            const uchar *h = reinterpret_cast<const uchar *>(bytes.constData()) + p * pageSize;
            if (h[0] == 5 && (h[20] | h[21] << 8) >= 128 && (h[22] | h[23] << 8) > 0)
                page = p;
        }
        ASSERT_GT(page, 0);
        ASSERT_TRUE(f.seek(qint64(page) * pageSize + 24));
        ASSERT_EQ(f.write(QByteArray(80, char(0xAB))), 80);
    }
    const QByteArray live = [&] {
        QFile f(db());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Checked alike with the progress reported as without.
    const progress::Report goOn = [](qint64, qint64) { return true; };
    for (const progress::Report &report : {progress::Report(), goOn}) {
        SCOPED_TRACE(report ? "with progress" : "without progress");
        messages.all.clear();
        messages.answers = {msg::Answer::Yes};
        EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "old", report));
        ASSERT_EQ(messages.all.size(), 2);  // the overwrite question, then the failure
        const QString text = messages.all[1].text;
        EXPECT_EQ(messages.all[1].kind, msg::Kind::Error);
        EXPECT_TRUE(text.startsWith(kFailed + "コピーしたファイルを検査したところ誤りが見つかったため、削除しました。"))
            << text.toStdString();
        EXPECT_EQ(leftovers(), QStringList({"old.FDB"}));
        QFile f(target.filePath("old.FDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), oldCopy);
    }
    fb::releaseIdleAttachments();
    QFile l(db());
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll().size(), live.size());
}

// The copy goes in chunks with its progress; a stop between two chunks
// leaves no copy, the file thawed (no delta, no backup state) and says so.
TEST_F(Backup, StopLeavesNoCopyAndTheFileThawed)
{
    const QString delta = db() + ".delta";
    auto thawed = [&] {
        return !QFileInfo::exists(delta)
               && testsupport::countOf("select count(*) as N from MON$DATABASE where MON$BACKUP_STATE = 0", QString(),
                                       db()) == 1;
    };
    const qint64 size = QFileInfo(db()).size();
    QList<qint64> seen;
    const progress::Report stopAfterThree = [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, size);
        seen << done;
        return seen.size() <= 3;
    };
    EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "stopped", stopAfterThree));
    ASSERT_EQ(seen.size(), 4);
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]) << i;
    EXPECT_LT(seen.last(), size);
    EXPECT_EQ(messages.texts(), QStringList({"バックアップを中止しました。ファイルは保存していません。"}));
    EXPECT_EQ(leftovers(), QStringList());
    fb::releaseIdleAttachments();
    EXPECT_TRUE(thawed());

    // 中止 in the window: the same, and the next backup is whole.
    messages.all.clear();
    WriteRegString(QStringLiteral("qx71backpassdata"), target.path());
    testsupport::ProgressWatch watch;
    watch.stopAt = 0;
    const qint64 megabytes = (QFileInfo(db()).size() + (1 << 20) - 1) >> 20;
    onModal<TfBackupSaveForm>([](TfBackupSaveForm &d) {
        d.Edit2()->setText("中止");
        d.Button2()->click();
        d.reject();
    });
    w->N14->trigger();
    EXPECT_EQ(watch.captions, QStringList({"バックアップ保存"}));
    EXPECT_EQ(watch.counts, QStringList({QStringLiteral("0 / %1 MB").arg(megabytes)}));
    EXPECT_EQ(messages.texts(), QStringList({"バックアップを中止しました。ファイルは保存していません。"}));
    EXPECT_EQ(leftovers(), QStringList());
    fb::releaseIdleAttachments();
    EXPECT_TRUE(thawed());

    messages.all.clear();
    watch.stopAt = -1;
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "whole")) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(sheetsIn(target.filePath("whole.FDB")), 2);
}

// After the copy its check reports the bytes the engine has read of it, up
// to the copy's size; a stop there leaves no copy, the file thawed and
// valid, says so, and the next backup is whole. The window shows the two
// stages in megabytes.
TEST_F(Backup, CheckShowsProgressAndAStopThereLeavesNoCopy)
{
    const qint64 size = QFileInfo(db()).size();
    struct Report {
        qint64 done, total;
    };
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped in the check" : "through");
        QList<Report> copy, check;
        const progress::Report record = [&](qint64 done, qint64 total) {
            const bool copied = !copy.isEmpty() && copy.last().done == copy.last().total;
            (copied ? check : copy) << Report{done, total};
            return !(stop && copied);
        };
        messages.all.clear();
        const QString name = stop ? "stopped" : "through";
        EXPECT_EQ(backup::SaveBackup(db(), target.path(), name, record), !stop);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(copy.last().done, size);
        ASSERT_FALSE(check.isEmpty());
        for (const Report &r : check)
            EXPECT_EQ(r.total, size);
        for (int i = 1; i < check.size(); ++i)
            EXPECT_GE(check[i].done, check[i - 1].done) << i;
        EXPECT_LT(check.first().done, size);
        if (stop) {
            EXPECT_EQ(check.size(), 1);
            EXPECT_EQ(messages.texts(), QStringList({"バックアップを中止しました。ファイルは保存していません。"}));
            EXPECT_EQ(leftovers(), QStringList());
        } else {
            EXPECT_EQ(check.last().done, size);
            EXPECT_EQ(leftovers(), QStringList({"through.FDB"}));
            QFile::remove(target.filePath("through.FDB"));
        }
        fb::releaseIdleAttachments();
        EXPECT_EQ(headerBackupState(db()), 0);
        EXPECT_FALSE(QFileInfo::exists(db() + ".delta"));
        EXPECT_NO_THROW(fb::validateDatabase(db()));
    }

    // 中止 in the window while the copy is checked.
    messages.all.clear();
    WriteRegString(QStringLiteral("qx71backpassdata"), target.path());
    testsupport::ProgressWatch watch;
    watch.stopAt = 0;
    watch.stopIn = "コピーしたファイルを検査しています。";
    const qint64 megabytes = (size + (1 << 20) - 1) >> 20;
    onModal<TfBackupSaveForm>([](TfBackupSaveForm &d) {
        d.Edit2()->setText("中止");
        d.Button2()->click();
        d.reject();
    });
    w->N14->trigger();
    EXPECT_EQ(watch.texts, QStringList({"バックアップを保存しています。", "コピーしたファイルを検査しています。"}));
    ASSERT_GE(watch.counts.size(), 2);
    EXPECT_EQ(watch.counts.first(), QStringLiteral("0 / %1 MB").arg(megabytes));
    EXPECT_EQ(watch.counts.last(), QStringLiteral("0 / %1 MB").arg(megabytes));
    EXPECT_TRUE(watch.counts.contains(QStringLiteral("%1 / %1 MB").arg(megabytes)));
    EXPECT_EQ(messages.texts(), QStringList({"バックアップを中止しました。ファイルは保存していません。"}));
    EXPECT_EQ(leftovers(), QStringList());
    fb::releaseIdleAttachments();
    EXPECT_EQ(headerBackupState(db()), 0);

    messages.all.clear();
    watch.stopAt = -1;
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "whole")) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(sheetsIn(target.filePath("whole.FDB")), 2);
    fb::releaseIdleAttachments();
    EXPECT_NO_THROW(fb::validateDatabase(target.filePath("whole.FDB")));
}

// The copy's way to the disk takes its time after the copy (a second here):
// reports keep coming meanwhile, none more than half a second after the one
// before, and the backup is whole.
TEST_F(Backup, ReportsGoOnWhileTheCopyGoesToTheDisk)
{
    fb::setCopyFaultHook([](fb::CopyStep step) {
        if (step == fb::CopyStep::WriteOut)
            QThread::msleep(1000);
    });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    const progress::Report timed = [&](qint64, qint64) {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
        return true;
    };
    EXPECT_TRUE(backup::SaveBackup(db(), target.path(), "slow", timed)) << messages.texts().join(" / ").toStdString();
    fb::setCopyFaultHook({});
    EXPECT_LT(longest, 500);
    EXPECT_EQ(sheetsIn(target.filePath("slow.FDB")), 2);
}

// A copy into a file that held more keeps nothing of it beyond the copy.
TEST_F(Backup, CopyOverALongerFileKeepsOnlyTheCopy)
{
    fb::releaseIdleAttachments();
    const qint64 size = QFileInfo(db()).size();
    const struct {
        const char *name;
        std::function<bool(const QString &)> copy;
    } cases[] = {
        {"copyDatabase", [this](const QString &to) { return fb::copyDatabase(db(), to); }},
        {"snapshotDatabase", [this](const QString &to) { return fb::snapshotDatabase(db(), to); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString to = target.filePath(QString::fromLatin1(c.name));
        QFile longer(to);
        ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
        longer.write(QByteArray(size + (1 << 20), 'x'));
        longer.close();
        ASSERT_TRUE(c.copy(to));
        EXPECT_EQ(QFileInfo(to).size(), size);
        EXPECT_EQ(sheetsIn(to), 2);
        fb::releaseIdleAttachments();
        EXPECT_NO_THROW(fb::validateDatabase(to));
    }
}

TEST_F(Backup, DialogShowsFoldersAndDefaultName)
{
    WriteRegString(QStringLiteral("qx71backpassdata"), target.path());
    onModal<TfBackupSaveForm>([this](TfBackupSaveForm &d) {
        EXPECT_EQ(d.windowTitle(), "バックアップ保存");
        EXPECT_EQ(d.Button2()->text(), "バックアップ\n保存");
        EXPECT_EQ(d.Edit1()->text(), QDir::toNativeSeparators(target.path()));
        EXPECT_FALSE(d.Edit1()->isEnabled());
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$").match(d.Edit2()->text()).hasMatch())
            << d.Edit2()->text().toStdString();
        EXPECT_EQ(d.Label3()->text(), "試験データの保存先 " + QDir::toNativeSeparators(GetDbFileName()));
        d.Edit2()->setText("夜間");
        // The folder as stored when 保存 is pressed, not as the edit shows it.
        QTemporaryDir later;
        WriteRegString(QStringLiteral("qx71backpassdata"), later.path());
        d.Button2()->click();
        EXPECT_TRUE(QFileInfo::exists(later.filePath("夜間.FDB")));
        fb::releaseIdleAttachments();
        d.reject();
    });
    w->N14->trigger();
    EXPECT_EQ(leftovers(), QStringList());
}

}  // namespace

// The sheet writer runs as a child process of this program.
static testsupport::TestStart backupTestStart()
{
    testsupport::TestStart start = wintest::windowTestStart();
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc == 3 && std::strcmp(argv[1], testsupport::kSheetWriterArg) == 0) {
            QCoreApplication app(argc, argv);
            return testsupport::runSheetWriter(QString::fromLocal8Bit(argv[2]));
        }
        if (argc == 4 && std::strcmp(argv[1], kKilledBackupArg) == 0) {
            QCoreApplication app(argc, argv);
            return runKilledBackup(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        }
        if (argc == 4 && std::strcmp(argv[1], kReportingBackupArg) == 0) {
            QCoreApplication app(argc, argv);
            return runReportingBackup(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        }
        return std::nullopt;
    };
    return start;
}

static const testsupport::TestProgram program(backupTestStart());

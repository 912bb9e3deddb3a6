// Backup of the main database file: the name rules, the copy under the
// confirmed name (which attaches and holds the same sheets), the overwrite
// question, and the refusals and failures that must never pass for success.
#include "Backup.h"
#include "BackupForm.h"
#include "DataLists.h"
#include "SheetWriter.h"
#include "WindowFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>

using namespace wintest;

namespace {

const QString kForbidden = QStringLiteral("ファイル名には \\/:,;*?\"<>|. の文字は使用できません。");
const QString kFailed = QStringLiteral("バックアップを保存できませんでした。\n");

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
    ASSERT_TRUE(QFile::link(data.path(), link));
    struct Case {
        const char *name;
        QString source, folder, backupName;
        QString message;  // the start of the one message
    } cases[] = {
        {"FullStop", db(), target.path(), "backup.fdb", kForbidden},
        {"Colon", db(), target.path(), "a:b", kForbidden},
        {"EmptyName", db(), target.path(), "", "ファイル名を入力してください。"},
        {"NoBackupFolder", db(), "", "b", "バックアップの保存場所が設定されていません。"},
        {"LiveFile", db(), data.path(), "QX71", "使用中のデータベースファイルには上書きできません。"},
        {"LiveFileThroughLink", db(), link, "QX71", "使用中のデータベースファイルには上書きできません。"},
        {"FolderIsAFile", db(), fileAsFolder, "b", kFailed},
        {"FolderMissing", db(), target.filePath("gone/deeper"), "b", kFailed},
        {"SourceMissing", target.filePath("none.FDB"), target.path(), "b", kFailed},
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
        EXPECT_EQ(leftovers(), QStringList({"plain.txt"})) << c.name;
    }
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
    ASSERT_TRUE(testsupport::startSheetWriter(writer, data.path()));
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
    messages.all.clear();
    messages.answers = {msg::Answer::Yes};
    EXPECT_FALSE(backup::SaveBackup(db(), target.path(), "old"));
    ASSERT_EQ(messages.all.size(), 2);  // the overwrite question, then the failure
    const QString text = messages.all[1].text;
    EXPECT_EQ(messages.all[1].kind, msg::Kind::Error);
    EXPECT_TRUE(text.startsWith(kFailed + "コピーしたファイルを検査したところ誤りが見つかったため、削除しました。"))
        << text.toStdString();
    EXPECT_EQ(leftovers(), QStringList({"old.FDB"}));
    QFile f(target.filePath("old.FDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), oldCopy);
    fb::releaseIdleAttachments();
    QFile l(db());
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll().size(), live.size());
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
        return std::nullopt;
    };
    return start;
}

static const testsupport::TestProgram program(backupTestStart());

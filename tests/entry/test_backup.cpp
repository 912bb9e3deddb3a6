// Backup of the main database file: the name rules, the copy under the
// confirmed name (which attaches and holds the same sheets), the overwrite
// question, and the refusals and failures that must never pass for success.
#include "Backup.h"
#include "BackupForm.h"
#include "DataLists.h"
#include "WindowFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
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
    ASSERT_TRUE(backup::SaveBackup(db(), target.path(), "data 1"));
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
    EXPECT_EQ(sheetsIn(copy), 2);
    fb::releaseIdleAttachments(copy);
    messages.answers = {msg::Answer::Yes};
    EXPECT_TRUE(backup::SaveBackup(db(), target.path(), "data 1"));
    EXPECT_EQ(sheetsIn(copy), 3);
    fb::releaseIdleAttachments(copy);
    EXPECT_EQ(leftovers(), QStringList({"data 1.FDB"}));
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

int main(int argc, char **argv) { return runWindowTests(argc, argv); }

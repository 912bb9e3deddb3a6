// The reason of a failed file operation: one Japanese text per system error,
// and a file that keeps the error of its first failed open or write.
#include "FileErrors.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the system says when this process creates path; 0 when it can.
int createError(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return 0;
    }
    return errno;
}

TEST(FileErrors, EachSystemErrorHasItsJapaneseReason)
{
    const struct {
        int error;
        const char *starts;
    } table[] = {
        {ENOSPC, "ディスクの空き容量が足りません。（"},
        {EDQUOT, "ディスクの使用量の上限に達しました。（"},
        {EACCES, "アクセスが許可されていません。（"},
        {EPERM, "アクセスが許可されていません。（"},
        {EROFS, "読み取り専用の場所には書き込めません。（"},
        {ENOENT, "ファイルまたはフォルダーが見つかりません。（"},
        {ENOTDIR, "フォルダーの名前に、フォルダーでないものが含まれています。（"},
        {EBUSY, "ファイルが使用中です。（"},
        {ETXTBSY, "ファイルが使用中です。（"},
        {ENAMETOOLONG, "ファイル名が長すぎます。（"},
        {ELOOP, "シンボリックリンクが循環しています。（"},
        {EEXIST, "同じ名前のファイルがあります。（"},
        {EISDIR, "同じ名前のフォルダーがあります。（"},
        {EFBIG, "ファイルが大きすぎます。（"},
        {EIO, "ディスクの読み書きでエラーが発生しました。（"},
        {EMFILE, "開いているファイルが多すぎます。（"},
        {ENOMEM, "メモリが足りません。（"},
        // Any other error: the general text with its number.
        {EXDEV, "ファイルの読み書きに失敗しました。（エラー番号 18："},
        {EINVAL, "ファイルの読み書きに失敗しました。（エラー番号 22："},
    };
    for (const auto &row : table) {
        const QString text = fileerr::systemErrorMessage(row.error);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.starts))) << row.error << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("）"))) << row.error;
        EXPECT_FALSE(text.contains("Unknown error")) << row.error;
    }
    EXPECT_EQ(fileerr::systemErrorMessage(9999), "ファイルの読み書きに失敗しました。（エラー番号 9999）");
    EXPECT_EQ(fileerr::systemErrorMessage(0), "ファイルの読み書きに失敗しました。");
}

// Without a system error the device's own kind decides, in Japanese.
TEST(FileErrors, DeviceErrorWithoutErrnoIsStillJapanese)
{
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write(QByteArray(100, 'x'));
    EXPECT_FALSE(full.flush());
    EXPECT_EQ(full.error(), QFileDevice::ResourceError);  // Qt's kind for a full disk
    EXPECT_EQ(fileerr::deviceErrorMessage(full, 0), "ディスクの空き容量かシステムの資源が足りません。");
    EXPECT_TRUE(fileerr::deviceErrorMessage(full, ENOSPC).startsWith("ディスクの空き容量が足りません。"));

    QFile missing(QStringLiteral("/nonexistent-verdano/x.txt"));
    EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(fileerr::deviceErrorMessage(missing, 0), "ファイルを開けませんでした。");
}

// A real full disk (/dev/full), a missing folder and a place even root
// cannot write: the first failure's errno is kept.
TEST(FileErrors, FileKeepsTheSystemErrorOfItsFirstFailure)
{
    fileerr::File full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_TRUE(full.errorMessage().isEmpty());
    EXPECT_EQ(full.write(QByteArray(4096, 'x')), -1);
    EXPECT_EQ(full.systemError(), ENOSPC);
    EXPECT_TRUE(full.errorMessage().startsWith("ディスクの空き容量が足りません。（")) << full.errorMessage().toStdString();

    QTemporaryDir dir;
    fileerr::File missing(dir.filePath(QStringLiteral("no-folder/x.pdf")));
    EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(missing.systemError(), ENOENT);

    const QString closed = QStringLiteral("/sys/verdano-test.pdf");
    const int expected = createError(closed);
    if (expected == 0)
        GTEST_SKIP() << "/sys takes new files here";
    fileerr::File refused(closed);
    EXPECT_FALSE(refused.open(QIODevice::WriteOnly));
    EXPECT_EQ(refused.systemError(), expected);
    EXPECT_EQ(refused.errorMessage(), fileerr::systemErrorMessage(expected));
}

// Opened buffered, the writes go out in blocks: a full disk is seen when a
// block goes out, at the latest when the file is closed.
TEST(FileErrors, BufferedFileKeepsTheSystemErrorOfItsLastBlock)
{
    fileerr::File full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_EQ(full.write(QByteArray(100, 'x')), 100);  // still in the buffer
    EXPECT_EQ(full.systemError(), 0);
    full.close();
    EXPECT_EQ(full.systemError(), ENOSPC);
    EXPECT_TRUE(full.errorMessage().startsWith("ディスクの空き容量が足りません。（")) << full.errorMessage().toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    fileerr::File good(path);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(good.write(QByteArray(100, char('a' + i % 26))), 100);
    good.close();
    EXPECT_EQ(good.systemError(), 0);
    EXPECT_EQ(QFileInfo(path).size(), 100000);
}

}  // namespace

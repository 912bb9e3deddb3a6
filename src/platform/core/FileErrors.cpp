/*
 * Puts failed file operations into Japanese and keeps the first error of a file until someone asks
 * for it. open(), writeData() and close() of File set errno to 0, make the call and store the
 * error at once, because later calls may overwrite errno. errorMessage() hands the stored number
 * to deviceErrorMessage(), which uses the system error when there is one and Qt's error kind when
 * it is 0.
 */
#include "FileErrors.h"

#include <cerrno>
#include <cstring>

namespace fileerr {

QString systemErrorMessage(int error)
{
    QString text;
    bool general = false;
    switch (error) {
    case ENOENT: text = QStringLiteral("ファイルまたはフォルダーが見つかりません。"); break;
    case ENOTDIR: text = QStringLiteral("フォルダーの名前に、フォルダーでないものが含まれています。"); break;
    case EISDIR: text = QStringLiteral("同じ名前のフォルダーがあります。"); break;
    case EEXIST: text = QStringLiteral("同じ名前のファイルがあります。"); break;
    case EACCES:
    case EPERM: text = QStringLiteral("アクセスが許可されていません。"); break;
    case EROFS: text = QStringLiteral("読み取り専用の場所には書き込めません。"); break;
    case ENOSPC: text = QStringLiteral("ディスクの空き容量が足りません。"); break;
    case EDQUOT: text = QStringLiteral("ディスクの使用量の上限に達しました。"); break;
    case EFBIG: text = QStringLiteral("ファイルが大きすぎます。"); break;
    case EIO: text = QStringLiteral("ディスクの読み書きでエラーが発生しました。"); break;
    case ENAMETOOLONG: text = QStringLiteral("ファイル名が長すぎます。"); break;
    case ELOOP: text = QStringLiteral("シンボリックリンクが循環しています。"); break;
    case EMFILE:
    case ENFILE: text = QStringLiteral("開いているファイルが多すぎます。"); break;
    case ENOMEM: text = QStringLiteral("メモリが足りません。"); break;
    case EBUSY:
    case ETXTBSY: text = QStringLiteral("ファイルが使用中です。"); break;
    default:
        text = QStringLiteral("ファイルの読み書きに失敗しました。");
        general = true;
        break;
    }
    if (error == 0)
        return text;
    char buffer[256];
    // This form of strerror_r returns the text, which need not lie in buffer, so only os may be
    // read.
    const char *os = strerror_r(error, buffer, sizeof buffer);
    // The system's own text for a code it knows; "Unknown error N" is not for the user.
    const bool known = os && *os && std::strncmp(os, "Unknown error", 13) != 0;
    const QString number = QStringLiteral("エラー番号 %1").arg(error);
    if (!known)
        return text + QStringLiteral("（") + number + QStringLiteral("）");
    const QString osText = QString::fromLocal8Bit(os);
    // A code with its own case gets just the system's text in the brackets; one from the default
    // branch, such as EPIPE, gets its number first: "エラー番号 32：" and then the text.
    return text + QStringLiteral("（") + (general ? number + QStringLiteral("：") + osText : osText) + QStringLiteral("）");
}

QString deviceErrorMessage(const QFileDevice &file, int error)
{
    if (error != 0)
        return systemErrorMessage(error);
    switch (file.error()) {
    case QFileDevice::OpenError: return QStringLiteral("ファイルを開けませんでした。");
    case QFileDevice::ReadError: return QStringLiteral("ファイルを読み取れませんでした。");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError: return QStringLiteral("ファイルに書き込めませんでした。");
    case QFileDevice::PermissionsError: return systemErrorMessage(EACCES);
    case QFileDevice::ResourceError: return QStringLiteral("ディスクの空き容量かシステムの資源が足りません。");
    case QFileDevice::RenameError: return QStringLiteral("ファイルの名前を変更できませんでした。");
    case QFileDevice::RemoveError: return QStringLiteral("ファイルを削除できませんでした。");
    default: return systemErrorMessage(0);
    }
}

bool File::open(OpenMode mode)
{
    // A failure that sets no errno is thus stored as 0 and not as a stale number, and the device's
    // error kind then decides the message.
    errno = 0;
    const bool ok = QFile::open(mode);
    if (!ok && !m_failed) {
        m_failed = true;
        m_error = errno;
    }
    return ok;
}

// ~QFile can no longer reach the override below, so the last flush has to be checked from here.
File::~File() { close(); }

void File::close()
{
    // QFile::close() returns no result, so the buffered rest is flushed first to see its error.
    // After an earlier failure this is skipped and the first error stays.
    if (isOpen() && !m_failed) {
        errno = 0;
        if (!flush()) {
            m_failed = true;
            m_error = errno != 0 ? errno : EIO;
        }
    }
    QFile::close();
}

qint64 File::writeData(const char *data, qint64 len)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, len);
    // A short write counts as a failure too, such as 1000 of 4096 bytes on a full disk. Without an
    // errno it is stored as EIO, so that the number is never 0.
    if (written != len && !m_failed) {
        m_failed = true;
        m_error = errno != 0 ? errno : EIO;
    }
    return written;
}

QString File::errorMessage() const
{
    return m_failed ? deviceErrorMessage(*this, m_error) : QString();
}

}  // namespace fileerr

// The mark of a file this process is preparing (fbdb.h, PreparingFile).
#include "fbdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fb {

namespace {

// In the engine's lock folder, named after the file's real path.
QByteArray preparingMarkOf(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QFile::encodeName(QDir(engineLockFolder()).filePath(QStringLiteral("verdano-preparing-")
                                                               + QString::fromLatin1(hash)));
}

}  // namespace

PreparingFile::PreparingFile(const QString &path) : m_mark(preparingMarkOf(path))
{
    m_fd = ::open(m_mark.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PreparingFile::~PreparingFile()
{
    if (m_fd < 0)
        return;
    // Removed while held: a process that opened it before finds it free.
    ::unlink(m_mark.constData());
    ::close(m_fd);
}

bool preparedElsewhere(const QString &path)
{
    const int fd = ::open(preparingMarkOf(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace fb

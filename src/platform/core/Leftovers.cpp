/*
 * Removes temporary files or folders whose process has ended. nameTemplate() puts the process id
 * into each name, pidInName() reads it back, and removeGone() deletes the entries whose id belongs
 * to no running process, or to this one if asked. The template and the parser must keep the same
 * name format, or leftovers are no longer recognised.
 */
#include "Leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace leftovers {

QString nameTemplate(const QString &folder, const QString &prefix)
{
    return QDir(folder).filePath(prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
}

bool processGone(qint64 pid)
{
    // Signal 0 sends nothing and only tests the id. EPERM means the process runs under another
    // user, so ESRCH alone counts as gone. Ids of 0 and below would address process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

namespace {

// The process id in name when it is "<prefix><PID>-" and six ASCII letters
// or digits; 0 otherwise.
qint64 pidInName(const char *name, const QByteArray &prefix)
{
    if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0)
        return 0;
    const char *p = name + prefix.size();
    const char *digits = p;
    qint64 pid = 0;
    // At most 18 digits, which fit a qint64; a 19th fails the test for "-" below. With the prefix
    // "tmp-", "tmp-1234-aB3xY9" gives 1234.
    while (*p >= '0' && *p <= '9' && p - digits < 18)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-')
        return 0;
    ++p;
    for (int i = 0; i < 6; ++i, ++p) {
        // In a name that is too short this reads the closing zero, which fails the test, so the
        // loop never runs past the end.
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return 0;
    }
    return *p == '\0' ? pid : 0;
}

}  // namespace

void removeGone(const QString &folder, const QString &prefix, Kind kind, bool thisProcess)
{
    // Read name by name: a temporary folder can hold thousands, and only
    // those that begin with prefix are looked at further.
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return;
    const QByteArray namePrefix = QFile::encodeName(prefix);
    const qint64 own = QCoreApplication::applicationPid();
    const int dirFd = ::dirfd(d);
    QStringList names;
    while (const dirent *e = ::readdir(d)) {
        const qint64 pid = pidInName(e->d_name, namePrefix);
        if (pid <= 0)
            continue;
        unsigned char type = e->d_type;
        // Some file systems give no type in the entry. The link itself is examined, not its
        // target, so a link to a folder is not taken for one.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != (kind == Kind::Files ? DT_REG : DT_DIR))
            continue;  // links and other kinds stay
        if ((thisProcess && pid == own) || processGone(pid))
            names << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    const QDir dir(folder);
    // Deleted only after the listing is closed, so the folder does not change while it is being
    // read.
    for (const QString &name : std::as_const(names)) {
        if (kind == Kind::Files)
            QFile::remove(dir.filePath(name));
        else
            QDir(dir.filePath(name)).removeRecursively();
    }
}

}  // namespace leftovers

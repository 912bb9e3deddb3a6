#include "Leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace leftovers {

QString nameTemplate(const QString &folder, const QString &prefix)
{
    return QDir(folder).filePath(prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
}

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void removeGone(const QString &folder, const QString &prefix, Kind kind, bool thisProcess)
{
    const QRegularExpression pattern(QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    const QDir dir(folder);
    const QDir::Filters filters = (kind == Kind::Files ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoSymLinks
                                  | QDir::NoDotAndDotDot;
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, filters)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (!(thisProcess && pid == QCoreApplication::applicationPid()) && !processGone(pid))
            continue;
        if (kind == Kind::Files)
            QFile::remove(dir.filePath(name));
        else
            QDir(dir.filePath(name)).removeRecursively();
    }
}

}  // namespace leftovers

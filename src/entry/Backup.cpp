#include "Backup.h"

#include "DbFiles.h"
#include "FileErrors.h"
#include "Leftovers.h"
#include "MessageService.h"
#include "fbdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <thread>

namespace backup {

bool NameHasForbiddenChars(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\\"/<:>,|*;?.");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return true;
    return false;
}

QString DefaultName(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
}

QString TargetPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".FDB"));
}

bool SameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

namespace {

// The temporary copy: ".verdano-backup-PID-XXXXXX" in the backup folder.
const QString kPartPrefix = QStringLiteral(".verdano-backup-");

}  // namespace

bool CopyFile(const QString &source, const QString &target, QString *error, const progress::Report &report)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(QDir::toNativeSeparators(folder) + QLatin1Char('\n')
                    + fileerr::systemErrorMessage(QFileInfo::exists(folder) ? ENOTDIR : ENOENT));
    // A name of its own in the target's folder until the copy has passed;
    // it must fit the system's limit of a path (the file is made without a
    // name first, and one that does not fit it never gets one). Copies
    // interrupted backups left go first: those of programs no longer running
    // and this one's (it runs one backup at a time).
    const QString partName = leftovers::nameTemplate(folder, kPartPrefix);
    if (QFile::encodeName(partName).size() >= PATH_MAX)
        return fail(QDir::toNativeSeparators(folder) + QLatin1Char('\n') + fileerr::systemErrorMessage(ENAMETOOLONG));
    leftovers::removeGone(folder, kPartPrefix, leftovers::Kind::Files, true);
    QTemporaryFile part(partName);
    if (!part.open())
        return fail(QDir::toNativeSeparators(folder) + QLatin1Char('\n') + fileerr::systemErrorMessage(errno));
    part.close();
    const QString partPath = part.fileName();
    if (partPath.isEmpty())
        return fail(QDir::toNativeSeparators(folder) + QLatin1Char('\n') + fileerr::systemErrorMessage(0));
    try {
        if (!fb::copyDatabase(source, partPath, report))
            return fail(QString());
    } catch (const fb::DbError &e) {
        return fail(e.reported() ? QString() : e.message());
    }
    // The copy goes on its way to the disk while the engine checks it, so
    // that reports go on through both (joined before the copy goes).
    const std::jthread writeOut([partPath] { fb::startWriteOut(partPath); });
    try {
        if (!fb::validateDatabase(partPath, report))
            return fail(QString());
    } catch (const fb::DbError &e) {
        if (e.kind() == fb::ErrorKind::Damaged)
            return fail(QStringLiteral("コピーしたファイルを検査したところ誤りが見つかったため、削除しました。\n")
                        + e.message());
        return fail(e.message());
    }
    fb::releaseIdleAttachments(partPath);
    // On the disk before it replaces an older backup of its name.
    try {
        fb::syncFile(partPath);
    } catch (const fb::DbError &e) {
        return fail(e.message());
    }
    // Readable by others as a copied file is (the temporary one is private).
    QFile::setPermissions(partPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QDir::toNativeSeparators(target) + QLatin1Char('\n') + fileerr::systemErrorMessage(errno));
    part.setAutoRemove(false);
    return true;
}

bool SaveBackup(const QString &databaseFile, const QString &backupFolder, const QString &name,
                const progress::Report &report)
{
    if (NameHasForbiddenChars(name)) {
        msg::warning(QStringLiteral("ファイル名には \\/:,;*?\"<>|. の文字は使用できません。"));
        return false;
    }
    if (name.isEmpty()) {
        msg::information(QStringLiteral("ファイル名を入力してください。"));
        return false;
    }
    if (backupFolder.isEmpty()) {
        msg::warning(QStringLiteral("バックアップの保存場所が設定されていません。環境設定で保存場所を設定してください。"));
        return false;
    }
    const dbfiles::Finding folder = dbfiles::CheckFolder(backupFolder);
    if (folder.problem != dbfiles::Problem::None) {
        msg::error(QStringLiteral("バックアップを保存できませんでした。\n")
                   + dbfiles::DescribeFolder(folder, QStringLiteral("バックアップの保存先"))
                   + QStringLiteral("\n環境設定で保存場所を設定してください。"));
        return false;
    }
    const QString target = TargetPath(backupFolder, name);
    if (SameFile(target, databaseFile)) {
        msg::warning(QStringLiteral("使用中のデータベースファイルには上書きできません。別の名前を入力してください。"));
        return false;
    }
    if (QFileInfo::exists(target) && !msg::confirmOverwrite())
        return false;
    QString why;
    bool stopped = false;
    const progress::Report watch = [&](qint64 done, qint64 total) {
        stopped = !progress::goOn(report, done, total);
        return !stopped;
    };
    if (!CopyFile(databaseFile, target, &why, watch)) {
        if (stopped)
            msg::information(QStringLiteral("バックアップを中止しました。ファイルは保存していません。"));
        else if (!why.isEmpty())  // empty: the in-use question was declined
            msg::error(QStringLiteral("バックアップを保存できませんでした。\n") + why);
        return false;
    }
    msg::information(QStringLiteral("バックアップを保存しました。\n") + QDir::toNativeSeparators(target));
    return true;
}

QString DefaultBackupFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return QString();
    const QString folder = QDir(documentsFolder).filePath(QStringLiteral("VERDANO_BACKUP"));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QString();
    return QDir::cleanPath(folder);
}

}  // namespace backup

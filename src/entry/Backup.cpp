#include "Backup.h"

#include "MessageService.h"
#include "fbdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool CopyFile(const QString &source, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QDir::toNativeSeparators(source) + QLatin1Char('\n') + in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QDir::toNativeSeparators(target) + QLatin1Char('\n') + out.errorString());
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            out.cancelWriting();
            return fail(QDir::toNativeSeparators(source) + QLatin1Char('\n') + in.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buf.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(QDir::toNativeSeparators(target) + QLatin1Char('\n') + why);
        }
    }
    if (!out.commit())
        return fail(QDir::toNativeSeparators(target) + QLatin1Char('\n') + out.errorString());
    return true;
}

bool SaveBackup(const QString &databaseFile, const QString &backupFolder, const QString &name)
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
    const QString target = TargetPath(backupFolder, name);
    if (SameFile(target, databaseFile)) {
        msg::warning(QStringLiteral("使用中のデータベースファイルには上書きできません。別の名前を入力してください。"));
        return false;
    }
    if (QFileInfo::exists(target)
        && msg::show(msg::Kind::Information, QStringLiteral("データを上書き保存しますか？"), msg::Buttons::YesNo)
               != msg::Answer::Yes)
        return false;
    // No attachment kept for reuse may hold the file while it is read.
    fb::releaseIdleAttachments(databaseFile);
    QString why;
    if (!CopyFile(databaseFile, target, &why)) {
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

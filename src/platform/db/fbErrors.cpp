// Errors of the database layer: their kinds and the causes in Japanese.
#include "fbdb.h"

#include "MessageService.h"

#include <QDir>

#include <ibase.h>

#include <cerrno>

namespace fb {

// ---------------------------------------------------------------- errors

DbError::DbError(const QString &message, ErrorKind kind, bool reported)
    : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind), m_reported(reported)
{
}

// Builds the text shown to the user in a fixed order: the cause for the kind, the file on its own
// line when one is given, then the engine's trimmed text through msg::detailsPart. The detail and
// the codes are also kept apart from that text, so a caller can test them without parsing the
// message.
DbError DbError::fromEngine(ErrorKind kind, const QString &detail, const QList<long> &codes, const QString &file)
{
    const QString text = detail.trimmed();
    QString message = causeText(kind);
    if (!file.isEmpty())
        message += u'\n' + QDir::toNativeSeparators(file);
    DbError e(message + msg::detailsPart(text), kind);
    e.m_detail = text;
    // A kind can be too coarse to act on: copyDatabase recognises a refused BEGIN BACKUP by
    // looking for its code in this list.
    e.m_codes = codes;
    return e;
}

QString causeText(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::InUse:
        return QStringLiteral("データベースのファイルは他のプログラムが使用中です。");
    case ErrorKind::LockConflict:
        return QStringLiteral("同じデータを他の処理が使用中のため、書き込めませんでした。");
    case ErrorKind::NotFound:
        return QStringLiteral("データベースのファイルか、そのフォルダがありません。");
    case ErrorKind::NoPermission:
        return QStringLiteral("データベースのファイルを使う権限がありません。");
    case ErrorKind::ReadOnly:
        return QStringLiteral("データベースのファイルは読み取り専用のため、書き込めません。");
    case ErrorKind::Damaged:
        return QStringLiteral("データベースのファイルが壊れています。");
    case ErrorKind::DiskFull:
        return QStringLiteral("ディスクの空きが足りません。");
    case ErrorKind::ConnectionLost:
        return QStringLiteral("データベースとの接続が切れました。");
    // Leaves the switch for the general sentence below, which also serves a value outside the
    // listed kinds.
    case ErrorKind::Other:
        break;
    }
    return QStringLiteral("データベースの処理でエラーが起きました。");
}

// The first code in list order that names a cause by itself decides, ahead of any errno. I/O codes
// are only noted, because the errno tells what went wrong: isc_io_error with ENOENT gives
// NotFound, with EACCES NoPermission.
ErrorKind errorKindOf(const QList<long> &codes, int systemError)
{
    bool io = false;
    for (const long code : codes) {
        switch (code) {
        case isc_already_opened:
            return ErrorKind::InUse;
        case isc_lock_conflict:
        case isc_deadlock:
        case isc_lock_timeout:
        case isc_update_conflict:
            return ErrorKind::LockConflict;
        case isc_no_priv:
        case isc_read_only_database:
            return ErrorKind::ReadOnly;
        case isc_bad_db_format:
        case isc_bad_checksum:
        case isc_badpage:
        case isc_wrong_ods:
        case isc_db_corrupt:
        case isc_bug_check:
            return ErrorKind::Damaged;
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_conn_lost:
        case isc_lost_db_connection:
        case isc_shutdown:
        case isc_att_shutdown:
            return ErrorKind::ConnectionLost;
        case isc_io_error:
        case isc_io_open_err:
        case isc_io_read_err:
        case isc_io_write_err:
        case isc_io_create_err:
        case isc_io_access_err:
            // The loop goes on, since a later code may be more exact: isc_io_error followed by
            // isc_bad_db_format ends as Damaged.
            io = true;
            break;
        default:
            break;
        }
    }
    // Stands before the I/O test, so a full disk or an exhausted quota is named even when no I/O
    // code came with it.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return ErrorKind::DiskFull;
    // Without an I/O code the remaining errno values are not used: ENOENT alone gives Other.
    if (!io)
        return ErrorKind::Other;
    // kindOfErrno in fbFileCopies.cpp sorts the errors of direct system calls; the two agree on
    // missing files, permissions and EROFS, but 0 means Damaged only here.
    switch (systemError) {
    case 0:
        return ErrorKind::Damaged;  // a read cut short: the file is shorter than its pages
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
        return ErrorKind::NoPermission;
    case EROFS:
        return ErrorKind::ReadOnly;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
        return ErrorKind::ConnectionLost;  // the medium went away
    default:
        return ErrorKind::Other;
    }
}

QString inUseMessage(const QString &path)
{
    // Asked first because the general sentence would blame another program when an earlier
    // instance of this one holds the file.
    if (preparedElsewhere(path))
        return QStringLiteral("データベースのファイル %1 は、先に起動したこのプログラムが新しい形に更新しています"
                              "（索引の作成）。更新が終わるまでお待ちください。")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("データベースのファイル %1 は他のプログラムが使用中です。")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace fb

/*
 * Stands between program start and the first use of the data, asking the user about what it finds.
 * CheckDataAtStart is the centre: each round reads the data folder again, merges a frozen file,
 * checks the folder and hands a finding to answer(), where true means check again and false ends
 * the program. A round without a finding goes on to the index build. Quit signals are looked at
 * after each question of that loop and during the build, so a question left open does not keep the
 * program alive.
 */
#include "StartupCheck.h"

#include "DbFiles.h"
#include "MessageService.h"
#include "QuitSignals.h"
#include "Registry.h"
#include "Settings.h"
#include "fbdb.h"
#include "WaitCursor.h"
#include "udekiDM.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

// The text promises what the OK and cancel branches in answer() and OfferFixAfterError() do, so
// text and branches have to change together.
const QString kFixOrEnd = QStringLiteral("\n\nOK：保存場所の設定を開きます。\nキャンセル：プログラムを終了します。");

QString dataFolder() { return settings::DataFolder.read(); }

// What to do about a finding; false: end the program.
bool answer(const dbfiles::Finding &f, const StorageDialogFn &storageDialog)
{
    using dbfiles::Problem;
    const QString what = dbfiles::Describe(f);
    if (dbfiles::IsReplaceable(f.problem)) {
        const msg::Answer a = msg::show(
            msg::Kind::Warning,
            what + QStringLiteral("\n\nはい：このファイルを別の名前で残し、新しいデータベースのファイルを作成します。"
                                  "\nいいえ：保存場所の設定を開きます。\nキャンセル：プログラムを終了します。"),
            msg::Buttons::YesNoCancel);
        // How the dialog was closed does not matter: true sends the caller round again, and if
        // nothing was changed the same question comes back.
        if (a == msg::Answer::No) {
            storageDialog();
            return true;
        }
        if (a != msg::Answer::Yes)  // キャンセル or closed: nothing is touched
            return false;
        const QString kept = dbfiles::SetAside(f.path);
        // An empty name means the rename failed. Returning true repeats the check, so the user
        // gets the same choice again instead of losing the start.
        if (kept.isEmpty()) {
            msg::error(QStringLiteral("%1 の名前を変えられません。ファイルはそのままです。")
                           .arg(QDir::toNativeSeparators(f.path)));
            return true;
        }
        msg::information(QStringLiteral("元のファイルは %1 として残しました。新しいデータベースのファイルを作成します。")
                             .arg(QDir::toNativeSeparators(kept)));
        // Permission to create covers this one path and is given only after the old file has its
        // new name. It has to come before CheckAll, which makes the file anew. A DbError from here
        // is not caught in this loop and reaches the caller of CheckDataAtStart.
        TdekiDm::AllowNewFile(f.path);
        TdekiDm dm;
        dm.CheckAll();
        return true;
    }
    // Nothing is retried here. はい only returns true, and the next round's check is the new
    // attempt. The hint differs because a second start that is preparing the file ends its work by
    // itself, while another program has to be closed.
    if (f.problem == Problem::FileInUse) {
        const msg::Answer a = msg::show(
            msg::Kind::Warning,
            what
                + (fb::preparedElsewhere(f.path) ? QStringLiteral("\n\nはい：もう一度開きます（更新が終わってから押してください）。")
                                                 : QStringLiteral("\n\nはい：もう一度開きます（そのプログラムを終了してから押してください）。"))
                + QStringLiteral("\nいいえ：保存場所の設定を開きます。\nキャンセル：プログラムを終了します。"),
            msg::Buttons::YesNoCancel);
        if (a == msg::Answer::No)
            storageDialog();
        // Both はい and いいえ lead to another check; キャンセル or a closed message ends the program.
        return a == msg::Answer::Yes || a == msg::Answer::No;
    }
    if (msg::show(msg::Kind::Warning, what + kFixOrEnd, msg::Buttons::OkCancel) != msg::Answer::Ok)
        return false;
    storageDialog();
    return true;
}

// A file from before or from elsewhere gets the lookup indexes once. False:
// a quit signal came.
bool addMissingIndexes(const ProgressRunFn &withProgress)
{
    const QString file = GetDbFileName();
    // Without a file there is nothing to index, and the start goes on.
    if (!QFileInfo::exists(file))
        return true;
    // This shortcut spares a file known to be whole the MissingIndexes query at each start.
    if (dbfiles::WholeAsLeftAtStart(file)) {
        dbfiles::NoteIndexesWhole(file);
        return true;
    }
    try {
        const qsizetype missing = TdekiDm::MissingIndexes().size();
        if (missing == 0) {
            dbfiles::NoteIndexesWhole(file);
            return true;
        }
        // The mark and the wait cursor last for the whole build and go when the try block is left,
        // by an error as well.
        const fb::PreparingFile mark(file);
        const WaitCursor wait;
        // The lambda holds file by reference, so withProgress has to finish the work before it
        // returns.
        const auto work = [missing, &file](const progress::Report &report) {
            // The callback is asked during the build; false from it, on a quit signal or from the
            // progress report, cancels the build.
            const int made = TdekiDm().CheckIndexAndMake([&report](qint64 done, qint64 total) {
                return !quitsignals::pending() && progress::goOn(report, done, total);
            });
            // Noted only when the build was complete: with 5 missing and 3 made no note is
            // written, and the next start looks for missing indexes again.
            if (made == missing)
                dbfiles::NoteIndexesWhole(file);
        };
        if (withProgress)
            withProgress(QStringLiteral("データベースの準備"),
                         QStringLiteral("データベースのファイル %1 を新しい形に更新しています（索引の作成）。\n"
                                        "このファイルで最初に起動したときに一度だけ行います。")
                             .arg(QDir::toNativeSeparators(file)),
                         work);
        else
            work({});
    } catch (const fb::DbError &) {
        // The file was checked just before; an action that fails on it
        // later says why, and the data work without the indexes.
    }
    // A build that failed still gives true here, since the program can work without the indexes.
    return !quitsignals::pending() && !quitsignals::received();
}

// A file an interrupted backup left frozen is merged before anything else
// reads it; a file another program holds is left to the in-use check. Before
// the file's check only a file whose header or delta says so (hinted) is
// attached: an attachment writes to the file, and a damaged one must reach
// its question as it is. After the check the engine is asked about the others.
void mergeFrozenFile(bool hinted)
{
    const QString file = GetDbFileName();
    // isFile() is false for a missing path and for a folder of that name, so neither is attached.
    if (dbfiles::WholeAsLeftAtStart(file) || !QFileInfo(file).isFile() || fb::frozenByItsFiles(file) != hinted)
        return;
    try {
        fb::endFrozenBackup(file);
    } catch (const fb::DbError &e) {
        // Done before the message, so that no idle attachment of this program stays on the file
        // while the user reads it.
        fb::releaseIdleAttachments(file);
        if (e.kind() != fb::ErrorKind::InUse)
            msg::warning(e.message());
    }
}

// Gives a short cause that fits inside the brackets of a sentence. Other, and a kind without a
// case here, falls through to the error's own message.
QString causeOf(const fb::DbError &e)
{
    switch (e.kind()) {
    case fb::ErrorKind::NotFound: return QStringLiteral("フォルダかファイルがありません");
    case fb::ErrorKind::NoPermission: return QStringLiteral("権限がありません");
    case fb::ErrorKind::ReadOnly: return QStringLiteral("読み取り専用です");
    case fb::ErrorKind::Damaged: return QStringLiteral("壊れています");
    case fb::ErrorKind::InUse: return QStringLiteral("他のプログラムが使用中です");
    case fb::ErrorKind::LockConflict: return QStringLiteral("同じデータを他の処理が使用中です");
    case fb::ErrorKind::DiskFull: return QStringLiteral("ディスクの空きが足りません");
    case fb::ErrorKind::ConnectionLost: return QStringLiteral("接続が切れました");
    case fb::ErrorKind::Other: break;
    }
    return e.message();
}

}  // namespace

void StartEngineAtStart(std::chrono::milliseconds limit)
{
    switch (fb::startEngine(limit)) {
    case fb::EngineStart::Answered:
        return;
    case fb::EngineStart::Quit:
        std::_Exit(0);
    case fb::EngineStart::NoAnswer:
        break;
    }
    // Rounded up to whole seconds: 20000 ms gives 20, and 1500 ms gives 2499 / 1000 = 2, so a
    // short limit is not shown as 0.
    const qint64 seconds = (qint64(limit.count()) + 999) / 1000;
    msg::error(QStringLiteral("データベースのエンジンが応答しません（%1 秒待ちました）。プログラムを終了します。\n\n"
                              "エンジンのロック用フォルダ %2 を、終了していない別のプログラムが使ったままの可能性があります。"
                              "このプログラムが他にも起動していれば、すべて終了してから起動し直してください。"
                              "それでも起動しないときは、コンピュータを再起動してください。")
                   .arg(seconds)
                   .arg(QDir::toNativeSeparators(fb::engineLockFolder())));
    // A quit signal that came by the time the message was closed makes this a normal end (0)
    // instead of a failure (1).
    std::_Exit(quitsignals::received() ? 0 : 1);
}

bool CheckSettingsAtStart()
{
    QString reason;
    if (SettingsFileReadable(&reason))
        return true;
    const QString path = QDir::toNativeSeparators(settingsFile());
    if (msg::show(msg::Kind::Warning,
                  QStringLiteral("設定ファイル %1 を読めません（%2）。\n\n"
                                 "はい：このファイルを別の名前で残し、新しい設定で始めます。\n"
                                 "いいえ：プログラムを終了します（ファイルはそのままです）。")
                      .arg(path, reason),
                  msg::Buttons::YesNo)
        != msg::Answer::Yes)
        return false;
    const QString kept = SetSettingsFileAside();
    // Unlike a database file that cannot be renamed, this is not asked again: without readable
    // settings the start ends here.
    if (kept.isEmpty()) {
        msg::error(QStringLiteral("設定ファイル %1 の名前を変えられません。プログラムを終了します。").arg(path));
        return false;
    }
    msg::information(QStringLiteral("元の設定ファイルは %1 として残しました。").arg(QDir::toNativeSeparators(kept)));
    return true;
}

bool CheckDataAtStart(const StorageDialogFn &storageDialog, const ProgressRunFn &withProgress)
{
    // The loop is left only by a return: no folder stored, a check without a finding, an answer
    // that ends the program, or a quit signal.
    for (;;) {
        const QString folder = dataFolder();
        if (folder.isEmpty())
            return true;
        mergeFrozenFile(true);
        const dbfiles::Finding f = dbfiles::CheckDataFolder(folder);
        if (f.problem == dbfiles::Problem::None) {
            mergeFrozenFile(false);
            return addMissingIndexes(withProgress);
        }
        // The signal is tested after the answer, so one that arrived while a question was open
        // ends the start even if the user chose to go on.
        if (!answer(f, storageDialog) || quitsignals::received())
            return false;
    }
}

bool OfferFixAfterError(const fb::DbError &e, const StorageDialogFn &storageDialog)
{
    const QString file = QDir::toNativeSeparators(GetDbFileName());
    const QString text = file.isEmpty()
                             ? QStringLiteral("データベースを準備できません（%1）。").arg(causeOf(e))
                             : QStringLiteral("データベースのファイル %1 を準備できません（%2）。").arg(file, causeOf(e));
    if (msg::show(msg::Kind::Error, text + kFixOrEnd, msg::Buttons::OkCancel) != msg::Answer::Ok)
        return false;
    // The dialog's result is not used; true makes the caller try again with whatever is stored by
    // then.
    storageDialog();
    return true;
}

bool ConfirmMainFileBeforeCheck()
{
    const QString folder = dataFolder();
    const QString file = GetDbFileName();
    if (folder.isEmpty() || QFileInfo::exists(file))
        return true;
    // The folder comes first: when it cannot be used, the missing file may be only a consequence,
    // and an empty new one must not be offered.
    if (const dbfiles::Finding f = dbfiles::CheckFolder(folder); f.problem != dbfiles::Problem::None) {
        msg::warning(dbfiles::Describe(f) + QStringLiteral("\n環境設定で保存場所を設定してください。"));
        return false;
    }
    if (msg::show(msg::Kind::Warning,
                  QStringLiteral("データベースのファイル %1 がありません。\n\n"
                                 "OK：新しいデータベースのファイルを作成します（データは入っていません）。"
                                 "\nキャンセル：作成しません。")
                      .arg(QDir::toNativeSeparators(file)),
                  msg::Buttons::OkCancel)
        != msg::Answer::Ok)
        return false;
    // Given only after OK and for this path alone.
    TdekiDm::AllowNewFile(file);
    return true;
}

void InstallInUseQuestion()
{
    // The quit test stands first, so while quitting even a worker thread gets a plain refusal
    // instead of the thrown error. The handler captures nothing and so stays valid for the rest of
    // the run.
    fb::setInUseHandler([](const QString &path) {
        // Quitting: no question, no retry.
        if (quitsignals::received())
            return false;
        // Beside progress beats nobody can be asked: the attachment fails,
        // and its action says why on the application's thread.
        if (!msg::canAsk())
            throw fb::DbError(fb::inUseMessage(path), fb::ErrorKind::InUse);
        return msg::show(msg::Kind::Warning,
                         fb::inUseMessage(path)
                             + QStringLiteral("\nそのプログラムを終了してから「OK」を押すと、もう一度試します。"
                                              "「キャンセル」で操作をやめます（入力した内容は画面に残ります）。"),
                         msg::Buttons::OkCancel)
               == msg::Answer::Ok;
    });
}

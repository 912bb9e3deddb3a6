/*
 * Finds the help page on disk, hands its URL to xdg-open or to a caller's own opener, and reports
 * failure in two ways. A missing page or an opener that does not start is reported at once and
 * returns false. A browser failure that shows only after xdg-open has started arrives later
 * through the event loop, when true has already been returned.
 */
#include "HelpPage.h"

#include "MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

QString HelpNotOpenedText(const QString &file)
{
    return QStringLiteral("ヘルプを開けませんでした。ヘルプを表示するには、ブラウザー（と xdg-utils の xdg-open）が必要です。\n%1")
        .arg(QDir::toNativeSeparators(file));
}

bool OpenWithDesktop(const QUrl &url, int watchMs)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // xdg-open may run the browser in its own place and end only with it, so
    // the process is watched for a while and then left alone: never killed,
    // also not when the program ends.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    // Output goes straight to the program's own streams, so nothing piles up in the process
    // object's buffers while a browser runs for hours.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    const QString file = url.toLocalFile();
    QObject::connect(process, &QProcess::finished, process, [process, file](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            msg::error(HelpNotOpenedText(file));
    });
    // After watchMs the finished handler is cut off, so a browser closed later with an error code
    // shows no message. The object is then kept, because destroying a QProcess kills what it runs.
    // The QPointer is null if the process ended earlier and was deleted.
    QTimer::singleShot(watchMs, [watched = QPointer<QProcess>(process)] {
        if (watched)
            watched->disconnect();
    });
    return true;
}

bool OpenHelpPage(const QString &programFolder, const std::function<bool(const QUrl &)> &open)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("Help/index.html"));
    if (!QFileInfo(file).isFile()) {
        msg::error(QStringLiteral("ヘルプのファイルがありません。\n%1").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    const bool opened = open ? open(url) : OpenWithDesktop(url);
    if (!opened)
        msg::error(HelpNotOpenedText(file));
    return opened;
}

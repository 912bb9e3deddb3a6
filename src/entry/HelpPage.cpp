#include "HelpPage.h"

#include "MessageService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

bool OpenHelpPage(const QString &programFolder, const std::function<bool(const QUrl &)> &open)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("Help/index.html"));
    if (!QFileInfo(file).isFile()) {
        msg::error(QStringLiteral("ヘルプのファイルがありません。\n%1").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    if (!opened)
        msg::error(QStringLiteral("ヘルプを開けませんでした。\n%1").arg(QDir::toNativeSeparators(file)));
    return opened;
}

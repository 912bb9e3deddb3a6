// ヘルプ: the help page Help/index.html beside the program, opened with the
// desktop's handler.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens the page; when it is missing or no handler opens it, a message names
// the file. open replaces the desktop's handler (tests). True when opened.
bool OpenHelpPage(const QString &programFolder, const std::function<bool(const QUrl &)> &open = {});

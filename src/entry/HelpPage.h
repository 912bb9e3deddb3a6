// ヘルプ: the help page Help/index.html beside the program, opened with the
// desktop's handler.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens the page; when it is missing or no handler opens it, a message names
// the file. open replaces the desktop's handler (tests). True when opened.
bool OpenHelpPage(const QString &programFolder, const std::function<bool(const QUrl &)> &open = {});

// Hands a local file's url to xdg-open; false when there is none or it does
// not start. An xdg-open that ends with an error within watchMs (no browser)
// shows HelpNotOpenedText later, from the event loop.
bool OpenWithDesktop(const QUrl &url, int watchMs = 10000);

// The message when the page cannot be opened: a browser is needed.
QString HelpNotOpenedText(const QString &file);

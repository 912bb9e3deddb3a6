// The start of a child process whose main-window work a test ends with a
// quit signal.
#pragma once

#include "MessageBoxes.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "QuitSignals.h"
#include "Registry.h"
#include "TestSettings.h"
#include "AceUtil.h"

#include <QMessageBox>
#include <cstdio>
#include <memory>

namespace wintest {

// Quit handling as the program has it, the settings over dataFolder, and
// real message boxes (a quit closes them) that print "message: TEXT" first;
// the question `yes` is answered はい without a box.
class ChildWindowStart {
public:
    ChildWindowStart(int &argc, char **argv, const QString &dataFolder, const QString &yes = QString())
        : app(argc, argv)
    {
        InstallQuitOnSignals();
        QApplication::setQuitOnLastWindowClosed(false);
        WriteRegString(QStringLiteral("qx71passdata"), dataFolder);
        WriteRegString(QStringLiteral("qx71backpassdata"), dataFolder);
        WriteRegString(QStringLiteral("Dekigata5Ver"), FileVersionValue(QString(), QStringLiteral("FileVersion")));
        msg::setPaceFactor(0);
        msg::setPresenter([yes](const msg::Message &m) {
            std::printf("message: %s\n", m.text.toUtf8().constData());
            std::fflush(stdout);
            if (!yes.isEmpty() && m.text == yes)
                return msg::Answer::Yes;
            const std::unique_ptr<QMessageBox> box = msg::makeMessageBox(m);
            box->exec();
            return msg::answerOf(*box, m.buttons);
        });
    }

private:
    // Before the application object: the handlers the program installs first.
    bool m_signals = (quitsignals::install(), true);

public:
    TApplication app;

private:
    TempSettings m_settings;
};

}  // namespace wintest

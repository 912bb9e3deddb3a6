// Program start: the application, the main window with its creation handler,
// the dialogs that live for the run, then the message loop.
#include "KeyState.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "Tfmeta.h"
#include "fbdb.h"
#include "udekigata.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION));
    msg::installMessageBoxes();
    Tfmeta::install();
    keystate::install();

    Tfdekigata window;
    InstallQuitOnSignals(window);
    if (!StartProgram(window)) {
        fb::releaseIdleAttachments();
        return QuitSignalReceived() ? 0 : 1;
    }
    const int rc = app.exec();
    fb::releaseIdleAttachments();
    return rc;
}

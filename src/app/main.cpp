// Program start: the application, the main window with its creation handler,
// the dialogs that live for the run, then the message loop.
#include "KeyState.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "QuitSignals.h"
#include "Tfmeta.h"
#include "Translations.h"
#include "fbdb.h"
#include "udekigata.h"

int main(int argc, char *argv[])
{
    quitsignals::install();  // before anything can take long
    useJapaneseSystemLocale();
    TApplication app(argc, argv);
    InstallQuitOnSignals();
    NameTheProgram();
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION));
    installJapaneseTranslations();
    msg::installMessageBoxes();
    Tfmeta::install();
    keystate::install();

    Tfdekigata window;
    if (!StartProgram(window)) {
        fb::releaseIdleAttachments();
        return QuitSignalReceived() ? 0 : 1;
    }
    const int rc = app.exec();
    fb::releaseIdleAttachments();
    return rc;
}

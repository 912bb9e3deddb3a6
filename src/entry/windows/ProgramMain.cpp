#include "ProgramMain.h"

#include "KeyState.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "QuitSignals.h"
#include "Tfmeta.h"
#include "Translations.h"
#include "fbdb.h"
#include "udekigata.h"

int RunProgram(int argc, char *argv[], const QString &version, const std::function<int(Tfdekigata &)> &shown)
{
    quitsignals::install();  // before anything can take long
    useJapaneseSystemLocale();
    TApplication app(argc, argv);
    InstallQuitOnSignals();
    fb::beginEngineStart();  // on a thread of its own while the main window is built
    NameTheProgram();
    QCoreApplication::setApplicationVersion(version);
    installJapaneseTranslations();
    msg::installMessageBoxes();
    Tfmeta::install();
    keystate::install();

    Tfdekigata window;
    if (!StartProgram(window)) {
        fb::releaseIdleAttachments();
        return QuitSignalReceived() ? 0 : 1;
    }
    const int rc = shown ? shown(window) : app.exec();
    fb::releaseIdleAttachments();
    return rc;
}

#include "ProgramMain.h"

#include "DbFiles.h"
#include "KeyState.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "QuitSignals.h"
#include "Settings.h"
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
    QCoreApplication::setApplicationVersion(version);  // the note of the file as left names it
    // On a thread of its own while the main window is built; a file as the
    // program left it is attached there at once.
    fb::beginEngineStart(dbfiles::MainFileAsLeft(settings::DataFolder.read()));
    NameTheProgram();
    installJapaneseTranslations();
    msg::installMessageBoxes();
    Tfmeta::install();
    keystate::install();

    int rc = 0;
    {
        Tfdekigata window;
        if (!StartProgram(window)) {
            fb::releaseIdleAttachments();
            return QuitSignalReceived() ? 0 : 1;
        }
        rc = shown ? shown(window) : app.exec();
    }
    fb::releaseIdleAttachments();
    // The next start finds the file as it is left here.
    dbfiles::NoteMainFileLeft(settings::DataFolder.read());
    return rc;
}

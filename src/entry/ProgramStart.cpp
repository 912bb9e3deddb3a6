/*
 * Starts the main window, shows exceptions that escape event handlers, and closes everything in
 * order when a quit signal arrives. StartProgram repeats the data check and the window's creation
 * until both succeed or the user gives up. Since a quit cannot end an event loop that is not yet
 * running, it also asks for a received signal between its steps.
 */
#include "ProgramStart.h"

#include "MessageService.h"
#include "QuitSignals.h"
#include "Registry.h"
#include "StartupCheck.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <exception>

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::DbError &e) {
        // An error already shown where it arose is not shown twice.
        if (!e.reported())
            msg::error(e.message());
    } catch (const std::exception &e) {
        msg::error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool ShowStorageDialog()
{
    Tfkankyouset *dlg = fkankyouset();
    // Filled from the stored settings at each showing, so edits cancelled earlier do not come
    // back.
    dlg->Edit1()->setText(ReadRegString(QStringLiteral("qx71passdata")));
    dlg->Edit5()->setText(ReadRegString(QStringLiteral("qx71backpassdata")));
    return dlg->exec() == QDialog::Accepted;
}

namespace {
QPointer<Tfdekigata> gQuitWindow;  // closed by a quit signal
}  // namespace

bool QuitSignalReceived() { return quitsignals::received(); }

bool StartProgram(Tfdekigata &window)
{
    // Set before the first check, so that a signal during the start dialogs finds the window.
    gQuitWindow = &window;
    if (!CheckSettingsAtStart())
        return false;
    for (;;) {
        if (QuitSignalReceived() || !CheckDataAtStart(ShowStorageDialog))
            return false;
        try {
            window.FormCreate();
            break;
        } catch (const fb::DbError &e) {
            // After an accepted fix the loop starts over, so FormCreate can run more than once on
            // the same window.
            if (!OfferFixAfterError(e, ShowStorageDialog))
                return false;
        }
    }
    InstallInUseQuestion();
    MakeDataRootFolder();
    fkankyouset();
    if (QuitSignalReceived())
        return false;
    // With 1920 x 1040 available and a window of 800 x 600, the corner goes to (560, 220).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return true;
}

namespace {

// Closes what is open, innermost first, then the main window; a modal loop
// ends only when its close returns to it, so this runs again until none is
// left.
void quitStep()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dlg = qobject_cast<QDialog *>(modal))
            dlg->reject();
        else
            modal->close();
        // Queued rather than called directly, so that the closed dialog's own loop can return
        // first.
        QTimer::singleShot(0, qApp, [] { quitStep(); });
        return;
    }
    if (gQuitWindow) {
        SheetSaved = true;  // no question: nobody is there to answer it
        gQuitWindow->close();
    }
    QCoreApplication::exit(0);
}

}  // namespace

void InstallQuitOnSignals()
{
    quitsignals::install();
    quitsignals::listen([](int) { quitStep(); });
    fb::setEngineStartedHook(quitsignals::reinstall);
}

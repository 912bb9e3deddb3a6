#include "ProgramStart.h"

#include "AppOwned.h"
#include "DbFiles.h"
#include "MessageService.h"
#include "ProgressWindow.h"
#include "QuitSignals.h"
#include "Settings.h"
#include "StartupCheck.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <exception>

// The last resort: handlers run through useraction::run, which ends every
// error of theirs; whatever still escapes an event is shown the same way.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        text = useraction::failureText(QString(), e);
    }
    if (!text.isEmpty())
        msg::error(text);
    return false;
}

bool ShowStorageDialog()
{
    Tfkankyouset *dlg = fkankyouset();
    dlg->Edit1()->setText(settings::DataFolder.read());
    dlg->Edit5()->setText(settings::BackupFolder.read());
    return dlg->exec() == QDialog::Accepted;
}

// What the quit on signals keeps while the application lives.
struct QuitOnSignalsState {
    QPointer<Tfdekigata> window;  // closed by a quit signal
    int count = 0;  // signals since the last quit step ended
    std::function<void()> action;  // empty: the event loop ends with 0
};

bool QuitSignalReceived() { return quitsignals::received() || quitsignals::pending(); }

namespace {

// The start's progress window: shown as the work begins, over no other
// window.
void withStartProgress(const QString &caption, const QString &text,
                       const std::function<void(const progress::Report &)> &work)
{
    ProgressWindow window(nullptr, caption, text);
    window.setDelay(0);
    work(window.report());
}

}  // namespace

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    msg::setProgramName(ProductName());
}

bool StartProgram(Tfdekigata &window)
{
    SetQuitWindow(&window);
    // A freeze a backup could not end is tried again as the program ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { fb::endPendingBackups(); });
    // The engine first: until it is back, quit signals wait (fbdb.h).
    StartEngineAtStart();
    if (!CheckSettingsAtStart())
        return false;
    for (;;) {
        if (QuitSignalReceived() || !CheckDataAtStart(ShowStorageDialog, withStartProgress))
            return false;
        try {
            window.FormCreate();
            break;
        } catch (const fb::DbError &e) {
            if (!OfferFixAfterError(e, ShowStorageDialog))
                return false;
        }
    }
    dbfiles::EndStartChecks();
    InstallInUseQuestion();
    MakeDataRootFolder();
    fkankyouset();
    if (QuitSignalReceived())
        return false;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return true;
}

namespace {

QuitOnSignalsState &quitState() { return *appowned::get<QuitOnSignalsState>(); }

void quitProgram()
{
    if (const std::function<void()> action = quitState().action)
        action();
    else
        QCoreApplication::exit(0);
}

// Closes what is open, innermost first, then the main window through its
// normal close: an unsaved sheet gets the save question, and キャンセル there
// keeps the program running. A modal loop ends only when its close returns
// to it, so this runs again until none is left. A second signal (nobody is
// there to answer) closes the question too and quits without saving.
void quitStep()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dlg = qobject_cast<QDialog *>(modal))
            dlg->reject();
        else
            modal->close();
        QTimer::singleShot(0, qApp, [] { quitStep(); });
        return;
    }
    QuitOnSignalsState &q = quitState();
    if (QPointer<Tfdekigata> window = q.window) {
        // Nothing can have been typed into a window not yet shown.
        if (q.count > 1 || !window->isVisible())
            window->setSheetSaved(true);
        if (!window->close()) {
            if (q.count == 1)
                q.count = 0;  // the user kept the sheet: the next signal asks again
            return;
        }
    }
    q.count = 0;
    quitProgram();
}

}  // namespace

void SetQuitWindow(Tfdekigata *window) { quitState().window = window; }

void SetQuitAction(std::function<void()> quit) { quitState().action = std::move(quit); }

void InstallQuitOnSignals()
{
    quitsignals::install();
    // Outside the notifier's slot, so that a question opened by the close
    // does not hold the next signal back.
    quitsignals::listen([](int) {
        ++quitState().count;
        QTimer::singleShot(0, qApp, [] { quitStep(); });
    });
    fb::setEngineStartedHook(quitsignals::reinstall);
}

// Program start: the application, the main window with its creation handler,
// the dialogs that live for the run, then the message loop.
#include "MessageBoxes.h"
#include "MessageService.h"
#include "Tfmeta.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QApplication>
#include <QScreen>
#include <exception>

namespace {

// An exception that escapes an event handler (a database error above all)
// is shown and the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const fb::DbError &e) {
            msg::error(e.message());
        } catch (const std::exception &e) {
            msg::error(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION));
    msg::installMessageBoxes();
    Tfmeta::install();

    Tfdekigata window;
    try {
        window.FormCreate();
    } catch (const fb::DbError &e) {
        msg::error(e.message());
        return 1;
    }
    MakeDataRootFolder();
    fkankyouset();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}

#include "ProgramStart.h"

#include "MessageService.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QScreen>
#include <exception>

bool TApplication::notify(QObject *receiver, QEvent *event)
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

bool StartProgram(Tfdekigata &window)
{
    try {
        window.FormCreate();
    } catch (const fb::DbError &e) {
        msg::error(e.message());
        return false;
    }
    MakeDataRootFolder();
    fkankyouset();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return true;
}

#include "KeyState.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>

namespace keystate {
namespace {

struct State {
    QSet<int> down;
    std::optional<bool> shift, f1;
};

State &state()
{
    static State s;
    return s;
}

class Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (!k->isAutoRepeat())
                state().down.insert(k->key());
            break;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (!k->isAutoRepeat())
                state().down.remove(k->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            state().down.clear();  // a release elsewhere is never seen
            break;
        default:
            break;
        }
        return QObject::eventFilter(obj, e);
    }
};

}  // namespace

void install()
{
    static Filter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

bool isDown(Qt::Key key)
{
    State &s = state();
    if (key == Qt::Key_Shift) {
        if (s.shift)
            return *s.shift;
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)
               || s.down.contains(Qt::Key_Shift);
    }
    if (key == Qt::Key_F1 && s.f1)
        return *s.f1;
    return s.down.contains(key);
}

void setForTest(Qt::Key key, std::optional<bool> down)
{
    if (key == Qt::Key_Shift)
        state().shift = down;
    else if (key == Qt::Key_F1)
        state().f1 = down;
}

}  // namespace keystate

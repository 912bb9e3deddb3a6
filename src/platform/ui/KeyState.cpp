/*
 * Answers whether a key is held down, using a set that an application-wide event filter fills on
 * presses and empties on releases. The set, the fixed test answers and the installed flag share
 * one state object reached through the application. install() has to run before keys can be
 * tracked; until then only Shift is answered, from the live modifiers, besides the fixed answers.
 */
#include "KeyState.h"

#include "AppOwned.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>

namespace keystate {

// The keys held down as the application's filter saw them, and the keys
// tests set; kept by the application object.
struct KeyRunState {
    QSet<int> down;
    std::optional<bool> shift, f1;
    bool filtering = false;
};

namespace {

class Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        // Qt sends ShortcutOverride ahead of a key press, and a key used up by a shortcut may
        // never arrive as KeyPress. Seeing both is harmless, since the set holds a key once.
        case QEvent::ShortcutOverride: {
            auto *k = static_cast<QKeyEvent *>(e);
            KeyRunState *s = appowned::get<KeyRunState>();
            if (s && !k->isAutoRepeat())
                s->down.insert(k->key());
            break;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            KeyRunState *s = appowned::get<KeyRunState>();
            // Auto-repeat can send releases while the key is still held, and these must not remove
            // it.
            if (s && !k->isAutoRepeat())
                s->down.remove(k->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            if (KeyRunState *s = appowned::get<KeyRunState>())
                s->down.clear();  // a release elsewhere is never seen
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
    KeyRunState *s = appowned::get<KeyRunState>();
    if (!s || s->filtering)
        return;
    s->filtering = true;
    // The application owns the filter, which is deleted together with it.
    qApp->installEventFilter(new Filter(qApp));
}

bool isDown(Qt::Key key)
{
    static const KeyRunState none;  // no application: nothing seen, nothing set
    const KeyRunState *run = appowned::get<KeyRunState>();
    const KeyRunState &s = run ? *run : none;
    if (key == Qt::Key_Shift) {
        // This tests whether an answer is set, not its value, so a fixed false also overrides the
        // real keyboard.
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
    KeyRunState *s = appowned::get<KeyRunState>();
    if (!s)
        return;
    // Only Shift and F1 have a fixed answer; other keys are ignored here.
    if (key == Qt::Key_Shift)
        s->shift = down;
    else if (key == Qt::Key_F1)
        s->f1 = down;
}

}  // namespace keystate

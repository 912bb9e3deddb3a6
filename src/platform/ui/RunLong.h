// Dialogs that live for the whole run: made on first use and deleted when
// the application object goes (a post routine), the one lifetime of them all.
#pragma once

#include <QCoreApplication>
#include <QPointer>

template <typename T>
class RunLong {
public:
    // The dialog, made by make() on first use (and again should it be gone).
    template <typename Make>
    static T *get(Make make)
    {
        if (!s_dialog) {
            s_dialog = make();
            qAddPostRoutine(&RunLong::destroy);
        }
        return s_dialog.data();
    }
    // The dialog once made and still there, else nullptr.
    static T *existing() { return s_dialog.data(); }

private:
    static void destroy() { delete s_dialog.data(); }
    static inline QPointer<T> s_dialog;
};

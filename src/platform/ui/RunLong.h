// Dialogs that live for the whole run: made on first use and deleted when
// the application object goes (a post routine), the one lifetime of them all.
#pragma once

#include "AppOwned.h"

#include <QCoreApplication>
#include <QPointer>

// The dialog of one RunLong<T>, kept by the application object.
template <typename T>
struct RunLongDialog {
    QPointer<T> dialog;
};

template <typename T>
class RunLong {
public:
    // The dialog, made by make() on first use (and again should it be gone);
    // nullptr without an application or on another thread.
    template <typename Make>
    static T *get(Make make)
    {
        RunLongDialog<T> *run = appowned::get<RunLongDialog<T>>();
        if (!run)
            return nullptr;
        if (!run->dialog) {
            run->dialog = make();
            qAddPostRoutine(&RunLong::destroy);
        }
        return run->dialog.data();
    }
    // The dialog once made and still there, else nullptr.
    static T *existing()
    {
        RunLongDialog<T> *run = appowned::get<RunLongDialog<T>>();
        return run ? run->dialog.data() : nullptr;
    }

private:
    // Called while the application object still is (its destructor runs
    // the post routines before its children go).
    static void destroy()
    {
        if (RunLongDialog<T> *run = appowned::get<RunLongDialog<T>>())
            delete run->dialog.data();
    }
};

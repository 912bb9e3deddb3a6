// State that lives as long as the application object: one value of each
// type a QCoreApplication, kept in a child object made at first use and
// gone with the application. Read and written on the application's thread
// only. Each type finds its own value, whatever its name (types of one
// name in anonymous namespaces of two files are two).
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace appowned {

namespace detail {
template <class T>
class Box : public QObject {
public:
    explicit Box(QObject *app) : QObject(app) {}
    T value{};
};
}  // namespace detail

// The application's T, made at first use; nullptr without an application
// and on another thread.
template <class T>
T *get()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    // Touched on the application's thread only; empty again once the box
    // went with its application.
    static QPointer<detail::Box<T>> box;
    if (!box)
        box = new detail::Box<T>(app);
    return &box->value;
}

}  // namespace appowned

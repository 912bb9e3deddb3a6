// State that lives as long as the application object: one value of each
// type a QCoreApplication, kept in a child object made at first use and
// gone with the application. Read and written on the application's thread
// only. A type kept here has a name of its own (no anonymous namespace):
// its name finds it.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <typeinfo>

namespace appowned {

namespace detail {
template <class T>
class Box : public QObject {
public:
    explicit Box(QObject *app) : QObject(app) { setObjectName(QLatin1String(typeid(T).name())); }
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
    auto *box = app->findChild<QObject *>(QLatin1String(typeid(T).name()), Qt::FindDirectChildrenOnly);
    if (!box)
        box = new detail::Box<T>(app);
    return &static_cast<detail::Box<T> *>(box)->value;
}

}  // namespace appowned

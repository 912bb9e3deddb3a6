// Where the errors of a user action end. Every handler connected to a
// button, a menu item or another signal runs through run(): a database error
// or any other exception it raises is shown as one Japanese message (the
// action, the cause, the engine's own text in brackets) and goes no further,
// so nothing crosses Qt's signal-slot calls. Below it, functions throw or
// return; nobody else repeats the message.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace useraction {

// The message of the action `name` that failed with e. Empty for a database
// error the user already answered (the in-use question declined).
QString failureText(const QString &name, const std::exception &e);

// Runs fn as the action `name` (a caption such as "データ保存"; empty: an
// action without a caption). An exception from fn is shown (failureText)
// and ends the action. True when fn ran through.
bool run(const QString &name, const std::function<void()> &fn);

// The caption of a button or menu item without its accelerator
// ("データ保存(&S)" → "データ保存"); empty for other objects.
QString nameOf(const QObject *sender);

namespace detail {

// A member function bound to its object, callable only with arguments it takes.
template <typename Object, typename Member>
struct Bound {
    Object *object;
    Member member;
    template <typename... Args>
    auto operator()(Args &&...args) const -> decltype(std::invoke(member, object, std::forward<Args>(args)...))
    {
        return std::invoke(member, object, std::forward<Args>(args)...);
    }
};

template <typename F, typename Tuple, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with as many of the leading arguments as it takes.
template <std::size_t N, typename F, typename Tuple>
void callWithFirst(F &f, Tuple &args)
{
    if constexpr (takesFirst<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0)
            callWithFirst<N - 1>(f, args);
    }
}

template <typename Receiver, typename Handler>
auto callable(Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return Bound<Receiver, Handler>{receiver, handler};
    else
        return handler;
}

}  // namespace detail

// QObject::connect through run(). The handler (a function object, or a
// member function of receiver) gets the leading arguments of the signal it
// takes. The action is named by the sender's caption, else by `name`.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connect(Sender *sender, Signal signal, Receiver *receiver, Handler handler,
                                const QString &name = QString())
{
    auto f = detail::callable(receiver, handler);
    const QPointer<const QObject> from(sender);
    return QObject::connect(sender, signal, receiver, [f, from, name](auto &&...args) mutable {
        auto arguments = std::forward_as_tuple(args...);
        run(name.isEmpty() ? nameOf(from) : name,
            [&] { detail::callWithFirst<sizeof...(args)>(f, arguments); });
    });
}

// A function object for APIs that take one (QMenu::addAction): fn run as
// the action `name`.
template <typename F>
auto slot(const QString &name, F fn)
{
    return [name, fn]() mutable { run(name, fn); };
}

}  // namespace useraction

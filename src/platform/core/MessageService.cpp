/*
 * Routes a message to whatever can answer it: the handler first, then the presenter, and with
 * neither to stderr with a default answer. show() splits the text, asks answer() and then adds the
 * time that took to the application's state. The setters write through keep() and the getters read
 * through state(), both on one ServiceState, so a value set while there is no application is
 * dropped. detailsPart() and splitDetails() are the two ends of one marker format and must change
 * together.
 */
#include "MessageService.h"

#include "AppOwned.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace msg {

// What the service keeps, owned by the application object.
struct ServiceState {
    Handler handler;
    Handler presenter;
    NoticeFn notice;
    double pace = 1.0;
    QString programName;
    qint64 shownMs = 0;
};

namespace {

// At namespace scope so that state() can return a reference that stays valid, and const so that
// nothing is kept on it.
const ServiceState kNoApplication;

// The application's state; the defaults without an application.
const ServiceState &state()
{
    const ServiceState *s = appowned::get<ServiceState>();
    return s ? *s : kNoApplication;
}

// Keeps a value on the application's state (nothing without one).
template <class F>
void keep(F &&set)
{
    if (ServiceState *s = appowned::get<ServiceState>())
        set(*s);
}

Answer answer(const Message &m)
{
    // Copies: a handler may replace itself.
    if (const Handler handler = state().handler)
        return handler(m);
    if (const Handler presenter = state().presenter)
        return presenter(m);
    std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
    if (!m.details.isEmpty())
        std::fprintf(stderr, "%s\n", m.details.toUtf8().constData());
    // Nobody saw it on another thread: never the answer that goes on.
    if (!canAsk())
        return closedAnswer(m.buttons);
    // The button that goes on: YesNo and YesNoCancel give Yes, Ok and OkCancel give Ok.
    return (m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}
}

bool canAsk()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void setProgramName(const QString &name)
{
    keep([&](ServiceState &s) { s.programName = name; });
}

QString programName()
{
    const QString &name = state().programName;
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

void setHandler(Handler handler)
{
    keep([&](ServiceState &s) { s.handler = std::move(handler); });
}

void setPresenter(Handler presenter)
{
    keep([&](ServiceState &s) { s.presenter = std::move(presenter); });
}

void setSavingNotice(NoticeFn notice)
{
    keep([&](ServiceState &s) { s.notice = std::move(notice); });
}

void showSavingNotice()
{
    if (const NoticeFn notice = state().notice)
        notice();
}

void setPaceFactor(double factor)
{
    // A negative factor becomes 0, so no timer is scaled to a negative time.
    keep([&](ServiceState &s) { s.pace = factor < 0 ? 0 : factor; });
}

double paceFactor() { return state().pace; }

Answer closedAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    // Reached only by a value outside the enumerators.
    return Answer::Cancel;
}

// A details part is bracketed by two noncharacters, which no typed or stored
// text holds (the Windows-31J conversion refuses them).
constexpr char16_t kDetailsOpen = u'\uFDD0';
constexpr char16_t kDetailsClose = u'\uFDD1';

QString detailsPart(const QString &details)
{
    if (details.trimmed().isEmpty())
        return QString();
    // Markers inside the details are dropped: splitDetails ends a part at the first closing one,
    // so an inner one would spill the rest into the message.
    QString plain = details.trimmed();
    plain.remove(QChar(kDetailsOpen));
    plain.remove(QChar(kDetailsClose));
    return QChar(kDetailsOpen) + plain + QChar(kDetailsClose);
}

TextParts splitDetails(const QString &text)
{
    TextParts parts;
    QStringList details;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QChar(kDetailsOpen), at);
        if (open < 0) {
            parts.text += QStringView(text).mid(at);
            break;
        }
        parts.text += QStringView(text).mid(at, open - at);
        const qsizetype close = text.indexOf(QChar(kDetailsClose), open + 1);
        // With O and C for the markers, "aOxCb" has open 1 and close 3: "x" goes to the details,
        // at becomes 4 and the text ends as "ab". Without a closing marker, the length -1 takes
        // all that is left as details.
        details << text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        at = close < 0 ? text.size() : close + 1;
    }
    parts.text = parts.text.trimmed();
    parts.details = details.join(u'\n');
    return parts;
}

Answer show(Kind kind, const QString &text, Buttons buttons, const QString &caption)
{
    QElapsedTimer shown;
    shown.start();
    const TextParts parts = splitDetails(text);
    const Answer a = answer(Message{kind, buttons, caption, parts.text, parts.details});
    // Added after the answer, so a message still up is not counted yet, and one whose handler
    // throws adds nothing.
    keep([&](ServiceState &s) { s.shownMs += shown.elapsed(); });
    return a;
}

qint64 shownMilliseconds() { return state().shownMs; }

}  // namespace msg

#include "MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace msg {
namespace {
Handler g_handler;
Handler g_presenter;
NoticeFn g_notice;
double g_pace = 1.0;
QString g_programName;
qint64 g_shownMs = 0;

Answer answer(const Message &m)
{
    if (g_handler)
        return g_handler(m);
    if (g_presenter)
        return g_presenter(m);
    std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
    return (m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}
}

void setProgramName(const QString &name) { g_programName = name; }
QString programName() { return g_programName.isEmpty() ? QCoreApplication::applicationName() : g_programName; }

void setHandler(Handler handler) { g_handler = std::move(handler); }
void setPresenter(Handler presenter) { g_presenter = std::move(presenter); }
void setSavingNotice(NoticeFn notice) { g_notice = std::move(notice); }
void showSavingNotice() { if (g_notice) g_notice(); }
void setPaceFactor(double factor) { g_pace = factor < 0 ? 0 : factor; }
double paceFactor() { return g_pace; }

Answer closedAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

Answer show(Kind kind, const QString &text, Buttons buttons, const QString &caption)
{
    QElapsedTimer shown;
    shown.start();
    const Answer a = answer(Message{kind, buttons, caption, text});
    g_shownMs += shown.elapsed();
    return a;
}

qint64 shownMilliseconds() { return g_shownMs; }

}  // namespace msg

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
    if (!m.details.isEmpty())
        std::fprintf(stderr, "%s\n", m.details.toUtf8().constData());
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

// A details part is bracketed by two noncharacters, which no typed or stored
// text holds (the Windows-31J conversion refuses them).
constexpr char16_t kDetailsOpen = u'\uFDD0';
constexpr char16_t kDetailsClose = u'\uFDD1';

QString detailsPart(const QString &details)
{
    if (details.trimmed().isEmpty())
        return QString();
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
    g_shownMs += shown.elapsed();
    return a;
}

qint64 shownMilliseconds() { return g_shownMs; }

}  // namespace msg

/*
 * Puts a message to the user and returns the answer, through a replaceable handler or a modal
 * QMessageBox. The handler and the pace factor are globals of the process, so a change affects
 * later callers too.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace msg {
namespace {
Handler g_handler;
double g_pace = 1.0;
}

void setHandler(Handler handler) { g_handler = std::move(handler); }
// Negative factors become 0, so paceFactor() does not return a negative value: -0.5 is stored as
// 0.
void setPaceFactor(double factor) { g_pace = factor < 0 ? 0 : factor; }
double paceFactor() { return g_pace; }

Answer show(Kind kind, const QString &text, Buttons buttons, const QString &caption)
{
    // A set handler replaces the box completely. It receives the caption as passed, possibly
    // empty, because the program name is filled in only further down. Setting an empty handler
    // brings the box back.
    if (g_handler)
        return g_handler(Message{kind, buttons, caption, text});

    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons std = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok: std = QMessageBox::Ok; break;
    case Buttons::OkCancel: std = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: std = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QString title = caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
    QMessageBox box(icon, title, text, std, QApplication::activeWindow());
    // exec() blocks until the box closes. Escape counts as Cancel where that button exists, and as
    // Ok in a box with Ok alone.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

}  // namespace msg

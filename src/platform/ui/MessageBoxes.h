// Real message boxes behind the message service.
#pragma once

#include "MessageService.h"

#include <QMessageBox>
#include <memory>

namespace msg {
void installMessageBoxes();
// The box a message is shown in (not yet shown).
std::unique_ptr<QMessageBox> makeMessageBox(const Message &m);
// The answer of a box after exec(): the button clicked, or closedAnswer()
// when it was closed without one.
Answer answerOf(const QMessageBox &box, Buttons buttons);
}

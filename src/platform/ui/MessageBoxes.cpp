/*
 * Builds a QMessageBox from a Message, runs it and translates the clicked button into an Answer.
 * installMessageBoxes hands showBox to the message service as its presenter. Building and reading
 * the box are separate from exec(), so each can be used on a box that showBox did not run.
 */
#include "MessageBoxes.h"

#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>

namespace msg {

std::unique_ptr<QMessageBox> makeMessageBox(const Message &m)
{
    const Kind kind = m.kind;
    const Buttons buttons = m.buttons;
    const QString &caption = m.caption;
    const QString &text = m.text;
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
    QString title = caption.isEmpty() ? programName() : caption;
    // The active window becomes the parent, which keeps the box above it; without an active window
    // the box has no parent. The returned pointer owns the box, and deleting it also detaches it
    // from the parent.
    auto box = std::make_unique<QMessageBox>(icon, title, text, std, QApplication::activeWindow());
    if (!m.details.isEmpty())
        box->setDetailedText(m.details);
    return box;
}

namespace {
Answer showBox(const Message &m)
{
    // Declared before the box, so it stays in force through exec() and is destroyed after the box.
    const ArrowCursorWhileAsking arrow;
    const std::unique_ptr<QMessageBox> box = makeMessageBox(m);
    box->exec();
    // The clicked button belongs to the box, so the answer is read while the box still exists.
    return answerOf(*box, m.buttons);
}
}  // namespace

Answer answerOf(const QMessageBox &box, Buttons buttons)
{
    // A box closed by reject() (a quit signal) has no clicked button.
    switch (box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return closedAnswer(buttons);
    }
}

void installMessageBoxes() { setPresenter(showBox); }

}  // namespace msg

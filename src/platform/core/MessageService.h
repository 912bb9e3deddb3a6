// One place for every message box and modal question, so tests can answer.
// The application object keeps what is set here (handler, presenter,
// notice, name, pace, the time shown) for its lifetime; without an
// application nothing is kept.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace msg {

enum class Kind { Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    Kind kind;
    Buttons buttons;
    QString caption;
    QString text;
    QString details = QString();  // for support (an engine's own words): the box's details
};

// Words for support, such as an engine's own error text, travel inside a
// message's text as a part of their own: show() takes every such part out of
// the text and shows them as the box's details, so the box itself reads in
// Japanese. Empty details give an empty part.
QString detailsPart(const QString &details);

// A text with its details parts taken out, and those parts, one a line.
struct TextParts {
    QString text;
    QString details;
};
TextParts splitDetails(const QString &text);

// The answer of a box closed without a button (Esc, the window's close box,
// a quit signal): キャンセル when it has one, else いいえ; a plain message
// gives OK. Never the answer that goes ahead.
Answer closedAnswer(Buttons buttons);

// Shows a message (or hands it to the test handler) and returns the answer.
Answer show(Kind kind, const QString &text, Buttons buttons = Buttons::Ok,
            const QString &caption = QString());

// The time messages have been up so far, in milliseconds (the time an
// action waited for the user).
qint64 shownMilliseconds();

inline void information(const QString &text, const QString &caption = QString())
{ show(Kind::Information, text, Buttons::Ok, caption); }
inline void warning(const QString &text, const QString &caption = QString())
{ show(Kind::Warning, text, Buttons::Ok, caption); }
inline void error(const QString &text, const QString &caption = QString())
{ show(Kind::Error, text, Buttons::Ok, caption); }
inline Answer question(const QString &text, Buttons buttons = Buttons::YesNo,
                       const QString &caption = QString())
{ return show(Kind::Question, text, buttons, caption); }
// The question before stored data is replaced: "データを上書き保存しますか？"
// (Yes / No); true for Yes.
inline bool confirmOverwrite()
{ return question(QStringLiteral("データを上書き保存しますか？")) == Answer::Yes; }

// Tests: every message goes to the handler instead of a box. Pass an empty
// function to go back to the presenter.
using Handler = std::function<Answer(const Message &)>;
void setHandler(Handler handler);

// The widget layer installs the real message boxes here (installMessageBoxes()
// in platform_ui). Without handler and presenter a message answers its first
// button (Ok / Yes) and is written to stderr.
void setPresenter(Handler presenter);

// False on a thread other than the application's: no box is shown and no
// handler asked there; a message is written to stderr and answers as a box
// closed without a button (closedAnswer). True without an application.
bool canAsk();

// The program's name: the title of a message box without a caption of its
// own and of the saving notice (the application's name until one is set).
// Not Qt's application display name: Qt appends that to every window title.
void setProgramName(const QString &name);
QString programName();

// The short "saving" notice shown after every save; the forms layer installs
// the window. Without one nothing is shown.
using NoticeFn = std::function<void()>;
void setSavingNotice(NoticeFn notice);
void showSavingNotice();

// Scales the pacing timers that only pace the screen (1.0 = real time).
void setPaceFactor(double factor);
double paceFactor();

}  // namespace msg

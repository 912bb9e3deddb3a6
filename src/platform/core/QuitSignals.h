// SIGTERM, SIGINT and SIGHUP as an orderly quit: the handlers only count the
// signal and write its number to a pipe; the event loop reads it and calls
// onSignal, so the program quits through its normal close path.
#pragma once

#include <functional>

namespace quitsignals {

struct ListenerState;

// Installs the handlers (once). Call first thing in main: a signal that
// comes before listen() waits in the pipe.
void install();

// Hands the signals to onSignal from the event loop (once an application;
// a later call only replaces onSignal). Needs the application object, which
// keeps what the loop took (received(), the holds) for its lifetime.
void listen(std::function<void(int signal)> onSignal);

// Puts the handlers back after a library replaced them (the database engine
// sets its own at its first start).
void reinstall();

// A quit signal has come (loops that would ask the user again stop).
bool received();

// A quit signal has come that the event loop has not yet taken: a long
// action stops at its next progress report. Safe against the handler.
bool pending();

// While one lives, the event loop leaves quit signals waiting (the events a
// long action lets through between its units; the action stops on pending()
// and the quit follows once it is over).
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    ListenerState *m_state;
};

}  // namespace quitsignals

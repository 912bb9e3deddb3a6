// SIGTERM, SIGINT and SIGHUP as an orderly quit: the handlers only write the
// signal number to a pipe; the event loop reads it and calls onSignal, so the
// program quits through its normal close path.
#pragma once

#include <functional>

namespace quitsignals {

// Installs the handlers (once). Call first thing in main: a signal that
// comes before listen() waits in the pipe.
void install();

// Hands the signals to onSignal from the event loop (once; a later call only
// replaces onSignal). Needs the application object.
void listen(std::function<void(int signal)> onSignal);

// Puts the handlers back after a library replaced them (the database engine
// sets its own at its first start).
void reinstall();

// A quit signal has come (loops that would ask the user again stop).
bool received();

// A quit signal waits for the event loop (its handler has run; nothing has
// read it yet). Nothing is taken from the queue.
bool pending();

}  // namespace quitsignals

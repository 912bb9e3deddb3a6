/*
 * Carries quit signals from a signal handler into the event loop over a pipe. The handler counts
 * the signal in gUnread and writes its number; the notifier made by listen() reads it, lowers the
 * count and calls onSignal. Pipe and count belong to the process, the rest to the application
 * object. install() has to come before listen(), which makes no notifier without a pipe.
 */
#include "QuitSignals.h"

#include "AppOwned.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quitsignals {

// What the event loop keeps of the signals, as long as the application lives.
struct ListenerState {
    std::function<void(int)> onSignal;
    bool received = false;
    bool listening = false;
    QPointer<QSocketNotifier> notifier;
    int holds = 0;
};

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The handler's: the pipe it writes to, and the signals written there that
// the event loop has not read yet.
int pipeFds[2] = {-1, -1};
std::atomic<unsigned> gUnread{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the handler counts without a lock");

void onSignalRaw(int sig)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // Counted before the write: a reader on another thread could otherwise subtract first and wrap
    // the unsigned count below 0. A failed write takes it back.
    gUnread.fetch_add(1);
    if (::write(pipeFds[1], &byte, 1) != 1)
        gUnread.fetch_sub(1);
    errno = saved;
}

void setHandlers()
{
    struct sigaction sa {};
    sa.sa_handler = onSignalRaw;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

}  // namespace

void install()
{
    if (pipeFds[0] >= 0)
        return;
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the read loop in
    // listen() ends once the pipe is empty.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    setHandlers();
}

void listen(std::function<void(int)> onSignal)
{
    ListenerState *state = appowned::get<ListenerState>();
    if (!state)
        return;
    state->onSignal = std::move(onSignal);
    if (state->listening || pipeFds[0] < 0)
        return;
    state->listening = true;
    auto *notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    state->notifier = notifier;
    // A Hold may be older than the notifier; it then starts disabled and the last Hold to go
    // enables it.
    notifier->setEnabled(state->holds == 0);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [state] {
        unsigned char byte = 0;
        while (::read(pipeFds[0], &byte, 1) == 1) {
            gUnread.fetch_sub(1);
            state->received = true;
            if (state->onSignal)
                state->onSignal(byte);
        }
    });
}

bool received()
{
    const ListenerState *state = appowned::get<ListenerState>();
    return state && state->received;
}

bool pending() { return gUnread.load() != 0; }

Hold::Hold() : m_state(appowned::get<ListenerState>())
{
    // Holds nest: only the step from 0 to 1 disables the notifier and only the step back to 0
    // enables it. The bytes stay in the pipe meanwhile, so pending() remains true.
    if (m_state && m_state->holds++ == 0 && m_state->notifier)
        m_state->notifier->setEnabled(false);
}

Hold::~Hold()
{
    if (m_state && --m_state->holds == 0 && m_state->notifier)
        m_state->notifier->setEnabled(true);
}

void reinstall()
{
    // Without the pipe the handlers would have nowhere to write, so the signals keep what they
    // had.
    if (pipeFds[0] >= 0)
        setHandlers();
}

}  // namespace quitsignals

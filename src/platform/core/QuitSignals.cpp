#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quitsignals {

namespace {

int pipeFds[2] = {-1, -1};
std::function<void(int)> handlerFn;
bool gReceived = false;
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Signals written to the pipe, and those the event loop has read from it.
std::atomic<unsigned> gWritten{0};
unsigned gTaken = 0;
QSocketNotifier *gNotifier = nullptr;
int gHolds = 0;
static_assert(std::atomic<unsigned>::is_always_lock_free, "the handler counts without a lock");

void onSignalRaw(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    gWritten.fetch_add(1);
    if (::write(pipeFds[1], &byte, 1) != 1)
        gWritten.fetch_sub(1);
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
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    setHandlers();
}

void listen(std::function<void(int)> onSignal)
{
    handlerFn = std::move(onSignal);
    static bool listening = false;
    if (listening || pipeFds[0] < 0)
        return;
    listening = true;
    auto *notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    gNotifier = notifier;
    notifier->setEnabled(gHolds == 0);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        while (::read(pipeFds[0], &byte, 1) == 1) {
            ++gTaken;
            gReceived = true;
            if (handlerFn)
                handlerFn(byte);
        }
    });
}

bool received() { return gReceived; }

bool pending() { return gWritten.load() != gTaken; }

Hold::Hold()
{
    if (gHolds++ == 0 && gNotifier)
        gNotifier->setEnabled(false);
}

Hold::~Hold()
{
    if (--gHolds == 0 && gNotifier)
        gNotifier->setEnabled(true);
}

void reinstall()
{
    if (pipeFds[0] >= 0)
        setHandlers();
}

}  // namespace quitsignals

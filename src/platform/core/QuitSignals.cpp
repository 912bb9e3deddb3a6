#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quitsignals {

namespace {

int pipeFds[2] = {-1, -1};
std::function<void(int)> handlerFn;
bool gReceived = false;
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignalRaw(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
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
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        while (::read(pipeFds[0], &byte, 1) == 1) {
            gReceived = true;
            if (handlerFn)
                handlerFn(byte);
        }
    });
}

bool received() { return gReceived; }

bool pending()
{
    if (pipeFds[0] < 0)
        return false;
    pollfd p{pipeFds[0], POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void reinstall()
{
    if (pipeFds[0] >= 0)
        setHandlers();
}

}  // namespace quitsignals

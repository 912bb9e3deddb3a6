/*
 * Runs a long call on a second thread while the calling thread reports beats, and keeps the delay
 * of the progress windows. The future of the packaged task tells runBeside() both that work has
 * ended and what it raised.
 */
#include "Progress.h"

#include "AppOwned.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <future>
#include <pthread.h>
#include <thread>

namespace progress {

// The delay of the progress windows, kept by the application object.
struct DelayState {
    int ms = 2000;
};

bool runBeside(const Report &report, const std::function<void()> &work, const std::function<void()> &stop)
{
    if (!report) {
        work();
        return true;
    }
    // Holds work by reference, which is valid because each way out below joins the worker first.
    std::packaged_task<void()> task([&work] {
        sigset_t quit;
        sigemptyset(&quit);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&quit, s);
        pthread_sigmask(SIG_BLOCK, &quit, nullptr);
        work();
    });
    std::future<void> result = task.get_future();
    std::thread worker(std::move(task));
    bool stopped = false;
    try {
        // Wakes as soon as work ends, so a call shorter than one beat reports nothing. After a
        // stop the loop only waits.
        while (result.wait_for(std::chrono::milliseconds(kBeatEveryMs)) != std::future_status::ready) {
            if (!stopped && !report(kBeat, kBeat)) {
                stopped = true;
                if (stop)
                    stop();
            }
        }
    } catch (...) {
        // A report that raised: work is through before this frame goes.
        if (!stopped && stop)
            stop();
        worker.join();
        throw;
    }
    // Joined before get(), which may rethrow: destroying a thread that is still joinable ends the
    // program.
    worker.join();
    result.get();
    return !stopped;
}

void setDelay(int milliseconds)
{
    if (DelayState *s = appowned::get<DelayState>())
        s->ms = milliseconds < 0 ? 0 : milliseconds;
}

int delay()
{
    const DelayState *s = appowned::get<DelayState>();
    return s ? s->ms : DelayState{}.ms;
}

}  // namespace progress

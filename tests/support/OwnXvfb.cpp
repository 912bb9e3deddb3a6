/*
 * Forks an Xvfb that picks its own display and hands the number back over a pipe, so the call
 * blocks until that line has arrived or the write end is closed.
 */
#include "OwnXvfb.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

pid_t startXvfb(std::string &number)
{
    number.clear();
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test program, however it ends
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // A child that exits without writing gives end of file here, which leaves number empty.
    char c = 0;
    while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return pid;
}

}  // namespace testsupport

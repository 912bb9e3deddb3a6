// An X server of a test's own.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// Starts Xvfb on a free display (it writes the number it took to
// -displayfd), ended with the test program however that ends. Returns its
// process id, or -1 when it did not start; number is the display's number
// (empty when it did not start).
pid_t startXvfb(std::string &number);

}  // namespace testsupport

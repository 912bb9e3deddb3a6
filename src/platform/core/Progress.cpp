#include "Progress.h"

namespace progress {
namespace {
int g_delay = 2000;
}

void setDelay(int milliseconds) { g_delay = milliseconds < 0 ? 0 : milliseconds; }
int delay() { return g_delay; }

}  // namespace progress

// Real message boxes behind the message service.
#pragma once

#include "MessageService.h"

namespace msg {
void installMessageBoxes();
}

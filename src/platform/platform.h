// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"

namespace lexibox {

// The outside world as the console sees it.
struct Platform {
  Terminal& terminal;
  Clock& clock;
  Speaker& speaker;
};

}  // namespace lexibox

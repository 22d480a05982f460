// SPDX-License-Identifier: MIT
#pragma once

#include "console/exit_status.h"

namespace lexibox {

// Thrown to end the program in an orderly way (Ctrl+C at a prompt, the fatal
// report). Deliberately not a std::exception, so that no failure handler takes
// it for a failure. Only main() catches it and returns `status`.
struct ProgramEnd {
  int status = SUCCESS_STATUS;
};

}  // namespace lexibox

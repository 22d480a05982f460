// SPDX-License-Identifier: MIT
#pragma once

#include "console/program_end.h"

namespace lexibox {

// The exit statuses of the commands; a failure ends with FAILURE_STATUS, the
// program's own, and standard error says why.
inline constexpr int SUCCESS_STATUS = 0;  // what was asked was done
inline constexpr int USAGE_STATUS = 2;    // the command line was not understood

}  // namespace lexibox

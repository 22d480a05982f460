// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

// The program's exit statuses, for the program on the terminal and the
// commands alike; on a failure standard error says why.
inline constexpr int SUCCESS_STATUS = 0;  // what was asked was done; the user's exit
inline constexpr int FAILURE_STATUS = 1;  // a failure ended the program
inline constexpr int USAGE_STATUS = 2;    // the command line was not understood

}  // namespace lexibox

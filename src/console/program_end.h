// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

// The exit status of a program that ended on a failure.
inline constexpr int FAILURE_STATUS = 1;

// Thrown to end the program in an orderly way (Ctrl+C at a prompt, the fatal
// report). Deliberately not a std::exception, so that no failure handler takes
// it for a failure. Only main() catches it and returns `status`.
struct ProgramEnd {
  int status = 0;
};

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>

namespace lexibox::e2e {

// Waits until child process `pid` has ended (without reaping it), at most
// `timeout`; true when it has. Reads nothing, so the child's terminal stays
// as full as it is.
bool processEndsWithin(pid_t pid, std::chrono::milliseconds timeout);

}  // namespace lexibox::e2e

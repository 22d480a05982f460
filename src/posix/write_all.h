// SPDX-License-Identifier: MIT
#pragma once

#include <time.h>

#include <string_view>

namespace lexibox {

// Writes all of `bytes` to `fd`, going on after short writes and
// interruptions; false when the descriptor fails or takes nothing more.
// Async-signal-safe, so that signal handlers may use it too.
bool writeAll(int fd, std::string_view bytes);

// The moment `milliseconds` from now on the monotonic clock. Async-signal-safe.
timespec monotonicDeadlineIn(long milliseconds);

// Writes `bytes` to `fd` in small pieces, each only once poll() says the
// descriptor takes output, and gives up at `deadline` (monotonic): so a
// terminal that stopped reading holds the caller up until then at most,
// without a timer signal and without making the descriptor non-blocking,
// which the other processes sharing it would see. False when not all of it
// went out. Async-signal-safe.
bool writeAllBefore(int fd, std::string_view bytes, const timespec& deadline);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace lexibox {

// Writes all of `bytes` to `fd`, going on after short writes and
// interruptions; false when the descriptor fails or takes nothing more.
// Async-signal-safe, so that signal handlers may use it too.
bool writeAll(int fd, std::string_view bytes);

}  // namespace lexibox

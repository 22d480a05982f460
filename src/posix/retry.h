// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>

namespace lexibox {

// Makes a system call again for as long as a signal interrupts it (-1 with
// EINTR) and gives its last result. Not for close(), which on Linux has let
// the descriptor go even when it reports an interruption.
template <typename Call>
auto retryOnInterrupt(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace lexibox

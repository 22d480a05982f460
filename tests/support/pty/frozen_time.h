// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lexibox::e2e {

// The environment that freezes the program's time of day at 2026-12-24
// 12:00:00 UTC through Debian's time-faking library, monotonic time left
// running; nothing when the library is not installed.
std::optional<std::vector<std::pair<std::string, std::string>>> frozenTimeEnvironment();

}  // namespace lexibox::e2e

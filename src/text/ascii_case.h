// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// `text` with the ASCII capitals made small and every other byte kept: the
// names that are matched in any case (headers, separators) are ASCII.
std::string lowered(std::string_view text);

// True when `text` ends in `suffix`, the letters A to Z and a to z counted
// as the same in either case; every other byte must match exactly. File name
// suffixes are compared this way, since files brought from older systems
// carry theirs in capitals.
bool endsWithInAnyCase(std::string_view text, std::string_view suffix);

}  // namespace lexibox

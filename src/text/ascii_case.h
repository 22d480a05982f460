// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// `text` with the ASCII capitals made small and every other byte kept: the
// names that are matched in any case (headers, separators) are ASCII.
std::string lowered(std::string_view text);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

// Takes the one item of a typed input line: leading blanks skipped, then
// either a double-quoted text (the closing quote may be missing) followed by
// nothing but blanks, or everything up to the end of the line with trailing
// blanks removed. Nothing when the line holds no single item (a comma after
// an unquoted item, or more text after a quoted one).
std::optional<std::string> parseItem(std::string_view line);

}  // namespace lexibox

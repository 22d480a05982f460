// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace lexibox {

// Whether `codePoint` is a combining mark: an accent or other sign that a
// terminal may send after the letter it belongs to.
bool isCombiningMark(char32_t codePoint);

// The one character that `characters` (a base and the marks after it) make
// once composed, as Unicode's canonical composition has them; nothing when
// they stay more than one character, or are more than a base and
// MOST_COMBINING_MARKS marks.
std::optional<char32_t> composedCharacter(std::u32string_view characters);

}  // namespace lexibox

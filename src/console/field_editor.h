// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace lexibox {

class Console;

// What a field will not take. A key it refuses rings the bell and is neither
// stored nor echoed, and it does not click.
struct FieldLimits {
  std::string_view refusedBytes;                                   // bytes the text may not hold
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();  // the longest text
};

// Empties `text`, lets the user type it key by key with the flickering block
// cursor, the click, Backspace and the accent keys, and returns on Enter with
// the cursor in column 1 of the row below. The cursor stands in
// `startColumn` of the prompt's row when it is called.
void editField(Console& console, std::string& text, int startColumn, FieldLimits limits = {});

}  // namespace lexibox

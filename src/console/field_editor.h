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

// What the field does where its text reaches the right edge of the screen.
enum class FieldRows {
  One,    // stays on the prompt's row: a key that leaves no room for the block is refused
  RunOn,  // goes on in `startColumn` of the next row, scrolling rows 1 to 24 as text does
};

// Empties `text`, lets the user type it key by key with the flickering block
// cursor, the click, Backspace and the accent keys, and returns on Enter with
// the cursor in column 1 of the row below the field's last row. The cursor
// stands in `startColumn` of the prompt's row when it is called.
void editField(Console& console, std::string& text, int startColumn, FieldLimits limits = {},
               FieldRows rows = FieldRows::One);

}  // namespace lexibox

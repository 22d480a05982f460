#pragma once

#include <string>

namespace lexibox {

class Console;

// Empties `text`, lets the user type it key by key with the flickering block
// cursor, the click, Backspace and the accent keys, and returns on Enter with
// the cursor in column 1 of the row below. The cursor stands in
// `startColumn` of the prompt's row when it is called.
void editField(Console& console, std::string& text, int startColumn);

}  // namespace lexibox

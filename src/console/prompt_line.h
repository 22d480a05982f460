#pragma once

#include <string>
#include <string_view>

namespace lexibox {

class Console;

// Writes `prompt` at the cursor, lets the user edit one line (at most 255
// characters) and returns the one item taken from it; asks again after
// "Redo from start" while a line yields no item. Ctrl+C ends the program by
// throwing ProgramEnd after its "*Break*" dialogue.
std::string promptLine(Console& console, std::string_view prompt);

}  // namespace lexibox

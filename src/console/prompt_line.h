// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

class Console;

// Writes `prompt` at the cursor, lets the user edit one line (at most 255
// characters) and returns the one item taken from it; asks again after
// "Redo from start" while a line yields no item. Ctrl+C ends the program by
// throwing ProgramEnd after its "*Break*" dialogue. A typed character among
// `refusedBytes` beeps and is not taken.
std::string promptLine(Console& console, std::string_view prompt,
                       std::string_view refusedBytes = {});

}  // namespace lexibox

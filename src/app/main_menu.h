// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "actions/settings.h"

namespace lexibox {

// The menu's first row: fixed text, not the package's version.
inline constexpr std::string_view MENU_TITLE = "LEXIBOX v1.1";

// The labels of the menu's choices, in the order the menu shows them from
// row 3 on.
std::vector<std::string_view> menuChoiceLabels();

class Clock;
class Console;

// The program's spine: start-up state, then menu cycles until the user
// exits. Returns the exit status; Ctrl+C's end arrives as ProgramEnd.
// `clock` is the one the console runs on; the quiz draws with it. The
// actions read `settings`, the options the program was started with.
int mainMenu(Console& console, Clock& clock, const Settings& settings = {});

}  // namespace lexibox

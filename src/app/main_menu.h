// SPDX-License-Identifier: MIT
#pragma once

#include "actions/settings.h"

namespace lexibox {

class Clock;
class Console;

// The program's spine: start-up state, then menu cycles until the user
// exits. Returns the exit status; Ctrl+C's end arrives as ProgramEnd.
// `clock` is the one the console runs on; the quiz draws with it. The
// actions read `settings`, the options the program was started with.
int mainMenu(Console& console, Clock& clock, const Settings& settings = {});

}  // namespace lexibox

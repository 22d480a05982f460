// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Clock;
class Console;

// The program's spine: start-up state, then menu cycles until the user
// exits. Returns the exit status; Ctrl+C's end arrives as ProgramEnd.
// `clock` is the one the console runs on; the quiz draws with it.
int mainMenu(Console& console, Clock& clock);

}  // namespace lexibox

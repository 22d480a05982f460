#pragma once

namespace lexibox {

class Console;

// The program's spine: start-up state, then menu cycles until the user
// exits. Returns the exit status; Ctrl+C's end arrives as ProgramEnd.
int mainMenu(Console& console);

}  // namespace lexibox

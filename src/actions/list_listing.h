// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Console;

// Shows the names of the list files of the current directory, one per line
// from the cursor on, waiting for a key before a name would push the first
// name of the screenful off the screen. Clears nothing.
void showListFiles(Console& console);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Console;

// Reports a list file that could not be opened, read or written: ends the
// line the cursor stands on and writes "Error accessing file" below it.
void writeFileErrorReport(Console& console);

}  // namespace lexibox

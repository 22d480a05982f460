// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Console;

// The last words of a program that is ending: "Hit any key to return to
// system", keys typed ahead thrown away, one key awaited, the line ended.
void waitToReturnToSystem(Console& console);

}  // namespace lexibox

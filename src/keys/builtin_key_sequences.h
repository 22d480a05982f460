// SPDX-License-Identifier: MIT
#pragma once

#include "keys/key_sequence_table.h"

namespace lexibox {

// The sequences that xterm-like terminals, the Linux console and rxvt send
// for the cursor, editing and function keys, plain and with the xterm
// modifier parameter (Shift, Alt, Ctrl and their combinations).
KeySequenceTable builtinKeySequences();

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

namespace lexibox {

// The modes of terminal `fd`. Throws std::system_error when it has none.
termios terminalModes(int fd);

// `modes` made raw for a program that reads every key itself: no signals
// from Ctrl+C, Ctrl+Z or Ctrl+\, no flow control (Ctrl+S and Ctrl+Q are
// keys), no literal-next, no echo, no line editing, and every byte reaching
// the reader as the terminal sent it, one at a time. Output is left as it is.
termios rawInputModes(termios modes);

// Sets the modes of terminal `fd` at once, again after an interruption.
// Throws std::system_error when the terminal refuses them.
void setTerminalModes(int fd, const termios& modes);

}  // namespace lexibox

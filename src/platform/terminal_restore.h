// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <csignal>
#include <string_view>

namespace lexibox {

// The one way back to the terminal as it was found, prepared in advance:
// the bytes that undo what the program did to the display, and the saved
// terminal modes. The normal exit, the failure exit and every signal that
// ends the program use it alike: SIGTERM, SIGHUP, SIGINT, SIGQUIT and SIGABRT
// (an uncaught exception), and the faults SIGSEGV, SIGBUS, SIGFPE and SIGILL,
// whose handler runs on a stack of its own so that even a stack overflow
// reaches it. After the restore, the signal takes its default course.
// Only one may exist at a time.
class TerminalRestore {
 public:
  // Saves the modes of terminal `fd` as found and installs the handlers.
  // Throws std::runtime_error or std::system_error when it cannot.
  explicit TerminalRestore(int fd);
  // Gives the terminal back if the owner has not (a failed start-up), then
  // puts the earlier signal dispositions and signal stack back.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // The bytes that undo what the program did to the display (show the
  // cursor, reset its shape, leave the alternate screen). They replace the
  // earlier ones at once for a signal arriving at any moment, even while
  // they are being copied. Longer ones are cut short.
  void setUndoBytes(std::string_view bytes);

  // Gives the terminal back now: writes the undo bytes and sets the saved
  // modes, as a signal would. Only the first restore of a run does anything;
  // false when the terminal refused the modes.
  bool restore() const;

  // Longest undo string kept.
  static constexpr std::size_t UNDO_CAPACITY = 256;
};

}  // namespace lexibox

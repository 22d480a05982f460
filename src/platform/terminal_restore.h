#pragma once

#include <termios.h>

#include <csignal>
#include <string_view>

namespace lexibox {

// Gives the terminal back as it was found when the process is killed from
// outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT) or aborts (an uncaught
// exception): the saved terminal modes come back, the display undoes what
// the program did to it, and the signal then takes its default course.
// Only one may exist at a time.
class TerminalRestore {
 public:
  // Saves the modes of terminal `fd` as found and installs the handlers.
  explicit TerminalRestore(int fd);
  // Puts the earlier signal dispositions back and the saved modes.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // The bytes that undo what the program did to the display (show the
  // cursor, reset its shape, leave the alternate screen), written as they
  // are if a signal ends the program. Longer ones are cut short.
  void setUndoBytes(std::string_view bytes);

  // Puts the saved terminal modes back now; false when the terminal refused them.
  bool restoreModes() const;

  // Longest undo string kept.
  static constexpr std::size_t UNDO_CAPACITY = 256;
};

}  // namespace lexibox

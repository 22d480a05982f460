// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>
#include <time.h>

#include <csignal>
#include <string_view>

namespace lexibox {

// The one way back to the terminal as it was found, prepared in advance:
// the bytes that undo what the program did to the display, and the saved
// terminal modes. The normal exit, the failure exit and every signal that
// ends the program use it alike: the asynchronous ending signals and the
// synchronous faults of posix/ending_signals.h, whose handler runs on a stack
// of its own so that even a stack overflow reaches it. After the restore, the
// signal takes its default course.
//
// The restore never blocks for long: the undo bytes go out only while the
// terminal takes them, for about a second at most, and the modes are set at
// once, without waiting for output to drain. So a terminal that stopped
// reading cannot keep the program from ending.
//
// Only one may exist at a time.
class TerminalRestore {
 public:
  // Work a backend must finish when a signal ends the program (a file
  // writer closing its file, say). It runs inside the signal handler, after
  // the terminal is back: it may use async-signal-safe calls only, and should
  // be done by `deadline` (CLOCK_MONOTONIC), the end of the restore's budget.
  using EndingHook = void (*)(void* context, const timespec& deadline);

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

  // A line for standard error that every ending writes once the terminal is
  // back, a signal's as well as the normal exit's: a notice that the screen
  // would have hidden. It is meant to be set once, while the ending signals
  // are held back; a longer one is cut short.
  void setEndingNotice(std::string_view line);

  // Gives the terminal back now: writes the undo bytes, sets the saved modes
  // and writes the ending notice, as a signal would. Only the first restore
  // of a run does anything; false when the terminal refused the modes.
  bool restore() const;

  // Registers `hook` with `context` for an ending signal; it may be done
  // before or while a TerminalRestore exists. False when all places are taken.
  static bool addEndingHook(EndingHook hook, void* context);
  // Takes back a hook registered with the same context.
  static void removeEndingHook(EndingHook hook, void* context);

  // Longest undo string kept.
  static constexpr std::size_t UNDO_CAPACITY = 256;
  // Longest ending notice kept.
  static constexpr std::size_t NOTICE_CAPACITY = 512;
  // How many hooks can be registered at once.
  static constexpr std::size_t HOOK_CAPACITY = 4;
  // The most the restore of a signal, or of an exit, waits for the terminal.
  static constexpr long RESTORE_BUDGET_MS = 1000;
};

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

// The editor the learner chose, as its program and arguments: VISUAL, else
// EDITOR, the first that holds more than blanks, split at blanks and TABs
// as other tools split it ("emacs -nw"); empty when neither names one.
std::vector<std::string> chosenEditor(const char* visual, const char* editor);

// The editors tried, in order, when the learner chose none.
std::vector<std::vector<std::string>> fallbackEditors();

// How a run of the editor ended.
struct EditorEnd {
  bool exited = false;  // by itself, with `status`; else killed by `signal`
  int status = 0;
  int signal = 0;
  bool started = true;  // false: no editor of the list could be run (status 127)
};

// Runs the first of `editors` that can be started on the file `path`,
// named as the last argument, never through a shell, on the program's own
// terminal and streams, and waits for it to end. A signal that ends the
// program and arrives meanwhile is passed on to it (see EndingSignalsCaught).
EditorEnd runEditor(const std::vector<std::vector<std::string>>& editors, const std::string& path);

// For as long as it lives, the signals that would end the program are caught
// instead: the one that came is remembered and passed on to the editor
// running, so that the program can remove what it made and then end by that
// signal (endByCaughtSignal). Calls blocked meanwhile return with EINTR.
class EndingSignalsCaught {
 public:
  EndingSignalsCaught();
  ~EndingSignalsCaught();
  EndingSignalsCaught(const EndingSignalsCaught&) = delete;
  EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;

  // The signal caught, or 0.
  static int caught();
  // Ends the program by the signal caught, as it would have ended had it not
  // been caught; returns when none was.
  void endByCaughtSignal();

 private:
  std::vector<struct sigaction> previous_;
};

}  // namespace lexibox

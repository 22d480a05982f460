// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/run_command_line.h"
#include "console/console.h"
#include "console/program_end.h"
#include "platform/alsa_speaker.h"
#include "platform/curses_terminal.h"
#include "platform/system_clock.h"

namespace {

// Runs the program on the real terminal; the terminal is given back when
// this returns or throws. It is declared last so that it goes first: the
// terminal is back in the user's hands before the speaker's last drain,
// whatever the sound device does.
int run() {
  lexibox::AlsaSpeaker speaker;
  lexibox::SystemClock clock;
  lexibox::CursesTerminal terminal;
  lexibox::Console console(lexibox::Platform{terminal, clock, speaker});
  return lexibox::mainMenu(console, clock);
}

void reportFailure(const std::string& what) {
  std::fprintf(stderr, "lexibox: %s\n", what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments ask for a command that needs no terminal.
  if (const auto status =
          lexibox::runCommandLine(std::vector<std::string>(argv + 1, argv + argc))) {
    return *status;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    reportFailure("needs a terminal (standard input and output must be a tty)");
    return lexibox::FAILURE_STATUS;
  }
  // Each handler runs after run() has unwound, so the terminal is already
  // back in its own state when the message is written.
  try {
    return run();
  } catch (const lexibox::ProgramEnd& end) {
    return end.status;
  } catch (const std::exception& failure) {
    reportFailure(failure.what());
  } catch (...) {
    reportFailure("unexpected failure");
  }
  return lexibox::FAILURE_STATUS;
}

// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "actions/settings.h"
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/named_list.h"
#include "app/real_platform.h"
#include "app/run_command_line.h"
#include "console/console.h"
#include "console/program_end.h"

namespace {

// Runs the program on the real terminal; the terminal is given back when
// this returns or throws.
int run(const lexibox::Settings& settings) {
  const auto sound = settings.quiet ? lexibox::Sound::Off : lexibox::Sound::On;
  lexibox::RealPlatform real(sound, settings.speaker);
  lexibox::Console console(real.platform(), sound);
  return lexibox::mainMenu(console, real.clock(), settings);
}

// Needs no memory of its own, so that it also reports running out of it.
void reportFailure(const char* what) {
  std::fprintf(stderr, "lexibox: %s\n", what);
}

// Runs a command that needs no terminal; a failure that escapes it (memory
// exhausted by a huge list) ends it in one line.
int runCommandInOneLine(const lexibox::CommandLine& line) {
  try {
    return lexibox::runCommand(line);
  } catch (const std::bad_alloc&) {
    reportFailure("out of memory");
  } catch (const std::exception& failure) {
    reportFailure(failure.what());
  }
  return lexibox::FAILURE_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond the file size limit (ulimit -f) then fails with EFBIG
  // and is reported like any failed write, instead of killing the program
  // halfway through a save.
  std::signal(SIGXFSZ, SIG_IGN);
  lexibox::CommandLine line =
      lexibox::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  lexibox::takeListToOpen(line);
  // Arguments ask for a command that needs no terminal.
  if (line.kind != lexibox::CommandKind::Interactive) return runCommandInOneLine(line);
  if (const auto status = lexibox::enterListDirectory(line.settings)) return *status;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    reportFailure("needs a terminal (standard input and output must be a tty)");
    return lexibox::FAILURE_STATUS;
  }
  // Each handler runs after run() has unwound, so the terminal is already
  // back in its own state when the message is written.
  try {
    return run(line.settings);
  } catch (const lexibox::ProgramEnd& end) {
    return end.status;
  } catch (const std::exception& failure) {
    reportFailure(failure.what());
  } catch (...) {
    reportFailure("unexpected failure");
  }
  return lexibox::FAILURE_STATUS;
}

// SPDX-License-Identifier: MIT
#include "app/run_command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <ostream>
#include <string>

#include "app/command_report.h"
#include "app/help_text.h"
#include "console/exit_status.h"

namespace lexibox {
namespace {

constexpr std::string_view VERSION_TEXT = "lexibox " LEXIBOX_VERSION
                                          "\n"
                                          "Copyright (c) 2026 The LEXIBOX developers\n"
                                          "License: MIT <https://spdx.org/licenses/MIT.html>\n";

void reportFailure(const std::string& what) {
  std::fprintf(stderr, "lexibox: %s\n", what.c_str());
}

// Streams over standard output and standard error for the commands that
// write through std::ostream. They are built on the C library's streams, not
// taken from <iostream>, whose static start-up every run of the program on
// the terminal would pay for.
struct StandardStreams {
  __gnu_cxx::stdio_sync_filebuf<char> outBuffer{stdout};
  __gnu_cxx::stdio_sync_filebuf<char> errBuffer{stderr};
  std::ostream out{&outBuffer};
  std::ostream err{&errBuffer};
};

// Writes text that the command line asked for to standard output.
int show(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return SUCCESS_STATUS;
}

int runWithoutOutputCheck(const CommandLine& line) {
  switch (line.kind) {
    case CommandKind::Help:
      return show(helpText(programTables(), LEXIBOX_BUG_URL));
    case CommandKind::Version:
      return show(VERSION_TEXT);
    case CommandKind::OptionList:
      return show(optionListing(programTables()));
    case CommandKind::Command: {
      StandardStreams streams;
      return line.command->run(line, streams.out, streams.err);
    }
    case CommandKind::Usage:
    case CommandKind::Interactive:
      break;
  }
  reportFailure(line.usageError + "\n" + usageHint(programTables()));
  return USAGE_STATUS;
}

}  // namespace

int runCommand(const CommandLine& line) {
  const int status = runWithoutOutputCheck(line);
  // What could not be written to standard output (a full disk, a closed
  // pipe) fails the command, however well the rest went.
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return status;
  reportFailure(std::string("write error: ") + std::strerror(errno));
  return FAILURE_STATUS;
}

std::optional<int> enterListDirectory(const Settings& settings) {
  // No std::ostream here: building one sets up the C++ runtime's locale,
  // which every start on the terminal would pay for in memory.
  const std::optional<std::string> refusal = listDirectoryRefusal(settings.directory);
  if (!refusal) return std::nullopt;
  reportFailure(*refusal);
  return FAILURE_STATUS;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "app/run_command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <ostream>
#include <string>

#include "app/list_commands.h"
#include "console/exit_status.h"

namespace lexibox {
namespace {

constexpr std::string_view VERSION_TEXT = "lexibox " LEXIBOX_VERSION
                                          "\n"
                                          "Copyright (c) 2026 The LEXIBOX developers\n"
                                          "License: MIT <https://spdx.org/licenses/MIT.html>\n";

constexpr std::string_view USAGE_HINT = "\nTry 'lexibox --help' for more information.";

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

int runListCommand(const CommandLine& line) {
  StandardStreams streams;
  if (line.kind == CommandKind::Export) {
    return exportList(line.operands[0],
                      line.operands.size() > 1 ? line.operands[1] : std::string(STANDARD_STREAM),
                      streams.out, streams.err);
  }
  return importList(line.operands[0], line.operands[1], line.importOptions, streams.err);
}

int runWithoutOutputCheck(const CommandLine& line) {
  switch (line.kind) {
    case CommandKind::Help:
      std::fwrite(helpText().data(), 1, helpText().size(), stdout);
      return SUCCESS_STATUS;
    case CommandKind::Version:
      std::fwrite(VERSION_TEXT.data(), 1, VERSION_TEXT.size(), stdout);
      return SUCCESS_STATUS;
    case CommandKind::Export:
    case CommandKind::Import:
      return runListCommand(line);
    case CommandKind::Usage:
    case CommandKind::Interactive:
      break;
  }
  reportFailure(line.usageError + std::string(USAGE_HINT));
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
  if (settings.directory.empty()) return std::nullopt;
  const std::string named = "-C '" + settings.directory + "': ";
  struct stat status {};
  const bool found = ::stat(settings.directory.c_str(), &status) == 0;
  const int error = found ? 0 : errno;
  // A name that is no directory (or none at all) is a wrong command line; a
  // directory that is there but may not be entered is a failure.
  if ((found && !S_ISDIR(status.st_mode)) || error == ENOENT || error == ENOTDIR) {
    reportFailure(named + (found ? "not a directory" : std::strerror(error)) +
                  std::string(USAGE_HINT));
    return USAGE_STATUS;
  }
  if (!found || ::chdir(settings.directory.c_str()) != 0) {
    reportFailure(named + std::strerror(found ? errno : error));
    return FAILURE_STATUS;
  }
  return std::nullopt;
}

}  // namespace lexibox

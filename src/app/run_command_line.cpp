// SPDX-License-Identifier: MIT
#include "app/run_command_line.h"

#include <iostream>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/list_commands.h"

namespace lexibox {

std::optional<int> runCommandLine(const std::vector<std::string>& arguments) {
  const CommandLine line = parseCommandLine(arguments);
  switch (line.kind) {
    case CommandKind::Interactive:
      return std::nullopt;
    case CommandKind::Help:
      std::cout << helpText() << std::flush;
      return std::cout.good() ? SUCCESS_STATUS : FAILURE_STATUS;
    case CommandKind::Version:
      std::cout << "lexibox " << LEXIBOX_VERSION << std::endl;
      return std::cout.good() ? SUCCESS_STATUS : FAILURE_STATUS;
    case CommandKind::Export:
      return exportList(line.operands[0],
                        line.operands.size() > 1 ? line.operands[1] : std::string(STANDARD_STREAM),
                        std::cout, std::cerr);
    case CommandKind::Import:
      return importList(line.operands[0], line.operands[1], line.importOptions, std::cerr);
    case CommandKind::Usage:
      break;
  }
  std::cerr << "lexibox: " << line.usageError << "\nTry 'lexibox --help' for more information.\n";
  return USAGE_STATUS;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actions/settings.h"
#include "convert/list_text_reader.h"

namespace lexibox {

// What the command line asks for.
enum class CommandKind {
  Interactive,  // no operands: the program on the terminal, with its options
  Help,         // --help, -h
  Version,      // --version, -V
  Export,       // export LIST [OUTPUT]
  Import,       // import [options] INPUT NAME
  Usage,        // anything else: a usage error
};

// The command line, parsed before the terminal is touched.
struct CommandLine {
  CommandKind kind = CommandKind::Interactive;
  std::vector<std::string> operands;  // export: LIST [OUTPUT]; import: INPUT NAME
  ImportOptions importOptions;        // import's options
  Settings settings;                  // for Interactive: the options of the program
  std::string usageError;             // for Usage: what was wrong, in one line
};

// Parses the arguments that follow the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text --help shows.
std::string_view helpText();

}  // namespace lexibox

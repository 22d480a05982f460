// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include "actions/settings.h"
#include "app/command_table.h"
#include "app/option_table.h"
#include "convert/list_text_reader.h"

namespace lexibox {

// What the command line asks for.
enum class CommandKind {
  Interactive,  // no command: the program on the terminal, with its options and operands
  Help,         // the help text
  Version,      // the version
  OptionList,   // the options and commands, as the completion reads them
  Command,      // a command of the command table, with its operands
  Usage,        // anything else: a usage error
};

// The command line, parsed before the terminal is touched.
struct CommandLine {
  CommandKind kind = CommandKind::Interactive;
  const CommandRow* command = nullptr;  // for Command: which one
  std::vector<std::string> operands;    // for Command and Interactive: the operands
  ImportOptions importOptions;          // import's options
  Settings settings;                    // the options of the program on the terminal
  std::string usageError;               // for Usage: what was wrong, in one line
};

// The options and commands a command line is read against.
struct CommandTables {
  std::span<const OptionRow> options;
  std::span<const CommandRow> commands;
  // The operands of the program on the terminal, read where the first word
  // after its options names no command; none: such a word is an error.
  std::span<const Operand> programOperands = {};
};

// The program's own tables.
CommandTables programTables();

// Parses the arguments that follow the program's name. Options of the
// program come before the command; a command's options may stand before,
// between and after its operands; "--" ends the options of the place it
// stands in. A long option may be cut short while it stays unambiguous and
// takes its value as "--name value" or "--name=value"; short options bundle
// ("-qC DIR") and take a value joined or as the next word. A first word
// after the program's options that names no command is the program's first
// operand, followed by its other operands and options as a command's are.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const CommandTables& tables = programTables());

}  // namespace lexibox

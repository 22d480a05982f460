// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/option_table.h"

namespace lexibox {

struct CommandLine;

// One operand of a command, as help and the usage message name it.
struct Operand {
  std::string_view name;         // INPUT
  bool optional = false;         // may be left out (only after the required ones)
  Offer offer = Offer::Nothing;  // what the completion offers for it
};

// Runs a command whose command line has been parsed, with the streams it
// writes to; returns the exit status.
using CommandRunner = int (*)(const CommandLine& line, std::ostream& out, std::ostream& err);

// One command that runs without the terminal: the word that names it, its
// operands, what help says of it and the function that runs it.
struct CommandRow {
  std::string_view name;
  std::span<const Operand> operands;
  std::string_view summary;  // one paragraph, for --help
  CommandRunner run = nullptr;
};

// Every command of the program.
std::span<const CommandRow> commandTable();

// The command's operands as help shows them: "LIST [OUTPUT]".
std::string operandsText(std::span<const Operand> operands);
std::string operandsText(const CommandRow& command);

// How many of the operands a command line needs at least.
std::size_t requiredOperands(std::span<const Operand> operands);
std::size_t requiredOperands(const CommandRow& command);

// The operands of the program on the terminal: the list to load at start.
std::span<const Operand> programOperands();

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "app/command_line.h"

namespace lexibox {

// What --help shows: the usage forms, then every shown option and command
// of `tables`, each with its help wrapped to the terminal's 80 columns, and
// last, when the build names one (LEXIBOX_BUG_URL), where to report a bug.
std::string helpText(const CommandTables& tables, std::string_view bugUrl = {});

// The line after a usage error that points to the option showing help.
std::string usageHint(const CommandTables& tables);

// The options and commands as the completion reads them, one a line:
//   option PLACE NAME OFFER [CHOICE]...   for each name of each shown option
//   command NAME [OFFER]...              for each command, one offer an operand
// PLACE is the program's name or a command's; OFFER says what the completion
// offers for the option's value ("-": it takes none) or the operand.
std::string optionListing(const CommandTables& tables);

}  // namespace lexibox

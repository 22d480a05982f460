// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "actions/settings.h"
#include "app/command_line.h"

namespace lexibox {

// Runs a command line that asks for something other than the program on the
// terminal, without the terminal, and returns its exit status. The command
// line and its exit statuses 1 and 2 extend the program, which without
// arguments runs as it always has; the manual's NOTES say so.
int runCommand(const CommandLine& line);

// Makes the directory the settings name the current one, so that lists are
// listed, opened and saved there. Nothing when that worked (or none is
// named); otherwise standard error says why and the failure status is
// returned. A name that is no directory is refused by the parse already.
std::optional<int> enterListDirectory(const Settings& settings);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lexibox {

// Runs what the arguments after the program's name ask for, without the
// terminal, and returns its exit status; nothing when they ask for the
// program on the terminal. The command line and its exit statuses 1 and 2
// extend the program, which without arguments runs as it always has; the
// manual's NOTES say so.
std::optional<int> runCommandLine(const std::vector<std::string>& arguments);

}  // namespace lexibox

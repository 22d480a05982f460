// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

struct CommandLine;

// A list named on the command line as the dialogues have it typed: code
// page 437 bytes, a suffix in any case the user wrote taken off. Nothing when
// the name is not UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> typedListName(std::string_view name);

// The file of the list named `list` on the command line, found as Open finds
// the name typed. A name that cannot have been typed may still name a file
// by its very bytes.
std::string listFileNamed(std::string_view list);

// The list's name as the menu shows it after Open: the typed name and the
// suffix, or, for a name that cannot be typed, its letters with "?" for
// those the screen lacks.
std::string listNameShown(std::string_view list);

// The list's name in code page 437 for a save, or nothing, with `error` set
// to what follows the name in a message, when a list cannot be saved under
// it.
std::optional<std::string> listNameToSave(std::string_view name, std::string& error);

// Takes the operand of the program on the terminal, if any, as the list to
// load at start. A list of missed words that is that very list would be
// replaced by the first wrong answer: the line becomes a usage error.
void takeListToOpen(CommandLine& line);

}  // namespace lexibox

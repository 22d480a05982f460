// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "convert/import_diagnostics.h"
#include "convert/list_text_reader.h"

namespace lexibox {

// Starts a command's failure line on `err`: "lexibox: ", the rest to follow.
std::ostream& failureLine(std::ostream& err);

// Makes `directory` the current one as -C does, by the link rule of saves;
// an empty name leaves the current one. The reason when it cannot be entered
// ("cannot enter 'DIR': why"), or nothing. It writes to no stream, so that
// the program on the terminal builds none on its way to the menu.
std::optional<std::string> listDirectoryRefusal(const std::string& directory);

// The same, with the failure written to `err` as a command's failure line;
// false when the directory cannot be entered.
bool enteredListDirectory(const std::string& directory, std::ostream& err);

// Writes an import's diagnostics to `err`, one a line: the errors shown and
// the changes in the order of their places, then, when there were errors,
// how many were not shown and what was not written (`unwritten`: "deck.vcb
// not written").
void reportImportDiagnostics(const ImportDiagnostics& diagnostics, std::string_view unwritten,
                             std::ostream& err);

// The line that says how an import read `source`: the separator, the first
// row skipped as column names, HTML, and the pairs it holds, in `parts`
// lists ("deck.csv: ';' between fields, first row skipped as a header; 312
// pairs").
std::string layoutSummary(std::string_view source, const ImportLayout& layout, std::size_t pairs,
                          std::size_t parts);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "convert/import_diagnostics.h"

namespace lexibox {

// Starts a command's failure line on `err`: "lexibox: ", the rest to follow.
std::ostream& failureLine(std::ostream& err);

// Makes `directory` the current one as -C does, by the link rule of saves;
// an empty name leaves the current one. False, with the failure written to
// `err`, when it cannot be entered.
bool enteredListDirectory(const std::string& directory, std::ostream& err);

// Writes an import's diagnostics to `err`, one a line: the errors shown and
// the changes in the order of their places, then, when there were errors,
// how many were not shown and that `fileName` was not written.
void reportImportDiagnostics(const ImportDiagnostics& diagnostics, std::string_view fileName,
                             std::ostream& err);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>

#include "convert/list_text_reader.h"
#include "lists/list_reader.h"

namespace lexibox {

// The name standard input and output go by on the command line.
inline constexpr std::string_view STANDARD_STREAM = "-";

// Reads the list file `fileName` whole. Throws FileError.
ListContents readListContents(const std::string& fileName);

// Writes the list file `list` (".vcb" added when missing) as UTF-8 text to
// `output`, or to `out` when that is "-". A list that cannot be read writes
// nothing. The list is looked for in `directory` (empty: the current one),
// which is entered once `output` is found where the program started.
// Returns the exit status; `err` says what failed.
int exportList(const std::string& list, const std::string& output, const std::string& directory,
               std::ostream& out, std::ostream& err);

// Reads UTF-8 text from `input` ("-": standard input) and saves it as the
// list `name`.vcb through the program's own save; on any error nothing is
// written. The list is saved in `directory` (empty: the current one), which
// is entered once `input` is open. With --dry-run nothing is saved: `out`
// gets the pairs as export writes them. Returns the exit status; `err` gets
// the errors and substitutions, and the line that says what was guessed.
int importList(const std::string& input, const std::string& name, const ImportOptions& options,
               const std::string& directory, std::ostream& out, std::ostream& err);

}  // namespace lexibox

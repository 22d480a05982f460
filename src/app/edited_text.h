// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/list_reader.h"

namespace lexibox {

// A list's text as the learner's editor gave it back, read against the text
// it was given (export's text of `original`).
struct EditedList {
  ListContents list;                 // the list the text now describes
  std::vector<std::string> errors;   // "SOURCE:LINE:COLUMN: what", in line order
  std::vector<std::string> changes;  // each changed, new or removed line, and each substitution
  bool changed = false;              // whether `list` differs from `original`
};

// Reads `edited` back. A line that is one of the original text's lines
// (each taken once) keeps what it stood for, byte for byte; every other line
// is read as text from another program would be, TAB-separated, with the
// blanks at a field's ends dropped and letters that code page 437 lacks
// stored as their substitutes: a pair line, or a "# " line that gives the
// comment. `source` names the text in the messages.
EditedList readEditedText(const ListContents& original, std::string_view edited,
                          std::string_view source);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace lexibox {

// One case of the field editor: keys typed into a fresh field after the
// prompt "Word: ", then Enter (typed by the runner), and what they leave.
struct FieldEditingCase {
  const char* name;
  std::string keys;      // a key script without the final Enter
  std::string text;      // the field's text, code-page-437 bytes
  std::string shown;     // the prompt's row after the prompt, without trailing blanks
  std::string below;     // the row below the prompt's row
  int clicks;            // Enter's included
  int bells;             // rung by the keys
  bool throughTerminal;  // also typed into the real program in a terminal
};

// Every case of the field editor that needs no limits on the field.
const std::vector<FieldEditingCase>& fieldEditingCases();

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lexibox {

// One case of the prompt's line editor: keys typed at a fresh prompt, and the
// line, cursor, mode and beeps they leave. Enter, typed after the keys by the
// runner, then gives `item`.
struct LineEditingCase {
  const char* name;
  std::string keys;      // a key script without Enter
  std::string line;      // the edited line, code-page-437 bytes
  std::size_t cursor;    // the cursor's place in the line, 0 to its length
  bool insert;           // insert mode on afterwards
  int beeps;             // bells rung by the keys
  std::string item;      // what the prompt returns once Enter is pressed
  bool throughTerminal;  // also typed at the real program in a terminal
};

// Every case of the line editor, short enough to stay on the prompt's row.
const std::vector<LineEditingCase>& lineEditingCases();

}  // namespace lexibox

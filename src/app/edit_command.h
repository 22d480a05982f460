// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace lexibox {

// Gives the list `name` (a new one when there is none) to the learner's
// editor as export's text, in a private file, reads it back when the editor
// ends and, once the learner has seen what changed and chosen to, saves it
// the one way a list is saved. A text with errors is shown with them, to be
// edited again or abandoned; a text that did not change saves nothing. The
// list is looked for in `directory` (empty: the current one). Answers are
// read from `in`; the changes and the prompts go to `out`, failures to
// `err`. A signal that ends the program meanwhile ends it once the private
// file is removed, the list untouched. Returns the exit status.
int editList(const std::string& name, const std::string& directory, std::istream& in,
             std::ostream& out, std::ostream& err);

}  // namespace lexibox

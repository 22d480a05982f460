// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Console;
struct ProgramState;
struct VocabList;

// The "(O)pen a quiz" dialogue: listing, list name, preview, confirmation, load.
void openQuiz(Console& console, ProgramState& state, VocabList& list);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Console;
struct ProgramState;
struct VocabList;

// The "(C)reate a new quiz" action: entries typed until a blank word, then
// the file name, the comment and the save.
void createQuiz(Console& console, ProgramState& state, VocabList& list);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace lexibox {

class Console;
struct ProgramState;
struct VocabList;

// The "(O)pen a quiz" dialogue: listing, list name, preview, confirmation, load.
void openQuiz(Console& console, ProgramState& state, VocabList& list);

// Open's load of the file `fileName` without its dialogue, for a list named
// before the menu shows: `shownName` becomes the menu's name and the list
// is ready for a quiz; on a failure FileError leaves the list whole.
void loadQuizFile(ProgramState& state, VocabList& list, const std::string& shownName,
                  const std::string& fileName);

}  // namespace lexibox

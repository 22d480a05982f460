// SPDX-License-Identifier: MIT
#include "actions/open_quiz.h"

#include <string>
#include <string_view>
#include <utility>

#include "actions/list_listing.h"
#include "actions/program_state.h"
#include "console/console.h"
#include "console/prompt_line.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_lookup.h"
#include "lists/list_file_name.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

void writeEmptyLine(Console& console) {
  console.writeText("", true);
}

// The listing, again below the earlier one for as long as the user asks.
void showListingUntilDone(Console& console) {
  std::string answer;
  do {
    showListFiles(console);
    writeEmptyLine(console);
    answer = promptLine(console, "Type C to see the list again, or anything else to proceed: ");
  } while (answer == "C" || answer == "c");
}

std::string askListName(Console& console) {
  const std::string prompt = "File to load (" + std::to_string(MAX_LIST_NAME_LENGTH) +
                             " characters max, leave off " + listFileSuffixInCapitals() + "): ";
  for (;;) {
    std::string name = promptLine(console, prompt);
    // Only a long name is asked again: any other is looked for, and one
    // that cannot name a list file of this directory fails at the preview.
    if (listNameFault(name) != ListNameFault::TOO_LONG) return name;
  }
}

void showComment(Console& console, std::string_view comment) {
  writeEmptyLine(console);
  console.writeText("The comment on the file is:", true);
  console.writeText("=====> ", false);
  console.writeText(comment, true);
  writeEmptyLine(console);
}

// True for "Y" or "y", false for "N" or "n"; anything else asks again.
bool askToLoad(Console& console) {
  for (;;) {
    const std::string answer = promptLine(console, "Get this file (Y/N)? ");
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") return false;
  }
}

// Everything from the preview on; ends with quizName set as the menu shows it.
// The menu shows the name as typed; `fileName` is the file found for it.
void previewAndLoad(Console& console, ProgramState& state, VocabList& list,
                    const std::string& shownName, const std::string& fileName) {
  state.quizName = shownName;
  state.errorPathArmed = true;
  std::string commentBefore = readListComment(fileName);
  std::swap(commentBefore, list.comment);
  showComment(console, list.comment);
  if (!askToLoad(console)) {
    state.quizName = NO_QUIZ_LABEL;
    return;
  }
  try {
    loadQuizFile(state, list, shownName, fileName);
  } catch (const FileError&) {
    // A failed load keeps the list in memory whole, and its comment is part
    // of it: the one held before this preview comes back, so that a quiz on
    // that list never shows the comment of the file that failed.
    list.comment = std::move(commentBefore);
    throw;
  }
}

}  // namespace

void loadQuizFile(ProgramState& state, VocabList& list, const std::string& shownName,
                  const std::string& fileName) {
  state.quizName = shownName;
  state.errorPathArmed = true;
  loadList(fileName, list);
  state.quizReady = 1;
}

void openQuiz(Console& console, ProgramState& state, VocabList& list) {
  console.clearScreen();
  promptLine(console, "Press Return to see a directory of quizzes:");
  writeEmptyLine(console);
  showListingUntilDone(console);
  writeEmptyLine(console);
  const std::string listName = askListName(console);
  if (listName.empty()) {
    state.quizName = NO_QUIZ_LABEL;
  } else {
    previewAndLoad(console, state, list, listFileName(listName), listFileOf(listName));
  }
  console.clearScreen();
}

}  // namespace lexibox

#include "actions/open_quiz.h"

#include <string>
#include <string_view>

#include "actions/list_listing.h"
#include "actions/program_state.h"
#include "console/console.h"
#include "console/prompt_line.h"
#include "lists/list_file.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

constexpr std::size_t MAX_LIST_NAME = 8;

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
  for (;;) {
    std::string name = promptLine(console, "File to load (8 characters max, leave off .VCB): ");
    if (name.size() <= MAX_LIST_NAME) return name;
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
void previewAndLoad(Console& console, ProgramState& state, VocabList& list,
                    const std::string& fileName) {
  state.quizName = fileName;
  state.errorPathArmed = true;
  list.comment = readListComment(fileName);
  showComment(console, list.comment);
  if (!askToLoad(console)) {
    state.quizName = NO_QUIZ_LABEL;
    return;
  }
  state.errorPathArmed = true;
  loadList(fileName, list);
  state.quizReady = 1;
}

}  // namespace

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
    previewAndLoad(console, state, list, listName + ".vcb");
  }
  console.clearScreen();
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "actions/create_quiz.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "actions/file_error_report.h"
#include "actions/program_state.h"
#include "console/console.h"
#include "console/field_editor.h"
#include "console/prompt_line.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_lookup.h"
#include "lists/list_file_name.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

constexpr int WORD_COLUMN = 7;         // after "Word: "
constexpr int DEFINITION_COLUMN = 13;  // after "Definition: "

// Every list the action saves must read back exactly as it was typed. So a
// word or definition refuses, as it is typed, the bytes to which reading a
// list file gives a meaning of its own (Ctrl+Z ends the data, a double quote
// ends the field) and any key that would make it longer than a file's text
// may be; the comment refuses what would end or cut its line.
constexpr FieldLimits ENTRY_LIMITS{unstorable::IN_FIELD, MAX_TEXT_BYTES};

// Types entry `wordCount`: its heading row, its word and, unless the word is
// blank, its definition. False for the stop entry.
bool typeEntry(Console& console, VocabList& list) {
  console.writeText("Vocab word", false);
  console.writeNumber(list.wordCount, false);
  console.writeText(" --Press Return on a blank line to stop.", true);
  console.writeText("Word: ", false);
  std::string& word = list.word(list.wordCount);
  editField(console, word, WORD_COLUMN, ENTRY_LIMITS);
  if (word.empty()) return false;
  console.writeText("Definition: ", false);
  editField(console, list.definition(list.wordCount), DEFINITION_COLUMN, ENTRY_LIMITS);
  return true;
}

// Entries until the stop entry; `wordCount` ends as the number of entries.
// A full list ends the typing as a blank word would, since the stop entry
// itself would need a position past the last one.
void typeEntries(Console& console, VocabList& list) {
  list.wordCount = 1;
  for (;;) {
    if (list.wordCount > MAX_WORDS) {
      ++list.wordCount;
      break;
    }
    const bool typed = typeEntry(console, list);
    ++list.wordCount;
    console.writeText(" ", true);
    if (!typed) break;
  }
  list.wordCount -= 2;
}

// A name the save could never take is asked again at once, like one that is
// too long; an empty one is the user giving up.
bool mustAskAgain(std::string_view name) {
  const std::optional<ListNameFault> fault = listNameFault(name);
  return fault && *fault != ListNameFault::EMPTY;
}

// Asks for the list name until it is one the save can take; it goes straight
// into `quizName`, and `fileName` becomes the file to save to. False when the
// user gave no name.
bool askListName(Console& console, ProgramState& state, std::string& fileName) {
  do {
    state.quizName =
        promptLine(console, "Filename to save under (" + std::to_string(MAX_LIST_NAME_LENGTH) +
                                " characters max.): ");
  } while (mustAskAgain(state.quizName));
  if (state.quizName.empty()) {
    state.quizName = NO_QUIZ_LABEL;
    return false;
  }
  fileName = listFileOf(state.quizName);
  state.quizName = listFileName(state.quizName);
  return true;
}

// Saves the list; a save that fails is reported and gives false.
bool saveOrReport(Console& console, const std::string& fileName, const VocabList& list) {
  try {
    saveList(fileName, list);
    return true;
  } catch (const FileError&) {
    writeFileErrorReport(console);
    return false;
  }
}

}  // namespace

void createQuiz(Console& console, ProgramState& state, VocabList& list) {
  console.clearScreen();
  console.writeText("Limit of " + std::to_string(MAX_WORDS) + " vocab words.", true);
  for (int i = 0; i < 3; ++i) console.writeText("", true);
  typeEntries(console, list);
  if (list.wordCount == 0) return;
  std::string fileName;
  if (!askListName(console, state, fileName)) return;
  list.comment = promptLine(console, "Type in a comment to attach: ", unstorable::IN_LINE);
  state.errorPathArmed = true;
  // A list typed by hand is never lost to a failed save (a full disk, a
  // directory that refuses it): the name is asked again, under the report,
  // until a save works or the user gives up with an empty name.
  while (!saveOrReport(console, fileName, list)) {
    if (!askListName(console, state, fileName)) return;
  }
  state.quizReady = 1;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "actions/missed_words.h"

#include <memory>
#include <utility>

#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_lookup.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"

namespace lexibox {

// Rewrites the whole list file at each newly missed word: answeredWrong drops repeats, then save
// copies the pairs from the quiz and labels them through missedWordsComment.
std::string missedWordsComment(std::string_view quizComment) {
  constexpr std::string_view MISSED = "missed";
  if (quizComment.empty()) return std::string(MISSED);
  constexpr std::string_view APPENDED = " (missed)";
  // A long quiz comment is cut before the suffix is added, so the marker survives whole.
  const std::size_t room = MAX_TEXT_BYTES - APPENDED.size();
  return std::string(quizComment.substr(0, room)) + std::string(APPENDED);
}

MissedWords::MissedWords(std::string typedName, const VocabList& quiz)
    : typedName_(std::move(typedName)), quiz_(quiz) {}

void MissedWords::answeredWrong(int word) {
  if (!missed_.insert(word).second) return;
  save();
}

void MissedWords::save() {
  auto list = std::make_unique<VocabList>();  // too large for the stack
  list->comment = missedWordsComment(quiz_.comment);
  for (const int word : missed_) {
    // Raised before the writes because pairs are numbered from 1.
    ++list->wordCount;
    list->word(list->wordCount) = quiz_.word(word);
    list->definition(list->wordCount) = quiz_.definition(word);
  }
  try {
    saveList(listFileOf(typedName_), *list);
    saveFailed_ = false;
  } catch (const FileError&) {
    // The words stay in missed_, so the next new miss tries to save them all again.
    saveFailed_ = true;
  }
}

}  // namespace lexibox

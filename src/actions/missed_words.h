// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace lexibox {

struct VocabList;

// The comment of the list of a quiz's missed words: the quiz's own comment
// and "missed", within the length a comment may have.
std::string missedWordsComment(std::string_view quizComment);

// The words one quiz has had answered wrong, kept as a list file of their
// own from the first wrong answer on, so that a quiz left halfway keeps
// them and the next run can drill them.
class MissedWords {
 public:
  // `typedName`: the list's name as typed (code page 437 bytes); `quiz`:
  // the list asked, which outlives this object.
  MissedWords(std::string typedName, const VocabList& quiz);

  // Notes that pair `word` of the quiz was answered wrong; the first time,
  // the list is saved again with it, in the quiz's order.
  void answeredWrong(int word);

  // Whether the latest save failed, so that the list on disk lacks a word.
  bool saveFailed() const { return saveFailed_; }

 private:
  void save();

  std::string typedName_;
  const VocabList& quiz_;
  std::set<int> missed_;  // the quiz's pair numbers, in their order
  bool saveFailed_ = false;
};

}  // namespace lexibox

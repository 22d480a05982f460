// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace lexibox {

inline constexpr int MAX_WORDS = 500;

// The one word list of the run. Pairs sit at positions 1 to MAX_WORDS
// (index 0 is never used); pairs 1 to wordCount form the list.
struct VocabList {
  std::array<std::string, MAX_WORDS + 1> words;        // words[i]: the word of pair i
  std::array<std::string, MAX_WORDS + 1> definitions;  // definitions[i]: its definition
  int wordCount = 0;                                   // pairs in the list, 0..MAX_WORDS
  std::string comment;                                 // the list's one-line comment

  // The word of pair `position` (1 to MAX_WORDS); out of range throws.
  std::string& word(int position) { return words.at(index(position)); }
  const std::string& word(int position) const { return words.at(index(position)); }
  // The definition of pair `position` (1 to MAX_WORDS); out of range throws.
  std::string& definition(int position) { return definitions.at(index(position)); }
  const std::string& definition(int position) const { return definitions.at(index(position)); }

 private:
  // A negative position becomes a huge index, which at() refuses.
  static std::size_t index(int position) { return static_cast<std::size_t>(position); }
};

}  // namespace lexibox

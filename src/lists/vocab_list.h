#pragma once

#include <array>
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
};

}  // namespace lexibox

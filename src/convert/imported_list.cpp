// SPDX-License-Identifier: MIT
#include "convert/imported_list.h"

#include <utility>

namespace lexibox {

// Moves the comment and the pairs into a new list, whose pairs are numbered from 1.
std::unique_ptr<VocabList> asVocabList(ListContents contents) {
  auto list = std::make_unique<VocabList>();
  list->comment = std::move(contents.comment);
  std::size_t position = 0;
  for (auto& [word, definition] : contents.pairs) {
    // Counting before storing leaves slot 0 unfilled and makes position the pair count at the end.
    ++position;
    list->words.at(position) = std::move(word);
    list->definitions.at(position) = std::move(definition);
  }
  list->wordCount = static_cast<int>(position);
  return list;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace lexibox {

// Counts the character column of byte offsets on a line, going on from the
// last offset asked for on the same line, so that naming many places of a
// long line costs one pass over it.
class ColumnCounter {
 public:
  // The column, from 1, of the byte at `offset` of `line`, line `number` of
  // its text.
  std::size_t columnOf(std::size_t number, std::string_view line, std::size_t offset);

 private:
  std::size_t number_ = 0;
  const char* data_ = nullptr;
  std::size_t offset_ = 0;
  std::size_t column_ = 1;
};

}  // namespace lexibox

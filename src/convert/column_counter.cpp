// SPDX-License-Identifier: MIT
#include "convert/column_counter.h"

#include "convert/unicode_text.h"

namespace lexibox {

// Recounts from column 1 for another line or an earlier offset.
std::size_t ColumnCounter::columnOf(std::size_t number, std::string_view line, std::size_t offset) {
  if (number != number_ || line.data() != data_ || offset < offset_) {
    number_ = number;
    data_ = line.data();
    offset_ = 0;
    column_ = 1;
  }
  // Both columns start at 1: two ASCII characters on from column 5 gives 5 + 3 - 1 = 7.
  column_ += characterColumn(line.substr(offset_), offset - offset_) - 1;
  offset_ = offset;
  return column_;
}

}  // namespace lexibox

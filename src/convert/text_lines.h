// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lexibox {

// One line of a text, as it stands in the input.
struct TextLine {
  std::string_view text;    // without its line end
  std::size_t number = 0;   // counted from 1
  std::string_view ending;  // "\n", "\r\n", or empty for a last line that has none
};

// The lines of a text: LF and CR LF both end a line; a UTF-8 byte-order mark
// at the very start is skipped.
class TextLines {
 public:
  explicit TextLines(std::string_view input);

  // The next line; nothing once the text is used up.
  std::optional<TextLine> next();

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

}  // namespace lexibox

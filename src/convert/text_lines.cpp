// SPDX-License-Identifier: MIT
#include "convert/text_lines.h"

namespace lexibox {
namespace {

// Cuts a text into numbered lines, each call of next() taking one off the front of the rest; the
// results are views, so the input must outlive them.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

TextLines::TextLines(std::string_view input) : rest_(input) {
  if (rest_.starts_with(BYTE_ORDER_MARK)) rest_.remove_prefix(BYTE_ORDER_MARK.size());
}

std::optional<TextLine> TextLines::next() {
  if (rest_.empty()) return std::nullopt;
  TextLine line;
  line.number = ++number_;
  const std::size_t feed = rest_.find('\n');
  if (feed == std::string_view::npos) {
    line.text = rest_;
    rest_ = {};
    return line;
  }
  const bool withReturn = feed > 0 && rest_[feed - 1] == '\r';
  line.text = rest_.substr(0, withReturn ? feed - 1 : feed);
  // For "ab" with CR LF, feed is 3 and the text 2 long, so the ending takes 3 + 1 - 2 = 2 bytes.
  line.ending = rest_.substr(line.text.size(), feed + 1 - line.text.size());
  rest_.remove_prefix(feed + 1);
  return line;
}

}  // namespace lexibox

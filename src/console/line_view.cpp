// SPDX-License-Identifier: MIT
#include "console/line_view.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

// The offset of the cell where the next character goes: past the end of a
// row, that is the first cell of the next one.
int startOffset(const Screen& screen) {
  return (screen.row() - 1) * Screen::COLUMNS + screen.column() - 1 + (screen.pastEnd() ? 1 : 0);
}

// A line that starts on row 25 may use that row (it never scrolls); any other
// can use rows up to 24, past which drawing scrolls.
int lastRowFor(const Screen& screen) {
  return screen.row() == Screen::ROWS && !screen.pastEnd() ? Screen::ROWS : Screen::LAST_SCROLL_ROW;
}

}  // namespace

LineView::LineView(Console& console)
    : console_(console),
      start_(startOffset(console.screen())),
      lastRow_(lastRowFor(console.screen())),
      startsPastTheEnd_(console.screen().pastEnd()) {}

void LineView::show(const std::string& text, std::size_t cursor) {
  const auto mismatch = std::mismatch(shown_.begin(), shown_.end(), text.begin(), text.end());
  const auto first = static_cast<std::size_t>(mismatch.second - text.begin());
  if (first < text.size()) draw(text, first);
  if (shown_.size() > text.size()) blank(text.size(), shown_.size());
  shown_ = text;
  placeCursor(cursor, text.size());
}

void LineView::draw(const std::string& text, std::size_t from) {
  goTo(offsetOf(from));
  for (std::size_t i = from; i < text.size(); ++i) {
    console_.drawGlyph(static_cast<std::uint8_t>(text[i]));
  }
  // Running past row 24 scrolled the screen: the line moved up with it.
  const int scrolled = rowOf(offsetOf(text.size() - 1)) - console_.screen().row();
  start_ -= scrolled * COLUMNS;
}

void LineView::blank(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const int offset = offsetOf(i);
    console_.moveCursor(rowOf(offset), columnOf(offset));
    console_.drawGlyph(BLANK);
  }
}

void LineView::placeCursor(std::size_t cursor, std::size_t length) {
  const int offset = offsetOf(cursor);
  // After a character in column 80 the cursor stands past the end of its row,
  // as after any output, so that Enter leaves no empty row below a full one.
  const bool afterColumn80 = columnOf(offset) == 1 && cursor == length;
  if (afterColumn80 && (cursor > 0 || startsPastTheEnd_)) {
    standPastTheEndOf(offset - 1);
  } else {
    goTo(offset);
  }
}

void LineView::goTo(int offset) {
  if (onScreen(offset)) {
    console_.moveCursor(rowOf(offset), columnOf(offset));
  } else {
    standPastTheEndOf(offset - 1);  // the next character drawn scrolls
  }
}

// The screen has no way to enter the past-the-end state but drawing in
// column 80, so the cell's own character is drawn again.
void LineView::standPastTheEndOf(int offset) {
  const int row = rowOf(offset);
  console_.moveCursor(row, COLUMNS);
  console_.drawGlyph(console_.screen().cell(row, COLUMNS));
}

}  // namespace lexibox

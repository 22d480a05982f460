// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "text/screen.h"

namespace lexibox {

class Console;

// Where the typed line of a prompt stands on the screen and what of it is
// drawn there. Cells are counted as one run of offsets, 80 to a row, so that
// the line can wrap; when drawing scrolls rows 1 to 24 up, the line's start
// moves up too. It draws only through the console's named operations.
class LineView {
 public:
  // The line starts at the console's cursor, where the prompt left it.
  explicit LineView(Console& console);

  // Draws what changed since the last call, blanks what the line no longer
  // covers, and puts the cursor on the character at index `cursor`.
  void show(const std::string& text, std::size_t cursor);
  // Puts the cursor on index `cursor` of a line of `length` characters.
  void placeCursor(std::size_t cursor, std::size_t length);

 private:
  static constexpr int COLUMNS = Screen::COLUMNS;

  int rowOf(int offset) const { return offset / COLUMNS + 1; }
  int columnOf(int offset) const { return offset % COLUMNS + 1; }
  int offsetOf(std::size_t index) const { return start_ + static_cast<int>(index); }
  bool onScreen(int offset) const { return rowOf(offset) <= lastRow_; }
  // Draws the line from index `from` to its end, following any scroll.
  void draw(const std::string& text, std::size_t from);
  // Blanks the cells of indexes `from` to `to` (exclusive).
  void blank(std::size_t from, std::size_t to);
  // Puts the cursor on the cell at `offset`, or where drawing it will scroll.
  void goTo(int offset);
  // Leaves the cursor past the end of the row holding `offset`.
  void standPastTheEndOf(int offset);

  Console& console_;
  int start_;              // offset of the line's first character
  int lastRow_;            // the last row the line can use without scrolling
  bool startsPastTheEnd_;  // the prompt filled its row to column 80
  std::string shown_;      // the line as it stands on the screen
};

}  // namespace lexibox

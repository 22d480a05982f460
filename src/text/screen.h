// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lexibox {

// How the console's own cursor is shown.
enum class CursorLook {
  Hidden,     // everywhere except while a prompt waits for a key
  Underline,  // the line editor in overwrite mode
  HalfBlock,  // the line editor in insert mode
};

// The 80x25 text screen as a value: code-page-437 cells, the cursor with its
// past-the-end state, and the cursor's look. It does no I/O; every rule of
// writing a character, ending a line and scrolling rows 1 to 24 lives here.
// Rows and columns count from 1.
class Screen {
 public:
  static constexpr int ROWS = 25;
  static constexpr int COLUMNS = 80;
  static constexpr int LAST_SCROLL_ROW = 24;  // row 25 never scrolls

  Screen();

  std::uint8_t cell(int row, int column) const;
  // The row's 80 bytes with trailing blanks removed.
  std::string rowText(int row) const;
  // The row's 80 bytes.
  std::string rowBytes(int row) const;

  // The cursor as it is stored: past the end it stays on column 80.
  int row() const { return row_; }
  int column() const { return column_; }
  // Past the end: a character has just been drawn into column 80, and the
  // row's end comes only with the next character drawn, which first ends the
  // line and goes to column 1 of the next row (scrolling on row 24). Until
  // then the cursor is stored on column 80 and reported on the next row; a
  // line end, a cursor move or a clear ends the state without a second line
  // end.
  bool pastEnd() const { return pastEnd_; }

  // The cursor as reported to the program: past the end, column 1 of the row
  // the next character will go to (24 at most).
  int cursorRow() const;
  int cursorColumn() const;

  CursorLook cursorLook() const { return look_; }
  void setCursorLook(CursorLook look) { look_ = look; }

  bool labelLine() const { return labelLine_; }
  void setLabelLine(bool on) { labelLine_ = on; }

  // Writes one byte at the cursor with all its control meanings, except the
  // bell, which the caller sounds; here it does nothing.
  void writeCharacter(std::uint8_t byte);
  // Draws the byte's glyph at the cursor whatever the byte is.
  void drawCharacter(std::uint8_t byte);
  // A line end: next row, or scroll rows 1 to 24 from row 24 or 25.
  void lineEnd();
  // Blanks all rows (row 25 gets the label line when it is on); cursor to 1,1.
  void clear();
  // Puts the cursor at row/column; throws std::out_of_range outside the screen.
  void moveTo(int row, int column);

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  void tab();
  void scrollUp();
  void blankRow(int row);
  void drawLabelLine();
  void moveRight();
  void moveLeft();
  void moveUp();
  void moveDown();
  using RowCells = std::array<std::uint8_t, COLUMNS>;
  // The cells of row `row` (1 to ROWS); out of range throws.
  RowCells& rowCells(int row);
  const RowCells& rowCells(int row) const;

  std::array<RowCells, ROWS> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pastEnd_ = false;
  CursorLook look_ = CursorLook::Hidden;
  bool labelLine_ = false;
};

}  // namespace lexibox

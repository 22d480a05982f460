// SPDX-License-Identifier: MIT
#include "text/screen.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/control_byte_effects.h"
#include "text/control_bytes.h"

namespace lexibox {
namespace {

// Bytes become changes to a grid of cells and a cursor. writeCharacter asks controlByteEffect
// whether a byte acts or is drawn, and passes it to a cursor move, a line end, a clearing or
// drawCharacter. Drawing into column 80 only sets pastEnd_; the next character drawn ends the line
// first, so a full row does not scroll before more text comes. Methods that set the cursor must
// therefore settle pastEnd_ as well.
constexpr int TAB_WIDTH = 8;
constexpr int LAST_TAB_STOP = 73;  // the last stop before column 80

// The stops are 9, 17, 25 and so on up to 73. Column 1 would pass the remainder test, so it is
// shut out separately.
bool isTabStop(int column) {
  return column > 1 && column <= LAST_TAB_STOP && (column - 1) % TAB_WIDTH == 0;
}

}  // namespace

Screen::Screen() {
  for (auto& row : cells_) row.fill(BLANK);
}

Screen::RowCells& Screen::rowCells(int row) {
  // Row 0 turns into a huge unsigned index, so at() catches it as well as rows above 25.
  return cells_.at(static_cast<std::size_t>(row - 1));
}

const Screen::RowCells& Screen::rowCells(int row) const {
  return cells_.at(static_cast<std::size_t>(row - 1));
}

std::uint8_t Screen::cell(int row, int column) const {
  return rowCells(row).at(static_cast<std::size_t>(column - 1));
}

std::string Screen::rowBytes(int row) const {
  const auto& cells = rowCells(row);
  return std::string(cells.begin(), cells.end());
}

std::string Screen::rowText(int row) const {
  std::string text = rowBytes(row);
  // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(BLANK) + 1);
  return text;
}

int Screen::cursorRow() const {
  if (!pastEnd_) return row_;
  // From row 24 or 25 the next line end leads to row 24, hence the cap.
  return std::min(row_ + 1, LAST_SCROLL_ROW);
}

int Screen::cursorColumn() const {
  return pastEnd_ ? 1 : column_;
}

void Screen::writeCharacter(std::uint8_t byte) {
  const std::optional<ControlByteEffect> control = controlByteEffect(byte);
  if (!control) {
    drawCharacter(byte);
    return;
  }
  switch (control->effect) {
    case ScreenEffect::Bell:
      return;
    case ScreenEffect::NextTabStop:
      tab();
      return;
    case ScreenEffect::LineEnd:
      lineEnd();
      return;
    case ScreenEffect::CursorHome:
      moveTo(1, 1);
      return;
    case ScreenEffect::ClearRows:
      // Row 25 keeps its cells here, unlike in clear().
      for (int row = 1; row <= LAST_SCROLL_ROW; ++row) blankRow(row);
      moveTo(1, 1);
      return;
    case ScreenEffect::CursorRight:
      moveRight();
      return;
    case ScreenEffect::CursorLeft:
      moveLeft();
      return;
    case ScreenEffect::CursorUp:
      moveUp();
      return;
    case ScreenEffect::CursorDown:
      moveDown();
      return;
  }
}

void Screen::drawCharacter(std::uint8_t byte) {
  if (pastEnd_) lineEnd();
  rowCells(row_)[static_cast<std::size_t>(column_ - 1)] = byte;
  if (column_ == COLUMNS) {
    pastEnd_ = true;
  } else {
    ++column_;
  }
}

void Screen::tab() {
  // The loop draws before it tests, so a tab from column 9 moves on to 17. From 73 it fills
  // columns 73 to 80 and stops at pastEnd_, without starting a new row.
  do {
    drawCharacter(BLANK);
  } while (!pastEnd_ && !isTabStop(column_));
}

void Screen::lineEnd() {
  pastEnd_ = false;
  column_ = 1;
  if (row_ >= LAST_SCROLL_ROW) {
    scrollUp();
    row_ = LAST_SCROLL_ROW;
  } else {
    ++row_;
  }
}

void Screen::scrollUp() {
  // Rows 2 to 24 move to rows 1 to 23. The end of the range is exclusive, so row 25 is left out.
  std::move(cells_.begin() + 1, cells_.begin() + LAST_SCROLL_ROW, cells_.begin());
  blankRow(LAST_SCROLL_ROW);
}

void Screen::blankRow(int row) {
  rowCells(row).fill(BLANK);
}

void Screen::drawLabelLine() {
  blankRow(ROWS);
  // Ten numbered slots of eight columns, each with an empty label.
  constexpr int LABELS = 10;
  constexpr int LABEL_WIDTH = 8;
  for (int key = 1; key <= LABELS; ++key) {
    const std::string number = std::to_string(key);
    // Key 10 starts at offset 72, so its digits fill columns 73 and 74.
    std::copy(number.begin(), number.end(), cells_[ROWS - 1].begin() + (key - 1) * LABEL_WIDTH);
  }
}

void Screen::clear() {
  for (int row = 1; row <= LAST_SCROLL_ROW; ++row) blankRow(row);
  if (labelLine_) {
    drawLabelLine();
  } else {
    blankRow(ROWS);
  }
  moveTo(1, 1);
}

void Screen::moveTo(int row, int column) {
  // With the label line on, row 25 is out of reach for the cursor.
  const int lastRow = labelLine_ ? LAST_SCROLL_ROW : ROWS;
  if (row < 1 || row > lastRow || column < 1 || column > COLUMNS) {
    throw std::out_of_range("cursor position " + std::to_string(row) + "," +
                            std::to_string(column) + " is off the screen");
  }
  row_ = row;
  column_ = column;
  pastEnd_ = false;
}

// The cursor-moving control bytes. Each ends the past-the-end state; the
// visible cursor then counts as standing on column 80.
void Screen::moveRight() {
  pastEnd_ = false;
  if (column_ < COLUMNS) {
    ++column_;
  } else if (row_ < LAST_SCROLL_ROW) {
    // Column 80 of row 24 or 25 is a dead end: the cursor stays there and nothing scrolls.
    ++row_;
    column_ = 1;
  }
}

void Screen::moveLeft() {
  pastEnd_ = false;
  if (column_ > 1) {
    // Rows 1 and 25 do not wrap to the row above.
    --column_;
  } else if (row_ > 1 && row_ < ROWS) {
    --row_;
    column_ = COLUMNS;
  }
}

void Screen::moveUp() {
  pastEnd_ = false;
  if (row_ > 1 && row_ < ROWS) --row_;
}

void Screen::moveDown() {
  pastEnd_ = false;
  if (row_ < LAST_SCROLL_ROW) ++row_;
}

}  // namespace lexibox

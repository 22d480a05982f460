// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox::e2e {

// How the test terminal shows its cursor (the DECSCUSR shapes).
enum class CursorShape { Block, Underline, Bar };

// A 1-based cursor position.
struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};

// `text` as a row shows it: without its trailing blanks.
std::string withoutTrailingBlanks(std::string_view text);

std::ostream& operator<<(std::ostream& out, CursorShape shape);
std::ostream& operator<<(std::ostream& out, const CursorPosition& position);

// The text of a terminal screen at one moment, for checks and failure reports.
struct ScreenSnapshot {
  std::vector<std::string> rows;  // UTF-8 of each row, trailing blanks removed; rows[0] is row 1
  CursorPosition cursor;
  bool cursorVisible = true;
  CursorShape cursorShape = CursorShape::Block;

  // The text of 1-based `row`, or the empty text outside the screen.
  std::string row(int row) const;
  // True when every row is empty.
  bool blank() const;
  // Every row, numbered and framed so that trailing blanks show, then the cursor.
  std::string dump() const;
};

}  // namespace lexibox::e2e

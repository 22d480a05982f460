// SPDX-License-Identifier: MIT
#include "support/pty/screen_snapshot.h"

#include <algorithm>

namespace lexibox::e2e {
namespace {

// Turns captured screens, cursor positions and shapes into text for checks and failure messages.
// Rows are stored from index 0 but asked for and printed from 1, so row() and dump() shift by one.
// The shape's stream operator and dump() share shapeName, so both spell a shape the same way.
const char* shapeName(CursorShape shape) {
  switch (shape) {
    case CursorShape::Block:
      return "block";
    case CursorShape::Underline:
      return "underline";
    case CursorShape::Bar:
      return "bar";
  }
  return "?";
}

}  // namespace

std::string withoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Spaces alone count as blanks: "ab" followed by two spaces ends at index 1 and keeps two
  // characters, and a text of nothing but spaces gives an empty string.
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::ostream& operator<<(std::ostream& out, CursorShape shape) {
  return out << shapeName(shape);
}

std::ostream& operator<<(std::ostream& out, const CursorPosition& position) {
  return out << "(row " << position.row << ", column " << position.column << ")";
}

std::string ScreenSnapshot::row(int row) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return rows[static_cast<std::size_t>(row - 1)];
}

bool ScreenSnapshot::blank() const {
  return std::all_of(rows.begin(), rows.end(),
                     [](const std::string& text) { return text.empty(); });
}

std::string ScreenSnapshot::dump() const {
  std::string out;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const std::string number = std::to_string(index + 1);
    // One-digit numbers get a leading space, so the frames of rows 9 and 10 line up.
    out += std::string(number.size() < 2 ? 1 : 0, ' ') + number + " |" + rows[index] + "|\n";
  }
  out += "cursor at row " + std::to_string(cursor.row) + ", column " +
         std::to_string(cursor.column) + ", " + (cursorVisible ? "visible" : "hidden") + ", " +
         shapeName(cursorShape) + "\n";
  return out;
}

}  // namespace lexibox::e2e

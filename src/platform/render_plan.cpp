// SPDX-License-Identifier: MIT
#include "platform/render_plan.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "text/control_bytes.h"

namespace lexibox {
namespace {

constexpr int MIN_ROWS = Screen::ROWS - 1;  // row 25 only carries the label line
constexpr int MIN_COLUMNS = Screen::COLUMNS;

bool tooSmall(TerminalSize size) {
  return !showsTheScreen(size);
}

// `text` broken between words into lines of at most `width` characters; a
// word longer than that is cut to it.
std::vector<std::string> wrapToWidth(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    word.resize(std::min(word.size(), width));
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

// The notice with the terminal's present size, wrapped to its width so that
// both sizes show even on a narrow terminal, centred a little above the
// middle; lines below the last row are left out.
RenderPlan planNotice(const ShownFrame& shown, TerminalSize size) {
  RenderPlan plan;
  plan.content = RenderPlan::Content::Notice;
  plan.erase = true;
  const auto width = static_cast<std::size_t>(std::max(1, size.columns));
  std::vector<std::string> lines = wrapToWidth(SMALL_TERMINAL_NOTICE, width);
  const std::string now =
      "(now " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
  for (std::string& line : wrapToWidth(now, width)) lines.push_back(std::move(line));
  const int count = static_cast<int>(lines.size());
  const int first = std::max(0, (size.rows - count) / 2);
  for (int index = 0; index < count && first + index < size.rows; ++index) {
    const std::string& line = lines[static_cast<std::size_t>(index)];
    const int column = std::max(0, (size.columns - static_cast<int>(line.size())) / 2);
    plan.notice.push_back({first + index, column, line});
  }
  plan.shown = ShownFrame{std::nullopt, shown.shape, false};
  return plan;
}

// The cells of rows 1 to `visibleRows` of `next` that `shown` does not hold.
// When it holds no frame the terminal is erased first, so only the cells
// that are not blank remain to be drawn: a first menu is a few hundred
// cells, not all 2,000.
std::vector<CellDraw> changedCells(const std::optional<Screen>& shown, const Screen& next,
                                   int visibleRows) {
  std::vector<CellDraw> cells;
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      const std::uint8_t byte = next.cell(row, column);
      const auto before = shown ? shown->cell(row, column) : static_cast<std::uint8_t>(BLANK);
      if (byte == before) continue;
      cells.push_back({row - 1, column - 1, byte});
    }
  }
  return cells;
}

std::optional<CursorShape> shapeFor(CursorLook look) {
  switch (look) {
    case CursorLook::Underline:
      return CursorShape::Underline;
    case CursorLook::HalfBlock:
      return CursorShape::Block;
    case CursorLook::Hidden:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

CursorShapes cursorShapesOf(bool declaresSs, std::string_view typeName) {
  if (declaresSs) return CursorShapes::Decscusr;
  if (typeName == "linux" || typeName.starts_with("linux-")) return CursorShapes::LinuxConsole;
  return CursorShapes::None;
}

// The console's cursor sizes: 2 underline, 4 lower half; 0 its default.
std::string_view linuxConsoleShapeSequence(CursorShape shape) {
  return shape == CursorShape::Underline ? "\x1b[?2c" : "\x1b[?4c";
}

std::string_view shapeResetSequence(CursorShapes shapes) {
  switch (shapes) {
    case CursorShapes::Decscusr:
      // The terminal's own default; the description's Se may name a fixed
      // shape instead, which is not what the user had before.
      return "\x1b[0 q";
    case CursorShapes::LinuxConsole:
      return "\x1b[?0c";
    case CursorShapes::None:
      break;
  }
  return "";
}

bool showsTheScreen(TerminalSize size) {
  return size.rows >= MIN_ROWS && size.columns >= MIN_COLUMNS;
}

RenderPlan planRender(const ShownFrame& shown, const std::optional<Screen>& next, TerminalSize size,
                      TerminalCapabilities capabilities) {
  if (tooSmall(size)) return planNotice(shown, size);
  RenderPlan plan;
  plan.shown = shown;
  if (!next) return plan;
  plan.content = RenderPlan::Content::Frame;
  plan.erase = !shown.screen;
  const int visibleRows = std::min(Screen::ROWS, size.rows);
  plan.cells = changedCells(shown.screen, *next, visibleRows);
  // Past the end of a row the cursor stays on column 80, as Screen stores it.
  const bool onTerminal = next->row() <= visibleRows;
  const std::optional<CursorShape> shape = shapeFor(next->cursorLook());
  plan.cursorVisible = shape && onTerminal;
  plan.cursorRow = std::min(next->row(), visibleRows) - 1;
  plan.cursorColumn = next->column() - 1;
  std::optional<CursorShape> present = shown.shape;
  // Hiding the Linux console's cursor, and showing it again, resets its shape.
  if (capabilities.shapes == CursorShapes::LinuxConsole && !shown.cursorVisible) present.reset();
  if (plan.cursorVisible && capabilities.shapes != CursorShapes::None && shape != present) {
    plan.shape = shape;
  }
  plan.shown = ShownFrame{next, plan.shape ? plan.shape : present, plan.cursorVisible};
  return plan;
}

}  // namespace lexibox

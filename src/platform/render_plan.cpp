// SPDX-License-Identifier: MIT
#include "platform/render_plan.h"

#include <algorithm>

namespace lexibox {
namespace {

constexpr int MIN_ROWS = Screen::ROWS - 1;  // row 25 only carries the label line
constexpr int MIN_COLUMNS = Screen::COLUMNS;

bool tooSmall(TerminalSize size) {
  return !showsTheScreen(size);
}

// A line centred on `row`, cut to the terminal's width; none below its last row.
void addCentred(std::vector<NoticeLine>& lines, int row, const std::string& text,
                TerminalSize size) {
  if (row >= size.rows) return;
  const int width = static_cast<int>(text.size());
  const int column = std::max(0, (size.columns - width) / 2);
  const auto room = static_cast<std::size_t>(std::max(0, size.columns - column));
  lines.push_back({row, column, text.substr(0, room)});
}

// The notice with the terminal's present size, a little above the middle.
RenderPlan planNotice(const ShownFrame& shown, TerminalSize size) {
  RenderPlan plan;
  plan.content = RenderPlan::Content::Notice;
  plan.erase = true;
  const int row = std::max(0, size.rows / 2 - 1);
  addCentred(plan.notice, row, SMALL_TERMINAL_NOTICE, size);
  const std::string now =
      "(now " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
  addCentred(plan.notice, row + 1, now, size);
  plan.shown = ShownFrame{std::nullopt, shown.shape};
  return plan;
}

// The cells of rows 1 to `visibleRows` of `next` that `shown` does not hold
// (all of them when it holds no frame).
std::vector<CellDraw> changedCells(const std::optional<Screen>& shown, const Screen& next,
                                   int visibleRows) {
  std::vector<CellDraw> cells;
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      const std::uint8_t byte = next.cell(row, column);
      if (shown && shown->cell(row, column) == byte) continue;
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
  if (plan.cursorVisible && capabilities.cursorShape && shape != shown.shape) {
    plan.shape = shape;
  }
  plan.shown = ShownFrame{*next, plan.shape ? plan.shape : shown.shape};
  return plan;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/screen.h"

namespace lexibox {

// The size of the real terminal in rows and columns.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// What the real terminal can do beyond drawing cells.
struct TerminalCapabilities {
  bool cursorShape = true;  // it takes the cursor-shape sequence (DECSCUSR)
};

// The cursor shapes that the terminal is asked for.
enum class CursorShape {
  Block,      // the insert mode's cursor
  Underline,  // the overwrite mode's cursor
};

// What the real terminal shows, as far as the program knows.
struct ShownFrame {
  std::optional<Screen> screen;      // the frame on it; none while it holds anything else
  std::optional<CursorShape> shape;  // the shape last sent; none before the first
};

// One cell to draw, in the terminal's own coordinates (from 0).
struct CellDraw {
  int row = 0;
  int column = 0;
  std::uint8_t byte = 0;  // the code-page-437 byte whose glyph goes there
  friend bool operator==(const CellDraw&, const CellDraw&) = default;
};

// A line of text of the small-terminal notice, in the terminal's coordinates.
struct NoticeLine {
  int row = 0;
  int column = 0;
  std::string text;  // already wrapped to the terminal's width
  friend bool operator==(const NoticeLine&, const NoticeLine&) = default;
};

// What the terminal must do to show the next frame: a plain value, made
// without touching the terminal, that the backend only carries out.
struct RenderPlan {
  enum class Content {
    Nothing,  // no frame yet and a terminal big enough: nothing to draw
    Notice,   // the terminal is too small: the notice instead of the screen
    Frame,    // the screen's changed cells
  };
  Content content = Content::Nothing;
  bool erase = false;           // blank the whole terminal before drawing
  std::vector<CellDraw> cells;  // the cells that differ from what is shown
  std::vector<NoticeLine> notice;
  bool cursorVisible = false;
  int cursorRow = 0;  // where the cursor goes (a frame only)
  int cursorColumn = 0;
  std::optional<CursorShape> shape;  // a shape to send once the frame is out
  ShownFrame shown;                  // what the terminal shows afterwards
};

// The text of the small-terminal notice, before the present size; on a
// terminal narrower than it, it is wrapped between words.
inline constexpr const char* SMALL_TERMINAL_NOTICE =
    "Please enlarge the terminal to at least 80x24";

// Whether a terminal of `size` shows the screen; a smaller one shows the notice.
bool showsTheScreen(TerminalSize size);

// Plans how to turn the terminal from `shown` into `next` (none: nothing was
// presented yet). The screen stands at the top left; a terminal of 24 rows
// shows rows 1 to 24 (row 25 only carries the label line); a smaller one, or
// one narrower than 80 columns, gets the notice (the size needed and the size
// now, wrapped to the terminal's width), and the next plan on a big
// enough terminal draws everything again. Only cells that differ from the
// shown frame are drawn; the cursor shows while the screen's cursor look is
// not hidden and its row is on the terminal, and a shape is sent only when
// it changes.
RenderPlan planRender(const ShownFrame& shown, const std::optional<Screen>& next, TerminalSize size,
                      TerminalCapabilities capabilities);

}  // namespace lexibox

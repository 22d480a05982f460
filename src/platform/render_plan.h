// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/screen.h"

namespace lexibox {

// The size of the real terminal in rows and columns.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// How the real terminal is asked for a cursor shape, if at all.
enum class CursorShapes {
  None,          // no way it declares: it keeps its own cursor
  Decscusr,      // the description's Ss (DECSCUSR, CSI n SP q)
  LinuxConsole,  // the Linux console's own CSI ? n c, which showing the cursor resets
};

// What the real terminal can do beyond drawing cells.
struct TerminalCapabilities {
  CursorShapes shapes = CursorShapes::Decscusr;
};

// The way terminal type `typeName` takes cursor shapes: DECSCUSR where its
// description declares Ss, the console's own sequences for the Linux console
// (linux and its variants), none otherwise.
CursorShapes cursorShapesOf(bool declaresSs, std::string_view typeName);

// The cursor shapes that the terminal is asked for.
enum class CursorShape {
  Block,      // the insert mode's cursor: a lower half block on the Linux console
  Underline,  // the overwrite mode's cursor
};

// The Linux console's sequence for `shape`.
std::string_view linuxConsoleShapeSequence(CursorShape shape);

// The sequence that gives the cursor its default shape back, for the restore;
// empty for a terminal that takes no shapes.
std::string_view shapeResetSequence(CursorShapes shapes);

// What the real terminal shows, as far as the program knows.
struct ShownFrame {
  std::optional<Screen> screen;      // the frame on it; none while it holds anything else
  std::optional<CursorShape> shape;  // the shape it has; none before the first is sent
  bool cursorVisible = false;        // the cursor shows (it starts hidden)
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
  std::vector<CellDraw> cells;  // the cells that differ from what is shown (or from blank)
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
// shown frame are drawn (after an erase, those that are not blank); the cursor shows while the
// screen's cursor look is not hidden and its row is on the terminal, and a shape is sent only when
// it changes (on the Linux console also each time the cursor shows again,
// since showing it resets its shape).
RenderPlan planRender(const ShownFrame& shown, const std::optional<Screen>& next, TerminalSize size,
                      TerminalCapabilities capabilities);

}  // namespace lexibox

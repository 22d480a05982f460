#include "console/prompt_line.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/item_parser.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "console/system_return.h"

namespace lexibox {
namespace {

constexpr int COLUMNS = Screen::COLUMNS;

// Where the typed line stands on the screen and what of it is drawn there.
// Cells are counted as one run of offsets, 80 to a row, so that the line can
// wrap; when drawing scrolls rows 1 to 24 up, the line's start moves up too.
class LineView {
 public:
  // The line starts at the cursor, where the prompt left it.
  explicit LineView(Screen& screen);

  // Draws what changed since the last call, blanks what the line no longer
  // covers, and puts the cursor on the character at index `cursor`.
  void show(const std::string& text, std::size_t cursor);
  // Puts the cursor on index `cursor` of a line of `length` characters.
  void placeCursor(std::size_t cursor, std::size_t length);

 private:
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

  Screen& screen_;
  int start_;              // offset of the line's first character
  int lastRow_;            // the last row the line can use without scrolling
  bool startsPastTheEnd_;  // the prompt filled its row to column 80
  std::string shown_;      // the line as it stands on the screen
};

LineView::LineView(Screen& screen)
    : screen_(screen),
      start_((screen.row() - 1) * COLUMNS + screen.column() - 1 + (screen.pastEnd() ? 1 : 0)),
      lastRow_(screen.row() == Screen::ROWS && !screen.pastEnd() ? Screen::ROWS
                                                                 : Screen::LAST_SCROLL_ROW),
      startsPastTheEnd_(screen.pastEnd()) {}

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
    screen_.drawCharacter(static_cast<std::uint8_t>(text[i]));
  }
  // Running past row 24 scrolled the screen: the line moved up with it.
  const int scrolled = rowOf(offsetOf(text.size() - 1)) - screen_.row();
  start_ -= scrolled * COLUMNS;
}

void LineView::blank(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const int offset = offsetOf(i);
    screen_.moveTo(rowOf(offset), columnOf(offset));
    screen_.drawCharacter(' ');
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
    screen_.moveTo(rowOf(offset), columnOf(offset));
  } else {
    standPastTheEndOf(offset - 1);  // the next character drawn scrolls
  }
}

// The screen has no way to enter the past-the-end state but drawing in
// column 80, so the cell's own character is drawn again.
void LineView::standPastTheEndOf(int offset) {
  const int row = rowOf(offset);
  screen_.moveTo(row, COLUMNS);
  screen_.drawCharacter(screen_.cell(row, COLUMNS));
}

void showCursorLook(Console& console, const LineEditor& editor) {
  console.screen().setCursorLook(editor.insertMode() ? CursorLook::HalfBlock
                                                     : CursorLook::Underline);
}

void switchLabelLine(Console& console) {
  console.screen().setLabelLine(!console.screen().labelLine());
}

// Ctrl+C: "*Break*" after the typed text, the last dialogue, and the end.
[[noreturn]] void breakProgram(Console& console, LineView& view, const LineEditor& editor) {
  view.placeCursor(editor.text().size(), editor.text().size());
  console.screen().setCursorLook(CursorLook::Hidden);
  console.writeBytes("*Break*");
  console.writeText("", true);
  waitToReturnToSystem(console);
  throw ProgramEnd{0};
}

// Reads keys into a new line until Enter, then ends the line from wherever
// the cursor stands.
std::string editLine(Console& console) {
  LineEditor editor;
  LineView view(console.screen());
  view.placeCursor(0, 0);
  for (;;) {
    showCursorLook(console, editor);
    const KeyOutcome outcome = editor.handle(console.readKey());
    view.show(editor.text(), editor.cursor());
    switch (outcome) {
      case KeyOutcome::Beep:
        console.bell();
        break;
      case KeyOutcome::ToggleLabelLine:
        switchLabelLine(console);
        break;
      case KeyOutcome::Break:
        breakProgram(console, view, editor);
      case KeyOutcome::EndLine:
        console.screen().setCursorLook(CursorLook::Hidden);
        console.writeText("", true);
        return editor.text();
      default:
        break;
    }
  }
}

}  // namespace

std::string promptLine(Console& console, std::string_view prompt) {
  for (;;) {
    console.writeBytes(prompt);
    const std::string line = editLine(console);
    if (std::optional<std::string> item = parseItem(line)) return *item;
    console.writeText("", true);
    console.writeText("Redo from start", true);
  }
}

}  // namespace lexibox

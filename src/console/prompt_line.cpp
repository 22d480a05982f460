// SPDX-License-Identifier: MIT
#include "console/prompt_line.h"

#include <string>

#include "console/console.h"
#include "console/item_parser.h"
#include "console/line_editor.h"
#include "console/line_view.h"
#include "console/program_end.h"
#include "console/system_return.h"

namespace lexibox {
namespace {

// Runs a line prompt: each key goes through an editor that holds the text and reports an outcome,
// a view shows the result, and the finished line is parsed for one item. A line without an item
// starts the prompt again with a fresh editor and view, while Ctrl+C leaves both loops by
// exception.
void showCursorLook(Console& console, const LineEditor& editor) {
  console.setCursorLook(editor.insertMode() ? CursorLook::HalfBlock : CursorLook::Underline);
}

// Ctrl+C: "*Break*" after the typed text, the last dialogue, and the end.
[[noreturn]] void breakProgram(Console& console, LineView& view, const LineEditor& editor) {
  // The cursor may stand inside the text, where "*Break*" would land on typed characters, so it
  // goes to the end first.
  view.placeCursor(editor.text().size(), editor.text().size());
  console.setCursorLook(CursorLook::Hidden);
  console.writeBytes("*Break*");
  console.writeText("", true);
  waitToReturnToSystem(console);
  throw ProgramEnd{SUCCESS_STATUS};
}

// Reads keys into a new line until Enter, then ends the line from wherever
// the cursor stands.
std::string editLine(Console& console, std::string_view refusedBytes) {
  LineEditor editor(refusedBytes);
  LineView view(console);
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
        console.toggleLabelLine();
        break;
      case KeyOutcome::Break:
        // Does not return, so control cannot fall into the next case.
        breakProgram(console, view, editor);
      case KeyOutcome::EndLine:
        console.setCursorLook(CursorLook::Hidden);
        console.writeText("", true);
        return editor.text();
      case KeyOutcome::TextChanged:
      case KeyOutcome::CursorMoved:
      case KeyOutcome::Nothing:
        break;
    }
  }
}

}  // namespace

std::string promptLine(Console& console, std::string_view prompt, std::string_view refusedBytes) {
  for (;;) {
    console.writeBytes(prompt);
    const std::string line = editLine(console, refusedBytes);
    // Tests whether there is an item, not what it holds: an empty string would be returned, and
    // only nullopt asks again.
    if (std::optional<std::string> item = parseItem(line)) return *item;
    console.writeText("", true);
    console.writeText("Redo from start", true);
  }
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "console/field_editor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/accent_keys.h"
#include "console/console.h"
#include "keys/key.h"

namespace lexibox {
namespace {

constexpr std::uint8_t BLOCK = 0xB0;  // the field's own cursor, "░"
constexpr std::uint8_t BLANK = ' ';
constexpr int CLICK_HERTZ = 40;
constexpr double CLICK_TICKS = 0.1;

// How long the block, and then the blank, stands while no key is typed.
// Waiting for a key instead of polling flat out leaves the processor idle and
// sends the terminal one changed cell per phase; 150 ms makes a lively blink
// of about three times a second. A key typed during a phase ends it at once,
// so the echo is never held back.
constexpr std::chrono::milliseconds BLINK_PHASE{150};

// A key as the field sees it: one byte, or nothing for the empty key.
using FieldKey = std::optional<std::uint8_t>;

// Ordinary characters stay as they are; only extended keys are looked up
// among the accent keys, and every other extended key comes out empty.
FieldKey fieldKey(std::optional<Key> key) {
  if (!key) return std::nullopt;
  if (!key->extended) return key->code;
  return AccentKeyTable::letterFor(key->code);
}

// Whether writing `byte` leaves the cursor in column 79 at most, where the
// block still fits. A block in column 80 would leave the cursor past the end
// of the row, so a key that gets there is refused (with the bell, like every
// refused key, so that a letter typed or pasted past the edge is never lost
// unheard). Line ends always fit.
bool leavesRoomForBlock(const Screen& screen, std::uint8_t byte) {
  Screen trial = screen;
  trial.writeCharacter(byte);
  return !trial.pastEnd() && trial.column() < Screen::COLUMNS;
}

// Puts the cursor back onto the cell that the last glyph was written into.
// After a glyph in column 80 the cursor reports column 1 of the next row, so
// the step back goes by the stored position instead.
void stepBack(Console& console) {
  const Screen& screen = console.screen();
  if (screen.pastEnd()) {
    console.moveCursor(screen.row(), Screen::COLUMNS);
  } else {
    console.moveCursor(console.cursorRow(), console.cursorColumn() - 1);
  }
}

// Draws the block in the cell after the text, then a blank over it, leaving
// the cursor on that blank. With `blink`, the block and then the blank each
// stand for a phase, cut short by a typed key.
void drawCursor(Console& console, bool blink) {
  console.writeCharacter(BLOCK);
  stepBack(console);
  const bool keyWaiting = blink && console.waitForKey(BLINK_PHASE);
  console.writeCharacter(BLANK);
  stepBack(console);
  if (blink && !keyWaiting) console.waitForKey(BLINK_PHASE);
}

void click(Console& console) {
  console.tone(CLICK_HERTZ, CLICK_TICKS);
}

// Backspace: wipes the field from `startColumn` on the cursor's row and shows
// it again without its last character.
void eraseLast(Console& console, std::string& text, int startColumn) {
  click(console);
  console.moveCursor(console.cursorRow(), startColumn);
  for (std::size_t i = 0; i <= text.size(); ++i) console.writeCharacter(BLANK);
  console.moveCursor(console.cursorRow(), startColumn);
  if (!text.empty()) text.pop_back();
  // Byte by byte, as the keys were echoed, so the row looks as it did before
  // the erased key.
  console.writeBytes(text);
  drawCursor(console, false);
}

// Whether the field refuses what was typed: a character that code page 437
// lacks, which would otherwise vanish without a sound, a byte that the
// field's limits keep out of `text`, or a key that would leave no room for
// the block on the row. Enter always ends the field, and Backspace is never
// typed into it.
bool refuses(const Console& console, const FieldLimits& limits, const std::string& text,
             std::optional<Key> pressed, FieldKey key) {
  if (pressed == Key::foreignCharacter()) return true;
  if (!key || *key == chars::ENTER) return false;
  return text.size() >= limits.maxBytes ||
         limits.refusedBytes.find(static_cast<char>(*key)) != std::string_view::npos ||
         !leavesRoomForBlock(console.screen(), *key);
}

// A refused key: the bell in place of the echo and the click, and the block
// blinks on where it was.
void refuse(Console& console) {
  console.bell();
  drawCursor(console, true);
}

// Any key but Backspace: echoes it and clicks, or, for the empty key, only
// blinks the cursor. True when the key was Enter.
bool typeKey(Console& console, std::string& text, FieldKey key) {
  if (key) console.writeCharacter(*key);
  drawCursor(console, !key);
  if (!key) return false;
  click(console);
  if (*key == chars::ENTER) return true;
  text.push_back(static_cast<char>(*key));
  return false;
}

}  // namespace

void editField(Console& console, std::string& text, int startColumn, FieldLimits limits) {
  text.clear();
  console.setCursorLook(CursorLook::Hidden);
  for (;;) {
    const std::optional<Key> pressed = console.pollKey();
    const FieldKey key = fieldKey(pressed);
    if (key == chars::BACKSPACE) {
      eraseLast(console, text, startColumn);
    } else if (refuses(console, limits, text, pressed, key)) {
      refuse(console);
    } else if (typeKey(console, text, key)) {
      return;
    }
  }
}

}  // namespace lexibox

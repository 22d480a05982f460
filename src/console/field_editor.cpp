// SPDX-License-Identifier: MIT
#include "console/field_editor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/accent_keys.h"
#include "console/console.h"
#include "keys/key.h"
#include "text/control_bytes.h"
#include "text/screen.h"

namespace lexibox {
namespace {

constexpr std::uint8_t BLOCK = 0xB0;  // the field's own cursor, "░"
constexpr int CLICK_HERTZ = 40;
constexpr double CLICK_TICKS = 0.1;

// How long the block, and then the blank, stands while no key is typed.
// Waiting for a key instead of polling flat out leaves the processor idle and
// sends the terminal one changed cell per phase; 150 ms makes a lively blink
// of about three times a second. A key typed during a phase ends it at once,
// so the echo is never held back.
constexpr std::chrono::milliseconds BLINK_PHASE{150};

// A key as the field sees it.
struct FieldKey {
  enum class Kind {
    Empty,  // no key, or one that does nothing here: the cursor only blinks
    Erase,  // Backspace, Ctrl+H
    Enter,  // Enter, Ctrl+M: `bytes` is its byte, echoed as a line end
    Type,   // `bytes` go into the text
  };
  Kind kind = Kind::Empty;
  std::string bytes;
};

FieldKey typing(std::string_view bytes) {
  return FieldKey{FieldKey::Kind::Type, std::string(bytes)};
}

// Ordinary characters stay as they are, and a typed text is typed whole;
// only extended keys are looked up among the accent keys, and every other
// extended key comes out empty.
FieldKey fieldKey(std::optional<Key> key) {
  if (!key) return {};
  if (key->isText()) return typing(key->typedText());
  if (key->isCharacter(chars::BACKSPACE)) return FieldKey{FieldKey::Kind::Erase, {}};
  if (key->isCharacter(chars::ENTER)) {
    return FieldKey{FieldKey::Kind::Enter, std::string(1, static_cast<char>(chars::ENTER))};
  }
  if (!key->extended) return typing(std::string(1, static_cast<char>(key->code)));
  if (const auto letter = AccentKeyTable::letterFor(key->code)) {
    return typing(std::string(1, static_cast<char>(*letter)));
  }
  return {};
}

// One call of editField.
struct Field {
  Console& console;
  std::string& text;
  int startColumn;
  FieldLimits limits;
  FieldRows rows;
  Screen before;  // the screen as the field found it, for redrawing a run-on field
};

// Whether writing `byte` leaves the cursor in column 79 at most, where the
// block still fits. A block in column 80 would leave the cursor past the end
// of the row. Line ends always fit.
bool leavesRoomForBlock(const Screen& screen, std::uint8_t byte) {
  if (screen.pastEnd()) return false;
  // A glyph takes one cell; only control bytes need the trial. A redraw
  // asks this once for every byte of a text that may be 32,767 long.
  if (byte > control::CURSOR_DOWN) return screen.column() + 1 < Screen::COLUMNS;
  Screen trial = screen;
  trial.writeCharacter(byte);
  return !trial.pastEnd() && trial.column() < Screen::COLUMNS;
}

// The screen as a run-on field leaves it when it goes on: in its start
// column on the next row, the rows scrolled when that was the last one.
Screen onNextRow(Screen screen, int startColumn) {
  screen.lineEnd();
  screen.moveTo(screen.row(), startColumn);
  return screen;
}

// Whether `bytes` can be shown one after another with the block after the
// last: on the cursor's row, or, in a run-on field, going on at the start of
// the next row where one leaves no room.
bool hasRoomFor(const Field& field, std::string_view bytes) {
  Screen trial = field.console.screen();
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (!leavesRoomForBlock(trial, code)) {
      if (field.rows != FieldRows::RunOn) return false;
      trial = onNextRow(trial, field.startColumn);
      if (!leavesRoomForBlock(trial, code)) return false;
    }
    trial.writeCharacter(code);
  }
  return true;
}

// Writes a byte of the text. A run-on field goes on to the next row first
// when the byte leaves no room for the block on this one.
void echo(Field& field, std::uint8_t byte) {
  Console& console = field.console;
  if (field.rows == FieldRows::RunOn && !leavesRoomForBlock(console.screen(), byte)) {
    console.writeText("", true);
    console.moveCursor(console.cursorRow(), field.startColumn);
  }
  console.writeCharacter(byte);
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

// Backspace in a one-row field: wipes the field from `startColumn` on the
// cursor's row and shows it again without its last character.
void eraseLastOnRow(Field& field) {
  Console& console = field.console;
  std::string& text = field.text;
  click(console);
  console.moveCursor(console.cursorRow(), field.startColumn);
  for (std::size_t i = 0; i <= text.size(); ++i) console.writeCharacter(BLANK);
  console.moveCursor(console.cursorRow(), field.startColumn);
  if (!text.empty()) text.pop_back();
  // Byte by byte, as the keys were echoed, so the row looks as it did before
  // the erased key.
  console.writeBytes(text);
  drawCursor(console, false);
}

// Puts back the cells the field found, but the label line's.
void restoreCells(Console& console, const Screen& before) {
  const int lastRow = before.labelLine() ? Screen::LAST_SCROLL_ROW : Screen::ROWS;
  for (int row = 1; row <= lastRow; ++row) {
    console.moveCursor(row, 1);
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      console.drawGlyph(before.cell(row, column));
    }
  }
}

// Backspace in a run-on field. The text may span rows, have scrolled the
// screen or moved the cursor anywhere with its control bytes, so only
// writing it again over the screen the field found shows it exactly as its
// keys did. The rewrite shows the text; its bells rang when they were typed.
void eraseLastRunningOn(Field& field) {
  Console& console = field.console;
  click(console);
  if (!field.text.empty()) field.text.pop_back();
  restoreCells(console, field.before);
  console.moveCursor(field.before.row(), field.before.column());
  for (const char byte : field.text) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == control::BELL) continue;
    echo(field, code);
    drawCursor(console, false);
  }
  drawCursor(console, false);
}

void eraseLast(Field& field) {
  if (field.rows == FieldRows::RunOn) {
    eraseLastRunningOn(field);
  } else {
    eraseLastOnRow(field);
  }
}

// Whether the field turns away what was typed: a character that code page
// 437 lacks, which would otherwise vanish without a sound, a byte that the
// field's limits keep out of the text, or a key that the field has no room
// to show. The bytes of one typed character go in whole or not at all.
// Enter always ends the field, and Backspace is never typed into it.
bool turnsAway(const Field& field, std::optional<Key> pressed, const FieldKey& key) {
  if (pressed == Key::foreignCharacter()) return true;
  if (key.kind != FieldKey::Kind::Type) return false;
  return field.text.size() + key.bytes.size() > field.limits.maxBytes ||
         key.bytes.find_first_of(field.limits.refusedBytes) != std::string::npos ||
         !hasRoomFor(field, key.bytes);
}

// A key turned away: the bell in place of the echo and the click, and the
// block blinks on where it was.
void ringForTurnedAwayKey(Console& console) {
  console.bell();
  drawCursor(console, true);
}

// Any key but Backspace: echoes what it types and clicks, or, for the empty
// key, only blinks the cursor. True when the key was Enter.
bool typeKey(Field& field, const FieldKey& key) {
  Console& console = field.console;
  const bool empty = key.kind == FieldKey::Kind::Empty;
  for (const char byte : key.bytes) echo(field, static_cast<std::uint8_t>(byte));
  drawCursor(console, empty);
  if (empty) return false;
  click(console);
  if (key.kind == FieldKey::Kind::Enter) return true;
  field.text += key.bytes;
  return false;
}

}  // namespace

void editField(Console& console, std::string& text, int startColumn, FieldLimits limits,
               FieldRows rows) {
  text.clear();
  console.setCursorLook(CursorLook::Hidden);
  Field field{console, text, startColumn, limits, rows, console.screen()};
  for (;;) {
    const std::optional<Key> pressed = console.pollKey();
    const FieldKey key = fieldKey(pressed);
    if (key.kind == FieldKey::Kind::Erase) {
      eraseLast(field);
    } else if (turnsAway(field, pressed, key)) {
      ringForTurnedAwayKey(console);
    } else if (typeKey(field, key)) {
      return;
    }
  }
}

}  // namespace lexibox

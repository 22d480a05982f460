// SPDX-License-Identifier: MIT
// The table of the bytes the screen carries out, against the screen that
// carries them out and the import that names their effects in its messages.
#include "text/control_byte_effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "convert/list_text_reader.h"
#include "text/cp437.h"
#include "text/screen.h"
#include "text/utf8.h"

namespace lexibox {
namespace {

constexpr int ROW = 3;
constexpr int COLUMN = 5;
constexpr std::uint8_t NO_BREAK_SPACE = 255;

// A screen whose rows each hold their own letter, the cursor at ROW, COLUMN.
Screen lettered() {
  Screen screen;
  for (int row = 1; row <= Screen::ROWS; ++row) {
    screen.moveTo(row, 1);
    for (int column = 1; column <= Screen::COLUMNS; ++column) {
      screen.drawCharacter(static_cast<std::uint8_t>('A' + row - 1));
    }
  }
  screen.moveTo(ROW, COLUMN);
  return screen;
}

// What `effect` makes of lettered(), told cell by cell rather than by the
// screen's own handlers.
Screen expectedAfter(ScreenEffect effect) {
  Screen screen = lettered();
  const auto blank = [&](int row, int from, int to) {
    screen.moveTo(row, from);
    for (int column = from; column <= to; ++column) screen.drawCharacter(BLANK);
  };
  switch (effect) {
    case ScreenEffect::Bell:
      break;
    case ScreenEffect::NextTabStop:
      blank(ROW, COLUMN, 8);
      screen.moveTo(ROW, 9);
      break;
    case ScreenEffect::LineEnd:
      screen.moveTo(ROW + 1, 1);
      break;
    case ScreenEffect::CursorHome:
      screen.moveTo(1, 1);
      break;
    case ScreenEffect::ClearRows:
      for (int row = 1; row <= Screen::LAST_SCROLL_ROW; ++row) blank(row, 1, Screen::COLUMNS);
      screen.moveTo(1, 1);
      break;
    case ScreenEffect::CursorRight:
      screen.moveTo(ROW, COLUMN + 1);
      break;
    case ScreenEffect::CursorLeft:
      screen.moveTo(ROW, COLUMN - 1);
      break;
    case ScreenEffect::CursorUp:
      screen.moveTo(ROW - 1, COLUMN);
      break;
    case ScreenEffect::CursorDown:
      screen.moveTo(ROW + 1, COLUMN);
      break;
  }
  return screen;
}

TEST(ControlByteEffects, TheScreenCarriesOutEveryRowAndDrawsEveryOtherByte) {
  for (int value = 0; value <= 255; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    Screen screen = lettered();
    screen.writeCharacter(byte);
    Screen expected = lettered();
    if (const auto control = controlByteEffect(byte)) {
      expected = expectedAfter(control->effect);
    } else {
      expected.drawCharacter(byte);
    }
    EXPECT_EQ(screen, expected) << "byte " << value;
  }
}

// Two bytes of one effect are named alike, so that no message says of one
// what the screen does not do with the other.
TEST(ControlByteEffects, OneEffectIsNamedInOneWay) {
  std::map<ScreenEffect, std::string_view> words;
  for (const ControlByteEffect& row : CONTROL_BYTE_EFFECTS) {
    const auto named = words.emplace(row.effect, row.words).first;
    EXPECT_EQ(named->second, row.words) << "byte " << int{row.byte};
  }
}

// In text from other programs, a glyph stands for its byte unless the
// screen carries that byte out; the refusal then names the table's effect.
TEST(ControlByteEffects, ImportRefusesTheGlyphsOfTheRowsInTheirWords) {
  ImportOptions tabSeparated;
  tabSeparated.separator = "\t";
  for (int value = 1; value <= 255; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    if (byte == control::END_OF_FILE || byte == QUOTE) continue;  // refused for the file's sake
    std::string line = "a";
    appendUtf8(line, cp437ToUnicode(byte));
    const ImportResult result = importListText(line + "b\tdefinition\n", "in", tabSeparated);
    if (const auto control = controlByteEffect(byte)) {
      ASSERT_EQ(result.diagnostics.shownErrors().size(), 1u) << "byte " << value;
      EXPECT_NE(result.diagnostics.shownErrors().front().find(
                    "cannot be stored: its byte " + std::to_string(value) + " " +
                    std::string(control->words) + " when the quiz shows it"),
                std::string::npos)
          << result.diagnostics.shownErrors().front();
    } else {
      ASSERT_TRUE(result.succeeded())
          << "byte " << value << ": " << result.diagnostics.shownErrors().front();
      ASSERT_EQ(result.list.pairs.size(), 1u);
      if (byte == NO_BREAK_SPACE) continue;  // a plain blank, as every other width of blank
      EXPECT_EQ(result.list.pairs.front().first, (std::string{'a', static_cast<char>(byte), 'b'}));
    }
  }
}

}  // namespace
}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/control_bytes.h"

namespace lexibox {

// What the screen does with a byte that it carries out instead of drawing
// its glyph.
enum class ScreenEffect {
  Bell,         // the console sounds it; the screen stays as it was
  NextTabStop,  // blanks up to the next tab stop
  LineEnd,      // column 1 of the next row, scrolling from row 24
  CursorHome,   // row 1, column 1
  ClearRows,    // blanks rows 1 to 24, then the cursor home
  CursorRight,  // one cell, each move stopping at the screen's edges
  CursorLeft,
  CursorUp,
  CursorDown,
};

// A byte the screen carries out, with its effect in the words of a message
// ("its byte 13 ends the line").
struct ControlByteEffect {
  std::uint8_t byte;
  ScreenEffect effect;
  std::string_view words;
};

// Every byte that the screen carries out; it draws every other byte as its
// glyph. The screen reads its effects here, and the import refuses the
// glyphs of these bytes in foreign text with these words, so that what a
// message says a byte does is what the quiz would do with it.
inline constexpr std::array<ControlByteEffect, 10> CONTROL_BYTE_EFFECTS{{
    {control::BELL, ScreenEffect::Bell, "rings the bell"},
    {control::TAB, ScreenEffect::NextTabStop, "moves to the next tab stop"},
    {control::LINE_FEED, ScreenEffect::LineEnd, "ends the line"},
    {control::CURSOR_HOME, ScreenEffect::CursorHome, "moves the cursor home"},
    {control::FORM_FEED, ScreenEffect::ClearRows, "clears the screen"},
    {control::CARRIAGE_RETURN, ScreenEffect::LineEnd, "ends the line"},
    {control::CURSOR_RIGHT, ScreenEffect::CursorRight, "moves the cursor right"},
    {control::CURSOR_LEFT, ScreenEffect::CursorLeft, "moves the cursor left"},
    {control::CURSOR_UP, ScreenEffect::CursorUp, "moves the cursor up"},
    {control::CURSOR_DOWN, ScreenEffect::CursorDown, "moves the cursor down"},
}};

// The row of `byte`; nothing for a byte that is drawn as its glyph.
constexpr std::optional<ControlByteEffect> controlByteEffect(std::uint8_t byte) {
  for (const ControlByteEffect& row : CONTROL_BYTE_EFFECTS) {
    if (row.byte == byte) return row;
  }
  return std::nullopt;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace lexibox {

// The bytes that mean something other than their glyph when written to the
// screen or met in a list file, by name.
namespace control {
inline constexpr std::uint8_t NUL = 0;  // Ctrl+@
inline constexpr std::uint8_t BELL = 7;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t LINE_FEED = 10;
inline constexpr std::uint8_t CURSOR_HOME = 11;  // to row 1, column 1
inline constexpr std::uint8_t FORM_FEED = 12;    // blanks rows 1 to 24, cursor home
inline constexpr std::uint8_t CARRIAGE_RETURN = 13;
inline constexpr std::uint8_t END_OF_FILE = 26;  // Ctrl+Z: nothing at or after it is data
inline constexpr std::uint8_t CURSOR_RIGHT = 28;
inline constexpr std::uint8_t CURSOR_LEFT = 29;
inline constexpr std::uint8_t CURSOR_UP = 30;
inline constexpr std::uint8_t CURSOR_DOWN = 31;
inline constexpr std::uint8_t DEL = 127;  // what many terminals send for Backspace
}  // namespace control

// The printable bytes that the item and list syntax give a meaning.
inline constexpr char BLANK = ' ';
inline constexpr char QUOTE = '"';  // encloses a field that may hold commas
inline constexpr char COMMA = ',';  // separates fields

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/control_bytes.h"

namespace lexibox {

// One key press in the PC keyboard model: an ordinary character is one
// code-page-437 byte; an extended key is a zero byte followed by a scan code.
// A key the program cannot name is an extended key with scan code 0; a
// character that code page 437 lacks, or a byte that is no character of the
// terminal's encoding (UTF-8), is the extended key FOREIGN_CHARACTER, which
// no PC key gives: the editors refuse it aloud.
//
// A typed character that stands for bytes no key of its own may give is the
// extended key TYPED_TEXT, which carries them: the glyph of a control byte
// (☺ is byte 1, ◘ byte 8, which as a key would be Backspace) or the letters
// that stand for a letter code page 437 lacks (oe for œ). The editors type
// them as they are, whole or not at all, and never act on them.
struct Key {
  // The longest text a TYPED_TEXT key carries.
  static constexpr std::size_t MOST_TYPED_BYTES = 3;

  bool extended = false;                       // true: `code` is a PC scan code
  std::uint8_t code = 0;                       // the character byte, or the scan code
  std::array<char, MOST_TYPED_BYTES> typed{};  // TYPED_TEXT's bytes, zero after them
  std::uint8_t typedLength = 0;

  static constexpr Key character(std::uint8_t byte) { return Key{false, byte}; }
  static constexpr Key scan(std::uint8_t scanCode) { return Key{true, scanCode}; }
  static constexpr Key unknown() { return Key{true, 0}; }
  static constexpr Key foreignCharacter();
  // The key that types `cp437`, 1 to MOST_TYPED_BYTES bytes; a longer or
  // empty text is no such key, and gives the foreign character.
  static constexpr Key text(std::string_view cp437);

  constexpr bool isCharacter(std::uint8_t byte) const { return !extended && code == byte; }
  constexpr bool isScan(std::uint8_t scanCode) const { return extended && code == scanCode; }
  constexpr bool isText() const;
  // The bytes a TYPED_TEXT key types; empty for every other key.
  constexpr std::string_view typedText() const { return {typed.data(), typedLength}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Bytes of ordinary keys that the editors treat specially.
namespace chars {
// The byte that Ctrl with `letter` (A to Z, or one of @[\]^_) gives.
constexpr std::uint8_t ctrl(char letter) {
  return static_cast<std::uint8_t>(letter & 0x1F);
}
inline constexpr std::uint8_t CTRL_A = 1;
inline constexpr std::uint8_t CTRL_B = 2;
inline constexpr std::uint8_t CTRL_C = 3;
inline constexpr std::uint8_t CTRL_E = 5;
inline constexpr std::uint8_t CTRL_F = 6;
inline constexpr std::uint8_t BELL = control::BELL;
inline constexpr std::uint8_t BACKSPACE = 8;                   // also Ctrl+H
inline constexpr std::uint8_t TAB = control::TAB;              // also Ctrl+I
inline constexpr std::uint8_t LINE_FEED = control::LINE_FEED;  // Ctrl+J, Ctrl+Enter
inline constexpr std::uint8_t CTRL_K = 11;
inline constexpr std::uint8_t CTRL_N = 14;
inline constexpr std::uint8_t ENTER = control::CARRIAGE_RETURN;  // also Ctrl+M
inline constexpr std::uint8_t CTRL_R = 18;
inline constexpr std::uint8_t CTRL_T = 20;
inline constexpr std::uint8_t CTRL_U = 21;
inline constexpr std::uint8_t ESC = 27;
inline constexpr std::uint8_t CTRL_BACKSLASH = 28;
inline constexpr std::uint8_t CTRL_RIGHT_BRACKET = 29;
inline constexpr std::uint8_t SPACE = BLANK;
inline constexpr std::uint8_t DOUBLE_QUOTE = QUOTE;
inline constexpr std::uint8_t COMMA = lexibox::COMMA;
}  // namespace chars

// PC scan codes of the extended keys.
namespace scans {
inline constexpr std::uint8_t SHIFT_TAB = 15;
inline constexpr std::uint8_t F1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t HOME = 71;
inline constexpr std::uint8_t UP = 72;
inline constexpr std::uint8_t PAGE_UP = 73;
inline constexpr std::uint8_t LEFT = 75;
inline constexpr std::uint8_t RIGHT = 77;
inline constexpr std::uint8_t END = 79;
inline constexpr std::uint8_t DOWN = 80;
inline constexpr std::uint8_t PAGE_DOWN = 81;
inline constexpr std::uint8_t INSERT = 82;
inline constexpr std::uint8_t DELETE = 83;
inline constexpr std::uint8_t SHIFT_F1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr std::uint8_t CTRL_F1 = 94;   // Ctrl+F1..F10 are 94..103
inline constexpr std::uint8_t ALT_F1 = 104;   // Alt+F1..F10 are 104..113
inline constexpr std::uint8_t CTRL_LEFT = 115;
inline constexpr std::uint8_t CTRL_RIGHT = 116;
inline constexpr std::uint8_t CTRL_END = 117;
inline constexpr std::uint8_t CTRL_PAGE_DOWN = 118;
inline constexpr std::uint8_t CTRL_HOME = 119;
inline constexpr std::uint8_t ALT_1 = 120;  // Alt+1..Alt+9, Alt+0 are 120..129
inline constexpr std::uint8_t CTRL_PAGE_UP = 132;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t SHIFT_F11 = 135;
inline constexpr std::uint8_t SHIFT_F12 = 136;
inline constexpr std::uint8_t CTRL_F11 = 137;
inline constexpr std::uint8_t CTRL_F12 = 138;
inline constexpr std::uint8_t ALT_F11 = 139;
inline constexpr std::uint8_t ALT_F12 = 140;
inline constexpr std::uint8_t CTRL_UP = 141;
inline constexpr std::uint8_t CTRL_INSERT = 146;
inline constexpr std::uint8_t CTRL_DELETE = 147;
inline constexpr std::uint8_t CTRL_DOWN = 145;
inline constexpr std::uint8_t ALT_HOME = 151;
inline constexpr std::uint8_t ALT_UP = 152;
inline constexpr std::uint8_t ALT_PAGE_UP = 153;
inline constexpr std::uint8_t ALT_LEFT = 155;
inline constexpr std::uint8_t ALT_RIGHT = 157;
inline constexpr std::uint8_t ALT_END = 159;
inline constexpr std::uint8_t ALT_DOWN = 160;
inline constexpr std::uint8_t ALT_PAGE_DOWN = 161;
inline constexpr std::uint8_t ALT_INSERT = 162;
inline constexpr std::uint8_t ALT_DELETE = 163;
inline constexpr std::uint8_t TYPED_TEXT = 254;         // not a PC key: see Key
inline constexpr std::uint8_t FOREIGN_CHARACTER = 255;  // not a PC key: see Key
// Alt+letter: the scan code of the letter's key (Alt+Q 16 .. Alt+P 25,
// Alt+A 30 .. Alt+L 38, Alt+Z 44 .. Alt+M 50); see altLetterScan().
}  // namespace scans

constexpr Key Key::foreignCharacter() {
  return Key::scan(scans::FOREIGN_CHARACTER);
}

constexpr Key Key::text(std::string_view cp437) {
  if (cp437.empty() || cp437.size() > MOST_TYPED_BYTES) return foreignCharacter();
  Key key = Key::scan(scans::TYPED_TEXT);
  cp437.copy(key.typed.data(), cp437.size());
  key.typedLength = static_cast<std::uint8_t>(cp437.size());
  return key;
}

constexpr bool Key::isText() const {
  return isScan(scans::TYPED_TEXT);
}

// The scan code that Alt gives together with a letter (either case) or a
// digit, as the PC keyboard reports it; nothing for any other character.
std::optional<std::uint8_t> altLetterScan(std::uint8_t character);

}  // namespace lexibox

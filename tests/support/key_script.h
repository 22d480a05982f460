// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key.h"

namespace lexibox {

// One key press of a script: the key the program must receive, and the bytes
// an xterm-256color terminal (normal cursor-key mode) sends for it.
struct ScriptKey {
  Key key;
  std::string bytes;  // empty for a key no terminal can send (<Unknown>)
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// Reads a key script: every character outside angle brackets is typed as
// itself, blanks and control characters included (UTF-8 text gives the
// code-page-437 byte of each character, and any other character the key the
// terminal's decoder makes of it); a name in angle brackets is one key:
// <Enter> <Esc> <BS> <Tab> <S-Tab> <Space> <lt> (a literal '<'), the cursor
// and editing keys <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>
// <Ins> <Del>, each of them with C- or A- (Ctrl, Alt), <F1> to <F12> and
// with S-, C- or A-, <C-a> to <C-z> and <C-@> <C-\> <C-]> <C-^> <C-_>,
// <M-a> (Alt with a letter or digit), and <Unknown>.
// Throws std::invalid_argument on a name it does not know, an unclosed '<',
// or text that is not UTF-8 of the first plane.
std::vector<ScriptKey> parseKeyScript(std::string_view script);

// The keys of a script, as the program receives them.
std::vector<Key> keys(std::string_view script);

// The bytes a terminal sends for the whole script, in one burst.
std::string terminalBytes(std::string_view script);

// How test failures show a key: "'a'", "13", "scan 71".
void PrintTo(Key key, std::ostream* os);
void PrintTo(const ScriptKey& key, std::ostream* os);

// An ordinary key: the character byte `byte` ('a', 13, 0x82).
[[nodiscard]] constexpr Key ch(std::uint8_t byte) {
  return Key::character(byte);
}

// Ctrl with a letter (either case) or one of @ [ \ ] ^ _: its control byte.
[[nodiscard]] constexpr Key ctrl(char c) {
  return Key::character(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) & 0x1F));
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace lexibox {

// The Unicode code point of the glyph that code page 437 shows for `byte`.
// Every byte has a glyph: 0 is a blank, 1 to 31 and 127 are the classic
// symbols, 128 to 255 the accented letters, box drawing and mathematics.
char32_t cp437ToUnicode(std::uint8_t byte);

// The code-page-437 byte for a typed code point: printable ASCII gives itself,
// a code point among the glyphs of bytes 128 to 255 gives that byte, anything
// else (control codes, symbols of bytes 1 to 31, characters code page 437
// lacks) has no byte.
std::optional<std::uint8_t> typedCharacterToCp437(char32_t codePoint);

// The byte that code page 437 draws as `codePoint`, whichever of bytes 1 to
// 255 it is: ☺ gives 1, ◘ 8, ⌂ 127, é 130. Nothing for a character that no
// byte shows, control codes included (the blank is 32, never 0).
std::optional<std::uint8_t> byteDrawnAs(char32_t codePoint);

}  // namespace lexibox

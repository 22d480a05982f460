// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

// Appends `cp437` as UTF-8, each byte as the glyph the screen shows for it:
// bytes 1 to 31 and 127 as their symbols (9 as ○, 10 as ◙), so that no byte
// of a list becomes a TAB or a line end of the text.
void appendCp437AsUtf8(std::string& out, std::string_view cp437);

// The byte whose screen glyph is `codePoint`, or whose control code it is
// (U+0009 gives 9, like ○); nothing for a character code page 437 lacks and
// for U+0000, whose glyph is the blank's.
std::optional<std::uint8_t> glyphToCp437(char32_t codePoint);

// UTF-8 `text`, normalised to NFC, as code page 437 bytes; nothing when it is
// no well-formed UTF-8 or holds a character without a byte.
std::optional<std::string> utf8AsCp437(std::string_view text);

}  // namespace lexibox

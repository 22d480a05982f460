// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

// One character decoded from UTF-8: its code point and how many bytes it took.
struct DecodedCharacter {
  char32_t codePoint;  // the Unicode scalar value
  std::size_t length;  // 1 to 4 bytes
};

// Appends the UTF-8 form of `codePoint` to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

// The character that starts at `offset` of `text`; nothing when the bytes
// there are no well-formed UTF-8 (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a value past U+10FFFF).
std::optional<DecodedCharacter> decodeUtf8(std::string_view text, std::size_t offset);

// `text`, which must be well-formed UTF-8, in Normalisation Form C: a base
// letter followed by combining accents becomes the precomposed letter.
std::string toNfc(std::string_view text);

// The column, counted in characters from 1, of the byte at `offset` of
// `line` as it was read: each byte that is no UTF-8 counts as one column.
std::size_t columnAsRead(std::string_view line, std::size_t offset);

// True for a non-starter, a character of a non-zero canonical combining
// class (most combining accents): normalisation may join it to the
// character before it.
bool isNonStarter(char32_t codePoint);

// The letter without its accents (Ā gives A), when taking them away leaves a
// single character other than `codePoint` itself.
std::optional<char32_t> withoutAccents(char32_t codePoint);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 itself (decodeUtf8, appendUtf8) is decoded and encoded in one place.
#include "text/utf8.h"

namespace lexibox {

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

// What kind of character a code point is, as far as an import treats kinds
// apart (from its Unicode general category).
enum class CharacterKind {
  SpaceSeparator,  // a blank of some width: U+00A0, U+202F, U+2009, ...
  Invisible,       // a format character that does not show: U+200B, U+200E, U+FEFF, ...
  Mark,            // a combining mark
  Symbol,          // a symbol: emoji, signs, modifier symbols
  Other,           // letters, digits, punctuation, controls
};

CharacterKind characterKind(char32_t codePoint);

}  // namespace lexibox

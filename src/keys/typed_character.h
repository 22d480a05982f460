// SPDX-License-Identifier: MIT
#pragma once

#include "keys/key.h"

namespace lexibox {

// What typing `codePoint` gives, by one rule for every field and prompt,
// whether it comes from a key, a compose key or a paste:
// - a character that code page 437 has gives its byte as an ordinary key;
// - the glyph of a control byte gives that byte to type (☺ 1, ♥ 3, ◘ 8, ¶ 20,
//   § 21, ⌂ 127), except the bytes that act on the screen or end a field,
//   which only their own keys type: the bell's 7, 9 to 13, 26 and 28 to 31;
// - a letter that code page 437 lacks gives the letters an import stores
//   for it with --substitute (œ gives oe, À gives A), so that a word
//   imported from it can be answered by typing it as it was written;
// - anything else is the foreign character, which the editors refuse aloud.
Key keyForTypedCharacter(char32_t codePoint);

}  // namespace lexibox

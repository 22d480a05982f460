// SPDX-License-Identifier: MIT
#include "keys/typed_character.h"

#include <optional>
#include <string>

#include "text/control_bytes.h"
#include "text/cp437.h"
#include "text/substitutions.h"

namespace lexibox {
namespace {

// The control bytes that mean something on the screen (the bell, a tab, a
// line end, the cursor moves and the form feed), the Enter that ends a field
// and the Ctrl+Z that ends a list file's data. Their glyphs type nothing:
// stored from a glyph, they would act where the learner saw a symbol.
bool actsAsControl(std::uint8_t byte) {
  return byte == control::BELL || (byte >= control::TAB && byte <= control::CARRIAGE_RETURN) ||
         byte == control::END_OF_FILE ||
         (byte >= control::CURSOR_RIGHT && byte <= control::CURSOR_DOWN);
}

}  // namespace

Key keyForTypedCharacter(char32_t codePoint) {
  if (const auto byte = typedCharacterToCp437(codePoint)) return Key::character(*byte);
  if (const auto byte = byteDrawnAs(codePoint)) {
    if (actsAsControl(*byte)) return Key::foreignCharacter();
    return Key::text(std::string(1, static_cast<char>(*byte)));
  }
  if (const auto letters = letterSubstituteFor(codePoint)) return Key::text(*letters);
  return Key::foreignCharacter();
}

}  // namespace lexibox

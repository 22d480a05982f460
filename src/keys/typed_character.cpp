// SPDX-License-Identifier: MIT
#include "keys/typed_character.h"

#include <optional>
#include <string>

#include "text/control_byte_effects.h"
#include "text/control_bytes.h"
#include "text/cp437.h"
#include "text/substitutions.h"

namespace lexibox {
namespace {

// The bytes the screen carries out (the bell, a tab, a line end, the cursor
// moves and the form feed), of which 13 is also the Enter that ends a field,
// and the Ctrl+Z that ends a list file's data. Their glyphs type nothing:
// stored from a glyph, they would act where the learner saw a symbol.
bool actsAsControl(std::uint8_t byte) {
  return controlByteEffect(byte).has_value() || byte == control::END_OF_FILE;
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

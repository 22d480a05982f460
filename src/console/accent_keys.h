// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace lexibox {

// The function keys F1 to F11 and the accented code-page-437 letters they
// type in the field editor, so that French can be typed on any keyboard.
class AccentKeyTable {
 public:
  // One accent key.
  struct Row {
    std::uint8_t scanCode;  // as the keyboard poll reports the extended key
    std::uint8_t letter;    // the code-page-437 byte it types
  };

  // Every accent key, F1 first.
  static const std::array<Row, 11>& rows();

  // The letter typed by the extended key `scanCode`, or nothing when that key
  // is not an accent key.
  static std::optional<std::uint8_t> letterFor(std::uint8_t scanCode);
};

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "keys/key.h"

namespace lexibox {

// The scan codes of one key alone and with each modifier.
struct ModifiedScans {
  std::uint8_t plain, shift, ctrl, alt;
};

// F1 to F12 with their Shift, Ctrl and Alt scan codes: the one table that the
// decoder's sequences, the terminal description's keys and the editors use.
// F1 to F10 count on from their first code, F11 and F12 have their own.
inline constexpr std::array<ModifiedScans, 12> FUNCTION_KEYS = [] {
  std::array<ModifiedScans, 12> keys{};
  for (std::uint8_t i = 0; i < 10; ++i) {
    keys[i] = {static_cast<std::uint8_t>(scans::F1 + i),
               static_cast<std::uint8_t>(scans::SHIFT_F1 + i),
               static_cast<std::uint8_t>(scans::CTRL_F1 + i),
               static_cast<std::uint8_t>(scans::ALT_F1 + i)};
  }
  keys[10] = {scans::F11, scans::SHIFT_F11, scans::CTRL_F11, scans::ALT_F11};
  keys[11] = {scans::F12, scans::SHIFT_F12, scans::CTRL_F12, scans::ALT_F12};
  return keys;
}();

// Function key `number` (1 to 12).
constexpr const ModifiedScans& functionKey(int number) {
  return FUNCTION_KEYS.at(static_cast<std::size_t>(number - 1));
}

// Whether `scan` is one of F1 to F12 without a modifier.
constexpr bool isPlainFunctionKey(std::uint8_t scan) {
  for (const ModifiedScans& key : FUNCTION_KEYS) {
    if (key.plain == scan) return true;
  }
  return false;
}

}  // namespace lexibox

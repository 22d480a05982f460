// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace lexibox::e2e {

// The large list that the save probe writes, one of its own for each
// generation, so that a test can tell the old list from the new one.
inline constexpr int PROBE_PAIRS = 500;
inline constexpr std::size_t PROBE_TEXT_BYTES = 8000;

inline std::string probeComment(int generation) {
  return "generation " + std::to_string(generation);
}

// Pair `pair`'s word (`kind` 'w') or definition ('d') in `generation`.
inline std::string probeText(int generation, int pair, char kind) {
  std::string text = std::string(1, kind) + std::to_string(generation) + "." + std::to_string(pair);
  text.resize(PROBE_TEXT_BYTES, static_cast<char>('a' + (generation + pair) % 26));
  return text;
}

}  // namespace lexibox::e2e

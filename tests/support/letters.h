// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace lexibox::test_support {

// `count` letters, a to z over and over: a text of a known length in which
// each letter differs from the one before it, so that a letter lost, doubled
// or moved shows wherever it happens.
inline std::string letters(std::size_t count) {
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace lexibox::test_support

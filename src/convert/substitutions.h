// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace lexibox {

// What an import stores, when asked to, for a character that a list file
// cannot hold: a letter or sign of code page 437 that stands for it (oe for
// œ, A for À, ' for a typographic quote), from a short table, else the letter
// without its accents when code page 437 has that. Nothing when neither helps.
// The result is code page 437 bytes.
std::optional<std::string> substituteFor(char32_t codePoint);

}  // namespace lexibox

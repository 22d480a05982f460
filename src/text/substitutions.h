// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace lexibox {

// What stands, in code page 437, for a character that a list file cannot
// hold: a letter or sign of code page 437 (oe for œ, A for À, ' for a
// typographic quote), from a short table, else the letter without its
// accents when code page 437 has that. Nothing when neither helps. The
// result is code page 437 bytes. An import stores it when asked to.
std::optional<std::string> substituteFor(char32_t codePoint);

// The same stand-in, for a letter only (œ gives oe, À gives A): what typing
// a letter that code page 437 lacks gives. Nothing for any other character,
// so that a typed quote or dash stays a character the keyboard refuses.
std::optional<std::string> letterSubstituteFor(char32_t codePoint);

// The letter without its accents (Ā gives A), when taking them away leaves a
// single character other than `codePoint` itself.
std::optional<char32_t> withoutAccents(char32_t codePoint);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

// The one UTF-8 decoder of the program. It decodes from the start of the
// bytes it is given and tells a character cut short (more bytes may follow)
// apart from bytes that can never be one, so that a terminal's input can be
// decoded as it arrives and a file's text all at once.
struct Utf8Step {
  enum class Result {
    Character,   // `codePoint`, taking `length` bytes
    Incomplete,  // the `length` bytes given begin a character but end too soon
    Malformed,   // the first `length` bytes are no part of any character
  };
  Result result = Result::Malformed;
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// Decodes the character at the start of `bytes`, which must not be empty.
// Overlong forms, surrogates and values past U+10FFFF are malformed; a
// malformed run is as long as the bytes that could have begun a character
// (a lead and the fitting bytes after it), at least one.
Utf8Step decodeUtf8Step(std::string_view bytes);

// One character decoded from well-formed UTF-8 text.
struct DecodedCharacter {
  char32_t codePoint;  // the Unicode scalar value
  std::size_t length;  // 1 to 4 bytes
};

// The character that starts at `offset` of `text`; nothing when the bytes
// there are no well-formed UTF-8 (a stray continuation byte, a sequence cut
// short by the end of `text`, an overlong form, a surrogate or a value past
// U+10FFFF).
std::optional<DecodedCharacter> decodeUtf8(std::string_view text, std::size_t offset);

// Appends the UTF-8 form of `codePoint` to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace lexibox

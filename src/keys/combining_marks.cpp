// SPDX-License-Identifier: MIT
#include "keys/combining_marks.h"

#include <utf8proc.h>

#include <array>

#include "text/combining_mark_run.h"

namespace lexibox {
namespace {

// Room for a base and its marks in UTF-8 and, decomposed, in code points.
constexpr std::size_t MOST_CHARACTERS = 1 + MOST_COMBINING_MARKS;
constexpr std::size_t MOST_DECOMPOSED = 4 * MOST_CHARACTERS;

// Decomposing and recomposing with the same options gives NFC, so composed and decomposed
// spellings end alike.
constexpr auto CANONICAL_COMPOSITION =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

}  // namespace

bool isCombiningMark(char32_t codePoint) {
  const auto category = utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->category;
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

std::optional<char32_t> composedCharacter(std::u32string_view characters) {
  if (characters.empty() || characters.size() > MOST_CHARACTERS) return std::nullopt;
  // UTF-8 needs at most four bytes per code point, so the size check above keeps the encoding loop
  // within this buffer.
  std::array<utf8proc_uint8_t, 4 * MOST_CHARACTERS> utf8{};
  utf8proc_ssize_t length = 0;
  for (char32_t c : characters) {
    length += utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), utf8.data() + length);
  }
  std::array<utf8proc_int32_t, MOST_DECOMPOSED> decomposed{};
  const utf8proc_ssize_t count =
      utf8proc_decompose(utf8.data(), length, decomposed.data(),
                         static_cast<utf8proc_ssize_t>(decomposed.size()), CANONICAL_COMPOSITION);
  // utf8proc returns a negative count on error, and the size it needs when the buffer is too
  // small, so both must be refused before the array is read.
  if (count <= 0 || count > static_cast<utf8proc_ssize_t>(decomposed.size())) return std::nullopt;
  // Composes in place and returns the new length: 'e' with U+0301 goes from two code points to
  // one, U+00E9. A mark that does not combine leaves two, hence no result.
  if (utf8proc_normalize_utf32(decomposed.data(), count, CANONICAL_COMPOSITION) != 1) {
    return std::nullopt;
  }
  return static_cast<char32_t>(decomposed[0]);
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "text/substitutions.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "text/cp437.h"

namespace lexibox {
namespace {

struct Substitution {
  char32_t codePoint;
  std::string_view stored;  // code page 437 bytes, all ASCII here
};

// Sorted by code point. Letters that only lose an accent (À, Ê, Ô) need no
// line here: taking the accent away finds them.
constexpr std::array<Substitution, 34> TABLE{{
    {0x0009, " "},    // a TAB inside a field
    {0x000A, " "},    // a line break, where a word cannot hold one
    {0x000D, " "},    // a carriage return alone
    {0x0022, "'"},    // a straight double quote, which ends a field of a list file
    {0x0152, "OE"},   // Œ
    {0x0153, "oe"},   // œ
    {0x0178, "Y"},    // Ÿ
    {0x02BC, "'"},    // modifier apostrophe
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2013, "-"},    // en dash
    {0x2014, "-"},    // em dash
    {0x2018, "'"},    // left single quote
    {0x2019, "'"},    // right single quote, the typographic apostrophe
    {0x201A, "'"},    // low single quote
    {0x201C, "'"},    // left double quote
    {0x201D, "'"},    // right double quote
    {0x201E, "'"},    // low double quote
    {0x2022, "*"},    // bullet, the glyph of the bell's byte
    {0x2026, "..."},  // ellipsis
    {0x2039, "<"},    // single left angle quote
    {0x203A, ">"},    // single right angle quote
    {0x20AC, "EUR"},  // euro sign
    {0x2122, "TM"},   // trade mark sign
    {0x2194, "<->"},  // left right arrow, a cursor move's glyph
    {0x2212, "-"},    // minus sign
    {0x221F, "L"},    // right angle, a cursor move's glyph
    {0x25B2, "^"},    // up triangle, a cursor move's glyph
    {0x25BC, "v"},    // down triangle, a cursor move's glyph
    {0x25CB, "o"},    // white circle, the TAB's glyph
    {0x25D9, "o"},    // inverse white circle, the line feed's glyph
    {0x2640, "(f)"},  // female sign, the form feed's glyph
    {0x2642, "(m)"},  // male sign, the cursor home's glyph
    {0x266A, "*"},    // eighth note, the carriage return's glyph
}};

static_assert(std::is_sorted(TABLE.begin(), TABLE.end(), [](const auto& a, const auto& b) {
  return a.codePoint < b.codePoint;
}));

bool isLetter(char32_t codePoint) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
         category == UTF8PROC_CATEGORY_LT || category == UTF8PROC_CATEGORY_LM ||
         category == UTF8PROC_CATEGORY_LO;
}

}  // namespace

std::optional<std::string> substituteFor(char32_t codePoint) {
  const auto found = std::lower_bound(
      TABLE.begin(), TABLE.end(), codePoint,
      [](const Substitution& entry, char32_t key) { return entry.codePoint < key; });
  if (found != TABLE.end() && found->codePoint == codePoint) return std::string(found->stored);
  if (const auto base = withoutAccents(codePoint)) {
    if (const auto byte = byteDrawnAs(*base)) return std::string(1, static_cast<char>(*byte));
  }
  return std::nullopt;
}

std::optional<std::string> letterSubstituteFor(char32_t codePoint) {
  if (!isLetter(codePoint)) return std::nullopt;
  return substituteFor(codePoint);
}

std::optional<char32_t> withoutAccents(char32_t codePoint) {
  utf8proc_int32_t parts[4];
  int lastBoundClass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(codePoint), parts, 4,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK), &lastBoundClass);
  if (count != 1 || parts[0] < 0 || static_cast<char32_t>(parts[0]) == codePoint) {
    return std::nullopt;
  }
  return static_cast<char32_t>(parts[0]);
}

}  // namespace lexibox

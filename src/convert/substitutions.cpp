// SPDX-License-Identifier: MIT
#include "convert/substitutions.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "convert/cp437_glyphs.h"
#include "convert/unicode_text.h"

namespace lexibox {
namespace {

struct Substitution {
  char32_t codePoint;
  std::string_view stored;  // code page 437 bytes, all ASCII here
};

// Sorted by code point. Letters that only lose an accent (À, Ê, Ô) need no
// line here: taking the accent away finds them.
constexpr std::array<Substitution, 21> TABLE{{
    {0x0022, "'"},                     // a straight double quote, which ends a field of a list file
    {0x0152, "OE"},                    // Œ
    {0x0153, "oe"},                    // œ
    {0x0178, "Y"},                     // Ÿ
    {0x02BC, "'"},                     // modifier apostrophe
    {0x2010, "-"},                     // hyphen
    {0x2011, "-"},                     // non-breaking hyphen
    {0x2013, "-"},                     // en dash
    {0x2014, "-"},                     // em dash
    {0x2018, "'"},                     // left single quote
    {0x2019, "'"},                     // right single quote, the typographic apostrophe
    {0x201A, "'"},                     // low single quote
    {0x201C, "'"},                     // left double quote
    {0x201D, "'"},                     // right double quote
    {0x201E, "'"},                     // low double quote
    {0x2026, "..."},                   // ellipsis
    {0x2039, "<"},                     // single angle quotes
    {0x203A, ">"},   {0x20AC, "EUR"},  // euro sign
    {0x2122, "TM"},                    // trade mark sign
    {0x2212, "-"},                     // minus sign
}};

static_assert(std::is_sorted(TABLE.begin(), TABLE.end(), [](const auto& a, const auto& b) {
  return a.codePoint < b.codePoint;
}));

}  // namespace

std::optional<std::string> substituteFor(char32_t codePoint) {
  const auto found = std::lower_bound(
      TABLE.begin(), TABLE.end(), codePoint,
      [](const Substitution& entry, char32_t key) { return entry.codePoint < key; });
  if (found != TABLE.end() && found->codePoint == codePoint) return std::string(found->stored);
  if (const auto base = withoutAccents(codePoint)) {
    if (const auto byte = glyphToCp437(*base)) return std::string(1, static_cast<char>(*byte));
  }
  return std::nullopt;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "convert/cp437_glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "convert/unicode_text.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

constexpr char32_t LAST_CONTROL = 0x1F;
constexpr char32_t DELETE = 0x7F;
constexpr std::size_t BYTE_VALUES = 256;

// The UTF-8 of each byte's glyph, made once.
struct GlyphTable {
  std::array<std::string, BYTE_VALUES> utf8;
  GlyphTable() {
    for (std::size_t byte = 0; byte < BYTE_VALUES; ++byte) {
      appendUtf8(utf8[byte], cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
  }
};

const GlyphTable& glyphTable() {
  static const GlyphTable table;
  return table;
}

// Glyphs of bytes 1 to 31 and 127, sorted for lookup; the text layer's own
// reverse lookup leaves them out, since no key types them.
using SymbolTable = std::array<std::pair<char32_t, std::uint8_t>, 32>;

SymbolTable makeSymbolTable() {
  SymbolTable table{};
  for (std::uint8_t byte = 1; byte <= LAST_CONTROL; ++byte) {
    table[byte - 1] = {cp437ToUnicode(byte), byte};
  }
  table[LAST_CONTROL] = {cp437ToUnicode(DELETE), static_cast<std::uint8_t>(DELETE)};
  std::sort(table.begin(), table.end());
  return table;
}

bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte < DELETE;
}

}  // namespace

void appendCp437AsUtf8(std::string& out, std::string_view cp437) {
  const GlyphTable& table = glyphTable();
  std::size_t i = 0;
  while (i < cp437.size()) {
    std::size_t run = i;
    while (run < cp437.size() && isPrintableAscii(static_cast<unsigned char>(cp437[run]))) ++run;
    out.append(cp437.substr(i, run - i));
    if (run == cp437.size()) break;
    out += table.utf8[static_cast<unsigned char>(cp437[run])];
    i = run + 1;
  }
}

std::optional<std::uint8_t> cp437ByteFor(char32_t codePoint) {
  if (codePoint == 0) return std::nullopt;
  if (codePoint <= LAST_CONTROL || codePoint == DELETE) return static_cast<std::uint8_t>(codePoint);
  if (const auto byte = unicodeToCp437(codePoint)) return byte;
  static const SymbolTable symbols = makeSymbolTable();
  const auto found = std::lower_bound(symbols.begin(), symbols.end(),
                                      std::pair<char32_t, std::uint8_t>{codePoint, 0});
  if (found == symbols.end() || found->first != codePoint) return std::nullopt;
  return found->second;
}

std::optional<std::string> utf8AsCp437(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character) return std::nullopt;
    i += character->length;
  }
  const std::string normalised = toNfc(text);
  std::string bytes;
  for (std::size_t i = 0; i < normalised.size();) {
    const auto character = decodeUtf8(normalised, i);
    const auto byte = cp437ByteFor(character->codePoint);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    i += character->length;
  }
  return bytes;
}

}  // namespace lexibox

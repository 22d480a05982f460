// SPDX-License-Identifier: MIT
#include "convert/cp437_glyphs.h"

#include <array>
#include <cstring>

#include "convert/unicode_text.h"
#include "text/combining_mark_run.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

constexpr char32_t LAST_CONTROL = 0x1F;
constexpr char32_t DELETE = 0x7F;
constexpr std::size_t BYTE_VALUES = 256;

// The UTF-8 of each byte's glyph, made once.
struct GlyphTable {
  std::array<std::array<char, 4>, BYTE_VALUES> utf8{};  // the glyph's bytes
  std::array<std::uint8_t, BYTE_VALUES> length{};       // how many of them
  GlyphTable() {
    for (std::size_t byte = 0; byte < BYTE_VALUES; ++byte) {
      std::string glyph;
      appendUtf8(glyph, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      glyph.copy(utf8[byte].data(), glyph.size());
      length[byte] = static_cast<std::uint8_t>(glyph.size());
    }
  }
};

const GlyphTable& glyphTable() {
  static const GlyphTable table;
  return table;
}

// The byte for each code point below the end of the highest glyph, 0 for
// none: one look-up per character of an import. Bytes 1 to 31 are there both
// as their control codes and as their symbols, which the text layer's own
// reverse look-up leaves out, since no key types them.
constexpr char32_t TABLE_END = 0x2670;

struct ByteTable {
  std::array<std::uint8_t, TABLE_END> byteOf{};
  ByteTable() {
    for (std::size_t byte = 1; byte < BYTE_VALUES; ++byte) {
      const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
      if (glyph < TABLE_END) byteOf[glyph] = static_cast<std::uint8_t>(byte);
      if (byte <= LAST_CONTROL || byte == DELETE) byteOf[byte] = static_cast<std::uint8_t>(byte);
    }
  }
};

}  // namespace

// Sizes the text first, then writes each glyph in place: an export of the
// largest list is tens of megabytes.
void appendCp437AsUtf8(std::string& out, std::string_view cp437) {
  const GlyphTable& table = glyphTable();
  std::size_t size = 0;
  for (const char byte : cp437) size += table.length[static_cast<unsigned char>(byte)];
  const std::size_t start = out.size();
  // Each glyph is copied as four bytes, so room for three more past the end.
  out.resize(start + size + 3);
  char* next = out.data() + start;
  for (const char byte : cp437) {
    const auto value = static_cast<unsigned char>(byte);
    std::memcpy(next, table.utf8[value].data(), 4);
    next += table.length[value];
  }
  out.resize(start + size);
}

std::optional<std::uint8_t> glyphToCp437(char32_t codePoint) {
  static const ByteTable table;
  if (codePoint >= TABLE_END || table.byteOf[codePoint] == 0) return std::nullopt;
  return table.byteOf[codePoint];
}

std::optional<std::string> utf8AsCp437(std::string_view text) {
  // A run of more marks than the bound has no code page 437 form, and is
  // refused before normalising would reorder all of it.
  CombiningMarkRun marks;
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character || !marks.take(character->codePoint)) return std::nullopt;
    i += character->length;
  }
  const std::string normalised = toNfc(text);
  std::string bytes;
  for (std::size_t i = 0; i < normalised.size();) {
    const auto character = decodeUtf8(normalised, i);
    if (!character) return std::nullopt;
    const auto byte = glyphToCp437(character->codePoint);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    i += character->length;
  }
  return bytes;
}

}  // namespace lexibox

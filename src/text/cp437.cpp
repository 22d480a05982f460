// SPDX-License-Identifier: MIT
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lexibox {
namespace {

// Glyphs of bytes 0 to 31; byte 0 shows as a blank.
constexpr std::array<char32_t, 32> LOW_GLYPHS{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t HOUSE = 0x2302;
constexpr std::uint8_t DEL = 127;  // the byte drawn as HOUSE

// Glyphs of bytes 128 to 255.
constexpr std::array<char32_t, 128> HIGH_GLYPHS{
    // 128
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 144
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // 160
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // 176
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 192
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 208
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 224
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 240
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

constexpr std::uint8_t FIRST_HIGH = 128;
constexpr char32_t FIRST_PRINTABLE = 0x20;
constexpr char32_t LAST_PRINTABLE = 0x7E;

// Code points of bytes 128 to 255 sorted for lookup, each with its byte.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;

// Pairs compare by code point first, so sorting puts the table in the order the binary search in
// typedCharacterToCp437 relies on. The code points in HIGH_GLYPHS are all different, so each leads
// back to exactly one byte.
constexpr ReverseTable makeReverseTable() {
  ReverseTable table{};
  for (std::size_t i = 0; i < HIGH_GLYPHS.size(); ++i) {
    // The index is the distance from byte 128: index 2 holds 0x00E9 and is stored with byte 130.
    table[i] = {HIGH_GLYPHS[i], static_cast<std::uint8_t>(FIRST_HIGH + i)};
  }
  std::sort(table.begin(), table.end());
  return table;
}

constexpr ReverseTable REVERSE = makeReverseTable();

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < LOW_GLYPHS.size()) return LOW_GLYPHS[byte];
  // Byte 127 has to be caught before the next test, which would otherwise return it as the control
  // code 127 instead of a glyph.
  if (byte == DEL) return HOUSE;
  if (byte < FIRST_HIGH) return byte;
  // Only 128 to 255 get this far, so the index stays within 0 to 127.
  return HIGH_GLYPHS[byte - FIRST_HIGH];
}

std::optional<std::uint8_t> typedCharacterToCp437(char32_t codePoint) {
  if (codePoint >= FIRST_PRINTABLE && codePoint <= LAST_PRINTABLE) {
    return static_cast<std::uint8_t>(codePoint);
  }
  // The probe carries byte 0, lower than any stored byte, so the search lands exactly on the entry
  // for the code point when there is one.
  const auto found = std::lower_bound(REVERSE.begin(), REVERSE.end(),
                                      std::pair<char32_t, std::uint8_t>{codePoint, 0});
  // A missing code point lands on the next larger entry or on the end. For example, 0x0152 lands
  // on 0x0192 and is turned down by the comparison, which may run only after the end has been
  // ruled out.
  if (found == REVERSE.end() || found->first != codePoint) return std::nullopt;
  return found->second;
}

std::optional<std::uint8_t> byteDrawnAs(char32_t codePoint) {
  if (const auto byte = typedCharacterToCp437(codePoint)) return byte;
  if (codePoint == HOUSE) return DEL;
  // Byte 0 is left out: its glyph is the blank's.
  const auto low = std::find(LOW_GLYPHS.begin() + 1, LOW_GLYPHS.end(), codePoint);
  // Control codes end here too: 0x000A is a code point that no entry of LOW_GLYPHS holds.
  if (low == LOW_GLYPHS.end()) return std::nullopt;
  // The distance is taken from the start of the array, not from where the search began, so it is
  // the byte itself: 0x263A at index 1 gives 1.
  return static_cast<std::uint8_t>(low - LOW_GLYPHS.begin());
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <utility>

namespace lexibox {
namespace {

// Spot checks against written-out code points: the low bytes that have pictures, ASCII, accented
// letters, box drawing and the last byte. They pin the table itself, which the round trips further
// down cannot do, since a wrong glyph reversed by the same wrong table would still pass.
TEST(Cp437ToUnicode, GivesTheClassicGlyphs) {
  const std::pair<int, char32_t> cases[] = {
      {0, 0x0020},   {1, 0x263A},   {2, 0x263B},   {3, 0x2665},   {7, 0x2022},   {8, 0x25D8},
      {9, 0x25CB},   {10, 0x25D9},  {13, 0x266A},  {16, 0x25BA},  {24, 0x2191},  {27, 0x2190},
      {31, 0x25BC},  {' ', 0x0020}, {'A', 'A'},    {'~', '~'},    {127, 0x2302}, {128, 0x00C7},
      {130, 0x00E9}, {135, 0x00E7}, {150, 0x00FB}, {158, 0x20A7}, {176, 0x2591}, {177, 0x2592},
      {178, 0x2593}, {196, 0x2500}, {205, 0x2550}, {219, 0x2588}, {220, 0x2584}, {223, 0x2580},
      {224, 0x03B1}, {225, 0x00DF}, {227, 0x03C0}, {236, 0x221E}, {254, 0x25A0}, {255, 0x00A0},
  };
  // The bytes are kept as int so that a failure prints a number; a std::uint8_t would be streamed
  // as a character.
  for (const auto& [byte, codePoint] : cases) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(byte)), codePoint) << "byte " << byte;
  }
}

TEST(Cp437ToUnicode, GivesEveryByteButZeroItsOwnGlyph) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shares U+0020 with byte 32. Byte 255 can stay in, as its blank
  // is U+00A0.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_TRUE(seen.insert(cp437ToUnicode(static_cast<std::uint8_t>(byte))).second)
        << "byte " << byte << " repeats a glyph";
  }
}

// The screen is drawn one glyph per cell; a wide or zero-width glyph would
// shift the rest of the row.
TEST(Cp437ToUnicode, EveryGlyphTakesOneColumn) {
  // wcwidth answers according to LC_CTYPE, and in the "C" locale it may give -1 for glyphs beyond
  // ASCII. Without the UTF-8 locale the test stops here.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(wcwidth(glyph), 1) << "byte " << byte;
  }
  // The loop uses EXPECT, not ASSERT, so this line is reached after a failure too and later tests
  // run in the "C" locale again.
  std::setlocale(LC_CTYPE, "C");
}

TEST(UnicodeToCp437, TypesTheFrenchLetters) {
  const std::pair<char32_t, int> cases[] = {
      {U'é', 0x82}, {U'è', 0x8A}, {U'ê', 0x88}, {U'à', 0x85}, {U'â', 0x83}, {U'ç', 0x87},
      {U'Ç', 0x80}, {U'ô', 0x93}, {U'î', 0x8C}, {U'ï', 0x8B}, {U'û', 0x96}, {U'É', 0x90},
  };
  for (const auto& [codePoint, byte] : cases) {
    EXPECT_EQ(typedCharacterToCp437(codePoint), byte) << "U+" << std::hex << int(codePoint);
  }
}

TEST(UnicodeToCp437, ReversesEveryGlyphOfTheUpperHalfAndPrintableAscii) {
  for (int byte = 32; byte < 256; ++byte) {
    // Byte 127 is drawn as U+2302, which counts as a low glyph and cannot be typed, as the next
    // test shows.
    if (byte == 127) continue;
    const auto glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(typedCharacterToCp437(glyph), byte) << "byte " << byte;
  }
}

TEST(UnicodeToCp437, HasNoByteForControlsLowGlyphsAndForeignCharacters) {
  const char32_t cases[] = {0x00,   0x0A,   0x1B,   0x7F,   0x80,     0x9F,
                            0x263A, 0x2190, 0x2302, 0x20AC, 0x1F600,  0xD800,
                            0x00C0, 0x00E3, 0x0153, 0xFFFD, 0x10FFFF, 0x110000};
  for (const char32_t codePoint : cases) {
    EXPECT_EQ(typedCharacterToCp437(codePoint), std::nullopt) << "U+" << std::hex << int(codePoint);
  }
}

// Every byte but 0, whose glyph is the blank's, is found again from the
// glyph the screen draws for it; control codes themselves draw nothing.
TEST(ByteDrawnAs, FindsEveryByteFromItsGlyph) {
  // Unlike typedCharacterToCp437, this lookup covers the low glyphs as well: U+263A gives 1 and
  // U+2302 gives 127.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(byteDrawnAs(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  for (const char32_t codePoint :
       {U'\u0000', U'\u0001', U'\u001B', U'\u007F', U'\u0153', U'\u20AC'}) {
    EXPECT_EQ(byteDrawnAs(codePoint), std::nullopt) << "U+" << std::hex << int(codePoint);
  }
}

}  // namespace
}  // namespace lexibox

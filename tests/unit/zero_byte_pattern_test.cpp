// SPDX-License-Identifier: MIT
#include "convert/zero_byte_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lexibox {
namespace {

// `text` in UTF-16 or UTF-32 of either byte order, without a mark, as a
// program writes it; surrogate pairs for what lies beyond the first plane.
std::string encoded(std::u32string_view text, int unitBytes, bool littleEndian) {
  std::string bytes;
  const auto put = [&](char32_t unit) {
    for (int i = 0; i < unitBytes; ++i) {
      const int shift = 8 * (littleEndian ? i : unitBytes - 1 - i);
      bytes += static_cast<char>((unit >> shift) & 0xFF);
    }
  };
  for (const char32_t c : text) {
    if (unitBytes == 2 && c > 0xFFFF) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return bytes;
}

struct Written {
  const char* name;
  int unitBytes;
  bool littleEndian;
};

TEST(ZeroBytePattern, TellsUtf16AndUtf32WithoutAMarkInTheirByteOrder) {
  const Written encodings[] = {
      {"UTF-16LE", 2, true}, {"UTF-16BE", 2, false}, {"UTF-32LE", 4, true}, {"UTF-32BE", 4, false}};
  // Latin text; Cyrillic beside English, whose own characters have no byte
  // 0; and a character beyond the first plane.
  const std::u32string texts[] = {
      U"chat\tcat\r\n\u00e9t\u00e9\tsummer\r\n",
      U"\u043a\u043e\u0442\tcat\n\u0441\u043e\u0431\u0430\u043a\u0430\tdog\n",
      U"pouce\t\U0001F44D thumb\n"};
  for (const Written& written : encodings) {
    for (const std::u32string& text : texts) {
      const ZeroBytes zeros =
          zeroBytePattern(encoded(text, written.unitBytes, written.littleEndian));
      EXPECT_TRUE(zeros.any) << written.name;
      EXPECT_EQ(zeros.shown, std::optional<std::string_view>(written.name)) << written.name;
    }
  }
}

TEST(ZeroBytePattern, UTF8HasNoneAndAStrayZeroShowsNoEncoding) {
  EXPECT_FALSE(zeroBytePattern("chat\tcat\n\xc3\xa9t\xc3\xa9\tsummer\n").any);
  EXPECT_FALSE(zeroBytePattern("").any);
  const std::string strays[] = {std::string("chat\tcat\ndog\0\tchien\n", 20),
                                // A zip archive's first bytes: a spreadsheet given as it is saved.
                                std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00\x8b\x5a", 12)};
  for (const std::string& text : strays) {
    const ZeroBytes zeros = zeroBytePattern(text);
    EXPECT_TRUE(zeros.any);
    EXPECT_EQ(zeros.first, text.find('\0'));
    EXPECT_EQ(zeros.shown, std::nullopt) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "convert/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/substitutions.h"

namespace lexibox {
namespace {

TEST(DecodeUtf8, TakesWellFormedCharactersOfEveryLength) {
  const std::pair<std::string, char32_t> cases[] = {
      {"a", U'a'},
      {"\xC2\x80", 0x80},
      {"\xC3\xA9", 0xE9},
      {"\xDF\xBF", 0x7FF},
      {"\xE2\x97\x8B", 0x25CB},
      {"\xEF\xBB\xBF", 0xFEFF},
      {"\xF0\x9F\x98\x80", 0x1F600},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& [bytes, codePoint] : cases) {
    const auto decoded = decodeUtf8(bytes + "z", 0);
    ASSERT_TRUE(decoded.has_value()) << std::hex << static_cast<unsigned>(codePoint);
    EXPECT_EQ(decoded->codePoint, codePoint);
    EXPECT_EQ(decoded->length, bytes.size()) << std::hex << static_cast<unsigned>(codePoint);
  }
}

TEST(DecodeUtf8, RefusesWhatIsNoUtf8) {
  for (const std::string bytes : {
           "\x80",              // a continuation byte alone
           "\xC3",              // cut short at the end
           "\xC3z",             // cut short by another character
           "\xC0\x80",          // overlong U+0000
           "\xC1\xBF",          // overlong U+007F
           "\xE0\x80\xAF",      // overlong three-byte form
           "\xED\xA0\x80",      // a surrogate
           "\xF4\x90\x80\x80",  // past U+10FFFF
           "\xFF",
       }) {
    EXPECT_FALSE(decodeUtf8(bytes, 0).has_value()) << testing::PrintToString(bytes);
  }
}

TEST(ToNfc, ComposesAccentsAndKeepsTheRest) {
  EXPECT_EQ(toNfc("cafe\xCC\x81"), "caf\xC3\xA9");
  EXPECT_EQ(toNfc("A\xCC\x8A"), "\xC3\x85");     // Å
  EXPECT_EQ(toNfc("\xE2\x84\xAB"), "\xC3\x85");  // the Angstrom sign is Å
  EXPECT_EQ(toNfc("\xE2\x97\x8B\t\xCC\x81"), "\xE2\x97\x8B\t\xCC\x81");
}

TEST(ColumnAsRead, CountsCharactersAndEachBadByteAsOne) {
  const std::string line = "\xC3\xA9t\xC3\xA9\t\xE2\x97\x8B!";
  EXPECT_EQ(columnAsRead(line, 0), 1u);
  EXPECT_EQ(columnAsRead(line, 2), 2u);
  EXPECT_EQ(columnAsRead(line, 6), 5u);
  EXPECT_EQ(columnAsRead(line, 9), 6u);
  // Two bytes of a cut Windows-1252 "é\x9c" are two columns, then the letter.
  EXPECT_EQ(columnAsRead("\xE9\x9Cx", 2), 3u);
  EXPECT_EQ(columnAsRead("e\xCC\x81\xC5\x93", 3), 3u);  // a combining mark is a character as read
}

TEST(WithoutAccents, GivesTheBaseLetterOrNothing) {
  EXPECT_EQ(withoutAccents(0xC0), U'A');            // À
  EXPECT_EQ(withoutAccents(0x1E9E), std::nullopt);  // ẞ has no accent to lose
  EXPECT_EQ(withoutAccents(U'a'), std::nullopt);
  EXPECT_EQ(withoutAccents(0x0153), std::nullopt);  // œ is no accented letter
}

}  // namespace
}  // namespace lexibox

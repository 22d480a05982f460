// SPDX-License-Identifier: MIT
// Export text and import of it, in memory: the glyph table both ways, the
// round trip over random lists, and where errors are placed.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "convert/cp437_glyphs.h"
#include "convert/imported_list.h"
#include "convert/list_text_reader.h"
#include "convert/list_text_writer.h"
#include "lists/list_writer.h"
#include "lists/vocab_list.h"
#include "support/parse_list.h"
#include "text/cp437.h"

namespace lexibox {
namespace {

TEST(Cp437Glyphs, EveryByteButZeroComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(glyphToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte)
        << "byte " << byte;
  }
}

TEST(Cp437Glyphs, ControlCodesAreTheirOwnBytesAndOthersHaveNone) {
  EXPECT_EQ(glyphToCp437(U'\t'), 9);
  EXPECT_EQ(glyphToCp437(U'\n'), 10);
  EXPECT_EQ(glyphToCp437(0x7F), 127);
  EXPECT_FALSE(glyphToCp437(0).has_value());
  EXPECT_FALSE(glyphToCp437(0x0153).has_value());  // œ
  EXPECT_FALSE(glyphToCp437(0x20AC).has_value());  // €
}

TEST(Cp437Glyphs, TextConvertsAfterNormalising) {
  EXPECT_EQ(utf8AsCp437("cafe\xCC\x81"), "caf\x82");
  EXPECT_EQ(utf8AsCp437("\xC3\xAAtre"), "\x88tre");
  EXPECT_FALSE(utf8AsCp437("c\xC5\x93ur").has_value());
  EXPECT_FALSE(utf8AsCp437("caf\xE9").has_value());
}

// A random list as the program could write it: any bytes that a list file
// reads back as written.
ListContents randomList(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(1, 255);
  const auto text = [&](std::size_t least, std::size_t most, bool comment) {
    std::string bytes;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(least, most)(random);
    while (bytes.size() < length) {
      const int b = byte(random);
      if (b == 26 || (!comment && b == '"') || (comment && (b == '\r' || b == '\n'))) continue;
      bytes += static_cast<char>(b);
    }
    return bytes;
  };
  ListContents list;
  list.comment = text(0, 70, true);
  const int pairs = std::uniform_int_distribution<int>(1, 40)(random);
  for (int i = 0; i < pairs; ++i) list.pairs.emplace_back(text(0, 30, false), text(0, 60, false));
  return list;
}

TEST(ListTextRoundTrip, ImportOfTheExportGivesTheSameList) {
  std::mt19937 random(14);
  for (int round = 0; round < 400; ++round) {
    const ListContents list = randomList(random);
    // The list really is one the list file holds as written.
    const ListContents reread = parseList(listFileBytes(*asVocabList(list)), MAX_WORDS);
    ASSERT_EQ(reread.comment, list.comment);
    ASSERT_EQ(reread.pairs, list.pairs);

    const ImportResult result = importListText(listAsText(list), "-", {});
    ASSERT_TRUE(result.succeeded())
        << "round " << round << ": " << result.diagnostics.shownErrors().front();
    EXPECT_TRUE(result.diagnostics.substitutions().empty());
    EXPECT_EQ(result.list.comment, list.comment) << "round " << round;
    EXPECT_EQ(result.list.pairs, list.pairs) << "round " << round;
  }
}

TEST(ListTextRoundTrip, ExportOfEveryByteHasNoTabOrLineEndButItsOwn) {
  ListContents list;
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  list.pairs.emplace_back(all, all);
  const std::string text = listAsText(list);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(ListTextImport, ColumnsCountCharactersOfTheLineAsRead) {
  // "cafe" and a combining accent are five characters as read, so œ stands in
  // column 7; on the next line, after a quoted field with a doubled quote
  // and a line break, € stands in column 3 of line 3.
  const ImportResult result =
      importListText("cafe\xCC\x81 \xC5\x93,x\nw,\"\"\"a\nb\xE2\x82\xAC\"\n", "in", {});
  ASSERT_EQ(result.diagnostics.shownErrors().size(), 3u);
  EXPECT_EQ(result.diagnostics.shownErrors()[0],
            "in:1:7: '\xC5\x93' (U+0153) has no code page 437 form");
  EXPECT_EQ(result.diagnostics.shownErrors()[1],
            "in:2:4: '\"' (U+0022) cannot be stored: a double quote ends a word or definition in "
            "a list file");
  EXPECT_EQ(result.diagnostics.shownErrors()[2],
            "in:3:2: '\xE2\x82\xAC' (U+20AC) has no code page 437 form");
}

TEST(ListTextImport, CountsErrorsPastThoseShown) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "\xE2\x82\xAC\tb\n";
  const ImportResult result = importListText(text, "in", {});
  EXPECT_EQ(result.diagnostics.errorCount(), 30u);
  EXPECT_EQ(result.diagnostics.shownErrors().size(), MAX_SHOWN_ERRORS);
  EXPECT_EQ(result.diagnostics.shownErrors().back(),
            "in:20:1: '\xE2\x82\xAC' (U+20AC) has no code page 437 form");
}

TEST(ListTextImport, SubstitutesWhatItCanInEachRole) {
  ImportOptions options;
  options.substitute = true;
  // In the comment a double quote is stored as it is; in a field it cannot be.
  const ImportResult result = importListText(
      "# \xE2\x80\x9CLes \"mots\"\xE2\x80\x9D\n\xC3\x80 \"bient\xC3\xB4t\"\t\xC5\x92uvre\n", "in",
      options);
  ASSERT_TRUE(result.succeeded()) << result.diagnostics.shownErrors().front();
  EXPECT_EQ(result.list.comment, "'Les \"mots\"'");
  ASSERT_EQ(result.list.pairs.size(), 1u);
  EXPECT_EQ(result.list.pairs[0].first, "A 'bient\x93t'");
  EXPECT_EQ(result.list.pairs[0].second, "OEuvre");
  EXPECT_EQ(result.diagnostics.substitutions().size(), 6u);
}

}  // namespace
}  // namespace lexibox

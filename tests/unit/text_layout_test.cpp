// SPDX-License-Identifier: MIT
// How the first records of foreign text tell their separator, and the word
// a text in another encoding shows in each encoding it may be in.
#include "convert/text_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "convert/column_names.h"
#include "convert/encoding_readings.h"

namespace lexibox {
namespace {

struct GuessCase {
  const char* name;
  std::string text;
  std::vector<std::string> fitting;           // the separators that split every row alike
  std::optional<std::string> likeliest = {};  // when none does
};

void PrintTo(const GuessCase& example, std::ostream* out) {
  *out << example.name;
}

class SeparatorGuessTest : public ::testing::TestWithParam<GuessCase> {};

TEST_P(SeparatorGuessTest, FindsTheSeparatorsThatSplitEveryRowAlike) {
  const GuessCase& example = GetParam();
  const SeparatorGuess guess = guessSeparator(example.text, true, {}, 200);
  EXPECT_EQ(guess.fitting, example.fitting);
  EXPECT_EQ(guess.likeliest, example.likeliest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeparatorGuessTest,
    ::testing::Values(
        GuessCase{
            "semicolons_in_a_comma_file", "aller,to go; to leave\n\xC3\xAAtre,to be\n", {","}},
        GuessCase{"commas_in_a_pipe_file", "a|b, c\nd|e\n", {"|"}},
        GuessCase{"both_in_every_row", "a;b,c\nd;e,f\n", {";", ","}},
        GuessCase{"quoted_separators_are_text", "\"a,b\";c\n\"d;e\";f\n", {";"}},
        GuessCase{"quoted_line_breaks_are_text", "\"a\nb;c\",d\ne,f\n", {","}},
        GuessCase{"padding_of_a_spreadsheet_is_no_field", "un,one,,\r\ndeux,two,\r\n", {","}},
        GuessCase{"rows_of_separators_only_are_passed_over", "a\tb\n\t\t\n\nc\td\n", {"\t"}},
        // A row that no separator splits (a word without its definition)
        // is its own error, not a vote against the one the others show.
        GuessCase{"a_word_alone_does_not_vote", "chat,cat\naller\nchien,dog\n", {","}},
        GuessCase{
            "rows_that_differ_leave_the_likeliest", "a,b\nc,d\ne,f,g\n", {}, std::string(",")},
        GuessCase{"no_separator_at_all", "le chien - the dog\n", {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SeparatorGuess, LooksAtTheFirstRowsAndNoFurther) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "w;d\n";
  text += "w;d;x\n";
  EXPECT_EQ(guessSeparator(text, true, {}, 200).fitting, std::vector<std::string>{";"});
  const SeparatorGuess further = guessSeparator(text, true, {}, 201);
  EXPECT_TRUE(further.fitting.empty());
  EXPECT_EQ(further.likeliest, ";");
  // A record cut at the sample's end is not counted until the text is whole.
  EXPECT_EQ(splitSample("a;b\nc;d", false, {.separator = ";"}, 200).fields.size(), 1u);
  EXPECT_EQ(splitSample("a;b\nc;d", true, {.separator = ";"}, 200).fields.size(), 2u);
}

TEST(SeparatorGuess, ARecordSeparatorIsNoFieldSeparator) {
  const LayoutQuery cards{.recordSeparator = ";"};
  const SeparatorGuess guess = guessSeparator("chat,cat;chien,dog\n", true, cards, 200);
  EXPECT_EQ(guess.fitting, std::vector<std::string>{","});
  const SampleSplit split =
      splitSample("chat,cat;chien,dog\noiseau,bird\n", true, {",", ";", 2}, 200);
  EXPECT_EQ(split.fields, (std::vector<std::size_t>{2, 2, 2}));
  EXPECT_EQ(split.lines, (std::vector<std::size_t>{1, 1, 2}));
}

TEST(SeparatorNames, OptionsTakeTextsAndHeadersOneCharacter) {
  EXPECT_EQ(separatorNamed(" - "), " - ");
  EXPECT_EQ(separatorNamed("Pipe"), "|");
  EXPECT_EQ(separatorNamed(""), std::nullopt);
  EXPECT_EQ(separatorNamed("a\"b"), std::nullopt);
  EXPECT_EQ(separatorNamed("a\nb"), std::nullopt);
  EXPECT_EQ(headerSeparatorNamed("Semicolons"), std::nullopt);
  EXPECT_EQ(headerSeparatorNamed("\xC2\xB7"), "\xC2\xB7");
  EXPECT_EQ(separatorArgument(";"), "semicolon");
  EXPECT_EQ(separatorArgument(" - "), "' - '");
  EXPECT_EQ(shownSeparator("\t"), "tab");
}

TEST(ColumnNames, NamesOfColumnsOrLanguagesInAnyCase) {
  EXPECT_TRUE(looksLikeColumnNames("Front", "Back"));
  EXPECT_TRUE(looksLikeColumnNames("mot",
                                   "d\xC3\xA9"
                                   "finition"));
  EXPECT_TRUE(
      looksLikeColumnNames("Fran\xC3\xA7"
                           "ais",
                           "ENGLISH"));
  EXPECT_FALSE(looksLikeColumnNames("chat", "cat"));
  EXPECT_FALSE(looksLikeColumnNames("mot", "mot"));
  EXPECT_FALSE(looksLikeColumnNames("mot", ""));
}

TEST(EncodingReadings, EachLikelyEncodingWithTheWordAsItReadsIt) {
  // école in windows-1252, or ISO-8859-15: the same byte 0xE9.
  EXPECT_EQ(likelyReadings("",
                           "\xE9"
                           "cole,school\n"),
            "'\xC3\xA9"
            "cole' as windows-1252 (--encoding windows-1252) or ISO-8859-15 "
            "(--encoding ISO-8859-15), '\xC3\x88"
            "cole' as Mac Roman (--encoding MACINTOSH)");
  // cœur in ISO-8859-15 is c½ur in windows-1252.
  EXPECT_EQ(likelyReadings("c", "\xBDur;heart\n"),
            "'c\xC2\xBDur' as windows-1252 (--encoding windows-1252), 'c\xC5\x93ur' as "
            "ISO-8859-15 (--encoding ISO-8859-15), 'c\xCE\xA9ur' as Mac Roman (--encoding "
            "MACINTOSH)");
  // Windows-1252's quotes are control codes in ISO-8859-15, and 0x81 is no
  // character of windows-1252: neither reads the text.
  EXPECT_EQ(likelyReadings("", "\x93quoted\x94 \x81\n"),
            "'\xC3\xACquoted\xC3\xAE' as Mac Roman (--encoding MACINTOSH)");
  // A word that holds UTF-8 is UTF-8 with a damaged byte.
  EXPECT_EQ(likelyReadings("b\xC5\x93", "\xC5,x\n"), "");
}

}  // namespace
}  // namespace lexibox

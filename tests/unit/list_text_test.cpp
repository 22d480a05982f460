// SPDX-License-Identifier: MIT
// Export text and import of it, in memory: the glyph table both ways, the
// round trip over random lists, and where errors are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "convert/cp437_glyphs.h"
#include "convert/imported_list.h"
#include "convert/list_builder.h"
#include "convert/list_text_reader.h"
#include "convert/list_text_writer.h"
#include "convert/text_layout.h"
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

// How large the random lists of a round-trip run are.
struct ListShape {
  int mostPairs;
  std::size_t mostText;  // bytes of a word, a definition or the comment
  bool full;             // always mostPairs pairs, texts often empty or of the longest length
};

// A random list as the program could write it: any bytes that a list file
// reads back as written, empty texts included.
ListContents randomList(std::mt19937& random, const ListShape& shape) {
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> lengthKind(0, 3);
  const auto text = [&](bool comment) {
    std::string bytes;
    std::size_t length = std::uniform_int_distribution<std::size_t>(0, shape.mostText)(random);
    if (shape.full && lengthKind(random) == 0) length = 0;
    if (shape.full && lengthKind(random) == 1) length = shape.mostText;
    while (bytes.size() < length) {
      const int b = byte(random);
      if (b == 26 || (!comment && b == '"') || (comment && (b == '\r' || b == '\n'))) continue;
      bytes += static_cast<char>(b);
    }
    return bytes;
  };
  ListContents list;
  list.comment = text(true);
  const int pairs =
      shape.full ? shape.mostPairs : std::uniform_int_distribution<int>(1, shape.mostPairs)(random);
  for (int i = 0; i < pairs; ++i) {
    std::string word = text(false);
    list.pairs.emplace_back(std::move(word), text(false));
  }
  return list;
}

// The export without its header lines, as exports were written before them.
std::string withoutHeaders(const std::string& text) {
  std::size_t start = 0;
  while (text.compare(start, 2, "# ") != 0) start = text.find('\n', start) + 1;
  return text.substr(start);
}

void expectSameList(const ImportResult& result, const ListContents& list, int round) {
  ASSERT_TRUE(result.succeeded()) << "round " << round << ": "
                                  << result.diagnostics.shownErrors().front();
  EXPECT_TRUE(result.diagnostics.changes().empty());
  EXPECT_EQ(result.list.comment, list.comment) << "round " << round;
  EXPECT_EQ(result.list.pairs, list.pairs) << "round " << round;
}

class ListTextRoundTrip : public ::testing::TestWithParam<ListShape> {};

// The export, and the export without its headers read with --glyphs, import
// as the same list.
TEST_P(ListTextRoundTrip, ImportOfTheExportGivesTheSameList) {
  const ListShape& shape = GetParam();
  std::mt19937 random(14);
  const int rounds = shape.full ? 2 : 400;
  ImportOptions glyphs;
  glyphs.glyphs = true;
  for (int round = 0; round < rounds; ++round) {
    const ListContents list = randomList(random, shape);
    // The list really is one the list file holds as written.
    const ListContents reread = parseList(listFileBytes(*asVocabList(list)), MAX_WORDS);
    ASSERT_EQ(reread.comment, list.comment);
    ASSERT_EQ(reread.pairs, list.pairs);

    const std::string text = listAsText(list);
    expectSameList(importListText(text, "-", {}), list, round);
    expectSameList(importListText(withoutHeaders(text), "-", glyphs), list, round);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTextRoundTrip,
                         ::testing::Values(ListShape{40, 60, false},
                                           ListShape{MAX_WORDS, MAX_TEXT_BYTES, true}),
                         [](const auto& shape) {
                           return std::string(shape.param.full ? "Maximal" : "Small");
                         });

TEST(ListTextRoundTripBytes, EveryStorableByteComesBackInEveryText) {
  ListContents list;
  std::string field;
  std::string comment;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == 26) continue;
    if (byte != '"') field += static_cast<char>(byte);
    if (byte != '\r' && byte != '\n') comment += static_cast<char>(byte);
  }
  list.comment = comment;
  list.pairs = {{field, field}, {"", ""}, {"", field}, {field, ""}};
  expectSameList(importListText(listAsText(list), "-", {}), list, 0);
  ImportOptions glyphs;
  glyphs.glyphs = true;
  expectSameList(importListText(withoutHeaders(listAsText(list)), "-", glyphs), list, 0);
}

// A flashcard program's text import, as CSV readers go: a line that begins
// with "#" is a header or a comment, every other line is one note, its
// fields parted by TABs; a field that begins with a double quote ends at
// the next one alone, two of them inside standing for one, and may hold
// TABs and line ends; no HTML with "#html:false".
std::vector<std::vector<std::string>> notesAsImported(const std::string& text) {
  std::vector<std::vector<std::string>> notes;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '#') {
      at = text.find('\n', at) + 1;
      continue;
    }
    std::vector<std::string>& fields = notes.emplace_back();
    for (bool lineEnded = false; !lineEnded;) {
      std::string& field = fields.emplace_back();
      if (text[at] == '"') {
        for (++at; text[at] != '"' || text[at + 1] == '"'; ++at) {
          if (text[at] == '"') ++at;
          field += text[at];
        }
        ++at;
      } else {
        const std::size_t end = text.find_first_of("\t\n", at);
        field = text.substr(at, end - at);
        at = end;
      }
      lineEnded = text[at] == '\n';
      ++at;
    }
  }
  return notes;
}

TEST(ListTextRoundTripBytes, ExportReadsAsAFlashcardProgramReadsTabSeparatedText) {
  ListContents list;
  list.comment = "Verbes";
  // Texts that begin with "#" would be comments at a line's start; the
  // double quotes are no list's (a list file cannot hold them) but the text
  // must hold them whole all the same.
  list.pairs = {{"\x88tre", "to be"},
                {"a\tb", "c\nd\r"},
                {"<b>", "&amp;"},
                {"", "empty"},
                {"#1", "one"},
                {"# deux", "#two"},
                {"#separator:comma", "#html:true"},
                {"say \"hi\"", "\"\""},
                {"a#", "b#"}};
  const std::string text = listAsText(list);
  ASSERT_TRUE(text.starts_with("#separator:tab\n#html:false\n"));
  const std::vector<std::vector<std::string>> notes = notesAsImported(text);
  ASSERT_EQ(notes.size(), list.pairs.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    ASSERT_EQ(notes[i].size(), 2u) << "note " << i;
    std::string word;
    std::string definition;
    appendCp437AsUtf8(word, list.pairs[i].first);
    appendCp437AsUtf8(definition, list.pairs[i].second);
    EXPECT_EQ(notes[i][0], word);
    EXPECT_EQ(notes[i][1], definition);
  }
  // Only what needs them is quoted.
  EXPECT_NE(text.find("\n\"#1\"\tone\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\na#\tb#\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\"say \"\"hi\"\"\"\t\"\"\"\"\"\"\n"), std::string::npos) << text;
}

// Words and definitions that begin with "#", or are "#" alone, come back
// from the export as they were, after the comment and in the first pair too.
TEST(ListTextRoundTripBytes, TextsThatBeginWithAHashComeBack) {
  ListContents list;
  list.comment = "#";
  list.pairs = {{"#", "#"}, {"#separator:comma", "x"}, {"# c", "#\t#"}, {"#lexibox:glyphs", ""}};
  expectSameList(importListText(listAsText(list), "-", {}), list, 0);
  ImportOptions glyphs;
  glyphs.glyphs = true;
  expectSameList(importListText(withoutHeaders(listAsText(list)), "-", glyphs), list, 0);
}

TEST(ListTextRoundTripBytes, ExportOfEveryByteHasNoTabOrLineEndButItsOwn) {
  ListContents list;
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  list.pairs.emplace_back(all, all);
  const std::string text = listAsText(list);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);  // three headers, the comment, the pair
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
            "in:1:7: '\xC5\x93' (U+0153) has no code page 437 form; add --substitute to store "
            "the nearest it has");
  EXPECT_EQ(result.diagnostics.shownErrors()[1],
            "in:2:4: '\"' (U+0022) cannot be stored: a double quote ends a word or definition in "
            "a list file; add --substitute to store it as '");
  EXPECT_EQ(result.diagnostics.shownErrors()[2],
            "in:3:2: '\xE2\x82\xAC' (U+20AC) has no code page 437 form; add --substitute to store "
            "the nearest it has");
}

// Flashcard programs write the headers' names and values in any case.
TEST(ListTextImport, HeadersAndSeparatorNamesAreReadInAnyCase) {
  const ImportResult result =
      importListText("#SEPARATOR:Semicolon\n#Html:TRUE\n# c\n<b>w</b>;d&amp;\n", "in", {});
  ASSERT_TRUE(result.succeeded()) << result.diagnostics.shownErrors().front();
  EXPECT_EQ(result.list.pairs, (std::vector<WordPair>{{"w", "d&"}}));
  EXPECT_EQ(separatorNamed("TaB"), "\t");
  EXPECT_EQ(separatorNamed("\xC3\x89"), "\xC3\x89");  // one character, kept as it is
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<std::string> markRunErrors(const ImportResult& result) {
  std::vector<std::string> errors;
  for (const std::string& error : result.diagnostics.shownErrors()) {
    if (error.find("more than") != std::string::npos) errors.push_back(error);
  }
  return errors;
}

TEST(ListTextImport, ARunOfMoreThanThirtyCombiningMarksIsRefusedAtItsPlace) {
  // Two marks of different classes, so that normalising must reorder them.
  const std::string marks = repeated("\xCC\x81\xCC\x96", 15);
  EXPECT_TRUE(markRunErrors(importListText("w\tx" + marks + "\n", "in", {})).empty());
  // A run is reported once, at its 31st mark, whatever follows it.
  EXPECT_EQ(markRunErrors(importListText("w\tab" + marks + "\xCC\x81" + marks + "\n", "in", {})),
            std::vector<std::string>{"in:1:35: more than 30 combining marks in a row"});
  // A letter begins a new run: 10 marks and 25 more after it are within
  // the bound, 10 and 31 are not. (Marks that compose with nothing are
  // errors of their own, shown after the run's.)
  const std::string ten = repeated("\xCC\x81", 10);
  EXPECT_TRUE(
      markRunErrors(importListText("c" + ten + "d" + repeated("\xCC\x96", 25) + "\tx\n", "in", {}))
          .empty());
  EXPECT_EQ(
      markRunErrors(importListText("c" + ten + "d" + repeated("\xCC\x96", 31) + "\tx\n", "in", {})),
      std::vector<std::string>{"in:1:43: more than 30 combining marks in a row"});
}

// Refusals that follow each other, and the error lines they give.
struct RefusalRunCase {
  const char* name;
  std::string input;
  bool substitute;
  std::vector<std::string> errors;
};
void PrintTo(const RefusalRunCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusalRunTest : public ::testing::TestWithParam<RefusalRunCase> {};

TEST_P(RefusalRunTest, EachRunIsOneErrorAtItsFirstPlace) {
  ImportOptions options;
  options.substitute = GetParam().substitute;
  const ImportResult result = importListText(GetParam().input, "in", options);
  EXPECT_EQ(result.diagnostics.shownErrors(), GetParam().errors);
  EXPECT_EQ(result.diagnostics.errorCount(), GetParam().errors.size());
}

const std::string A_MACRON = "\xC4\x80";  // U+0100, which code page 437 lacks
const std::string NO_FORM =
    "has no code page 437 form; add --substitute to store the nearest it has";

INSTANTIATE_TEST_SUITE_P(
    Runs, RefusalRunTest,
    ::testing::Values(
        RefusalRunCase{
            "OneCharacterManyTimes",
            "w\tx" + repeated(A_MACRON, 5000) + "y\n",
            false,
            {"in:1:4: '" + A_MACRON + "' (U+0100) 5000 times in a row from here: each " + NO_FORM}},
        RefusalRunCase{
            "AStoredCharacterEndsARun",
            "w\t" + A_MACRON + A_MACRON + "x" + A_MACRON + "\n",
            false,
            {"in:1:3: '" + A_MACRON + "' (U+0100) 2 times in a row from here: each " + NO_FORM,
             "in:1:6: '" + A_MACRON + "' (U+0100) " + NO_FORM}},
        RefusalRunCase{"AnotherCharacterBeginsAnotherRun",
                       "w\t" + A_MACRON + "\xC4\x82\xC4\x82\n",
                       false,
                       {"in:1:3: '" + A_MACRON + "' (U+0100) " + NO_FORM,
                        "in:1:4: '\xC4\x82' (U+0102) 2 times in a row from here: each " + NO_FORM}},
        RefusalRunCase{"ControlBytes",
                       "w\x01\x01\x01\tx\n",
                       false,
                       {"in:1:2: U+0001 3 times in a row from here: each is a control character, "
                        "which text from other programs does not hold; if this file came from "
                        "lexibox export, add --glyphs"}},
        // Normalising reorders them; they are one run from the first mark.
        RefusalRunCase{"MarksOfALetter",
                       "w\tq" + repeated("\xCC\x81\xCC\x88\xCC\xA3", 10) + "\n",
                       false,
                       {"in:1:4: 30 combining marks in a row from here (U+0323, U+0301, U+0308): "
                        "each " +
                        NO_FORM}},
        RefusalRunCase{
            "EachFieldHasItsOwnRuns",
            A_MACRON + A_MACRON + "\t" + A_MACRON + "\n",
            false,
            {"in:1:1: '" + A_MACRON + "' (U+0100) 2 times in a row from here: each " + NO_FORM,
             "in:1:4: '" + A_MACRON + "' (U+0100) " + NO_FORM}},
        RefusalRunCase{"ALineBreakEndsARun",
                       "w\t\"" + A_MACRON + "\n" + A_MACRON + "\"\n",
                       false,
                       {"in:1:4: '" + A_MACRON + "' (U+0100) " + NO_FORM,
                        "in:2:1: '" + A_MACRON + "' (U+0100) " + NO_FORM}},
        RefusalRunCase{"LettersWithoutASubstitute",
                       "w\t\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\n",
                       true,
                       {"in:1:3: '\xE4\xB8\xAD' (U+4E2D) 3 times in a row from here: each has no "
                        "code page 437 form"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ListTextImport, CountsErrorsPastThoseShown) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "\xE2\x82\xAC\tb\n";
  const ImportResult result = importListText(text, "in", {});
  EXPECT_EQ(result.diagnostics.errorCount(), 30u);
  EXPECT_EQ(result.diagnostics.shownErrors().size(), MAX_SHOWN_ERRORS);
  EXPECT_EQ(result.diagnostics.shownErrors().back(),
            "in:20:1: '\xE2\x82\xAC' (U+20AC) has no code page 437 form; add --substitute to "
            "store the nearest it has");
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
  EXPECT_EQ(result.diagnostics.changes().size(), 5u);  // the double quote twice, as one change
}

// Hands out its text a few bytes at a time, as a pipe may: every line end, quote
// and multi-byte character then falls across the end of a piece somewhere.
class TrickleSource final : public ByteSource {
 public:
  TrickleSource(std::string_view text, std::size_t piece) : rest_(text), piece_(piece) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, piece_, rest_.size()});
    rest_.copy(buffer, count);
    rest_.remove_prefix(count);
    return count;
  }
  std::size_t sizeHint() const override { return 0; }

 private:
  std::string_view rest_;
  std::size_t piece_;
};

TEST(ListTextImport, TextInSmallPiecesReadsAsTextInOne) {
  const std::string text =
      "\xEF\xBB\xBF#separator:;\n# c\xC5\x93ur \xC3\xA9t\xC3\xA9\r\n"
      "\"multi\r\nline\";\"d\xC3\xA9"
      "f \"\"x\"\"\r\nmore\"\r\n"
      "  caf\xC3\xA9 ; \xE2\x80\x9Cquoted\xE2\x80\x9D\xC2\xA0!\r\n"
      "e\xCC\x81t\xC3\xA9;;\r\n;;\r\nlast;\xF0\x9F\x90\xB1 cat";
  ImportOptions options;
  options.substitute = true;
  const ImportResult whole = importListText(text, "in", options);
  ASSERT_TRUE(whole.succeeded()) << whole.diagnostics.shownErrors().front();
  ASSERT_EQ(whole.list.pairs.size(), 4u);
  EXPECT_EQ(whole.list.pairs[0].first, "multi line");
  EXPECT_EQ(whole.list.pairs[0].second,
            "d\x82"
            "f 'x'\nmore");
  EXPECT_EQ(whole.list.pairs[2].first, "\x82t\x82");
  for (const std::size_t piece : {1u, 2u, 3u, 5u}) {
    TrickleSource source(text, piece);
    const ImportResult pieces = buildList(source, "in", options);
    EXPECT_EQ(pieces.list.comment, whole.list.comment) << piece;
    EXPECT_EQ(pieces.list.pairs, whole.list.pairs) << piece;
    EXPECT_EQ(pieces.diagnostics.messages(), whole.diagnostics.messages()) << piece;
  }
}

}  // namespace
}  // namespace lexibox

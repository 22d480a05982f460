// SPDX-License-Identifier: MIT
// Where a field's characters stood, found by a reader that asks in any order.
#include "convert/record_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory_byte_source.h"

namespace lexibox {
namespace {

// A quoted field from column 5 of line 1: "aé", a line break, "c" and a
// doubled quote (read as one, two columns), then "€f" on line 2.
SplitField fieldOverTwoLines() {
  SplitField field;
  field.text =
      "a\xC3\xA9\nc\"\xE2\x82\xAC"
      "f";
  field.quoted = true;
  field.anchors = {{0, 1, 5}, {4, 2, 1}, {6, 2, 4}};
  return field;
}

// The place of each byte that begins a character, and of the text's end.
struct Expected {
  std::size_t offset;
  LineColumn place;
};
const std::vector<Expected> PLACES = {{0, {1, 5}}, {1, {1, 6}}, {3, {1, 7}}, {4, {2, 1}},
                                      {5, {2, 2}}, {6, {2, 4}}, {9, {2, 5}}, {10, {2, 6}}};

void expectPlaces(const SplitField& field, const std::vector<Expected>& asked) {
  FieldPlaces places(field);
  for (const Expected& expected : asked) {
    const LineColumn found = places.placeOf(expected.offset);
    EXPECT_EQ(found.line, expected.place.line) << "offset " << expected.offset;
    EXPECT_EQ(found.column, expected.place.column) << "offset " << expected.offset;
  }
}

TEST(FieldPlaces, EveryOrderOfAskingFindsTheSamePlaces) {
  const SplitField field = fieldOverTwoLines();
  expectPlaces(field, PLACES);
  std::vector<Expected> backwards(PLACES.rbegin(), PLACES.rend());
  expectPlaces(field, backwards);
  std::vector<Expected> shuffled = PLACES;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    expectPlaces(field, shuffled);
  }
  for (const Expected& expected : PLACES) {
    EXPECT_EQ(field.placeOf(expected.offset).column, expected.place.column);
  }
}

TEST(FieldPlaces, AnOffsetBeforeTheFirstAnchorStandsThere) {
  // An HTML field's shown text is placed at the field's start.
  SplitField shown;
  shown.text = "shown";
  shown.anchors = {{shown.text.size(), 3, 9}};
  expectPlaces(shown, {{0, {3, 9}}, {4, {3, 9}}, {5, {3, 9}}, {0, {3, 9}}});
}

// Each record's line and fields, as the splitter reads `text`.
struct SplitRecord {
  std::size_t line;
  std::vector<std::string> fields;
  friend bool operator==(const SplitRecord&, const SplitRecord&) = default;
};

std::vector<SplitRecord> records(const std::string& text) {
  MemoryByteSource source(text);
  RecordSplitter splitter(source);
  std::vector<SplitRecord> read;
  Record record;
  while (splitter.nextRecord(record)) {
    SplitRecord split{record.line, {}};
    for (std::size_t i = 0; i < record.count; ++i) split.fields.push_back(record.fields[i].text);
    read.push_back(split);
  }
  return read;
}

void PrintTo(const SplitRecord& record, std::ostream* out) {
  *out << "line " << record.line << ": " << testing::PrintToString(record.fields);
}

// LF, CR LF and a CR alone each end one line, mixed in one text as a file
// edited on several systems has them; a CR inside quotes is a line break.
TEST(RecordSplitter, EveryKindOfLineEndEndsOneLine) {
  EXPECT_EQ(records("a\tb\rc\td\r\ne\tf\ng\th\r\"i\rj\"\tk\rl\tm"),
            (std::vector<SplitRecord>{{1, {"a", "b"}},
                                      {2, {"c", "d"}},
                                      {3, {"e", "f"}},
                                      {4, {"g", "h"}},
                                      {5, {"i\nj", "k"}},
                                      {7, {"l", "m"}}}));
}

// A CR that ends the text pulled so far still pairs with the LF pulled after
// it: the line after it is the next line, not an empty one between.
TEST(RecordSplitter, ACarriageReturnAtTheEndOfAPieceStillPairsWithItsLineFeed) {
  // The source hands out 64 KiB at a time; the CR is the piece's last byte.
  const std::string first = "w\t" + std::string(65536 - 2 - 1, 'd');
  const std::string text = first + "\r\nx\ty\rz\tq\r";
  EXPECT_EQ(records(text), (std::vector<SplitRecord>{
                               {1, {"w", first.substr(2)}}, {2, {"x", "y"}}, {3, {"z", "q"}}}));
  MemoryByteSource source(text);
  RecordSplitter splitter(source);
  EXPECT_EQ(splitter.peekLine(), std::optional<std::string_view>(first));
  splitter.skipLine();
  EXPECT_EQ(splitter.nextLineNumber(), 2u);
  EXPECT_EQ(splitter.peekLine(), std::optional<std::string_view>("x\ty"));
  splitter.skipLine();
  EXPECT_EQ(splitter.peekLine(), std::optional<std::string_view>("z\tq"));
  splitter.skipLine();
  EXPECT_EQ(splitter.peekLine(), std::nullopt);
}

// The first byte that is no UTF-8 ends the text at its place, in a field
// with or without quotes, however near to a character its bytes come: an
// overlong form, a lead without its continuation, a surrogate, a lead past
// U+10FFFF, a continuation alone. The two-byte characters at both ends of
// their range pass.
TEST(RecordSplitter, TheFirstByteThatIsNoUtf8EndsTheTextAtItsPlace) {
  struct Case {
    std::string line;                   // the second line, after "a\tb"
    std::optional<std::size_t> column;  // where it has a byte that is no UTF-8
    unsigned char byte = 0;
  };
  const std::vector<Case> cases = {
      {"w\tx\xC0\xAFy", 4, 0xC0},
      {"w\tx\xC1\xBF", 4, 0xC1},
      {"w\tx\xC3"
       "A",
       4, 0xC3},
      {"w\tx\xED\xA0\x80", 4, 0xED},
      {"w\tx\xF5\x80\x80\x80", 4, 0xF5},
      {"w\tx\x80", 4, 0x80},
      {"w\t\"x\xC3\xA9\xC0\xAF\"", 6, 0xC0},
      {"w\t\xC2\x80\xDF\xBF", std::nullopt},
      {"w\t\"\xC2\x80\xDF\xBF\"", std::nullopt},
  };
  for (const Case& test : cases) {
    const std::string text = "a\tb\n" + test.line + "\n";
    MemoryByteSource source(text);
    RecordSplitter splitter(source);
    Record record;
    ASSERT_TRUE(splitter.nextRecord(record)) << test.line;
    EXPECT_EQ(splitter.nextRecord(record), !test.column) << test.line;
    if (!test.column) {
      EXPECT_EQ(record.fields[1].text, "\xC2\x80\xDF\xBF");
      EXPECT_FALSE(splitter.badByte().has_value());
      continue;
    }
    ASSERT_TRUE(splitter.badByte().has_value()) << test.line;
    EXPECT_EQ(splitter.badByte()->place.line, 2u) << test.line;
    EXPECT_EQ(splitter.badByte()->place.column, *test.column) << test.line;
    EXPECT_EQ(splitter.badByte()->byte, test.byte) << test.line;
  }
}

}  // namespace
}  // namespace lexibox

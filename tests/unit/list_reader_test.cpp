// SPDX-License-Identifier: MIT
#include "lists/list_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "lists/file_error.h"
#include "lists/list_writer.h"
#include "lists/vocab_list.h"
#include "support/memory_byte_source.h"
#include "support/parse_list.h"

namespace lexibox {
namespace {

using namespace std::string_literals;

// What reading a whole file gives: the list, or nothing for a FileError.
struct Loaded {
  std::string comment;
  std::vector<WordPair> pairs;
  // Both members are compared, the pairs in order, so one EXPECT_EQ on a Loaded covers the comment
  // and every word and definition.
  friend bool operator==(const Loaded&, const Loaded&) = default;
};

// GoogleTest uses this to print a mismatch. The brackets make empty texts and outer spaces
// visible: a list with comment x and the pair a, b prints as "comment [x] [a|b]".
std::ostream& operator<<(std::ostream& out, const Loaded& loaded) {
  out << "comment [" << loaded.comment << "]";
  for (const auto& [word, definition] : loaded.pairs)
    out << " [" << word << "|" << definition << "]";
  return out;
}

// Only a FileError turns into nothing. Any other exception leaves the helper and fails the test,
// so a bad read can't pass for an expected refusal. The piece size is a parameter so that the same
// fixtures can be read again in small pieces.
std::optional<Loaded> load(const std::string& bytes, std::size_t chunkBytes = LIST_CHUNK_BYTES) {
  try {
    ListContents contents = parseList(bytes, MAX_WORDS, chunkBytes);
    return Loaded{contents.comment, contents.pairs};
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// The pairs the check that keeps nothing counts, or nothing when it fails;
// it must fail and count exactly as the whole read does.
std::optional<std::size_t> checked(const std::string& bytes,
                                   std::size_t chunkBytes = LIST_CHUNK_BYTES) {
  // Reading uses a source up, so each call makes its own and starts at the first byte.
  MemoryByteSource source(bytes);
  try {
    return checkList(source, MAX_WORDS, chunkBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// Turns the expected list into the result expected from checked(). A failed load stays nothing
// instead of becoming 0, so a refusal can't be mistaken for a list without pairs.
std::optional<std::size_t> pairCount(const std::optional<Loaded>& loaded) {
  if (!loaded) return std::nullopt;
  return loaded->pairs.size();
}

// Reads the comment line alone, so it can succeed on bytes that load() refuses: "x\r\n" gives "x"
// here and nothing there.
std::optional<std::string> comment(const std::string& bytes,
                                   std::size_t chunkBytes = COMMENT_CHUNK_BYTES) {
  try {
    return parseListComment(bytes, chunkBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// The two expectations are separate because the comment may be readable while the pairs are not.
// When the load succeeds, its comment has to be given again inside loaded.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> comment;  // nothing: the comment read fails
  std::optional<Loaded> loaded;        // nothing: the load fails
};

// These two sit on either side of the length limit. They must stay above READ_CASES, which copies
// them: within a file, such constants are initialized in the order they are defined.
const std::string LONGEST(MAX_TEXT_BYTES, 'w');
const std::string TOO_LONG(MAX_TEXT_BYTES + 1, 'w');

// Fields pair up in the order they are read, whatever line they stand on. In "double quote inside
// a word shifts the fields", the quoted a ends at its second quote, b" is then read unquoted up to
// the comma, and c has to pair with d from the next line. Literals with a byte 0 inside need the s
// suffix, or the string would stop at that byte. A hex escape takes in every hex digit after it,
// so "\x1a" must not be followed directly by a letter from a to f.
const std::vector<ReadCase> READ_CASES = {
    {"the twelve-byte example", "x\r\n\"a\",\"b\"\r\n", "x", Loaded{"x", {{"a", "b"}}}},
    {"empty comment", "\r\n\"a\",\"b\"\r\n", "", Loaded{"", {{"a", "b"}}}},
    {"outer spaces and a comma", "c\r\n\" le, la \",\"the\"\r\n", "c",
     Loaded{"c", {{" le, la ", "the"}}}},
    {"comment only", "x\r\n", "x", std::nullopt},
    {"empty file", "", std::nullopt, std::nullopt},
    {"only bytes 0", "\0\0\0"s, std::nullopt, std::nullopt},
    {"byte 26 first", "\x1ax\r\n\"a\",\"b\"\r\n", std::nullopt, std::nullopt},
    {"last pair without CR LF", "x\r\n\"a\",\"b\"", "x", Loaded{"x", {{"a", "b"}}}},
    {"byte 26 after the last line", "x\r\n\"a\",\"b\"\r\n\x1a\"c\",\"d\"\r\n", "x",
     Loaded{"x", {{"a", "b"}}}},
    {"extra blank line at the end", "x\r\n\"a\",\"b\"\r\n\r\n", "x", std::nullopt},
    {"spaces after the last line", "x\r\n\"a\",\"b\"\r\n   ", "x", std::nullopt},
    {"lines ending in LF alone", "x\n\"a\",\"b\"\n", "x\n\"a\",\"b\"\n", std::nullopt},
    {"CR after LF belongs to the line", "x\n\ry\r\n\"a\",\"b\"", "x\n\ry",
     Loaded{"x\n\ry", {{"a", "b"}}}},
    {"CR without LF ends the line", "x\r\"a\",\"b\"", "x", Loaded{"x", {{"a", "b"}}}},
    {"comment keeps its spaces and commas", "  a, \"b\"  \r\n\"a\",\"b\"", "  a, \"b\"  ",
     Loaded{"  a, \"b\"  ", {{"a", "b"}}}},
    {"two pairs on one line", "x\r\n\"a\",\"b\",\"c\",\"d\"\r\n", "x",
     Loaded{"x", {{"a", "b"}, {"c", "d"}}}},
    {"one pair over two lines", "x\r\n\"a\"\r\n\"b\"\r\n", "x", Loaded{"x", {{"a", "b"}}}},
    {"unquoted fields", "x\r\n  chat  ,  cat\r\n", "x", Loaded{"x", {{"chat", "cat"}}}},
    {"unquoted field ends at the data's end", "x\r\nchat,cat", "x", Loaded{"x", {{"chat", "cat"}}}},
    {"quotes inside an unquoted field", "x\r\na\"b\"c,d", "x", Loaded{"x", {{"a\"b\"c", "d"}}}},
    {"tab is no space", "x\r\n\t\"a\",b", "x", Loaded{"x", {{"\t\"a\"", "b"}}}},
    {"LF and CR after LF dropped in an unquoted field", "x\r\na\n\rb,c\nd\r\n", "x",
     Loaded{"x", {{"ab", "cd"}}}},
    {"quote after a dropped LF opens a quoted part", "x\r\n\n  \"ab\"cd,e", "x",
     Loaded{"x", {{"ab", "e"}}}},
    {"quoted field keeps CR, LF and commas", "x\r\n\"a,\r\nb\",\" c \"", "x",
     Loaded{"x", {{"a,\r\nb", " c "}}}},
    {"spaces around the separator", "x\r\n  \"a\"   ,   \"b\"   \r\n", "x",
     Loaded{"x", {{"a", "b"}}}},
    {"quoted field without its closing quote", "x\r\n\"a\",\"b", "x", Loaded{"x", {{"a", "b"}}}},
    {"empty fields", "x\r\n\"\",\"\"\r\n", "x", Loaded{"x", {{"", ""}}}},
    {"blank line between pairs reads as an empty field", "x\r\n\"a\",\"b\"\r\n\r\n\"c\"\r\n", "x",
     Loaded{"x", {{"a", "b"}, {"", "c"}}}},
    {"double quote inside a word shifts the fields", "x\r\n\"a\"b\",\"c\"\r\n\"d\",\"e\"f\"\r\n",
     "x", Loaded{"x", {{"a", "b\""}, {"c", "d"}, {"e", "f\""}}}},
    {"bytes 0 are dropped everywhere", "x\0y\r\0\n\"a\0\",\0\"\0b\"\r\n\0\0"s, "xy",
     Loaded{"xy", {{"a", "b"}}}},
    {"longest comment", LONGEST + "\r\n\"a\",\"b\"", LONGEST, Loaded{LONGEST, {{"a", "b"}}}},
    {"comment one byte too long", TOO_LONG + "\r\n\"a\",\"b\"", std::nullopt, std::nullopt},
    {"longest quoted field", "x\r\n\"" + LONGEST + "\",\"b\"", "x", Loaded{"x", {{LONGEST, "b"}}}},
    {"quoted field one byte too long", "x\r\n\"" + TOO_LONG + "\",\"b\"", "x", std::nullopt},
    {"definition one byte too long on a whole line", "x\r\n\"a\",\"" + TOO_LONG + "\"\r\n", "x",
     std::nullopt},
    {"pair lines ending in CR alone", "x\r\n\"a\",\"b\"\r\"c\",\"d\"\r\n", "x",
     Loaded{"x", {{"a", "b"}, {"c", "d"}}}},
    {"byte after a quoted word that is no comma", "x\r\n\"a\";\"b\"\r\n", "x",
     Loaded{"x", {{"a", ";\"b\""}}}},
    {"unquoted definition after a quoted word", "x\r\n\"a\",bc\"\r\n", "x",
     Loaded{"x", {{"a", "bc\""}}}},
    {"unquoted word before a quoted definition", "x\r\nya\",\"b\"\r\n", "x",
     Loaded{"x", {{"ya\"", "b"}}}},
    {"byte after a quoted definition that is no line end", "x\r\n\"a\",\"b\";\n\"c\",\"d\"\r\n",
     "x", Loaded{"x", {{"a", "b"}, {";\"c\"", "d"}}}},
    {"pair line with a space before its line end", "x\r\n\"a\",\"b\" \r\n\"c\",\"d\"\r\n", "x",
     Loaded{"x", {{"a", "b"}, {"c", "d"}}}},
    {"unquoted field one byte too long", "x\r\n" + TOO_LONG + ",b", "x", std::nullopt},
    {"bytes 0 do not count against the limit", "x\r\n\"" + LONGEST + "\0\0\",b"s, "x",
     Loaded{"x", {{LONGEST, "b"}}}},
};

class ReadCaseTest : public ::testing::TestWithParam<ReadCase> {};

// The same bytes go through all three ways of reading. The count from checked() is compared with
// the expected list, not with what load() returned, so an error common to both would still show.
TEST_P(ReadCaseTest, CommentAndWholeList) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(comment(c.bytes), c.comment);
  EXPECT_EQ(load(c.bytes), c.loaded);
  EXPECT_EQ(checked(c.bytes), pairCount(c.loaded));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique: "byte 26 first" becomes "byte_26_first". Two fixture names that differ only in
// punctuation or spaces would therefore collide.
std::string caseName(const ReadCase& c) {
  std::string name;
  for (char ch : std::string(c.name)) name += std::isalnum(ch) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadCaseTest, ::testing::ValuesIn(READ_CASES),
                         [](const ::testing::TestParamInfo<ReadCase>& testCase) {
                           return caseName(testCase.param);
                         });

VocabList makeList(const std::string& comment, const std::vector<WordPair>& pairs) {
  VocabList list;
  list.comment = comment;
  for (const auto& [word, definition] : pairs) {
    // Entries are numbered from 1, so the count goes up before the pair is stored: the first pair
    // lands in entry 1, and after two pairs wordCount is 2.
    ++list.wordCount;
    list.word(list.wordCount) = word;
    list.definition(list.wordCount) = definition;
  }
  return list;
}

struct WriteCase {
  const char* name;
  std::string comment;
  std::vector<WordPair> pairs;
  std::string bytes;
};

// The first case spells out its twelve bytes in hex, which pins the CR LF line ends and the quotes
// exactly. "bytes written as they are" shows that nothing is escaped: the word a"b comes out as
// "a"b", which the reader would split into two fields.
const std::vector<WriteCase> WRITE_CASES = {
    {"the twelve-byte example",
     "x",
     {{"a", "b"}},
     "\x78\x0d\x0a\x22\x61\x22\x2c\x22\x62\x22\x0d\x0a"},
    {"empty comment", "", {{"a", "b"}}, "\r\n\"a\",\"b\"\r\n"},
    {"outer spaces and a comma", "c", {{" le, la ", " the "}}, "c\r\n\" le, la \",\" the \"\r\n"},
    {"no pairs", "just a comment", {}, "just a comment\r\n"},
    {"bytes written as they are",
     "q\"\r\n",
     {{"a\"b", "\r\n\x82"}},
     "q\"\r\n\r\n\"a\"b\",\"\r\n\x82\"\r\n"},
    {"several pairs in order",
     "",
     {{"1", "one"}, {"2", "two"}, {"3", "three"}},
     "\r\n\"1\",\"one\"\r\n\"2\",\"two\"\r\n\"3\",\"three\"\r\n"},
};

TEST(ListWriter, WritesTheFileFormat) {
  for (const WriteCase& c : WRITE_CASES) {
    // The cases share one test, so the name in the message is what tells them apart. EXPECT lets
    // the remaining cases run after a failure.
    EXPECT_EQ(listFileBytes(makeList(c.comment, c.pairs)), c.bytes) << c.name;
  }
}

TEST(ListWriter, WritesOnlyPairsUpToWordCount) {
  VocabList list = makeList("x", {{"a", "b"}, {"c", "d"}});
  // The second pair was stored and is not erased; lowering the count alone must keep it out of the
  // file.
  list.wordCount = 1;
  EXPECT_EQ(listFileBytes(list), "x\r\n\"a\",\"b\"\r\n");
}

// Texts without double quotes, bytes 0 and bytes 26 survive a save and a load.
TEST(ListWriter, WhatIsWrittenReadsBack) {
  // These texts hold bytes that have a meaning outside quotes, such as commas, line ends and outer
  // spaces, along with empty texts and two of the greatest length. Quoting alone has to carry them
  // through.
  const std::vector<WordPair> pairs = {
      {" le, la ", "the"}, {"a\r\nb", "\r"},        {"\n", "\n\r"},  {"", ""},
      {"  ", "x  "},       {"\x82t\x82", "summer"}, {"a,b,c", ",,"}, {"\t", "'single'"},
      {LONGEST, LONGEST},
  };
  // Double quotes are fine in the comment, since its line runs up to a CR and quotes mean nothing
  // in it. Only words and definitions have to do without them.
  const std::string comment = "  a comment, with \"quotes\" and blanks  ";
  const std::optional<Loaded> loaded = load(listFileBytes(makeList(comment, pairs)));
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro argument at the comma.
  EXPECT_EQ(loaded, (Loaded{comment, pairs}));
}

TEST(ListReader, ReadsAsManyPairsAsAListHolds) {
  std::string bytes = "x\r\n";
  for (int i = 0; i < MAX_WORDS; ++i) bytes += "\"w" + std::to_string(i) + "\",\"d\"\r\n";
  const std::optional<Loaded> full = load(bytes);
  // ASSERT stops the test here, because the next lines dereference the optional.
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->pairs.size(), static_cast<std::size_t>(MAX_WORDS));
  EXPECT_EQ(full->pairs.back().first, "w" + std::to_string(MAX_WORDS - 1));
  // One pair over the limit makes the whole read fail; the list is not cut down to the pairs that
  // fit.
  EXPECT_EQ(load(bytes + "\"one\",\"more\"\r\n"), std::nullopt);
  EXPECT_EQ(checked(bytes), static_cast<std::size_t>(MAX_WORDS));
  EXPECT_EQ(checked(bytes + "\"one\",\"more\"\r\n"), std::nullopt);
}

TEST(ListReader, HugeDamagedDataFailsCleanly) {
  // This is 40 MiB, or 41,943,040 bytes. The refusal has to be a FileError: running out of memory
  // would throw something the helpers don't catch, and the test would fail.
  const std::size_t size = 40u << 20;
  EXPECT_EQ(load("x\r\n" + std::string(size, ',')), std::nullopt) << "commas";
  EXPECT_EQ(load("x\r\n" + std::string(size, 'a')), std::nullopt) << "one endless unquoted field";
  EXPECT_EQ(comment(std::string(size, 'a')), std::nullopt) << "a comment without an end";
}

// Hands out a buffer like MemoryByteSource and counts how much was taken.
// It may claim a size of its own, as a file does that grows after it was opened.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::string_view bytes) : claimedSize(bytes.size()), source_(bytes) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    // Counts what was really delivered, not the capacity asked for. The call that finds the data
    // at its end adds nothing to handedOut but still counts as a read.
    const std::size_t got = source_.read(buffer, capacity);
    handedOut += got;
    ++reads;
    return got;
  }
  // Returns the claim, which a test may change after construction without changing the bytes that
  // read() delivers.
  std::size_t sizeHint() const override { return claimedSize; }
  std::size_t handedOut = 0;
  std::size_t reads = 0;
  std::size_t claimedSize;

 private:
  MemoryByteSource source_;
};

// A comment read pulls a further piece of the file only when the line may go
// on into it, and never more than the line and one piece.
TEST(ListReader, CommentReadPullsOnlyWhatTheLineNeeds) {
  // Long enough that reading past the needed piece would show up in handedOut.
  const std::string rest(100000, 'r');
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t chunk;
    std::optional<std::string> line;
    std::size_t handedOut;
  };
  // With pieces of 4, "abc\r" ends on the CR, so a second piece is needed to see whether an LF
  // follows: 4 + 4 = 8 bytes. With pieces of 5, the d after the CR already settles it. Byte 26 as
  // the last byte of a piece needs no further look. The line over the limit is given up after
  // eight pieces, 8 * 4096 = 32768, so this number depends on MAX_TEXT_BYTES.
  const std::vector<Case> cases = {
      {"line ends inside the piece", "abc\rd" + rest, 5, "abc", 5},
      {"an LF may follow the CR", "abc\r\nd" + rest, 4, "abc", 8},
      {"the line runs to the end", "abc", 3, "abc", 3},
      {"byte 26 ends the data", "abc\x1a" + rest, 4, "abc", 4},
      {"byte 26 inside the piece", "ab\x1a" + rest, 7, "ab", 7},
      {"a line over the limit", TOO_LONG + "\r\n" + rest, 4096, std::nullopt, 32768},
  };
  for (const Case& c : cases) {
    CountingSource source(c.bytes);
    // A line that fails to be read is no line.
    const std::optional<std::string> line = [&]() -> std::optional<std::string> {
      try {
        return ListReader(source, c.chunk).readLine();
      } catch (const FileError&) {
        return std::nullopt;
      }
    }();
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(source.handedOut, c.handedOut) << c.name;
  }
}

// A file that was empty or small when it was opened and grew meanwhile is
// still read in whole pieces, not in pieces the size it had.
TEST(ListReader, ReadsInWholePiecesWhateverSizeTheSourceClaims) {
  // Bytes 0 are dropped, so the megabyte in the middle makes the file large without adding to any
  // text.
  const std::string bytes = "x\r\n" + std::string(1 << 20, '\0') + "\"a\",\"b\"\r\n";
  for (const std::size_t claimed : {0u, 1u, 5u}) {
    CountingSource source(bytes);
    source.claimedSize = claimed;
    const ListContents contents = readList(source, 10);
    EXPECT_EQ(contents.pairs.size(), 1u) << claimed;
    // The division rounds down, so the 2 leaves room for a partly filled last piece and for a read
    // that finds the end. Pieces of the claimed 1 byte would take over a million reads.
    EXPECT_LE(source.reads, bytes.size() / LIST_CHUNK_BYTES + 2) << claimed;
  }
}

// Every fixture reads the same when the file comes in small pieces, so that
// lines, fields, separators, bytes 0 and byte 26 straddle the pieces' edges.
class ChunkedReadTest : public ::testing::TestWithParam<std::tuple<ReadCase, std::size_t>> {};

// In pieces of 1 byte, every CR LF and every closing quote is cut from what follows it, so the
// reader has to carry its state from piece to piece.
TEST_P(ChunkedReadTest, CommentAndWholeList) {
  const auto& [c, chunk] = GetParam();
  EXPECT_EQ(comment(c.bytes, chunk), c.comment);
  EXPECT_EQ(load(c.bytes, chunk), c.loaded);
  EXPECT_EQ(checked(c.bytes, chunk), pairCount(c.loaded));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ChunkedReadTest,
    ::testing::Combine(::testing::ValuesIn(READ_CASES),
                       ::testing::Values<std::size_t>(1, 2, 3, 7, 64 * 1024)),
    [](const ::testing::TestParamInfo<std::tuple<ReadCase, std::size_t>>& testCase) {
      // Each fixture runs once per piece size, so the size has to be in the name to keep it
      // unique, as in "byte_26_first_in_pieces_of_7".
      return caseName(std::get<0>(testCase.param)) + "_in_pieces_of_" +
             std::to_string(std::get<1>(testCase.param));
    });

// Texts that grew over several pieces keep no more room than they need.
TEST(ListReader, TextsReadInPiecesKeepLittleSpareRoom) {
  VocabList list = makeList(LONGEST, {{LONGEST, std::string(20000, 'd')}, {"a", LONGEST}});
  const std::string bytes = listFileBytes(list);
  for (std::size_t chunk : {std::size_t{7}, std::size_t{4096}, std::size_t{50000}}) {
    // Calls parseList directly because load() copies the texts into a Loaded, and a copy's
    // capacity says nothing about the string that grew while reading. The pointers below avoid
    // copies for the same reason.
    const ListContents contents = parseList(bytes, MAX_WORDS, chunk);
    ASSERT_EQ(contents.pairs.size(), 2u) << chunk;
    for (const std::string* text : {&contents.comment, &contents.pairs[0].first,
                                    &contents.pairs[0].second, &contents.pairs[1].second}) {
      // Allows a sixteenth of the length plus 64 bytes: a text of 20000 may have a capacity of up
      // to 20000 + 1250 + 64 = 21314. Growth by doubling could leave far more unused.
      EXPECT_LE(text->capacity(), text->size() + text->size() / 16 + 64)
          << "pieces of " << chunk << ", text of " << text->size();
    }
  }
}

// Spaces around an unquoted field are counted rather than kept until a byte
// follows them: inner runs still count against the limit, outer ones never do.
TEST(ListReader, LongRunsOfSpacesAroundUnquotedFields) {
  // Longer than MAX_TEXT_BYTES, so a single run counted against a field is enough to make the read
  // fail.
  const std::string spaces(100000, ' ');
  // The spaces between b and c belong to the definition, which comes to 100002 bytes.
  EXPECT_EQ(load("x\r\n\n" + spaces + "a" + spaces + "," + spaces + "b" + spaces + "c" + spaces),
            std::nullopt)
      << "a definition with 100000 inner spaces is too long";
  // The same long runs now stand only outside the texts, so the fields come out as single letters
  // and the limit is not touched.
  EXPECT_EQ(load("x\r\n\n" + spaces + "a" + spaces + ",\n" + spaces + "b" + spaces),
            (Loaded{"x", {{"a", "b"}}}));
}

}  // namespace
}  // namespace lexibox

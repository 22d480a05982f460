// SPDX-License-Identifier: MIT
#include "convert/single_byte_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "convert/utf8_input.h"
#include "support/memory_byte_source.h"

namespace lexibox {
namespace {

const iconv_t NO_CONVERTER =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): the documented value

// An iconv descriptor from `encoding` to UTF-8, closed at the end of the scope.
class ToUtf8 {
 public:
  explicit ToUtf8(const std::string& encoding)
      : descriptor_(::iconv_open("UTF-8", encoding.c_str())) {}
  ~ToUtf8() {
    if (descriptor_ != NO_CONVERTER) ::iconv_close(descriptor_);
  }
  ToUtf8(const ToUtf8&) = delete;
  ToUtf8& operator=(const ToUtf8&) = delete;
  iconv_t get() const { return descriptor_; }

 private:
  iconv_t descriptor_;
};

// One call of a conversion: what it used and made, and whether it stopped
// at a refused byte having made nothing, where Utf8Input reports the byte.
struct Step {
  std::size_t read = 0;
  std::string utf8;
  bool refusedAtOnce = false;
  bool operator==(const Step&) const = default;
};

// The calls it takes to convert `text` with `capacity` bytes of room each
// time, until the text is used up, a byte is refused or nothing fits.
template <typename Convert>
std::vector<Step> stepsOf(std::string_view text, std::size_t capacity, Convert convert) {
  std::vector<Step> steps;
  std::string room(capacity, '\0');
  while (!text.empty()) {
    const TableConversion done = convert(text, room.data(), capacity);
    steps.push_back({done.read, room.substr(0, done.written), done.refused && done.written == 0});
    text.remove_prefix(done.read);
    if (steps.back().refusedAtOnce || (done.read == 0 && done.written == 0)) break;
  }
  return steps;
}

TableConversion byIconv(iconv_t toUtf8, std::string_view text, char* out, std::size_t capacity) {
  std::string input(text);
  char* in = input.data();
  std::size_t inLeft = input.size();
  std::size_t outLeft = capacity;
  const bool stopped =
      ::iconv(toUtf8, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
  return {input.size() - inLeft, capacity - outLeft, stopped && errno == EILSEQ};
}

// Text of every byte `toUtf8` takes alone, in an order of its own, between
// runs of ASCII of every length up to 20, so that runs end at every place
// of an eight-byte word; then a byte it refuses, if it has one, and more.
std::string mixedText(iconv_t toUtf8) {
  std::string taken;
  std::string refused;
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    char out[16];
    if (byIconv(toUtf8, std::string_view(&byte, 1), out, sizeof out).read == 1) {
      taken += byte;
    } else {
      refused += byte;
    }
    ::iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
  }
  std::mt19937 random(7);
  std::string text;
  for (int round = 0; round < 3; ++round) {
    for (const char byte : taken) {
      text.append(random() % 21, static_cast<char>('a' + random() % 26));
      text += byte;
    }
  }
  if (!refused.empty()) text += refused.back() + std::string("after");
  return text;
}

class SingleByteEncoding : public ::testing::TestWithParam<std::string> {};

TEST_P(SingleByteEncoding, ConvertsPieceByPieceAsIconvDoes) {
  const ToUtf8 toUtf8(GetParam());
  ASSERT_NE(toUtf8.get(), NO_CONVERTER);
  const std::optional<SingleByteTable> table = SingleByteTable::of(toUtf8.get());
  ASSERT_TRUE(table.has_value());
  const std::string text = mixedText(toUtf8.get());
  for (const std::size_t capacity : {1u, 2u, 3u, 4u, 5u, 7u, 9u, 31u, 32u, 33u, 65536u}) {
    const auto byTable = [&](std::string_view in, char* out, std::size_t room) {
      return table->convert(in, out, room);
    };
    const auto byItself = [&](std::string_view in, char* out, std::size_t room) {
      return byIconv(toUtf8.get(), in, out, room);
    };
    EXPECT_EQ(stepsOf(text, capacity, byTable), stepsOf(text, capacity, byItself))
        << GetParam() << " with room for " << capacity;
    ::iconv(toUtf8.get(), nullptr, nullptr, nullptr, nullptr);
  }
}

// Seven-bit ASCII refuses half the bytes, ISO-8859-7 a few between its
// letters, EBCDIC moves ASCII's letters to other bytes.
INSTANTIATE_TEST_SUITE_P(Encodings, SingleByteEncoding,
                         ::testing::Values("WINDOWS-1252", "ISO-8859-1", "ISO-8859-7", "KOI8-R",
                                           "CP437", "ASCII", "IBM037"));

// Several bytes to a character, shifts of state, or a letter held back
// until the next byte shows whether a mark composes with it.
TEST(SingleByteTable, NoneForEncodingsNotReadAByteAtATime) {
  for (const char* encoding : {"UTF-8", "UTF-16LE", "UTF-32BE", "SHIFT_JIS", "GB18030", "UTF-7",
                               "ISO-2022-JP", "IBM930", "CP1255", "CP1258", "TCVN"}) {
    const ToUtf8 toUtf8(encoding);
    ASSERT_NE(toUtf8.get(), NO_CONVERTER) << encoding;
    EXPECT_FALSE(SingleByteTable::of(toUtf8.get()).has_value()) << encoding;
  }
}

// A text of windows-1252 longer than one piece of input, read through the
// table as the record splitter reads it and a few bytes at a time.
std::string windows1252Text(std::size_t bytes) {
  const std::string line =
      "caf\xE9 \x9C"
      "uvre \x80 na\xEFve\n";
  std::string text;
  while (text.size() < bytes) text += line;
  return text;
}

std::string readAll(Utf8Input& input, std::size_t capacity) {
  std::string utf8;
  std::string room(capacity, '\0');
  while (const std::size_t got = input.read(room.data(), capacity)) utf8.append(room, 0, got);
  return utf8;
}

TEST(SingleByteInput, ReadsAsIconvConvertsInPiecesOfAnySize) {
  const std::string text = windows1252Text(200'000);
  const ToUtf8 toUtf8("WINDOWS-1252");
  std::string expected(2 * text.size(), '\0');
  const TableConversion whole = byIconv(toUtf8.get(), text, expected.data(), expected.size());
  ASSERT_EQ(whole.read, text.size());
  expected.resize(whole.written);
  for (const std::size_t capacity : {4u, 7u, 65536u}) {
    MemoryByteSource raw(text);
    Utf8Input input(raw, std::string("windows-1252"));
    EXPECT_EQ(readAll(input, capacity), expected) << capacity;
  }
}

TEST(SingleByteInput, ARefusedBytePastTheFirstPieceIsNamedAtItsOffset) {
  std::string text = windows1252Text(100'000);
  const std::size_t at = 70'001;
  text[at] = '\x81';  // no character of windows-1252
  const ToUtf8 toUtf8("WINDOWS-1252");
  std::string before(2 * at, '\0');
  before.resize(byIconv(toUtf8.get(), text.substr(0, at), before.data(), before.size()).written);
  MemoryByteSource raw(text);
  Utf8Input input(raw, std::string("windows-1252"));
  std::string utf8;
  std::string room(65536, '\0');
  try {
    while (const std::size_t got = input.read(room.data(), room.size())) utf8.append(room, 0, got);
    ADD_FAILURE() << "the byte was not refused";
  } catch (const TextDecodingError& error) {
    EXPECT_EQ(std::string(error.what()),
              "byte 0x81 at offset " + std::to_string(at) + " is no character of windows-1252");
  }
  EXPECT_EQ(utf8, before);
}

}  // namespace
}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace lexibox {
namespace {

using Result = Utf8Step::Result;

// One row of the table below: the input bytes and what a single decodeUtf8Step call must report
// for them.
struct StepCase {
  const char* name;
  std::string bytes;
  Result result;
  std::size_t length;
  // Compared only when result is Character; the other rows put 0 here as filler.
  char32_t codePoint;  // for a character
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in StepCase's namespace;
// failures then show the row's name.
void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Utf8Steps, TellCharactersFromCutShortAndMalformedBytes) {
  const StepCase& c = GetParam();
  const Utf8Step step = decodeUtf8Step(c.bytes);
  EXPECT_EQ(step.result, c.result);
  EXPECT_EQ(step.length, c.length);
  if (c.result == Result::Character) {
    EXPECT_EQ(static_cast<std::uint32_t>(step.codePoint), static_cast<std::uint32_t>(c.codePoint));
  }
}

// The length tells how far a step reaches. E2 82 at the end of input is Incomplete with 2, since a
// third byte could still finish it; E2 82 followed by z is Malformed, also with 2, leaving z out.
// In E0 80 80 the second byte already rules out a character, so only the lead counts and the
// length is 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, Utf8Steps,
    ::testing::Values(StepCase{"Ascii", "az", Result::Character, 1, U'a'},
                      StepCase{"TwoBytes", "\xc3\xa9z", Result::Character, 2, 0xE9},
                      StepCase{"ThreeBytes", "\xe2\x82\xac", Result::Character, 3, 0x20AC},
                      StepCase{"FourBytes", "\xf0\x9f\x98\x80", Result::Character, 4, 0x1F600},
                      StepCase{"LastCodePoint", "\xf4\x8f\xbf\xbf", Result::Character, 4, 0x10FFFF},
                      StepCase{"LeadAlone", "\xe2", Result::Incomplete, 1, 0},
                      StepCase{"TwoOfThree", "\xe2\x82", Result::Incomplete, 2, 0},
                      StepCase{"ThreeOfFour", "\xf0\x9f\x98", Result::Incomplete, 3, 0},
                      StepCase{"StrayContinuation", "\x80", Result::Malformed, 1, 0},
                      StepCase{"OverlongLead", "\xc0\x80", Result::Malformed, 1, 0},
                      StepCase{"OverlongThreeBytes", "\xe0\x80\x80", Result::Malformed, 1, 0},
                      StepCase{"Surrogate", "\xed\xa0\x80", Result::Malformed, 1, 0},
                      StepCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", Result::Malformed, 1, 0},
                      StepCase{"NoLeadByte", "\xff", Result::Malformed, 1, 0},
                      StepCase{"BrokenOffAfterTwo", "\xe2\x82z", Result::Malformed, 2, 0},
                      StepCase{"BrokenOffAfterThree", "\xf0\x9f\x98z", Result::Malformed, 3, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Utf8, EncodingAndDecodingAgreeAcrossEveryLength) {
  // The values sit at the edges where the encoded length changes: 0x7FF is the last to fit two
  // bytes, 0x800 the first to need three, 0x10000 the first to need four.
  for (const char32_t codePoint : {U'\0', U'~', char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                                   char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string bytes;
    appendUtf8(bytes, codePoint);
    const auto decoded = decodeUtf8(bytes, 0);
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(decoded.has_value()) << std::hex << static_cast<std::uint32_t>(codePoint);
    EXPECT_EQ(static_cast<std::uint32_t>(decoded->codePoint),
              static_cast<std::uint32_t>(codePoint));
    EXPECT_EQ(decoded->length, bytes.size());
  }
}

TEST(Utf8, ACharacterCutShortByTheEndOfTextIsNone) {
  // Offset 3 is the lead byte C3, just past "caf"; with A9 after it, the pair gives 0xE9.
  EXPECT_FALSE(decodeUtf8("caf\xc3", 3).has_value());
  const auto whole = decodeUtf8("caf\xc3\xa9", 3);
  ASSERT_TRUE(whole.has_value()) << "the whole character";
  EXPECT_EQ(whole->codePoint, char32_t{0xE9});
}

}  // namespace
}  // namespace lexibox

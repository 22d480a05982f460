// SPDX-License-Identifier: MIT
#include "text/combining_mark_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lexibox {
namespace {

// Checks that CombiningMarkRun, fed one character at a time, accepts 30 marks in a row and refuses
// those beyond. Each RunCase pairs a text, mostly built with marks(), with the positions that
// take() must refuse, and one parameterized test runs them all. A separate test covers reset().
constexpr char32_t ACUTE = 0x0301;             // above, class 230
constexpr char32_t GRAVE_BELOW = 0x0316;       // below, class 220
constexpr char32_t DIALYTIKA_TONOS = 0x0344;   // decomposes into two marks
constexpr char32_t HALFWIDTH_VOICED = 0xFF9E;  // a starter whose compatibility form is a mark
constexpr char32_t C_CEDILLA_ACUTE = 0x1E09;   // c and two marks, once decomposed

// Repeats the pattern in turn until `count` characters are out: two marks and a count of 3 give
// first, second, first. The count is of characters, not of marks after decomposition, and the
// pattern must not be empty unless the count is 0.
std::u32string marks(std::u32string pattern, std::size_t count) {
  std::u32string out;
  for (std::size_t i = 0; i < count; ++i) out += pattern[i % pattern.size()];
  return out;
}

struct RunCase {
  const char* name;
  std::u32string text;
  // Positions count from 0, so after one base letter the 31st mark stands at position 31; without
  // a base it stands at 30.
  std::vector<std::size_t> past;  // the positions that carry a run past the bound
};
void PrintTo(const RunCase& c, std::ostream* out) {
  *out << c.name;
}

class MarkRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(MarkRuns, FindsTheCharactersPastTheBound) {
  const RunCase& c = GetParam();
  CombiningMarkRun run;
  std::vector<std::size_t> past;
  for (std::size_t i = 0; i < c.text.size(); ++i) {
    // The loop goes on after a refusal, so the result shows every position past the bound and not
    // just the first.
    if (!run.take(c.text[i])) past.push_back(i);
  }
  EXPECT_EQ(past, c.past);
}

// Where characters decompose, the marks are what counts. Fifteen DIALYTIKA_TONOS make 30 marks at
// positions 1 to 15, so the ACUTE at 16 is refused. C_CEDILLA_ACUTE brings two marks of its own,
// so 28 more fill the run and the one at position 29 is refused.
INSTANTIATE_TEST_SUITE_P(
    StreamSafe, MarkRuns,
    ::testing::Values(
        RunCase{"ThirtyMixedMarks", U"a" + marks({ACUTE, GRAVE_BELOW}, 30) + U"b", {}},
        RunCase{"ThirtyOneMixedMarks", U"a" + marks({ACUTE, GRAVE_BELOW}, 32) + U"b", {31, 32}},
        RunCase{"ThirtyMarksWithoutABase", marks({ACUTE}, 31), {30}},
        RunCase{"ALetterBeginsANewRun", U"a" + marks({ACUTE}, 20) + U"b" + marks({ACUTE}, 20), {}},
        RunCase{"ALetterAfterTooManyMarksIsFine", U"a" + marks({ACUTE}, 31) + U"b" + U"c", {31}},
        RunCase{
            "MarksCountedAfterDecomposition", U"a" + marks({DIALYTIKA_TONOS}, 15) + ACUTE, {16}},
        RunCase{"CompatibilityFormsCount", U"a" + marks({HALFWIDTH_VOICED}, 31), {31}},
        RunCase{"MarksInsideALetterBeginTheRun",
                std::u32string(1, C_CEDILLA_ACUTE) + marks({ACUTE}, 29),
                {29}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CombiningMarkRun, ResetForgetsTheRun) {
  CombiningMarkRun run;
  // Fills the run exactly to its bound, so that without the reset the next mark would be refused.
  for (char32_t mark : marks({ACUTE}, 30)) ASSERT_TRUE(run.take(mark));
  run.reset();
  EXPECT_TRUE(run.take(ACUTE));
}

}  // namespace
}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "quiz/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "quiz/clock_seconds.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

// Checks the number generator behind the quiz and the clock value that seeds it. A reseed replaces
// bits 8 to 23 of the 24-bit state with a mix of the seed's double pattern and keeps the low byte,
// and a draw then steps the state and returns it divided by 2^24. The kept low byte carries
// history from draw to draw, so the order of reseed and next matters, and equal seeds can still
// give different numbers.
TEST(RandomGeneratorTest, WorkedExampleFromNoonAtProgramStart) {
  RandomGenerator random;
  EXPECT_EQ(random.state(), 327680u);
  random.reseed(43200.0);
  EXPECT_EQ(random.state(), 5825792u);
  EXPECT_FLOAT_EQ(random.next(), 9236419.0f / 16777216.0f);
  EXPECT_EQ(random.state(), 9236419u);

  random.reseed(43200.0);
  // The draw above left 9236419, whose low byte is 195, so the same seed now gives 5825792 + 195.
  EXPECT_EQ(random.state(), 5825987u) << "the low byte 195 is kept";
  random.next();
  EXPECT_EQ(random.state(), 7846266u);

  random.reseed(43200.0);
  random.next();
  EXPECT_EQ(random.state(), 4150869u);
}

TEST(RandomGeneratorTest, NextIsTheCongruenceModuloTwoToThe24th) {
  struct Case {
    std::uint32_t from;
    std::uint32_t to;
  };
  // 16777215 is -1 modulo 2^24: 12820163 - 16598013 + 16777216.
  for (const Case& c : {Case{0, 12820163}, Case{1, 12640960}, Case{16777215, 12999366}}) {
    RandomGenerator random(c.from);
    const float result = random.next();
    EXPECT_EQ(random.state(), c.to) << "from " << c.from;
    // Exact equality holds because a state below 2^24 fits a float's 24-bit significand and the
    // divisor is a power of two.
    EXPECT_EQ(result, static_cast<float>(c.to) / 16777216.0f) << "from " << c.from;
    EXPECT_LT(result, 1.0f);
  }
}

TEST(RandomGeneratorTest, ReseedMixesTheTwoHighWordsOfTheDoublePattern) {
  struct Case {
    double seed;
    std::uint32_t upper;  // expected new bits 8..23
    const char* pattern;
  };
  const Case cases[] = {
      {0.0, 0x0000, "0000000000000000"},
      {1.0, 0x3FF0, "3FF0000000000000"},
      {-1.0, 0xBFF0, "BFF0000000000000"},
      {43200.0, 0x58E5, "40E5180000000000"},
      {43200.5, 0x58F5, "40E5181000000000"},
      {0.1, 0xA620, "3FB999999999999A: the low 32 bits play no part"},
  };
  for (const Case& c : cases) {
    RandomGenerator random(0xABCDEF);
    random.reseed(c.seed);
    // For 43200.0 the top words are 40E5 and 1800, and their exclusive or is 58E5. EF is the low
    // byte of the starting state.
    EXPECT_EQ(random.state(), (c.upper << 8) | 0xEF) << c.pattern;
  }
}

TEST(RandomGeneratorTest, LowByteRunsThroughAll256ValuesWithinOneClockStep) {
  RandomGenerator random;
  std::set<std::uint32_t> states;
  std::set<std::uint32_t> lowBytes;
  random.reseed(43200.0);
  random.next();
  const std::uint32_t first = random.state();
  // The new low byte depends on the old one alone, so 0 leads to 195, then 122, and so on through
  // all 256 values.
  for (int draw = 0; draw < 256; ++draw) {
    states.insert(random.state());
    lowBytes.insert(random.state() & 0xFF);
    random.reseed(43200.0);
    random.next();
  }
  EXPECT_EQ(states.size(), 256u);
  EXPECT_EQ(lowBytes.size(), 256u);
  EXPECT_EQ(random.state(), first) << "the 257th draw repeats the first";
}

TEST(RandomGeneratorTest, TwoDrawsInOneClockStepDiffer) {
  ScriptedPlatform platform;
  platform.setTimeOfDay({9, 30, 15, 42});
  RandomGenerator random;
  random.reseed(clockSeconds(platform));
  const float first = random.next();
  random.reseed(clockSeconds(platform));
  EXPECT_NE(random.next(), first);
}

TEST(ClockSecondsTest, TimeOfDayInSecondsSinceMidnight) {
  struct Case {
    TimeOfDay time;
    float seconds;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0.0f},  {{12, 0, 0, 0}, 43200.0f},     {{1, 2, 3, 4}, 3723.04f},
      {{0, 0, 0, 1}, 0.01f}, {{23, 59, 59, 99}, 86399.99f}, {{13, 45, 30, 50}, 49530.5f},
  };
  ScriptedPlatform platform;
  for (const Case& c : cases) {
    platform.setTimeOfDay(c.time);
    // The comparison is exact, with no tolerance for rounding.
    EXPECT_EQ(clockSeconds(platform), c.seconds) << c.time.hours << ":" << c.time.minutes << ":"
                                                 << c.time.seconds << "." << c.time.hundredths;
  }
}

}  // namespace
}  // namespace lexibox

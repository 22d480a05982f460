// SPDX-License-Identifier: MIT
#include "quiz/draw_word.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "quiz/random_generator.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

TEST(WordNumberForTest, IsTheExactFloorOfStateTimesWordCountOverTwoToThe24th) {
  struct Case {
    std::uint32_t state;
    int wordCount;
    int word;
  };
  const Case cases[] = {
      {0, 10, 1},
      {16777215, 1, 1},
      {16777215, 500, 500},
      {8388607, 2, 1},
      {8388608, 2, 2},
      {9236419, 10, 6},
      // 8623489 * 500 is 257 * 2^24 - 12: just below 257, so word 257. In
      // single precision the product rounds up to 257.0 and would give 258.
      {8623489, 500, 257},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordNumberFor(c.state, c.wordCount), c.word)
        << "state " << c.state << ", " << c.wordCount << " words";
  }
}

class DrawWordTest : public ::testing::Test {
 protected:
  int draw(int slot, int wordCount) {
    return drawWord(slot, answeredRight, wordCount, platform, random);
  }

  ScriptedPlatform platform;  // 12:00:00.00 unless a test sets another time
  RandomGenerator random;
  AnsweredRight answeredRight{};
};

TEST_F(DrawWordTest, DrawsOfTheWorkedExampleAtNoon) {
  EXPECT_EQ(draw(1, 10), 6);
  EXPECT_EQ(draw(1, 10), 5);
  EXPECT_EQ(draw(1, 10), 3);
  EXPECT_EQ(random.state(), 4150869u);
}

TEST_F(DrawWordTest, WordAnsweredRightIsRejectedAndTheNextAttemptTaken) {
  answeredRight[1] = 6;
  EXPECT_EQ(draw(2, 10), 5);
  EXPECT_EQ(random.state(), 7846266u) << "exactly two attempts";
}

TEST_F(DrawWordTest, WordOnlyAnsweredWrongCanComeStraightBack) {
  // Five words at noon: the first two draws both give word 3. A wrong answer
  // leaves slot 1 open, so nothing is rejected and word 3 is asked again at
  // once; only a right answer keeps it out.
  EXPECT_EQ(draw(1, 5), 3);
  EXPECT_EQ(draw(1, 5), 3);
  EXPECT_EQ(draw(1, 5), 2);
  EXPECT_EQ(draw(1, 5), 4);
}

TEST_F(DrawWordTest, WordAnsweredRightIsSkippedAmongTheSameDraws) {
  answeredRight[1] = 3;
  EXPECT_EQ(draw(2, 5), 2);  // the two draws of word 3 are both passed over
  EXPECT_EQ(draw(2, 5), 4);
}

TEST_F(DrawWordTest, LastWordLeftIsFoundWhicheverItIs) {
  constexpr int WORDS = 10;
  for (int left = 1; left <= WORDS; ++left) {
    answeredRight = {};
    int slot = 1;
    for (int word = 1; word <= WORDS; ++word) {
      if (word != left) answeredRight[slot++] = word;
    }
    EXPECT_EQ(draw(slot, WORDS), left);
  }
}

TEST_F(DrawWordTest, WordOutOfReachOfOneClockStepIsFoundOnceTheClockMoves) {
  // One clock step gives only 256 different states, too few to reach each of
  // 500 words: the draw must wait for the time of day to move on.
  platform.setRunningTimeOfDay({12, 0, 0, 0});
  constexpr int WORDS = 500;
  for (int left : {1, 137, 250, 499, 500}) {
    answeredRight = {};
    int slot = 1;
    for (int word = 1; word <= WORDS; ++word) {
      if (word != left) answeredRight[slot++] = word;
    }
    EXPECT_EQ(draw(slot, WORDS), left);
  }
}

}  // namespace
}  // namespace lexibox

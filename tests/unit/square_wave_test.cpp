// SPDX-License-Identifier: MIT
#include "platform/square_wave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace lexibox {
namespace {

using std::chrono::milliseconds;

// The frames, from the tone's first one, at which the wave changes sign.
std::vector<long> signChanges(const std::vector<std::int16_t>& samples) {
  std::vector<long> changes;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) changes.push_back(static_cast<long>(i));
  }
  return changes;
}

TEST(SquareWaveTest, HighForTheFirstHalfOfEachPeriodThenLow) {
  // 441 Hz at 44,100 frames a second: a period of exactly 100 frames.
  std::vector<std::int16_t> samples(300);
  SquareWave(441).fill(samples, 0);
  EXPECT_EQ(signChanges(samples), (std::vector<long>{50, 100, 150, 200, 250}));
  EXPECT_EQ(samples.front(), SquareWave::AMPLITUDE);
  EXPECT_EQ(samples[50], -SquareWave::AMPLITUDE);
  for (const std::int16_t sample : samples) {
    ASSERT_EQ(sample < 0 ? -sample : sample, SquareWave::AMPLITUDE)
        << "a square wave has two levels";
  }
}

TEST(SquareWaveTest, ChunksJoinIntoTheSameWaveAsOneFill) {
  // A tone is written in chunks; a chunk that restarted the period would
  // click at every seam.
  const SquareWave wave(40);
  std::vector<std::int16_t> whole(3000);
  wave.fill(whole, 0);
  std::vector<std::int16_t> pieced;
  for (long first = 0; first < 3000; first += 1024) {
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(std::min(1024L, 3000 - first)));
    wave.fill(chunk, first);
    pieced.insert(pieced.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(pieced, whole);
}

TEST(SquareWaveTest, FramesForADurationAtTheSampleRate) {
  EXPECT_EQ(SquareWave::framesFor(milliseconds(1000)), 44100);
  EXPECT_EQ(SquareWave::framesFor(std::chrono::microseconds(5500)), 243);  // 242.55 rounded
  EXPECT_EQ(SquareWave::framesFor(milliseconds(0)), 0);
}

}  // namespace
}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace lexibox {

// The sound of every tone: a square wave of 16-bit mono samples, high for
// the first half of each period and low for the second. The speakers share
// it, so a tone sounds the same whichever backend plays or records it.
class SquareWave {
 public:
  static constexpr unsigned SAMPLE_RATE = 44100;  // frames a second
  static constexpr std::int16_t AMPLITUDE = 8000;

  explicit SquareWave(int hertz) : hertz_(hertz) {}

  // The number of frames a tone of `duration` lasts.
  static long framesFor(std::chrono::nanoseconds duration);

  // Fills `samples` with the wave from frame `first` of the tone on, so that
  // a tone written in chunks continues each period across their seams.
  void fill(std::span<std::int16_t> samples, long first) const;

 private:
  int hertz_;  // the frequency of the wave
};

}  // namespace lexibox

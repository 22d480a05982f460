// SPDX-License-Identifier: MIT
#include "platform/square_wave.h"

#include <cmath>

namespace lexibox {

// Converts a tone's duration to a rounded frame count and computes each sample from its frame
// number alone, keeping no phase between calls.
long SquareWave::framesFor(std::chrono::nanoseconds duration) {
  return std::lround(std::chrono::duration<double>(duration).count() * SAMPLE_RATE);
}

void SquareWave::fill(std::span<std::int16_t> samples, long first) const {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<long long>(first) + static_cast<long long>(i);
    // Counts half periods, even ones high: at 441 Hz frames 0 to 49 give 0, frames 50 to 99 give
    // 1.
    const bool high = (frame * 2 * hertz_ / SAMPLE_RATE) % 2 == 0;
    samples[i] = high ? AMPLITUDE : static_cast<std::int16_t>(-AMPLITUDE);
  }
}

}  // namespace lexibox

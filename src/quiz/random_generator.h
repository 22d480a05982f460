// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace lexibox {

// The quiz's 24-bit linear congruential generator. One instance lives for the
// whole program; the quiz reseeds it from the time of day before every draw,
// and its low 8 bits carry over from draw to draw.
class RandomGenerator {
 public:
  // The state every program starts with.
  static constexpr std::uint32_t START_STATE = 0x050000;

  RandomGenerator() = default;
  // Starts from `state` (only its low 24 bits count); for tests.
  explicit RandomGenerator(std::uint32_t state) : state_(state & STATE_MASK) {}

  // Replaces the upper 16 bits of the state with the exclusive-or of the two
  // high 16-bit words of `seed`'s IEEE 754 pattern; keeps the low 8 bits.
  void reseed(double seed);
  // Advances the state and returns it divided by 2^24, a value in [0, 1).
  float next();

  std::uint32_t state() const { return state_; }

 private:
  static constexpr std::uint32_t STATE_MASK = 0xFFFFFF;
  std::uint32_t state_ = START_STATE;
};

}  // namespace lexibox

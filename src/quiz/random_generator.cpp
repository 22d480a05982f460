// SPDX-License-Identifier: MIT
#include "quiz/random_generator.h"

#include <bit>

namespace lexibox {
namespace {

constexpr std::uint32_t MULTIPLIER = 0xFD43FD;
constexpr std::uint32_t INCREMENT = 0xC39EC3;
constexpr float STATE_RANGE = 16777216.0f;  // 2^24

}  // namespace

void RandomGenerator::reseed(double seed) {
  const auto bits = std::bit_cast<std::uint64_t>(seed);
  const auto mixed = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFF);
  state_ = (mixed << 8) | (state_ & 0xFF);
}

float RandomGenerator::next() {
  // 64-bit product: the 24-bit state times the 24-bit multiplier needs 48 bits.
  state_ =
      static_cast<std::uint32_t>((std::uint64_t{state_} * MULTIPLIER + INCREMENT) & STATE_MASK);
  return static_cast<float>(state_) / STATE_RANGE;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lists/vocab_list.h"

namespace lexibox {

class Clock;
class RandomGenerator;

// The word number answered right in each question slot 1..MAX_WORDS, 0 while
// the slot is open; slot 0 is never used.
struct AnsweredRight {
  std::array<int, MAX_WORDS + 1> slots{};  // slots[k]: the word of slot k, or 0

  // The word of slot `slot`; out of range throws.
  int& operator[](int slot) { return slots.at(static_cast<std::size_t>(slot)); }
  int operator[](int slot) const { return slots.at(static_cast<std::size_t>(slot)); }
};

// The word number 1..wordCount that a generator state stands for:
// floor(state * wordCount / 2^24) + 1, computed exactly.
int wordNumberFor(std::uint32_t state, int wordCount);

// Draws a word number in 1..wordCount that is none of answeredRight[1] to
// answeredRight[slot], reseeding `random` from the time of day before every
// attempt. `wordCount` must be at least 1 and leave a word to draw.
int drawWord(int slot, const AnsweredRight& answeredRight, int wordCount, Clock& clock,
             RandomGenerator& random);

}  // namespace lexibox

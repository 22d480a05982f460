#pragma once

#include <array>
#include <cstdint>

#include "lists/vocab_list.h"

namespace lexibox {

class Clock;
class RandomGenerator;

// Entry k holds the word number answered right in question slot k, or 0;
// index 0 is never used.
using AnsweredRight = std::array<int, MAX_WORDS + 1>;

// The word number 1..wordCount that a generator state stands for:
// floor(state * wordCount / 2^24) + 1, computed exactly.
int wordNumberFor(std::uint32_t state, int wordCount);

// Draws a word number in 1..wordCount that is none of answeredRight[1] to
// answeredRight[slot], reseeding `random` from the time of day before every
// attempt. `wordCount` must be at least 1 and leave a word to draw.
int drawWord(int slot, const AnsweredRight& answeredRight, int wordCount, Clock& clock,
             RandomGenerator& random);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "quiz/draw_word.h"

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "quiz/clock_seconds.h"
#include "quiz/random_generator.h"

namespace lexibox {
namespace {

// Within one step of the clock the states repeat after this many draws.
constexpr int DRAWS_PER_CYCLE = 256;
// One step of the time of day.
constexpr std::chrono::milliseconds CLOCK_STEP{10};

bool alreadyAnswered(int word, int slot, const AnsweredRight& answeredRight) {
  const auto first = answeredRight.slots.begin() + 1;
  return std::find(first, first + slot, word) != first + slot;
}

}  // namespace

int wordNumberFor(std::uint32_t state, int wordCount) {
  return static_cast<int>((std::uint64_t{state} * static_cast<std::uint64_t>(wordCount)) >> 24) + 1;
}

int drawWord(int slot, const AnsweredRight& answeredRight, int wordCount, Clock& clock,
             RandomGenerator& random) {
  for (int attempt = 1;; ++attempt) {
    random.reseed(clockSeconds(clock));
    random.next();
    const int word = wordNumberFor(random.state(), wordCount);
    if (!alreadyAnswered(word, slot, answeredRight)) return word;
    // A whole cycle without a word still to ask: only a later time of day can
    // give one, so let the clock move instead of spinning on the processor.
    if (attempt % DRAWS_PER_CYCLE == 0) clock.sleepFor(CLOCK_STEP);
  }
}

}  // namespace lexibox

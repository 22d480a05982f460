// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace lexibox {

// The most combining marks (non-starters) in a row that the program takes:
// the bound of Unicode's Stream-Safe Text Format (UAX #15). Normalising
// text within it costs time in proportion to its length; without it,
// reordering one long run of marks costs time in the square of the run.
inline constexpr std::size_t MOST_COMBINING_MARKS = 30;

// Counts the combining marks in a row of a text, character by character, as
// the Stream-Safe Text Format counts them: by the compatibility
// decomposition of each character, whose leading non-starters carry the run
// on and whose trailing non-starters begin the next one.
class CombiningMarkRun {
 public:
  // Takes the next character; false when it carries the run past
  // MOST_COMBINING_MARKS. Once past, every further character is past too
  // until one that is not only non-starters begins a new run.
  bool take(char32_t codePoint);
  // Forgets the run, as at the start of a text.
  void reset();

 private:
  std::size_t nonStarters_ = 0;
  bool past_ = false;
};

}  // namespace lexibox

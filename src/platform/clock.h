// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace lexibox {

// The local time of day, to the hundredth of a second.
struct TimeOfDay {
  int hours = 0;       // 0..23
  int minutes = 0;     // 0..59
  int seconds = 0;     // 0..59
  int hundredths = 0;  // 0..99
};

// Monotonic time for pauses and tone lengths, and the wall-clock time of day
// for reseeding the random generator.
class Clock {
 public:
  virtual ~Clock() = default;

  // Time since an arbitrary fixed start; never goes back.
  virtual std::chrono::nanoseconds now() = 0;

  // Sleeps for `duration` (does nothing for zero or negative durations).
  virtual void sleepFor(std::chrono::nanoseconds duration) = 0;

  // The local time of day.
  virtual TimeOfDay timeOfDay() = 0;
};

// The PC timer ticks 18.2 times a second; pauses and tones are counted in ticks.
inline constexpr double TICKS_PER_SECOND = 18.2;

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clock.h"

namespace lexibox {

// The machine's clocks: a monotonic one for durations, and the C library's
// local time for the time of day (so that time-faking tools reach it).
class SystemClock : public Clock {
 public:
  // Monotonic time since an arbitrary fixed start.
  std::chrono::nanoseconds now() override;
  // Sleeps the whole duration, also when a signal interrupts the sleep.
  void sleepFor(std::chrono::nanoseconds duration) override;
  // The local time of day from the real-time clock.
  TimeOfDay timeOfDay() override;
};

}  // namespace lexibox

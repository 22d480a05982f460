// SPDX-License-Identifier: MIT
#include "quiz/clock_seconds.h"

#include "platform/clock.h"

namespace lexibox {

float clockSeconds(Clock& clock) {
  const TimeOfDay time = clock.timeOfDay();
  const long hundredths =
      ((time.hours * 60L + time.minutes) * 60L + time.seconds) * 100L + time.hundredths;
  // The double quotient is never close enough to a midpoint between two
  // floats for the second rounding to differ from rounding the exact value.
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

}  // namespace lexibox

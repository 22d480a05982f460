// SPDX-License-Identifier: MIT
#include "platform/system_clock.h"

#include <ctime>
#include <thread>

namespace lexibox {

std::chrono::nanoseconds SystemClock::now() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

void SystemClock::sleepFor(std::chrono::nanoseconds duration) {
  // Sleeps on after a signal interrupted it, and returns at once for a
  // duration that is not positive.
  std::this_thread::sleep_for(duration);
}

TimeOfDay SystemClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace lexibox

#include "platform/system_clock.h"

#include <cerrno>
#include <ctime>

namespace lexibox {

std::chrono::nanoseconds SystemClock::now() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

void SystemClock::sleepFor(std::chrono::nanoseconds duration) {
  if (duration <= std::chrono::nanoseconds::zero()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  timespec remaining{static_cast<std::time_t>(seconds.count()),
                     static_cast<long>((duration - seconds).count())};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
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

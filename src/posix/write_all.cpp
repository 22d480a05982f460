// SPDX-License-Identifier: MIT
#include "posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lexibox {
namespace {

// Small enough that a descriptor that polls writable takes a whole piece
// even when its buffer is nearly full, so that the write itself never waits.
constexpr std::size_t BOUNDED_PIECE = 16;
constexpr long NANOSECONDS_PER_MILLISECOND = 1'000'000;
constexpr long NANOSECONDS_PER_SECOND = 1'000'000'000;

timespec monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Milliseconds left until `deadline`, rounded up; 0 once it has passed.
int millisecondsUntil(const timespec& deadline) {
  const timespec now = monotonicNow();
  const long long left = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000 +
                         (deadline.tv_nsec - now.tv_nsec + NANOSECONDS_PER_MILLISECOND - 1) /
                             NANOSECONDS_PER_MILLISECOND;
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

// Waits until `fd` takes output or `deadline` passes; true when it takes output.
bool writableBefore(int fd, const timespec& deadline) {
  for (;;) {
    pollfd output{fd, POLLOUT, 0};
    const int ready = poll(&output, 1, millisecondsUntil(deadline));
    if (ready > 0) return (output.revents & POLLOUT) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

timespec monotonicDeadlineIn(long milliseconds) {
  timespec deadline = monotonicNow();
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += (milliseconds % 1000) * NANOSECONDS_PER_MILLISECOND;
  if (deadline.tv_nsec >= NANOSECONDS_PER_SECOND) {
    deadline.tv_nsec -= NANOSECONDS_PER_SECOND;
    ++deadline.tv_sec;
  }
  return deadline;
}

bool writeAllBefore(int fd, std::string_view bytes, const timespec& deadline) {
  while (!bytes.empty()) {
    if (!writableBefore(fd, deadline)) return false;
    const std::size_t piece = std::min(bytes.size(), BOUNDED_PIECE);
    const ssize_t written = ::write(fd, bytes.data(), piece);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace lexibox

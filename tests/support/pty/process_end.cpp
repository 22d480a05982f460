// SPDX-License-Identifier: MIT
#include "support/pty/process_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace lexibox::e2e {

bool processEndsWithin(pid_t pid, std::chrono::milliseconds timeout) {
  // By system call: the C library's header of this release lacks C linkage.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return false;
  pollfd ended{pidfd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&ended, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  close(pidfd);
  return ready > 0;
}

}  // namespace lexibox::e2e

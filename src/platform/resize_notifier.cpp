// SPDX-License-Identifier: MIT
#include "platform/resize_notifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace lexibox {
namespace {

// The handler can reach only file-scope data: the pipe's write end and the
// disposition to put back.
volatile std::sig_atomic_t writeFd = -1;
struct sigaction previousAction {};

void onResize(int) {
  const int savedErrno = errno;
  const char byte = 'r';
  if (writeFd >= 0) {
    // A full pipe already holds a wake-up; losing this one is harmless.
    [[maybe_unused]] const ssize_t written = write(writeFd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

ResizeNotifier::ResizeNotifier() {
  if (writeFd != -1) throw std::logic_error("the resize notifier is already installed");
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot open a pipe");
  readFd_ = fds[0];
  writeFd = fds[1];
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGWINCH, &action, &previousAction) != 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    writeFd = -1;
    throw std::system_error(error, std::generic_category(), "installing the resize handler");
  }
}

ResizeNotifier::~ResizeNotifier() {
  sigaction(SIGWINCH, &previousAction, nullptr);
  close(writeFd);
  writeFd = -1;
  close(readFd_);
}

bool ResizeNotifier::takeResize() {
  bool resized = false;
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace lexibox

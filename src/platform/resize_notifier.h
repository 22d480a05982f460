// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

// Turns SIGWINCH into a readable file descriptor (a self-pipe), so that a
// terminal resize wakes the same poll() that waits for keys, whenever it
// happens. Only one may exist at a time.
class ResizeNotifier {
 public:
  // Opens the pipe and installs the handler.
  ResizeNotifier();
  // Puts the earlier SIGWINCH disposition back and closes the pipe.
  ~ResizeNotifier();
  ResizeNotifier(const ResizeNotifier&) = delete;
  ResizeNotifier& operator=(const ResizeNotifier&) = delete;

  // The descriptor to poll for reading.
  int fd() const { return readFd_; }

  // Whether the terminal was resized since the last call; empties the pipe.
  bool takeResize();

 private:
  int readFd_ = -1;
};

}  // namespace lexibox

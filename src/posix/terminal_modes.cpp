// SPDX-License-Identifier: MIT
#include "posix/terminal_modes.h"

#include <cerrno>
#include <system_error>

#include "posix/retry.h"

namespace lexibox {

// Reads, derives and sets terminal modes as separate steps: rawInputModes changes only its own
// copy, so the modes first read stay available for setTerminalModes to put back.
termios terminalModes(int fd) {
  termios modes{};
  if (retryOnInterrupt([&] { return tcgetattr(fd, &modes); }) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  return modes;
}

termios rawInputModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
  // With VTIME 0, read() waits without a time limit until one byte is there.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void setTerminalModes(int fd, const termios& modes) {
  if (retryOnInterrupt([&] { return tcsetattr(fd, TCSANOW, &modes); }) != 0) {
    throw std::system_error(errno, std::generic_category(), "setting the terminal modes");
  }
}

}  // namespace lexibox

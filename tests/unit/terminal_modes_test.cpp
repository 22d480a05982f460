// SPDX-License-Identifier: MIT
#include "posix/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace lexibox {
namespace {

// A fresh pseudo-terminal; its far end stands for the user's terminal.
class PseudoTerminal {
 public:
  // A failure is not reported here: terminal_ stays -1, so a test must check fd() before using it.
  // The far end can be opened only after grantpt and unlockpt. O_NOCTTY keeps either end from
  // becoming the test process's controlling terminal.
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  // The object owns both descriptors; a copy would close them a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  int fd() const { return terminal_; }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

TEST(TerminalModes, RawInputTakesEveryKeyAndLeavesOutputAlone) {
  termios cooked{};
  cooked.c_iflag = IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_lflag = ISIG | ICANON | ECHO | IEXTEN | ECHOE;
  // These start values differ from the expected 1 and 0, under which a read waits for at least one
  // byte with no timeout.
  cooked.c_cc[VMIN] = 0;
  cooked.c_cc[VTIME] = 5;
  const termios raw = rawInputModes(cooked);
  // BRKINT and ECHOE survive, which shows that only chosen flags are cleared and the rest are
  // passed through.
  EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(BRKINT));
  EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ECHOE));
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(TerminalModes, SetModesAreTheModesReadBack) {
  const PseudoTerminal pty;
  ASSERT_GE(pty.fd(), 0);
  const termios before = terminalModes(pty.fd());
  ASSERT_NE(before.c_lflag & ICANON, 0u) << "a new terminal starts cooked";
  setTerminalModes(pty.fd(), rawInputModes(before));
  const termios after = terminalModes(pty.fd());
  EXPECT_EQ(after.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
  EXPECT_EQ(after.c_iflag & (IXON | ICRNL), 0u);
  setTerminalModes(pty.fd(), before);
  EXPECT_EQ(terminalModes(pty.fd()).c_lflag, before.c_lflag);
}

TEST(TerminalModes, ADescriptorThatIsNoTerminalIsAnError) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A pipe end is open and valid, so the error comes from its not being a terminal.
  EXPECT_THROW(terminalModes(fds[0]), std::system_error);
  EXPECT_THROW(setTerminalModes(fds[0], termios{}), std::system_error);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace lexibox

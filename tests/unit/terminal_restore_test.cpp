// SPDX-License-Identifier: MIT
#include "platform/terminal_restore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace lexibox {
namespace {

// Two undo strings that fill most of the buffer, so that copying one takes
// a while and a signal often lands in the middle of it.
const std::string FIRST_UNDO(200, 'a');
const std::string SECOND_UNDO(200, 'b');
constexpr char READY = '!';
constexpr int ROUNDS = 30;

// The child: takes the terminal raw and swaps the undo bytes for ever.
[[noreturn]] void swapForEver() {
  TerminalRestore restore(STDIN_FILENO);
  restore.setUndoBytes(FIRST_UNDO);
  termios raw{};
  tcgetattr(STDIN_FILENO, &raw);
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &READY, 1);
  for (;;) {
    restore.setUndoBytes(SECOND_UNDO);
    restore.setUndoBytes(FIRST_UNDO);
  }
}

// Everything the terminal's other end receives until the child is gone.
std::string readUntilClosed(int master) {
  std::string received;
  char buffer[512];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) break;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;  // EIO once the child's side is closed
    received.append(buffer, static_cast<std::size_t>(count));
  }
  return received;
}

// Reads until the child has said it is ready; false if it never does.
bool waitForReady(int master) {
  char byte = 0;
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 20000) > 0) {
    if (read(master, &byte, 1) != 1) return false;
    if (byte == READY) return true;
  }
  return false;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalRestore, ASignalWhileTheUndoBytesAreReplacedStillGivesTheTerminalBack) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 1; round <= ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    termios found{};
    ASSERT_EQ(tcgetattr(slave, &found), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(master);
      if (login_tty(slave) != 0) _exit(2);
      try {
        swapForEver();
      } catch (...) {
        _exit(3);
      }
    }
    close(slave);
    ASSERT_TRUE(waitForReady(master));
    // The moment in the swapping loop is left to chance.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    kill(child, SIGTERM);
    const std::string undo = readUntilClosed(master);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_TRUE(undo == FIRST_UNDO || undo == SECOND_UNDO)
        << "the undo bytes written were " << undo.size() << " bytes: " << undo.substr(0, 40);
    termios now{};
    ASSERT_EQ(tcgetattr(master, &now), 0);
    EXPECT_TRUE(sameModes(found, now)) << "the terminal was left in raw mode";
    close(master);
  }
}

}  // namespace
}  // namespace lexibox

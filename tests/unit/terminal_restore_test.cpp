// SPDX-License-Identifier: MIT
#include "platform/terminal_restore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "posix/write_all.h"
#include "support/pty/process_end.h"
#include "support/pty/terminal_modes.h"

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
    EXPECT_TRUE(e2e::sameModes(found, now)) << "the terminal was left in raw mode";
    close(master);
  }
}

// How long the test waits for the child's end: only a hang takes this long.
constexpr int HANG_GUARD_MS = 20000;

// Waits for `child` to end, at most HANG_GUARD_MS; its wait status, or
// nothing when it hung (it is then killed).
std::optional<int> waitForEnd(pid_t child) {
  const bool done = e2e::processEndsWithin(child, std::chrono::milliseconds(HANG_GUARD_MS));
  if (!done) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return done ? std::optional<int>(status) : std::nullopt;
}

void interruptWrite(int /*signal*/) {}

// Fills the terminal's output until it takes no more, as a program's own
// blocking writes do when nobody reads: a write that has waited a short while
// is interrupted by a timer, and the terminal is then full. Done before the
// restore is installed, which takes over SIGALRM.
void fillTerminalOutput() {
  struct sigaction action {};
  action.sa_handler = interruptWrite;
  sigaction(SIGALRM, &action, nullptr);
  const itimerval everyFewMilliseconds{{0, 20000}, {0, 20000}};
  setitimer(ITIMER_REAL, &everyFewMilliseconds, nullptr);
  const std::string filler(4096, 'x');
  while (write(STDOUT_FILENO, filler.data(), filler.size()) ==
         static_cast<ssize_t>(filler.size())) {
  }
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  signal(SIGALRM, SIG_DFL);
}

// The hook the tests register: tells the test, through the pipe whose write
// end `context` points at, that it ran.
void reportHookRan(void* context, const timespec& /*deadline*/) {
  [[maybe_unused]] const ssize_t written = write(*static_cast<int*>(context), "h", 1);
}

// The child: takes the terminal raw, registers (and may take back) the hook,
// fills the terminal's output, says so on `ready`, then blocks writing more,
// as a program does whose terminal stopped reading.
[[noreturn]] void stallOnAFullTerminal(int ready, bool keepHook) {
  static int hookPipe = ready;
  fillTerminalOutput();
  TerminalRestore restore(STDIN_FILENO);
  restore.setUndoBytes(FIRST_UNDO);
  TerminalRestore::addEndingHook(reportHookRan, &hookPipe);
  if (!keepHook) TerminalRestore::removeEndingHook(reportHookRan, &hookPipe);
  termios raw{};
  tcgetattr(STDIN_FILENO, &raw);
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  [[maybe_unused]] const ssize_t said = write(ready, &READY, 1);
  const std::string more(4096, 'y');
  for (;;) writeAll(STDOUT_FILENO, more);
}

class StalledTerminalTest : public testing::TestWithParam<bool> {};

// The terminal's reader stopped and its output is full: an ending signal
// still ends the program, with the modes given back, and the backends'
// hooks run (unless taken back). How long it takes is a benchmark's figure.
TEST_P(StalledTerminalTest, AnEndingSignalStillEndsTheProgramAndRunsTheHooks) {
  const bool keepHook = GetParam();
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
  termios found{};
  ASSERT_EQ(tcgetattr(slave, &found), 0);
  std::array<int, 2> pipeEnds{};
  ASSERT_EQ(pipe(pipeEnds.data()), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    close(pipeEnds[0]);
    if (login_tty(slave) != 0) _exit(2);
    try {
      stallOnAFullTerminal(pipeEnds[1], keepHook);
    } catch (...) {
      _exit(3);
    }
  }
  close(slave);
  close(pipeEnds[1]);
  char said = 0;
  ASSERT_EQ(read(pipeEnds[0], &said, 1), 1);
  ASSERT_EQ(said, READY);
  kill(child, SIGTERM);
  const std::optional<int> status = waitForEnd(child);
  ASSERT_TRUE(status.has_value()) << "the child did not end on SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "status " << *status;
  termios now{};
  ASSERT_EQ(tcgetattr(master, &now), 0);
  EXPECT_TRUE(e2e::sameModes(found, now)) << "the terminal was left in raw mode";
  char hook = 0;
  EXPECT_EQ(read(pipeEnds[0], &hook, 1), keepHook ? 1 : 0) << "the hook ran: " << hook;
  close(pipeEnds[0]);
  close(master);
}

INSTANTIATE_TEST_SUITE_P(Hooks, StalledTerminalTest, testing::Values(true, false),
                         [](const auto& testCase) {
                           return std::string(testCase.param ? "HookKept" : "HookTakenBack");
                         });

}  // namespace
}  // namespace lexibox

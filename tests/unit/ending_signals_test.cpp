// SPDX-License-Identifier: MIT
#include "posix/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace lexibox {
namespace {

volatile std::sig_atomic_t delivered = 0;

void recordSignal(int signal) {
  delivered = signal;
}

// Installs the recording handler for `signal` and takes the old one back at the end.
class RecordedSignal {
 public:
  explicit RecordedSignal(int signal) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, &previous_);
    delivered = 0;
  }
  ~RecordedSignal() { sigaction(signal_, &previous_, nullptr); }
  RecordedSignal(const RecordedSignal&) = delete;
  RecordedSignal& operator=(const RecordedSignal&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

std::string nameOf(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signal);
}

// A signal that arrives during the blocked stretch waits for its end, and is
// delivered then, not lost.
TEST(EndingSignalsBlockedTest, HoldsEachAsynchronousEndingSignalBackUntilItGoes) {
  for (const int signal : asynchronousEndingSignals()) {
    SCOPED_TRACE(nameOf(signal));
    RecordedSignal recorded(signal);
    {
      const EndingSignalsBlocked blocked;
      ASSERT_EQ(::raise(signal), 0);
      EXPECT_EQ(delivered, 0);
    }
    EXPECT_EQ(delivered, signal);
  }
}

TEST(EndingSignalsBlockedTest, LeavesFaultsAndOtherSignalsAloneAndGivesTheOldMaskBack) {
  sigset_t before;
  sigset_t during;
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  {
    const EndingSignalsBlocked blocked;
    pthread_sigmask(SIG_SETMASK, nullptr, &during);
    RecordedSignal recorded(SIGWINCH);
    ASSERT_EQ(::raise(SIGWINCH), 0);
    EXPECT_EQ(delivered, SIGWINCH);
  }
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (const int signal : synchronousFaultSignals()) {
    EXPECT_EQ(sigismember(&during, signal), 0) << nameOf(signal) << " must never be blocked";
  }
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << nameOf(signal);
  }
}

enum class DefaultAction { Ends, StopsOrIgnores };

// What `signal` does to a process that left it at its default: found out on
// a child, so that nothing is assumed about the system's table.
DefaultAction defaultActionOf(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return DefaultAction::StopsOrIgnores;
  }
  return WIFSIGNALED(status) ? DefaultAction::Ends : DefaultAction::StopsOrIgnores;
}

// A signal missing from both lists would end the program with the terminal
// left raw; one in both would be blocked and caught as a fault at once.
TEST(EndingSignalListsTest, EverySignalThatEndsTheProgramIsInExactlyOneList) {
  const SignalList& fromOutside = asynchronousEndingSignals();
  const SignalList& faults = synchronousFaultSignals();
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    // SIGKILL cannot be caught, SIGXFSZ is ignored by the program, and the
    // real-time signals below SIGRTMIN belong to the C library.
    if (signal == SIGKILL || signal == SIGXFSZ || (signal > SIGSYS && signal < SIGRTMIN)) continue;
    SCOPED_TRACE(nameOf(signal));
    const bool listed = fromOutside.contains(signal) || faults.contains(signal);
    EXPECT_EQ(listed, defaultActionOf(signal) == DefaultAction::Ends);
    EXPECT_FALSE(fromOutside.contains(signal) && faults.contains(signal));
  }
}

TEST(EndingSignalListsTest, TheListsNameTheSignalsEachIsFor) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU,
                           SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    EXPECT_TRUE(asynchronousEndingSignals().contains(signal)) << nameOf(signal);
  }
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    EXPECT_TRUE(synchronousFaultSignals().contains(signal)) << nameOf(signal);
  }
  // A write beyond the file size limit must fail with EFBIG, not end the program.
  EXPECT_FALSE(asynchronousEndingSignals().contains(SIGXFSZ));
}

}  // namespace
}  // namespace lexibox

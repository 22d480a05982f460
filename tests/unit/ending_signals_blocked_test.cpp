// SPDX-License-Identifier: MIT
#include "lists/ending_signals_blocked.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>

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

 private:
  int signal_;
  struct sigaction previous_ {};
};

class EndingSignalsBlockedTest : public ::testing::TestWithParam<int> {};

// A signal that arrives during the blocked stretch waits for its end, and is
// delivered then, not lost.
TEST_P(EndingSignalsBlockedTest, HoldsTheSignalBackUntilItGoes) {
  RecordedSignal recorded(GetParam());
  {
    EndingSignalsBlocked blocked;
    ASSERT_EQ(::raise(GetParam()), 0);
    EXPECT_EQ(delivered, 0);
  }
  EXPECT_EQ(delivered, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalsBlockedTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

TEST(EndingSignalsBlockedOthersTest, OtherSignalsAndTheOldMaskAreLeftAlone) {
  sigset_t before;
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  RecordedSignal recorded(SIGUSR1);
  {
    EndingSignalsBlocked blocked;
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(delivered, SIGUSR1);
  }
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1}) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
  }
}

}  // namespace
}  // namespace lexibox

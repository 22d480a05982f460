// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

namespace lexibox {

// A short list of signal numbers, filled once at start-up and then only read,
// so that a signal handler may walk it.
class SignalList {
 public:
  static constexpr std::size_t CAPACITY = 64;

  void add(int signal);
  bool contains(int signal) const;
  const int* begin() const { return signals_.data(); }
  const int* end() const { return signals_.data() + count_; }
  std::size_t size() const { return count_; }
  // The same signals as a set, for masks.
  sigset_t asSet() const;

 private:
  std::array<int, CAPACITY> signals_{};
  std::size_t count_ = 0;
};

// The signals sent from outside whose default action ends the program:
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGPIPE, SIGIO, SIGPWR, SIGSTKFLT and the real-time
// signals the C library leaves to programs. They can be held back (a save
// runs with them blocked) and the terminal is given back when one arrives.
const SignalList& asynchronousEndingSignals();

// The faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS, SIGABRT). The terminal is given back when one arrives,
// but they are never blocked: a blocked fault kills the process at once,
// without running any handler.
const SignalList& synchronousFaultSignals();

// Holds back, in the calling thread, the asynchronous ending signals for as
// long as it lives; one that arrived meanwhile is delivered as soon as it
// goes. A save runs under it, so that such a signal ends the program only
// before or after the save, never halfway. The program's other threads keep
// these signals blocked for good, so that none of them takes one meanwhile.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t previous_{};  // the thread's mask before, given back at the end
};

}  // namespace lexibox

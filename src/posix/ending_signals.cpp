// SPDX-License-Identifier: MIT
#include "posix/ending_signals.h"

#include <pthread.h>

#include <algorithm>
#include <stdexcept>

namespace lexibox {
namespace {

SignalList makeAsynchronousEndingSignals() {
  SignalList list;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGPIPE, SIGIO, SIGPWR, SIGSTKFLT}) {
    list.add(signal);
  }
  // SIGRTMIN is not a constant: the C library keeps the first few real-time
  // signals for itself, and those are not the program's to catch.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) list.add(signal);
  return list;
}

SignalList makeSynchronousFaultSignals() {
  SignalList list;
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    list.add(signal);
  }
  return list;
}

}  // namespace

void SignalList::add(int signal) {
  if (count_ == CAPACITY) throw std::length_error("too many signals for one list");
  signals_[count_++] = signal;
}

bool SignalList::contains(int signal) const {
  return std::find(begin(), end(), signal) != end();
}

sigset_t SignalList::asSet() const {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : *this) sigaddset(&set, signal);
  return set;
}

const SignalList& asynchronousEndingSignals() {
  static const SignalList list = makeAsynchronousEndingSignals();
  return list;
}

const SignalList& synchronousFaultSignals() {
  static const SignalList list = makeSynchronousFaultSignals();
  return list;
}

EndingSignalsBlocked::EndingSignalsBlocked() {
  const sigset_t ending = asynchronousEndingSignals().asSet();
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

// A signal that is pending is delivered before pthread_sigmask returns.
EndingSignalsBlocked::~EndingSignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace lexibox

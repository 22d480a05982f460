// SPDX-License-Identifier: MIT
#include "lists/ending_signals_blocked.h"

#include <pthread.h>

#include <initializer_list>

namespace lexibox {

EndingSignalsBlocked::EndingSignalsBlocked() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

// A signal that is pending is delivered before pthread_sigmask returns.
EndingSignalsBlocked::~EndingSignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace lexibox

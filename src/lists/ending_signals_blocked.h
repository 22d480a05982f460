// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

namespace lexibox {

// Holds back, in the calling thread, the signals that end the program from
// outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT) for as long as it lives; one that
// arrived meanwhile is delivered as soon as it goes. A save runs under it, so
// that such a signal ends the program only before or after the save, never
// halfway. The other threads of the program keep these signals blocked for
// good, so that none of them takes one meanwhile.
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

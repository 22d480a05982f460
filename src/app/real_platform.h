// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "console/console.h"
#include "platform/curses_terminal.h"
#include "platform/platform.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"

namespace lexibox {

// The program's real backends, made in one place for the program and for
// every test program that runs its wiring. The terminal is made last so that
// it goes first: the terminal is back in the user's hands before the
// speaker's last drain, whatever the sound device does.
class RealPlatform {
 public:
  // With Sound::Off no sound backend is created, so that a quiet run
  // neither loads the sound library nor opens a device; otherwise the one
  // `chosen` makes, or the sound device.
  explicit RealPlatform(Sound sound, const SpeakerMaker& chosen = {});
  RealPlatform(const RealPlatform&) = delete;
  RealPlatform& operator=(const RealPlatform&) = delete;

  // The three as the console takes them.
  Platform platform() { return Platform{terminal_, clock_, *speaker_}; }
  Clock& clock() { return clock_; }

 private:
  std::unique_ptr<Speaker> speaker_;
  SystemClock clock_;
  CursesTerminal terminal_;  // declared last: destroyed first
};

}  // namespace lexibox

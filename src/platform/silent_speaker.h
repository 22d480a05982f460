// SPDX-License-Identifier: MIT
#pragma once

#include "platform/speaker.h"

namespace lexibox {

// A speaker that makes no sound, for machines where none can be played.
// The console still keeps the timing of every tone.
class SilentSpeaker : public Speaker {
 public:
  // Plays nothing and returns at once.
  void play(int hertz, std::chrono::nanoseconds duration) override;
};

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "platform/speaker.h"

namespace lexibox {

// Plays each tone as a square wave through ALSA's default device from a
// background thread. The thread is started, the sound library loaded and the
// device opened on the first tone, not at start-up, and only once; where either fails the speaker
// stays silent. The thread takes none of the signals meant for the program,
// and a device that stops answering never holds up the program's end.
class AlsaSpeaker : public Speaker {
 public:
  // The longest the end of the speaker waits for the tones handed over.
  static constexpr std::chrono::milliseconds LAST_DRAIN{1000};

  AlsaSpeaker();
  // Lets the tones already handed over finish for at most LAST_DRAIN; after
  // that the rest is dropped, and a thread stuck in a device is left behind
  // to end with the process.
  ~AlsaSpeaker() override;

  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Hands the tone to the background thread and returns at once.
  void play(int hertz, std::chrono::nanoseconds duration) override;

  // The state both threads use; it lives as long as the longer-lived of them.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;  // started by the first tone; none before it
};

}  // namespace lexibox

#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/speaker.h"

namespace lexibox {

// Plays each tone as a square wave through ALSA's default device from a
// background thread. The sound library is loaded and the device opened on the
// first tone, not at start-up, and only once; where either fails the speaker
// stays silent.
class AlsaSpeaker : public Speaker {
 public:
  AlsaSpeaker();
  // Lets the tones already handed over finish, then closes the device.
  ~AlsaSpeaker() override;

  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Hands the tone to the background thread and returns at once.
  void play(int hertz, std::chrono::nanoseconds duration) override;

 private:
  struct Tone {
    int hertz;                          // frequency of the square wave
    std::chrono::nanoseconds duration;  // length of the sound
  };

  // The background thread: takes tones off the queue until told to stop.
  void run();
  // Waits for the next tone; nothing once stopping with an empty queue.
  bool takeTone(Tone& tone);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Tone> queue_;  // tones not yet played, guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::thread thread_;      // started last, after the members it uses
};

}  // namespace lexibox

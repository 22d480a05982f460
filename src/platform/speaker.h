// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace lexibox {

// Makes the sound of one tone. Ordering and waiting are the console's job:
// play() is only called when no earlier tone is still sounding.
class Speaker {
 public:
  virtual ~Speaker() = default;

  // Starts a tone of `hertz` lasting `duration` and returns at once.
  virtual void play(int hertz, std::chrono::nanoseconds duration) = 0;
};

// Makes a sound backend; how an option of the command line chooses one
// other than the sound device.
using SpeakerMaker = std::function<std::unique_ptr<Speaker>()>;

}  // namespace lexibox

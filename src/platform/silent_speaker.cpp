// SPDX-License-Identifier: MIT
#include "platform/silent_speaker.h"

namespace lexibox {

void SilentSpeaker::play(int, std::chrono::nanoseconds) {}

}  // namespace lexibox

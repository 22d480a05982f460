// SPDX-License-Identifier: MIT
#include "app/real_platform.h"

#include "platform/alsa_speaker.h"
#include "platform/silent_speaker.h"

namespace lexibox {
namespace {

// Picks the one speaker the platform plays through: Sound::Off wins even over a maker the caller
// supplied, and the ALSA device serves only when no maker is set.
std::unique_ptr<Speaker> makeSpeaker(Sound sound, const SpeakerMaker& chosen) {
  if (sound == Sound::Off) return std::make_unique<SilentSpeaker>();
  if (chosen) return chosen();
  return std::make_unique<AlsaSpeaker>();
}

}  // namespace

RealPlatform::RealPlatform(Sound sound, const SpeakerMaker& chosen)
    : speaker_(makeSpeaker(sound, chosen)) {}

}  // namespace lexibox

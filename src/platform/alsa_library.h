// SPDX-License-Identifier: MIT
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace lexibox {

// The libasound functions the speaker plays with, looked up at run time: the
// program does not link the library, so a run that never sounds a tone never
// maps it. The types come from the library's own header, so they cannot drift
// from the functions they point to.
struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) setErrorHandler;  // where ALSA reports failures
  decltype(&snd_pcm_open) open;                          // opens a device by name
  decltype(&snd_pcm_set_params) setParams;               // format, rate and latency at once
  decltype(&snd_pcm_prepare) prepare;                    // readies a stopped device
  decltype(&snd_pcm_writei) writei;                      // writes interleaved frames
  decltype(&snd_pcm_recover) recover;                    // restarts after an underrun
  decltype(&snd_pcm_drain) drain;                        // waits for the frames written
  decltype(&snd_pcm_close) close;                        // closes the device

  // Loads libasound (or the library `file`) and looks up every function
  // above; nothing where the library or any of the functions is missing.
  static std::optional<AlsaLibrary> load(const char* file = "libasound.so.2");
};

}  // namespace lexibox

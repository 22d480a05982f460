// SPDX-License-Identifier: MIT
#include "platform/alsa_library.h"

#include "posix/shared_library.h"

namespace lexibox {

// Never closed: ALSA keeps its parsed configuration and plugins in the
// library's own state, and unloading it when a speaker ends would buy nothing
// but a reload, with a fresh parse, at the next speaker's first tone.
std::optional<AlsaLibrary> AlsaLibrary::load(const char* file) {
  return loadSymbolTable<AlsaLibrary>(file, [](void* library, AlsaLibrary& alsa) {
    return lookUpSymbol(library, "snd_lib_error_set_handler", alsa.setErrorHandler) &&
           lookUpSymbol(library, "snd_pcm_open", alsa.open) &&
           lookUpSymbol(library, "snd_pcm_set_params", alsa.setParams) &&
           lookUpSymbol(library, "snd_pcm_prepare", alsa.prepare) &&
           lookUpSymbol(library, "snd_pcm_writei", alsa.writei) &&
           lookUpSymbol(library, "snd_pcm_recover", alsa.recover) &&
           lookUpSymbol(library, "snd_pcm_drain", alsa.drain) &&
           lookUpSymbol(library, "snd_pcm_close", alsa.close);
  });
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#include "platform/alsa_library.h"

#include <dlfcn.h>

namespace lexibox {
namespace {

// Points `function` at the library's symbol `name`; false where it has none.
template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

std::optional<AlsaLibrary> AlsaLibrary::load(const char* file) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  AlsaLibrary alsa{};
  const bool complete = lookUp(library, "snd_lib_error_set_handler", alsa.setErrorHandler) &&
                        lookUp(library, "snd_pcm_open", alsa.open) &&
                        lookUp(library, "snd_pcm_set_params", alsa.setParams) &&
                        lookUp(library, "snd_pcm_prepare", alsa.prepare) &&
                        lookUp(library, "snd_pcm_writei", alsa.writei) &&
                        lookUp(library, "snd_pcm_recover", alsa.recover) &&
                        lookUp(library, "snd_pcm_drain", alsa.drain) &&
                        lookUp(library, "snd_pcm_close", alsa.close);
  if (!complete) {
    dlclose(library);
    return std::nullopt;
  }
  // Never closed: ALSA keeps its parsed configuration and plugins in the
  // library's own state, and unloading it when a speaker ends would buy
  // nothing but a reload, with a fresh parse, at the next speaker's first tone.
  return alsa;
}

}  // namespace lexibox

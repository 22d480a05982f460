// SPDX-License-Identifier: MIT
#include "support/pty/frozen_time.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

// Debian's time-faking library, in the faketime folder of a multiarch library directory.
std::optional<fs::path> findFaketime() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib", error)) {
    fs::path candidate = entry.path() / "faketime" / "libfaketime.so.1";
    if (fs::exists(candidate, error)) return candidate;
  }
  return std::nullopt;
}

// A sanitized build refuses to start when another library is preloaded
// before its runtime; the time-faking library has to come first.
std::string sanitizerOptions() {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited ? std::string(inherited) + ":" : std::string();
  return options + "verify_asan_link_order=0";
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> frozenTimeEnvironment() {
  const auto faketime = findFaketime();
  if (!faketime) return std::nullopt;
  return std::vector<std::pair<std::string, std::string>>{{"LD_PRELOAD", faketime->string()},
                                                          {"FAKETIME", "2026-12-24 12:00:00"},
                                                          {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                                                          {"TZ", "UTC"},
                                                          {"ASAN_OPTIONS", sanitizerOptions()}};
}

}  // namespace lexibox::e2e

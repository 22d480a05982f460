// SPDX-License-Identifier: MIT
#pragma once

#include <gumbo.h>

#include <optional>

namespace lexibox {

// The libgumbo functions and defaults the HTML reading uses, looked up at run
// time: the program does not link the library, so a start, a quiz or an
// import without HTML fields never maps or relocates it. The types come from
// the library's own header, so they cannot drift from what they point to.
struct GumboLibrary {
  const GumboOptions* defaultOptions;                    // kGumboDefaultOptions
  decltype(&gumbo_parse_with_options) parseWithOptions;  // parses a document or fragment
  decltype(&gumbo_destroy_output) destroyOutput;         // frees what a parse returned

  static constexpr const char* FILE_NAME = "libgumbo.so.1";  // the library's soname

  // Loads libgumbo (or the library `file`) and looks up everything above;
  // nothing where the library or any of its symbols is missing.
  static std::optional<GumboLibrary> load(const char* file = FILE_NAME);

  // The library loaded at the first call and kept for the program's life.
  // Throws std::runtime_error, saying which library is missing, where it
  // cannot be loaded.
  static const GumboLibrary& shared();
};

}  // namespace lexibox

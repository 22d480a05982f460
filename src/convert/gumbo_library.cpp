// SPDX-License-Identifier: MIT
#include "convert/gumbo_library.h"

#include <stdexcept>
#include <string>

#include "posix/shared_library.h"

namespace lexibox {
// Binds the HTML parser at run time: the symbols are looked up in turn, the first failure ends the
// search, and shared() turns an empty result into an exception.
std::optional<GumboLibrary> GumboLibrary::load(const char* file) {
  return loadSymbolTable<GumboLibrary>(file, [](void* library, GumboLibrary& gumbo) {
    return lookUpSymbol(library, "kGumboDefaultOptions", gumbo.defaultOptions) &&
           lookUpSymbol(library, "gumbo_parse_with_options", gumbo.parseWithOptions) &&
           lookUpSymbol(library, "gumbo_destroy_output", gumbo.destroyOutput);
  });
}

const GumboLibrary& GumboLibrary::shared() {
  // Initialised once, an empty result included: later calls then throw again without another
  // attempt to load.
  static const std::optional<GumboLibrary> loaded = load();
  if (!loaded) {
    throw std::runtime_error(std::string("cannot read HTML fields: the library ") + FILE_NAME +
                             " is not installed or not usable");
  }
  return *loaded;
}

}  // namespace lexibox

// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the import of list text, with options taken from
// the first byte, and checks what comes out (import_checks.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexibox;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::checkImport(text, fuzz::optionsFrom(data[0]));
  return 0;
}

// SPDX-License-Identifier: MIT
#include "support/memory_byte_source.h"

#include <algorithm>

namespace lexibox {

// Hands out the front of the remaining view and shortens it; returns 0 once nothing is left.
std::size_t MemoryByteSource::read(char* buffer, std::size_t capacity) {
  const std::size_t count = std::min(capacity, bytes_.size());
  std::copy_n(bytes_.begin(), count, buffer);
  bytes_.remove_prefix(count);
  return count;
}

}  // namespace lexibox

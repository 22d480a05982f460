// SPDX-License-Identifier: MIT
#include "support/parse_list.h"

#include "support/memory_byte_source.h"

namespace lexibox {

// Both functions wrap the bytes in a fresh source and pass it to the list readers, so every call
// starts at the first byte.
std::string parseListComment(std::string_view bytes, std::size_t chunkBytes) {
  MemoryByteSource source(bytes);
  return readComment(source, chunkBytes);
}

ListContents parseList(std::string_view bytes, std::size_t maxPairs, std::size_t chunkBytes) {
  MemoryByteSource source(bytes);
  return readList(source, maxPairs, chunkBytes);
}

}  // namespace lexibox

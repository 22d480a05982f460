// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace lexibox {

// Where a list reader takes a file's bytes from, one piece at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Copies up to `capacity` of the next bytes into `buffer` and returns how
  // many; 0 only at the end. Throws FileError when the bytes cannot be read.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  // How many bytes there were to read in all, as far as known when the source
  // was made; only an estimate for the list's room, since a file may grow or
  // shrink while it is read: it neither sizes the buffer nor bounds the read.
  virtual std::size_t sizeHint() const = 0;
};

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "lists/byte_source.h"

namespace lexibox {

// The bytes of a buffer that outlives the source, handed out in order.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}

  // Copies the next bytes of the buffer, as many as fit.
  std::size_t read(char* buffer, std::size_t capacity) override;
  // The size of the whole buffer.
  std::size_t sizeHint() const override { return size_; }

 private:
  std::string_view bytes_;  // what is left to hand out
  std::size_t size_ = bytes_.size();
};

}  // namespace lexibox

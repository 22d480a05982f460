// SPDX-License-Identifier: MIT
#include "convert/list_text_reader.h"

#include <algorithm>

#include "convert/list_builder.h"

namespace lexibox {
namespace {

// Text already in memory, handed out in pieces as a file's would be.
class TextByteSource final : public ByteSource {
 public:
  explicit TextByteSource(std::string_view text) : rest_(text), size_(text.size()) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, rest_.size());
    std::copy_n(rest_.begin(), count, buffer);
    rest_.remove_prefix(count);
    return count;
  }
  std::size_t sizeHint() const override { return size_; }

 private:
  std::string_view rest_;
  std::size_t size_;
};

}  // namespace

ImportResult importListText(std::string_view input, std::string_view source,
                            const ImportOptions& options) {
  TextByteSource bytes(input);
  return buildList(bytes, source, options);
}

}  // namespace lexibox

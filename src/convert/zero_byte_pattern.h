// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lexibox {

// What the bytes 0 at the start of a text without a byte-order mark show.
// UTF-8 text from other programs holds none; UTF-16 and UTF-32 written
// without a mark hold them where the high parts of their characters stand,
// which tells both the encoding and its byte order.
struct ZeroBytes {
  bool any = false;                       // the start holds a byte 0
  std::size_t first = 0;                  // the offset of the first, when any
  std::optional<std::string_view> shown;  // the encoding they show, as iconv names it
};

ZeroBytes zeroBytePattern(std::string_view start);

}  // namespace lexibox

// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lexibox {

// What one step of a conversion did: as iconv's call, it reads whole
// characters while their UTF-8 fits, and stops at a refused byte.
struct TableConversion {
  std::size_t read = 0;     // input bytes used
  std::size_t written = 0;  // UTF-8 bytes made
  bool refused = false;     // it stopped at the byte after those read, which is no character
};

// The characters of a single-byte encoding, one for each byte value, taken
// from iconv once, so that its text is decoded by looking each byte up
// rather than through iconv, which goes through a wider form of every
// character on its way to UTF-8 and took as long as the rest of an import.
class SingleByteTable {
 public:
  // The table of the encoding that `toUtf8` (an iconv descriptor to UTF-8)
  // reads, when that encoding is read a byte at a time: each byte value
  // alone is one character, given at once, or is refused whatever follows
  // it, and a run of them converts as its bytes one by one do. None for
  // any other encoding (several bytes to a character, shifts of state,
  // characters held back to be composed with the next). Leaves `toUtf8`
  // in its initial state.
  static std::optional<SingleByteTable> of(iconv_t toUtf8);

  // Converts the start of `in` into `out`, as much as `capacity` holds.
  TableConversion convert(std::string_view in, char* out, std::size_t capacity) const;

 private:
  static constexpr std::size_t WIDEST = 4;  // the longest UTF-8 of one character
  // Byte by byte: the UTF-8 of its character, in the first `lengths_` bytes
  // of the four as they stand in memory; a length 0 for a byte that is no
  // character of the encoding.
  std::array<std::uint32_t, 256> utf8_{};
  std::array<unsigned char, 256> lengths_{};
  bool asciiAsItIs_ = false;  // every byte below 128 is its own character
};

}  // namespace lexibox

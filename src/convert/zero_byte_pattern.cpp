// SPDX-License-Identifier: MIT
#include "convert/zero_byte_pattern.h"

namespace lexibox {
namespace {

constexpr unsigned char LAST_PLANE = 0x10;  // the highest plane of Unicode

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// Every four bytes one character of Unicode, its highest byte (at `high`)
// 0 and the next one a plane: how UTF-32 of either byte order looks.
bool isUtf32(std::string_view start, std::size_t high, std::size_t plane) {
  const std::size_t units = start.size() / 4;
  if (units == 0) return false;
  for (std::size_t unit = 0; unit < units; ++unit) {
    const std::size_t at = unit * 4;
    if (byteAt(start, at + high) != 0 || byteAt(start, at + plane) > LAST_PLANE) return false;
  }
  return true;
}

// UTF-16 of letters of the Latin scripts has a byte 0 in most of its
// characters, always on the same side: the high byte. A text is taken as
// UTF-16 when at least a quarter of its characters have the byte 0 there
// and the other side has at most an eighth as many; a stray byte 0 in UTF-8
// or a binary file shows no such pattern.
std::optional<std::string_view> utf16Order(std::string_view start) {
  const std::size_t units = start.size() / 2;
  std::size_t zeroFirst = 0;   // a byte 0 first in its character: the high byte of UTF-16BE
  std::size_t zeroSecond = 0;  // a byte 0 second: the high byte of UTF-16LE
  for (std::size_t unit = 0; unit < units; ++unit) {
    if (byteAt(start, unit * 2) == 0) ++zeroFirst;
    if (byteAt(start, unit * 2 + 1) == 0) ++zeroSecond;
  }
  const auto shows = [units](std::size_t high, std::size_t other) {
    return high * 4 >= units && high > 0 && other * 8 <= high;
  };
  if (shows(zeroSecond, zeroFirst)) return "UTF-16LE";
  if (shows(zeroFirst, zeroSecond)) return "UTF-16BE";
  return std::nullopt;
}

}  // namespace

ZeroBytes zeroBytePattern(std::string_view start) {
  ZeroBytes zeros;
  const std::size_t first = start.find('\0');
  if (first == std::string_view::npos) return zeros;
  zeros.any = true;
  zeros.first = first;
  // UTF-32 first: its text also has bytes 0 where UTF-16's would.
  if (isUtf32(start, 3, 2)) {
    zeros.shown = "UTF-32LE";
  } else if (isUtf32(start, 0, 1)) {
    zeros.shown = "UTF-32BE";
  } else {
    zeros.shown = utf16Order(start);
  }
  return zeros;
}

}  // namespace lexibox

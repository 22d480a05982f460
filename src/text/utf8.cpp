// SPDX-License-Identifier: MIT
#include "text/utf8.h"

#include <utf8proc.h>

#include <array>
#include <cstdint>

namespace lexibox {
namespace {

// The shape of a UTF-8 character by its lead byte: its length and the range
// its second byte must lie in (narrower for some leads, which keeps out
// overlong forms, surrogates and code points beyond U+10FFFF), with the
// lead's own bits of the code point.
struct Utf8Lead {
  std::uint8_t length = 0;  // 0: not a lead byte
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  std::uint8_t bits = 0;
};

constexpr std::array<Utf8Lead, 256> LEADS = [] {
  std::array<Utf8Lead, 256> leads{};
  for (unsigned byte = 0; byte < 0x80; ++byte) {
    leads[byte] = {1, 0, 0, static_cast<std::uint8_t>(byte)};
  }
  for (unsigned byte = 0xC2; byte <= 0xDF; ++byte) {
    leads[byte] = {2, 0x80, 0xBF, static_cast<std::uint8_t>(byte & 0x1F)};
  }
  for (unsigned byte = 0xE0; byte <= 0xEF; ++byte) {
    leads[byte] = {3, 0x80, 0xBF, static_cast<std::uint8_t>(byte & 0x0F)};
  }
  leads[0xE0].low = 0xA0;   // below: overlong
  leads[0xED].high = 0x9F;  // above: surrogates
  for (unsigned byte = 0xF0; byte <= 0xF4; ++byte) {
    leads[byte] = {4, 0x80, 0xBF, static_cast<std::uint8_t>(byte & 0x07)};
  }
  leads[0xF0].low = 0x90;   // below: overlong
  leads[0xF4].high = 0x8F;  // above: past U+10FFFF
  return leads;
}();

bool isContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Step decodeUtf8Step(std::string_view bytes) {
  const Utf8Lead& lead = LEADS[static_cast<std::uint8_t>(bytes[0])];
  if (lead.length == 0) return {Utf8Step::Result::Malformed, 0, 1};
  char32_t codePoint = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i == bytes.size()) return {Utf8Step::Result::Incomplete, 0, i};
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    const bool fits = i == 1 ? byte >= lead.low && byte <= lead.high : isContinuation(byte);
    if (!fits) return {Utf8Step::Result::Malformed, 0, i};
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  return {Utf8Step::Result::Character, codePoint, lead.length};
}

std::optional<DecodedCharacter> decodeUtf8(std::string_view text, std::size_t offset) {
  const Utf8Step step = decodeUtf8Step(text.substr(offset));
  if (step.result != Utf8Step::Result::Character) return std::nullopt;
  return DecodedCharacter{step.codePoint, step.length};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t length =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace lexibox

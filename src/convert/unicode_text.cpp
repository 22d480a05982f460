// SPDX-License-Identifier: MIT
#include "convert/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace lexibox {
namespace {

constexpr unsigned char FIRST_NON_ASCII = 0x80;
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BITS = 0x80;

const utf8proc_uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

// utf8proc hands back memory of the C library's allocator.
struct FreeWithC {
  void operator()(utf8proc_uint8_t* bytes) const { std::free(bytes); }
};

// Lead bytes of the two-byte forms, U+0080 to U+07FF; 0xC0 and 0xC1 would
// only give overlong forms.
constexpr unsigned char FIRST_TWO_BYTE_LEAD = 0xC2;
constexpr unsigned char FIRST_THREE_BYTE_LEAD = 0xE0;
constexpr char32_t FIRST_COMBINING_MARK = 0x0300;

bool isContinuation(std::string_view text, std::size_t at) {
  return at < text.size() &&
         (static_cast<unsigned char>(text[at]) & CONTINUATION_MASK) == CONTINUATION_BITS;
}

}  // namespace

void appendUtf8(std::string& out, char32_t codePoint) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t length =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::optional<DecodedCharacter> decodeUtf8(std::string_view text, std::size_t offset) {
  // The one- and two-byte forms, by far the most common, need no library call.
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < FIRST_NON_ASCII) return DecodedCharacter{lead, 1};
  if (lead >= FIRST_TWO_BYTE_LEAD && lead < FIRST_THREE_BYTE_LEAD &&
      isContinuation(text, offset + 1)) {
    const auto next = static_cast<unsigned char>(text[offset + 1]);
    return DecodedCharacter{static_cast<char32_t>((lead & 0x1Fu) << 6 | (next & 0x3Fu)), 2};
  }
  utf8proc_int32_t codePoint = 0;
  const utf8proc_ssize_t length = utf8proc_iterate(
      bytesOf(text) + offset, static_cast<utf8proc_ssize_t>(text.size() - offset), &codePoint);
  if (length <= 0 || codePoint < 0) return std::nullopt;
  return DecodedCharacter{static_cast<char32_t>(codePoint), static_cast<std::size_t>(length)};
}

std::string toNfc(std::string_view text) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(bytesOf(text), static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, FreeWithC> owned(mapped);
  if (length == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
  // Only ill-formed input fails otherwise, and callers check that first.
  if (length < 0) return std::string(text);
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

std::size_t columnAsRead(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < line.size(); ++column) {
    const auto character = decodeUtf8(line, i);
    i += character ? character->length : 1;
  }
  return column;
}

bool isNonStarter(char32_t codePoint) {
  return codePoint >= FIRST_COMBINING_MARK &&
         utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->combining_class != 0;
}

std::optional<char32_t> withoutAccents(char32_t codePoint) {
  utf8proc_int32_t parts[4];
  int lastBoundClass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(codePoint), parts, 4,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK), &lastBoundClass);
  if (count != 1 || parts[0] < 0 || static_cast<char32_t>(parts[0]) == codePoint) {
    return std::nullopt;
  }
  return static_cast<char32_t>(parts[0]);
}

}  // namespace lexibox

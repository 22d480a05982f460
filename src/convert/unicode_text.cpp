// SPDX-License-Identifier: MIT
#include "convert/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace lexibox {
namespace {

const utf8proc_uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

// utf8proc hands back memory of the C library's allocator.
struct FreeWithC {
  // Stateless, so the unique_ptr that uses it needs no stored function pointer.
  void operator()(utf8proc_uint8_t* bytes) const { std::free(bytes); }
};

constexpr char32_t FIRST_COMBINING_MARK = 0x0300;

}  // namespace

std::string toNfc(std::string_view text) {
  utf8proc_uint8_t* mapped = nullptr;
  // The size is passed and UTF8PROC_NULLTERM left out, since a string_view need not end in a NUL
  // and may hold one.
  const utf8proc_ssize_t length =
      utf8proc_map(bytesOf(text), static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // Owned before the length is checked, so that the throw and both returns free the buffer.
  const std::unique_ptr<utf8proc_uint8_t, FreeWithC> owned(mapped);
  if (length == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
  // Only ill-formed input fails otherwise, and callers check that first.
  if (length < 0) return std::string(text);
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

// `offset` counts bytes, the result characters from 1: in "éab", offset 3 passes é (two bytes) and
// a, giving column 3. An offset inside a character counts it as passed.
std::size_t columnAsRead(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < line.size(); ++column) {
    const auto character = decodeUtf8(line, i);
    // An undecodable byte takes one column, which also keeps the loop moving.
    i += character ? character->length : 1;
  }
  return column;
}

bool isNonStarter(char32_t codePoint) {
  // No character below U+0300 has a combining class other than 0, so common text skips the lookup.
  return codePoint >= FIRST_COMBINING_MARK &&
         utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->combining_class != 0;
}

CharacterKind characterKind(char32_t codePoint) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  if (category == UTF8PROC_CATEGORY_ZS) return CharacterKind::SpaceSeparator;
  if (category == UTF8PROC_CATEGORY_CF) return CharacterKind::Invisible;
  // Goes by category, not combining class: U+20DD, an enclosing circle of class 0, is a Mark here
  // but no non-starter above.
  if (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
      category == UTF8PROC_CATEGORY_ME) {
    return CharacterKind::Mark;
  }
  if (category == UTF8PROC_CATEGORY_SO || category == UTF8PROC_CATEGORY_SK) {
    return CharacterKind::Symbol;
  }
  return CharacterKind::Other;
}

}  // namespace lexibox

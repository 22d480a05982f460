// SPDX-License-Identifier: MIT
#include "lists/list_file_name.h"

#include <cctype>
#include <cstdint>

#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace lexibox {
namespace {

// Checks list names and converts them between the typed code page 437 bytes, the UTF-8 spelling on
// disk and the bytes for the screen. The functions keep no state between calls. Both conversions
// pass codes below FIRST_HIGH_BYTE through unchanged and look up only the rest.
constexpr unsigned char FIRST_HIGH_BYTE = 0x80;
constexpr char MISSING = '?';

}  // namespace

std::optional<ListNameFault> listNameFault(std::string_view typed) {
  if (typed.empty()) return ListNameFault::EMPTY;
  // The order decides which fault is reported: the nine bytes "abcdefg/h" are TOO_LONG, although
  // they also hold a '/'.
  if (typed.size() > MAX_LIST_NAME_LENGTH) return ListNameFault::TOO_LONG;
  if (typed.find('/') != std::string_view::npos) return ListNameFault::NAMES_ELSEWHERE;
  return std::nullopt;
}

std::string describeListNameFault(ListNameFault fault) {
  switch (fault) {
    case ListNameFault::EMPTY:
      return "is empty";
    case ListNameFault::TOO_LONG:
      return "is longer than " + std::to_string(MAX_LIST_NAME_LENGTH) + " characters";
    case ListNameFault::NAMES_ELSEWHERE:
      return "holds a '/': lists are files of the current directory";
  }
  return "is no list name";
}

bool hasListSuffix(std::string_view name) {
  return endsWithInAnyCase(name, LIST_FILE_SUFFIX);
}

std::string_view withoutListSuffix(std::string_view name) {
  // The result points into the caller's characters, so it must not outlive them; ".vcb" alone
  // gives an empty view.
  return hasListSuffix(name) ? name.substr(0, name.size() - LIST_FILE_SUFFIX.size()) : name;
}

std::string listFileSuffixInCapitals() {
  std::string suffix(LIST_FILE_SUFFIX);
  for (char& letter : suffix)
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return suffix;
}

std::string nameInUtf8(std::string_view typed) {
  std::string name;
  for (const char byte : typed) {
    // Unsigned, so that byte 0x82 compares as 130 and not as a negative number where char is
    // signed.
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < FIRST_HIGH_BYTE) {
      name += byte;
      continue;
    }
    appendUtf8(name, cp437ToUnicode(code));
  }
  return name;
}

std::string nameOnScreen(std::string_view onDisk) {
  std::string name;
  for (std::size_t at = 0; at < onDisk.size();) {
    const auto character = decodeUtf8(onDisk, at);
    // One invalid sequence anywhere discards the letters converted so far and returns the whole
    // name unconverted.
    if (!character) return std::string(onDisk);
    at += character->length;
    const char32_t codePoint = character->codePoint;
    if (codePoint < FIRST_HIGH_BYTE) {
      name += static_cast<char>(codePoint);
    } else if (const auto byte = typedCharacterToCp437(codePoint)) {
      name += static_cast<char>(*byte);
    } else {
      name += MISSING;
    }
  }
  return name;
}

}  // namespace lexibox
